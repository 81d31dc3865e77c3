// Follows a run job by job for the window: each job's row in the list shows its
// status (waiting, converting, done, failed, cancelled), and the progress sheet gets
// a line with the files done and, once it can be told, the time left.
#pragma once

#include "app/FileListModel.h"
#include "extract/ExtractionReport.h"
#include "extract/ExtractionRunner.h"
#include "extract/TimeLeft.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tonvale {

class RunFollower : public QObject {
    Q_OBJECT
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;

    // Listens to `runner`'s job events for as long as both live.
    RunFollower(ExtractionRunner &runner, FileListModel &list, QObject *parent = nullptr);

    // A run of jobs begins: job k (RunJob::row) came from the row `rows[k]`, with
    // `durations[k]` seconds of media. Their rows wait; the other rows keep theirs.
    void begin(const QList<FileListModel::RowKey> &rows, const QList<double> &durations);
    // The run has ended with `report`: after a cancel its rows say so (a cancel keeps
    // none of the run's files), and rows of a run that could not start show nothing.
    void end(const ExtractionReport &report);

    // The positions (RunJob::row) of the jobs of the last run that failed, in job order.
    QList<int> failedJobs() const;

    // The sheet's line: "3 of 12 files", with " · about 2 minutes left" once known.
    QString line() const { return line_; }
    // The time left the line tells, in seconds, before rounding; nothing when it tells none.
    std::optional<double> secondsLeft() const { return secondsLeft_; }

    // Tests give the time themselves.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // The words, in the interface's language.
    static QString filesText(int done, int total);
    static QString timeLeftText(const SpokenTime &left);

Q_SIGNALS:
    void lineChanged(const QString &line);

private:
    void started(const RunJob &job);
    void moved(const RunJob &job, double fraction);
    void ended(const RunJob &job, const FileListModel::Status &status, bool done);
    void runMoved(double value);
    // The status of job `job` (its RunJob::row), in the list and here.
    void setStatus(int job, const FileListModel::Status &status);
    void updateLine();
    double now() const;

    FileListModel &list_;
    QList<FileListModel::RowKey> rows_;
    QList<FileListModel::Status> statuses_; // by job, as the rows show them
    QList<int> failed_;
    TimeLeftEstimate estimate_;
    QElapsedTimer elapsed_;
    Clock clock_;
    int ended_ = 0;
    double value_ = 0; // the run's bar, 0 to 100
    QString line_;
    std::optional<double> secondsLeft_;
};

} // namespace tonvale
