// The extract verb's progress on stderr, for people or as JSON lines.
#include "cli/ProgressReport.h"

#include "tools/FileName.h"
#include "json/JSONWriter.h"

#include <QThread>

#include <boost/json.hpp>

#include <cmath>
#include <iostream>

namespace tonvale {

namespace {

// Progress events are at least this far apart.
constexpr int progressSpacingMs = 251;

// Each event is one compact JSON line, flushed at once so that a reader sees it as it happens.
void writeEvent(const boost::json::object &event)
{
    std::cerr << JSONWriter::compact(event) << '\n' << std::flush;
}

boost::json::object jobEvent(const char *name, int position, const QString &file)
{
    boost::json::object event;
    event["event"] = name;
    event["job"] = position;
    event["file"] = FileName::forDisplay(file).toStdString();
    return event;
}

} // namespace

// Every connection has context_ as its receiver, so none outlives the report even though the
// lambdas hold this.
ProgressReport::ProgressReport(ExtractRequest::Progress style, ExtractionRunner &runner) : style_(style)
{
    clock_.start();
    heldBack_.setSingleShot(true);
    // The timer writes whatever value_ holds when it fires, not the value that started it.
    QObject::connect(&heldBack_, &QTimer::timeout, &context_, [this] { writeProgress(); });
    QObject::connect(&runner, &ExtractionRunner::progressChanged, &context_, [this](double value) { moved(value); });
    QObject::connect(&runner, &ExtractionRunner::jobStarted, &context_, [this](const RunJob &job) {
        // The estimate's times are seconds since construction, from now().
        estimate_.jobStarted(job.position, now());
        if (json())
            writeEvent(jobEvent("start", job.position, shown_.value(job.position)));
    });
    QObject::connect(&runner, &ExtractionRunner::jobMoved, &context_,
                     [this](const RunJob &job, double fraction) { estimate_.jobMoved(job.position, fraction, now()); });
    QObject::connect(&runner, &ExtractionRunner::jobSucceeded, &context_,
                     [this](const RunJob &job, const QStringList &written) {
                         jobEnded(job, true);
                         if (!json())
                             return;
                         boost::json::object event = jobEvent("done", job.position, shown_.value(job.position));
                         boost::json::array paths;
                         for (const QString &path : written)
                             paths.emplace_back(FileName::forDisplay(path).toStdString());
                         event["written"] = std::move(paths);
                         writeEvent(event);
                     });
    QObject::connect(&runner, &ExtractionRunner::jobFailed, &context_,
                     [this](const RunJob &job, const ExtractionReport::FailedJob &failure) {
                         // failed_ is counted before jobEnded, so failures also count among the
                         // ended files on the line.
                         ++failed_;
                         jobEnded(job, false);
                         if (!json())
                             return;
                         boost::json::object event = jobEvent("failed", job.position, shown_.value(job.position));
                         event["reason"] = FileName::forDisplay(failure.reason()).toStdString();
                         writeEvent(event);
                     });
    QObject::connect(&runner, &ExtractionRunner::jobCancelled, &context_,
                     [this](const RunJob &job) { estimate_.jobEnded(job.position, false, now()); });
}

double ProgressReport::now() const
{
    return double(clock_.nsecsElapsed()) / 1e9;
}

void ProgressReport::inputsKnown(int count)
{
    inputs_ = count;
}

void ProgressReport::jobHandedOver(const QString &shown, double duration)
{
    // The new job's position is the number of names handed over before it, so jobs must be handed
    // over in position order.
    estimate_.jobKnown(int(shown_.size()), duration);
    shown_.append(shown);
}

void ProgressReport::fileWithoutJob()
{
    ++withoutJob_;
}

void ProgressReport::allJobsKnown()
{
    estimate_.allJobsKnown();
}

void ProgressReport::close()
{
    line_.close();
}

void ProgressReport::moved(double value)
{
    value_ = value;
    if (json())
        offerProgress();
    else
        showLine();
}

void ProgressReport::jobEnded(const RunJob &job, bool done)
{
    ++ended_;
    estimate_.jobEnded(job.position, done, now());
    if (!json())
        showLine();
}

void ProgressReport::showLine()
{
    // Nothing is left to say once the bar is full.
    const std::optional<double> left = value_ >= 100 ? std::nullopt : timeLeft();
    // The file count is the inputs less those that gave no job, never below zero: 12 inputs with 2
    // without a job show "/10 files".
    line_.show({value_, ended_, std::max(inputs_ - withoutJob_, 0), left});
}

std::optional<double> ProgressReport::timeLeft()
{
    // Past 100 the estimate is not asked; otherwise it may have no answer yet, and the result is
    // then empty.
    return value_ >= 100 ? std::optional(0.0) : estimate_.secondsLeft(now());
}

void ProgressReport::offerProgress()
{
    // While a write is pending, a newer value only replaces value_, and the pending write takes
    // it.
    if (heldBack_.isActive())
        return; // the value is taken when the timer fires
    // The first event goes out at once, since no earlier one exists; 100 ms after the last one,
    // the timer is set for the remaining 151 ms.
    const qint64 since = sinceProgress_.isValid() ? sinceProgress_.elapsed() : progressSpacingMs;
    if (since >= progressSpacingMs)
        writeProgress();
    else
        heldBack_.start(int(progressSpacingMs - since));
}

void ProgressReport::writeProgress()
{
    heldBack_.stop();
    sinceProgress_.start();
    // The value written is kept so that end() can tell whether a later one was held back.
    writtenValue_ = value_;
    boost::json::object event;
    event["event"] = "progress";
    // One decimal: 42.37 is written as 42.4.
    event["percent"] = std::round(value_ * 10) / 10;
    if (const std::optional<double> left = timeLeft())
        event["etaSeconds"] = std::lround(*left);
    else
        event["etaSeconds"] = nullptr;
    writeEvent(event);
}

void ProgressReport::end(qsizetype written)
{
    line_.close();
    if (!json())
        return;
    // When no progress event was ever written, none is added here; only the end event follows.
    if (writtenValue_ && *writtenValue_ != value_) {
        // The last value was held back: it is written, at the usual spacing, so that
        // a reader never sees the run stop short of where it got.
        const qint64 since = sinceProgress_.elapsed();
        if (since < progressSpacingMs)
            QThread::msleep(std::uint64_t(progressSpacingMs - since));
        writeProgress();
    }
    boost::json::object event;
    event["event"] = "end";
    event["written"] = written;
    event["failed"] = failed_;
    writeEvent(event);
}

} // namespace tonvale
