// Runs an extraction on one worker thread, one converter at a time, and reports
// progress and the outcome to the thread that owns the runner.
#pragma once

#include "extract/ExtractionJob.h"
#include "extract/ExtractionReport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace tonvale {

class ExtractionRunner : public QObject {
    Q_OBJECT
public:
    explicit ExtractionRunner(QObject *parent = nullptr);

    // Cancels a run still going and waits for its worker, so that no converter
    // outlives the runner. finished() is not emitted then.
    ~ExtractionRunner() override;

    // Starts a run and returns at once; false (and nothing happens) while a run is
    // going. On the worker, in order: finds the converter `creator`; refuses a folder
    // that holds one of the jobs' inputs; OutputFolder::prepare(outputFolder,
    // replaceExisting); then runs the jobs in order, one converter at a time. Any of
    // the first three failing ends the run with ExtractionReport::setupError, before
    // the folder is touched where possible. Clears the cancel flag.
    bool start(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting);

    // Safe from any thread and at any moment of a run: no further job starts, the
    // running converter is asked to terminate (and killed if it lingers past a second),
    // and the output folder is removed before finished() reports the cancel.
    // A cancel before the first converter has started stops the run just the same.
    void cancel();

    // True from start() until finished() has been emitted.
    bool isRunning() const;

    // The cancel flag of the current or last run.
    bool isProcessCancelledByUser() const;

Q_SIGNALS:
    // Bar value for the whole run, 0 to 100: the start of each job's slice when the
    // job starts, then its converter's position within the slice. Emitted on the
    // runner's own thread.
    void progressChanged(double value);

    // Once per run, on the runner's own thread, after the last converter has ended
    // (and, after a cancel, after the folder has been removed).
    void finished(const tonvale::ExtractionReport &report);

private:
    ExtractionReport runJobs(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting);
    void postProgress(double value);

    std::atomic<bool> m_isProcessCancelledByUser{false};
    std::unique_ptr<QThread> m_worker;
};

} // namespace tonvale
