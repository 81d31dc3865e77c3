// What the extract verb says on stderr while a run goes: the human progress line, or
// with --progress json one JSON object per line (start, progress, done or failed, and
// end last). Both are fed by the runner's per-job events and a time-left estimate.
#pragma once

#include "cli/ExtractRequest.h"
#include "cli/ProgressLine.h"
#include "extract/ExtractionRunner.h"
#include "extract/TimeLeft.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace tonvale {

class ProgressReport {
public:
    // Listens to `runner` for as long as it lives.
    ProgressReport(ExtractRequest::Progress style, ExtractionRunner &runner);

    // The run's inputs are known: this many files may give a job.
    void inputsKnown(int count);
    // The next job was handed to the runner, for the file named `shown` in messages.
    void jobHandedOver(const QString &shown, double duration);
    // A file gave no job.
    void fileWithoutJob();
    // No more jobs come.
    void allJobsKnown();

    // Ends a rewritten line so that a message starts on a line of its own.
    void close();

    // Once the run is over, whatever became of it: the last progress held back, then
    // the end event with the number of files written (as stdout lists them).
    void end(qsizetype written);

private:
    bool json() const { return style_ == ExtractRequest::Progress::Json; }
    double now() const;
    void moved(double value);
    void jobEnded(const RunJob &job, bool done);
    void showLine();
    // The estimate; 0 once the bar is full.
    std::optional<double> timeLeft();
    // The progress event now, or once a quarter second has passed since the last one.
    void offerProgress();
    void writeProgress();

    ExtractRequest::Progress style_;
    QObject context_; // the connections' receiver: they end with the report
    ProgressLine line_;
    TimeLeftEstimate estimate_;
    QElapsedTimer clock_;
    QStringList shown_; // by job position
    int inputs_ = 0;
    int withoutJob_ = 0;
    int ended_ = 0;
    int failed_ = 0;
    double value_ = 0;
    // --progress json: at most one progress event a quarter second.
    QElapsedTimer sinceProgress_;
    QTimer heldBack_;
    std::optional<double> writtenValue_;
};

} // namespace tonvale
