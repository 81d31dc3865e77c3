// The rows' statuses and the sheet's line, from the runner's job events.
#include "app/RunFollower.h"

#include "app/FailureText.h"
#include "tools/FileName.h"

#include <algorithm>

namespace tonvale {

namespace {

using Status = FileListModel::Status;
using State = Status::State;

// Why a job failed, as its row's tooltip says: the reason, and the converter's last
// complaint where it said one.
QString failureReason(const ExtractionReport::FailedJob &failure)
{
    // The row's tooltip is FailureText's wording for the failure, then only the last line of
    // lastErrorLines, shown through FileName::forDisplay below the reason on a new line.
    QString reason = FailureText::of(failure.failure);
    if (!failure.lastErrorLines.isEmpty())
        reason += QLatin1Char('\n') + FileName::forDisplay(failure.lastErrorLines.last());
    return reason;
}

} // namespace

RunFollower::RunFollower(ExtractionRunner &runner, FileListModel &list, QObject *parent)
    : QObject(parent), list_(list), clock_([this] { return double(elapsed_.nsecsElapsed()) / 1e9; })
{
    elapsed_.start();
    connect(&runner, &ExtractionRunner::jobStarted, this, &RunFollower::started);
    connect(&runner, &ExtractionRunner::jobMoved, this, &RunFollower::moved);
    connect(&runner, &ExtractionRunner::jobSucceeded, this,
            [this](const RunJob &job) { ended(job, Status{State::Done}, true); });
    connect(&runner, &ExtractionRunner::jobFailed, this,
            [this](const RunJob &job, const ExtractionReport::FailedJob &failure) {
                // Failed positions are gathered in the order the failures arrive. end() sorts them
                // into job order.
                failed_.append(job.row);
                ended(job, Status{State::Failed, 0, failureReason(failure)}, false);
            });
    connect(&runner, &ExtractionRunner::jobCancelled, this,
            [this](const RunJob &job) { ended(job, Status{State::Cancelled}, false); });
    connect(&runner, &ExtractionRunner::progressChanged, this, &RunFollower::runMoved);
}

void RunFollower::begin(const QList<FileListModel::RowKey> &rows, const QList<double> &durations)
{
    // Each begin resets the run's jobs, statuses, failures, estimate, ended count and bar. Nothing
    // of an earlier run is carried over.
    rows_ = rows;
    statuses_ = QList<Status>(rows.size());
    failed_.clear();
    estimate_ = {};
    for (qsizetype k = 0; k < rows.size(); ++k)
        estimate_.jobKnown(int(k), durations.value(k));
    estimate_.allJobsKnown();
    ended_ = 0;
    value_ = 0;
    // Only the run's rows turn Waiting. Rows of the list outside `rows` keep their status.
    for (qsizetype k = 0; k < rows.size(); ++k)
        setStatus(int(k), Status{State::Waiting});
    updateLine();
}

void RunFollower::end(const ExtractionReport &report)
{
    // A setup error clears every row. A cancel turns every row that did not fail Cancelled, Done
    // included. Otherwise only rows whose job never reported its end are cleared. For example,
    // Done, Failed and Waiting after a normal end become Done, Failed and empty.
    for (qsizetype k = 0; k < rows_.size(); ++k) {
        const State state = statuses_.at(k).state;
        const int job = int(k);
        if (report.setupError)
            setStatus(job, Status{});
        // A cancel removes every file the run wrote, the finished ones too.
        else if (report.cancelled && state != State::Failed)
            setStatus(job, Status{State::Cancelled});
        else if (state == State::Waiting || state == State::Converting)
            setStatus(job, Status{});
    }
    // Sorted so that failedJobs() returns positions in job order.
    std::sort(failed_.begin(), failed_.end());
}

QList<int> RunFollower::failedJobs() const
{
    return failed_;
}

void RunFollower::started(const RunJob &job)
{
    // The estimate hears of the start before updateLine asks it for the time left.
    estimate_.jobStarted(job.row, now());
    setStatus(job.row, Status{State::Converting});
    updateLine();
}

void RunFollower::moved(const RunJob &job, double fraction)
{
    estimate_.jobMoved(job.row, fraction, now());
    setStatus(job.row, Status{State::Converting, fraction});
    updateLine();
}

void RunFollower::ended(const RunJob &job, const Status &status, bool done)
{
    // Every end counts toward "N of M files": a success, a failure or a cancel.
    ++ended_;
    // The estimate is told whether the job succeeded through `done`, which is true only for
    // jobSucceeded.
    estimate_.jobEnded(job.row, done, now());
    setStatus(job.row, status);
    updateLine();
}

void RunFollower::runMoved(double value)
{
    value_ = value;
    updateLine();
}

void RunFollower::setStatus(int job, const Status &status)
{
    // A job position outside the current run changes nothing, neither here nor in the list.
    if (job < 0 || job >= rows_.size())
        return;
    statuses_[job] = status;
    list_.setStatus(rows_.at(job), status);
}

void RunFollower::updateLine()
{
    // Nothing is left to tell once the bar is full.
    secondsLeft_ = value_ >= 100 ? std::nullopt : estimate_.secondsLeft(now());
    // With 3 jobs ended of 12, and 130 seconds estimated, the line reads "3 of 12 files · about 2
    // minutes left", given that SpokenTime rounds to minutes.
    QString line = filesText(ended_, int(rows_.size()));
    if (secondsLeft_)
        line += QStringLiteral(" \u00b7 ") + timeLeftText(SpokenTime::of(*secondsLeft_));
    // A signal goes out only when the wording changes, so progress events that leave the text the
    // same stay silent.
    if (line == line_)
        return;
    line_ = line;
    Q_EMIT lineChanged(line_);
}

double RunFollower::now() const
{
    return clock_();
}

// English picks its singular or plural here, as the texts are shown untranslated; a
// translation gives each text its own numerus forms.
QString RunFollower::filesText(int done, int total)
{
    // %n is the total and %1 is the jobs through, so filesText(0, 1) gives "0 of 1 file".
    return (total == 1 ? tr("%1 of %n file", "files of the run that are through, of all", total)
                       : tr("%1 of %n files", "files of the run that are through, of all", total))
        .arg(done);
}

QString RunFollower::timeLeftText(const SpokenTime &left)
{
    const int n = left.amount;
    switch (left.unit) {
    case SpokenTime::Unit::Seconds:
        return n == 1 ? tr("about %n second left", nullptr, n) : tr("about %n seconds left", nullptr, n);
    case SpokenTime::Unit::Minutes:
        return n == 1 ? tr("about %n minute left", nullptr, n) : tr("about %n minutes left", nullptr, n);
    // Hours leave the switch, because only they may carry a minutes part.
    case SpokenTime::Unit::Hours:
        break;
    }
    // Here n counts hours: 1 hour and 30 minutes gives "about 1 h 30 min left", and 2 hours with
    // no minutes gives "about 2 hours left".
    if (left.minutes > 0)
        return tr("about %1 h %2 min left", "hours and minutes").arg(n).arg(left.minutes);
    return n == 1 ? tr("about %n hour left", nullptr, n) : tr("about %n hours left", nullptr, n);
}

} // namespace tonvale
