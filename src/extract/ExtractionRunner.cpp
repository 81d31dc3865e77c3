// The job loop, run by up to N workers: converter runs through ToolProcess, progress
// from their standard error, and each run's verdict (ConverterVerdict) assembled into
// the report in job order.
#include "extract/ExtractionRunner.h"

#include "extract/ConverterVerdict.h"
#include "extract/OutputFolder.h"
#include "extract/ProgressTracker.h"
#include "tools/FileSystem.h"
#include "tools/Resources.h"
#include "tools/ToolProcess.h"

#include <QThread>

#include <algorithm>
#include <thread>
#include <utility>

namespace tonvale {

namespace {

using namespace std::chrono_literals;

// The converter is given this long to stop after a cancel before it is killed, so
// that it is gone within a second.
constexpr auto terminateGrace = 700ms;

// The share of a job's progress its measuring pass fills, where it has one. Decoding
// and measuring cost about as much as decoding and encoding to FLAC, a third to half
// as much as encoding to a lossy format.
constexpr double measuringShare = 0.4;

// The tracks the gains did not bring to the target, under their outputs.
QList<ExtractionReport::LoudnessNote> notesOf(const LoudnessPass &pass, const QList<LoudnessGain> &gains,
                                              const QStringList &outputPaths)
{
    QList<ExtractionReport::LoudnessNote> notes;
    for (qsizetype k = 0; k < gains.size(); ++k) {
        if (gains.at(k).limit != LoudnessGain::Limit::Target)
            notes.append({pass.outputOfTrack(k, outputPaths), gains.at(k)});
    }
    return notes;
}

} // namespace

ExtractionRunner::ExtractionRunner(QObject *parent) : QObject(parent) {}

ExtractionRunner::~ExtractionRunner()
{
    if (worker_) {
        cancel();
        worker_->wait();
    }
}

bool ExtractionRunner::isRunning() const
{
    return worker_ != nullptr;
}

bool ExtractionRunner::isProcessCancelledByUser() const
{
    return isProcessCancelledByUser_.load(std::memory_order_acquire);
}

bool ExtractionRunner::cancelled() const
{
    return isProcessCancelledByUser();
}

void ExtractionRunner::cancel()
{
    isProcessCancelledByUser_.store(true, std::memory_order_release);
    // Taking the lock orders the flag before a waiting worker's next look at it.
    {
        const std::lock_guard guard(queueLock_);
        takingJobs_ = false;
    }
    queueChanged_.notify_all();
}

void ExtractionRunner::setJobsAtOnce(int count)
{
    jobsAtOnce_ = std::max(count, 1);
}

void ExtractionRunner::postProgress(double value)
{
    calls_.post([this, value] { Q_EMIT progressChanged(value); });
}

bool ExtractionRunner::start(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting)
{
    return startAll(jobs, outputFolder, replaceExisting ? FolderUse::Replace : FolderUse::Fresh);
}

bool ExtractionRunner::startInExistingFolder(const QList<ExtractionJob> &jobs, const QString &outputFolder)
{
    return startAll(jobs, outputFolder, FolderUse::Existing);
}

bool ExtractionRunner::startAll(const QList<ExtractionJob> &jobs, const QString &outputFolder, FolderUse use)
{
    QStringList inputs;
    for (const ExtractionJob &job : jobs)
        inputs.append(job.filePath);
    if (!startRun(outputFolder, use, inputs, int(jobs.size())))
        return false;
    for (qsizetype i = 0; i < jobs.size(); ++i)
        addJob(jobs.at(i), int(i));
    finishJobs();
    return true;
}

bool ExtractionRunner::startStreaming(const QString &outputFolder, bool replaceExisting, const QStringList &inputPaths,
                                      int sliceCount)
{
    return startRun(outputFolder, replaceExisting ? FolderUse::Replace : FolderUse::Fresh, inputPaths, sliceCount);
}

bool ExtractionRunner::startRun(const QString &outputFolder, FolderUse use, const QStringList &inputPaths,
                                int sliceCount)
{
    if (worker_)
        return false;
    sliceCount = std::max(sliceCount, 1);
    {
        const std::lock_guard guard(queueLock_);
        queue_.clear();
        takingJobs_ = true;
        noMoreJobs_ = false;
        sliceCount_ = sliceCount;
        lastSlice_ = -1;
        handedOver_ = 0;
        progress_.emplace(sliceCount);
        outcomes_.clear();
        handedOverJobs_.clear();
    }
    isProcessCancelledByUser_.store(false, std::memory_order_release);
    worker_.reset(QThread::create([this, outputFolder, use, inputPaths] {
        const ExtractionReport report = run(outputFolder, use, inputPaths);
        calls_.post([this, report] {
            // The worker has posted this as its last act; joining it is immediate.
            worker_->wait();
            worker_.reset();
            Q_EMIT finished(report);
        });
    }));
    worker_->setObjectName(QStringLiteral("extraction"));
    worker_->start();
    return true;
}

bool ExtractionRunner::addJob(const ExtractionJob &job, int slice)
{
    {
        const std::lock_guard guard(queueLock_);
        if (!takingJobs_ || noMoreJobs_ || slice <= lastSlice_ || slice >= sliceCount_)
            return false;
        lastSlice_ = slice;
        queue_.push_back({job, slice, handedOver_++});
        handedOverJobs_.append(job);
        progress_->jobHandedOver(slice);
    }
    queueChanged_.notify_all();
    return true;
}

void ExtractionRunner::finishJobs()
{
    {
        const std::lock_guard guard(queueLock_);
        noMoreJobs_ = true;
        if (progress_)
            progress_->noMoreJobs();
    }
    queueChanged_.notify_all();
}

void ExtractionRunner::closeQueue()
{
    {
        const std::lock_guard guard(queueLock_);
        takingJobs_ = false;
        queue_.clear();
    }
    queueChanged_.notify_all();
}

std::optional<ExtractionRunner::QueuedJob> ExtractionRunner::nextQueuedJob()
{
    std::unique_lock guard(queueLock_);
    queueChanged_.wait(guard, [this] { return workOrEndIsThere(); });
    if (cancelled() || queue_.empty())
        return std::nullopt;
    QueuedJob next = std::move(queue_.front());
    queue_.pop_front();
    // Posted under the lock that hands out the jobs, so starts come in job order
    // whichever worker takes which job.
    calls_.post([this, job = identity(next)] { Q_EMIT jobStarted(job); });
    return next;
}

std::optional<ExtractionReport> ExtractionRunner::checkSetup(const QString &outputFolder, const QStringList &inputPaths,
                                                             QString &creator)
{
    ExtractionReport report;
    report.outputFolder = outputFolder;
    const std::optional<QString> found = Resources::toolPath(Resources::creator);
    if (!found) {
        report.setupError = ExtractionFailure{ExtractionFailure::Kind::ConverterNotFound, Resources::creator,
                                              Resources::searchFolders().join(QStringLiteral(", "))};
        return report;
    }
    creator = *found;
    if (cancelled()) {
        report.cancelled = true;
        return report;
    }
    if (const auto input = OutputFolder::inputInside(outputFolder, inputPaths)) {
        report.setupError = ExtractionFailure{ExtractionFailure::Kind::FolderHoldsInput, outputFolder, *input};
        return report;
    }
    return std::nullopt;
}

ExtractionRunner::JobOutcome ExtractionRunner::runJob(const QString &creator, const QueuedJob &queued)
{
    moveJob(queued, 0);
    if (!queued.job.loudness)
        return convert(creator, queued, queued.job, 0);

    const Measured measured = measureLoudness(creator, queued, measuringShare);
    if (cancelled())
        return {};
    if (measured.failure)
        return JobOutcome{{}, measured.failure};
    ExtractionJob gained = queued.job;
    ConverterArguments rebuilt = queued.job.loudness->argumentsWith(measured.gains);
    gained.arguments = std::move(rebuilt.arguments);
    gained.outputPaths = std::move(rebuilt.outputPaths);
    JobOutcome outcome = convert(creator, queued, gained, measuringShare);
    if (!outcome.failure)
        outcome.loudnessNotes = notesOf(*queued.job.loudness, measured.gains, gained.outputPaths);
    return outcome;
}

ExtractionRunner::Measured ExtractionRunner::measureLoudness(const QString &creator, const QueuedJob &queued,
                                                             double share)
{
    const LoudnessPass &pass = *queued.job.loudness;
    const ProgressTracker tracker(queued.slice, sliceCount_, queued.job.duration);
    std::vector<LoudnessMeter> meters = pass.meters();

    ToolRequest request;
    request.program = creator;
    request.arguments = pass.measuringArguments();
    request.standardOutput = ToolRequest::Channel::Discard;
    request.standardError = ToolRequest::Channel::Capture;
    request.onStandardError = [this, &tracker, &queued, share](const QByteArray &chunk) {
        if (const auto fraction = tracker.jobFraction(chunk))
            moveJob(queued, share * *fraction);
    };
    for (LoudnessMeter &meter : meters)
        request.extraOutputs.push_back([&meter](const QByteArray &chunk) { meter.feed(chunk); });
    request.cancel = &isProcessCancelledByUser_;
    request.terminateGrace = terminateGrace;

    const ToolResult result = ToolProcess::run(request);
    Measured measured;
    if (cancelled())
        return measured;
    measured.failure = ConverterVerdict::failedMeasuring(request, result, queued.job.filePath);
    if (measured.failure)
        return measured;
    QList<LoudnessMeter::Measurement> measurements;
    for (LoudnessMeter &meter : meters)
        measurements.append(meter.finish());
    measured.gains = pass.gainsFor(measurements);
    return measured;
}

ExtractionRunner::JobOutcome ExtractionRunner::convert(const QString &creator, const QueuedJob &queued,
                                                       const ExtractionJob &job, double start)
{
    const ProgressTracker tracker(queued.slice, sliceCount_, job.duration);
    ToolRequest request;
    request.program = creator;
    request.arguments = job.arguments;
    request.standardOutput = ToolRequest::Channel::Discard;
    request.standardError = ToolRequest::Channel::Capture;
    request.onStandardError = [this, &tracker, &queued, start](const QByteArray &chunk) {
        if (const auto fraction = tracker.jobFraction(chunk))
            moveJob(queued, start + (1 - start) * *fraction);
    };
    request.cancel = &isProcessCancelledByUser_;
    request.terminateGrace = terminateGrace;

    JobOutcome outcome;
    // A job may write into folders below the run's (a tree kept from the inputs).
    for (const QString &output : job.outputPaths) {
        if (auto failure = OutputFolder::makeFoldersFor(outputFolder_, output)) {
            outcome.failure = ExtractionReport::FailedJob{job.filePath, std::move(*failure), {}};
            return outcome;
        }
    }
    const ToolResult result = ToolProcess::run(request);
    // An interrupt from a terminal reaches the converter too, which may then exit
    // with an error of its own before it sees our terminate: that is the cancel.
    if (cancelled())
        return outcome;
    if (auto failed = ConverterVerdict::failedJob(request, result, job)) {
        outcome.failure = std::move(*failed);
    } else if (result.outcome == ToolResult::Outcome::Finished) {
        outcome.writtenFiles = job.outputPaths;
    }
    return outcome;
}

void ExtractionRunner::moveJob(const QueuedJob &queued, double fraction)
{
    // Computed and posted under the lock, so that values from jobs side by side
    // arrive in the order they were computed and the bar never goes back.
    const std::lock_guard guard(queueLock_);
    progress_->jobMoved(queued.slice, fraction);
    postProgress(progress_->value());
    calls_.post([this, job = identity(queued), fraction] { Q_EMIT jobMoved(job, fraction); });
}

void ExtractionRunner::endJob(const QueuedJob &queued, JobOutcome outcome)
{
    {
        const std::lock_guard guard(queueLock_);
        // A job stopped by a cancel did not get through its slice.
        if (!cancelled()) {
            progress_->jobEnded(queued.slice);
            postProgress(progress_->value());
        }
        postJobEnd(queued, outcome);
        if (outcomes_.size() <= std::size_t(queued.order))
            outcomes_.resize(std::size_t(queued.order) + 1);
        outcomes_[std::size_t(queued.order)] = std::move(outcome);
    }
    queueChanged_.notify_all();
}

void ExtractionRunner::postJobEnd(const QueuedJob &queued, const JobOutcome &outcome)
{
    RunJob job = identity(queued);
    if (outcome.failure) {
        calls_.post([this, job, failure = *outcome.failure] { Q_EMIT jobFailed(job, failure); });
    } else if (cancelled()) {
        calls_.post([this, job] { Q_EMIT jobCancelled(job); });
    } else {
        calls_.post([this, job, written = outcome.writtenFiles] { Q_EMIT jobSucceeded(job, written); });
    }
}

RunJob ExtractionRunner::identity(const QueuedJob &queued)
{
    return RunJob{queued.order, queued.slice, queued.job.filePath, queued.job.duration};
}

void ExtractionRunner::work(const QString &creator)
{
    while (const auto next = nextQueuedJob())
        endJob(*next, runJob(creator, *next));
}

std::vector<ExtractionRunner::JobOutcome> ExtractionRunner::runJobs(const QString &creator, int workers)
{
    // This thread is one of the workers; the others are started beside it.
    std::vector<std::thread> others;
    for (int i = 1; i < workers; ++i)
        others.emplace_back([this, creator] { work(creator); });
    work(creator);
    for (std::thread &other : others)
        other.join();

    const std::lock_guard guard(queueLock_);
    std::vector<JobOutcome> inOrder;
    for (std::optional<JobOutcome> &outcome : outcomes_) {
        if (outcome)
            inOrder.push_back(std::move(*outcome));
    }
    return inOrder;
}

namespace {

// The run's folder made, or, for a run into an earlier run's folder, taken as it is
// (made anew only when it has gone; anything else in its place is not touched).
OutputFolder::Preparation prepareFolder(const QString &outputFolder, ExtractionRunner::FolderUse use)
{
    using Use = ExtractionRunner::FolderUse;
    if (use == Use::Existing) {
        const FileSystem::Lookup found = FileSystem::linkStatus(outputFolder);
        if (found.entry && found.entry->kind == FileSystem::Entry::Kind::Directory)
            return {};
    }
    return OutputFolder::prepare(outputFolder, use == Use::Replace);
}

// After a cancel nothing written stays: the folder the run made goes.
void endCancelled(ExtractionReport &report, bool folderMade)
{
    report.cancelled = true;
    report.writtenFiles.clear();
    report.loudnessNotes.clear();
    if (!folderMade)
        return;
    if (const auto error = OutputFolder::remove(report.outputFolder))
        report.failedJobs.append({report.outputFolder, *error, {}});
}

// A replaced folder comes back when nothing of the new run stays: after a cancel (the
// new folder is already gone), or when no file was written (the new folder goes now).
// Otherwise it waits, set aside, for the front end to dispose of it.
void settleReplaced(ExtractionReport &report, const QString &setAside)
{
    if (setAside.isEmpty())
        return;
    report.replaced = ExtractionReport::Replaced{setAside};
    if (!report.cancelled && !report.writtenFiles.isEmpty())
        return;
    if (!report.cancelled) {
        if (const auto error = OutputFolder::remove(report.outputFolder))
            report.failedJobs.append({report.outputFolder, *error, {}});
    }
    if (const auto error = OutputFolder::putBack(setAside, report.outputFolder))
        report.failedJobs.append({report.outputFolder, *error, {}});
    else
        report.replaced->fate = ExtractionReport::Replaced::Fate::PutBack;
}

} // namespace

void ExtractionRunner::removeOwnOutputs(ExtractionReport &report)
{
    report.cancelled = true;
    report.writtenFiles.clear();
    QList<ExtractionJob> jobs;
    {
        const std::lock_guard guard(queueLock_);
        jobs = handedOverJobs_;
    }
    for (const ExtractionJob &job : std::as_const(jobs)) {
        const QStringList left = ConverterVerdict::removeOutputs(job);
        if (!left.isEmpty())
            report.failedJobs.append({job.filePath, {ExtractionFailure::Kind::CouldNotRemove, left.first()}, {}, left});
    }
    OutputFolder::removeEmptyFolders(report.outputFolder);
}

void ExtractionRunner::waitForWork()
{
    std::unique_lock guard(queueLock_);
    queueChanged_.wait(guard, [this] { return workOrEndIsThere(); });
}

bool ExtractionRunner::workOrEndIsThere() const
{
    return cancelled() || !queue_.empty() || noMoreJobs_;
}

ExtractionReport ExtractionRunner::run(const QString &outputFolder, FolderUse use, const QStringList &inputPaths)
{
    QString creator;
    if (auto stopped = checkSetup(outputFolder, inputPaths, creator)) {
        closeQueue();
        return *stopped;
    }
    ExtractionReport report;
    report.outputFolder = outputFolder;

    // The folder is made only once there is something to do (or it is clear that
    // there is nothing), so that an interrupt while the inputs are still being
    // probed leaves whatever is at the folder's place as it was.
    waitForWork();
    if (cancelled()) {
        closeQueue();
        endCancelled(report, false);
        return report;
    }
    const OutputFolder::Preparation prepared = prepareFolder(outputFolder, use);
    if (prepared.failure) {
        closeQueue();
        report.setupError = prepared.failure;
        if (!prepared.setAside.isEmpty())
            report.replaced = ExtractionReport::Replaced{prepared.setAside};
        return report;
    }
    postProgress(0);
    outputFolder_ = outputFolder; // before the workers start, who read it

    // More workers than slices would only wait.
    for (const JobOutcome &outcome : runJobs(creator, std::min(jobsAtOnce_, sliceCount_))) {
        report.writtenFiles.append(outcome.writtenFiles);
        report.loudnessNotes.append(outcome.loudnessNotes);
        if (outcome.failure)
            report.failedJobs.append(*outcome.failure);
    }
    closeQueue();

    if (cancelled() && use == FolderUse::Existing) {
        removeOwnOutputs(report);
    } else if (cancelled()) {
        endCancelled(report, true);
    } else {
        // A failed job's outputs are gone; the folders made for them go too.
        if (!report.failedJobs.isEmpty())
            OutputFolder::removeEmptyFolders(outputFolder);
        postProgress(100);
    }
    settleReplaced(report, prepared.setAside);
    return report;
}

} // namespace tonvale
