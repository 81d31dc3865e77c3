// Runs an extraction on worker threads, up to N converters at once (one per job), and
// reports progress and the outcome, in job order, to the thread that owns the runner.
#pragma once

#include "extract/ExtractionJob.h"
#include "extract/ExtractionReport.h"
#include "extract/RunProgress.h"
#include "tools/QueuedCalls.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThread;

namespace tonvale {

// Which job of a run an event is about.
struct RunJob {
    int position = 0;    // among the jobs handed over, from 0, in the order given
    int row = 0;         // the slice it was handed for: its index in start()'s list, or addJob()'s slice
    QString filePath;    // the job's input
    double duration = 0; // seconds of media the job converts; 0 when unknown
};

class ExtractionRunner : public QObject {
    Q_OBJECT
public:
    // What a run does with its folder.
    enum class FolderUse {
        Fresh,    // made; an item already there is an error
        Replace,  // made; an item already there is set aside until something is written
        Existing, // an earlier run's, used as it is
    };

    explicit ExtractionRunner(QObject *parent = nullptr);

    // Cancels a run still going and waits for its worker, so that no converter
    // outlives the runner. finished() is not emitted then.
    ~ExtractionRunner() override;

    // Starts a run of the whole list and returns at once; false (and nothing happens)
    // while a run is going. The same run as startStreaming() with one slice per job,
    // every job handed over at once and finishJobs() called.
    bool start(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting);

    // Starts a run whose jobs are handed over one by one with addJob() while it goes,
    // e.g. each as soon as its file has been probed; returns at once, false (and
    // nothing happens) while a run is going. The bar is cut into `sliceCount` equal
    // slices (one per file the caller may hand over); a job fills the slice it is
    // given, and slices no job comes for are simply passed over.
    // On the worker: finds the converter `creator` and refuses a folder that holds
    // one of `inputPaths` (every input that can come, since jobs may not be known
    // yet); then waits for the first job or finishJobs(), and only then prepares the
    // folder (OutputFolder::prepare with replaceExisting), so that a cancel before any
    // job touches nothing; then starts each job as it arrives, in the order given,
    // with up to jobsAtOnce() converters running at once, and ends once finishJobs()
    // has been called and every job handed over has run (the bar is then full).
    // Written files and failures are reported in job order whatever ran first. A setup step that fails ends the
    // run with ExtractionReport::setupError before the folder is touched where
    // possible. Clears the cancel flag.
    bool startStreaming(const QString &outputFolder, bool replaceExisting, const QStringList &inputPaths,
                        int sliceCount);

    // Runs `jobs` again into the folder an earlier run made, e.g. the jobs that failed
    // there: the same run as start(), except that the folder is taken as it is, with
    // the earlier run's files in it (made anew only when it has gone meanwhile), and
    // that a cancel removes only what this run's jobs wrote, never the folder.
    bool startInExistingFolder(const QList<ExtractionJob> &jobs, const QString &outputFolder);

    // Safe from any thread. Queues the next job of a streaming run for slice `slice`
    // (0-based, above the slice of the job handed before, below sliceCount). False,
    // and the job is dropped, when no streaming run takes jobs (none started, the run
    // has ended, been cancelled or failed to set up, or finishJobs() was called) or
    // the slice is out of order.
    bool addJob(const ExtractionJob &job, int slice);

    // Safe from any thread: no further job will be handed to the streaming run, which
    // ends once the jobs already queued have run.
    void finishJobs();

    // Safe from any thread and at any moment of a run: no further job starts, the
    // running converter is asked to terminate (and killed if it lingers past a second),
    // and the output folder is removed (after startInExistingFolder, only what this run
    // wrote) before finished() reports the cancel.
    // A cancel before the first converter has started stops the run just the same,
    // and a streaming run waiting for its next job stops waiting (one that had no job
    // yet has not made the folder, and leaves whatever is there as it was).
    void cancel();

    // How many converters a run may have going at once, 1 or more (1 by default);
    // read when a run starts.
    void setJobsAtOnce(int count);
    int jobsAtOnce() const { return jobsAtOnce_; }

    // True from start() or startStreaming() until finished() has been emitted.
    bool isRunning() const;

    // The cancel flag of the current or last run.
    bool isProcessCancelledByUser() const;

Q_SIGNALS:
    // Bar value for the whole run, 0 to 100, never going back (RunProgress): each
    // job's slice filled by its converter's position, a slice no job comes for passed
    // over. Emitted on the runner's own thread.
    void progressChanged(double value);

    // Per job, on the runner's own thread, in this order for each job: jobStarted
    // once its converter is about to start (start events come in job order), then
    // jobMoved with its own fraction, 0 to 1 (a job with a loudness target fills the
    // first part of it by its measuring pass), then one of jobSucceeded (the files it
    // wrote, in track order), jobFailed (why; its outputs are already gone) or
    // jobCancelled (stopped by a cancel). A job that a cancel kept from starting has
    // no events. Jobs running side by side interleave their events.
    void jobStarted(const tonvale::RunJob &job);
    void jobMoved(const tonvale::RunJob &job, double fraction);
    void jobSucceeded(const tonvale::RunJob &job, const QStringList &writtenFiles);
    void jobFailed(const tonvale::RunJob &job, const tonvale::ExtractionReport::FailedJob &failure);
    void jobCancelled(const tonvale::RunJob &job);

    // Once per run, on the runner's own thread, after the last converter has ended
    // (and, after a cancel, after the folder has been removed).
    void finished(const tonvale::ExtractionReport &report);

private:
    QueuedCalls calls_{this}; // first: it outlives the workers that post to it
    struct QueuedJob {
        ExtractionJob job;
        int slice = 0;
        int order = 0; // position among the jobs handed over
    };
    // What one job left for the report.
    struct JobOutcome {
        QStringList writtenFiles;
        std::optional<ExtractionReport::FailedJob> failure;
        QList<ExtractionReport::LoudnessNote> loudnessNotes{};
    };
    // What a job's measuring pass found: each track's gain, or why the job stops.
    struct Measured {
        QList<LoudnessGain> gains;
        std::optional<ExtractionReport::FailedJob> failure;
    };

    bool startRun(const QString &outputFolder, FolderUse use, const QStringList &inputPaths, int sliceCount);
    bool startAll(const QList<ExtractionJob> &jobs, const QString &outputFolder, FolderUse use);
    // The worker's whole run: setup, the folder, then the job loop.
    ExtractionReport run(const QString &outputFolder, FolderUse use, const QStringList &inputPaths);
    // After a cancel in an earlier run's folder: this run's outputs go, the rest stays.
    void removeOwnOutputs(ExtractionReport &report);
    // Runs the job loop on `workers` threads until the queue is done or a cancel;
    // the outcomes in job order.
    std::vector<JobOutcome> runJobs(const QString &creator, int workers);
    // One worker: takes the next job and runs it, until there is none.
    void work(const QString &creator);
    // Waits until there is a job, no more can come, or a cancel.
    void waitForWork();
    // Whether a waiting worker has something to act on; queueLock_ is held.
    bool workOrEndIsThere() const;
    // Finds the converter and checks the folder against the inputs; an error report
    // when the run cannot go on.
    std::optional<ExtractionReport> checkSetup(const QString &outputFolder, const QStringList &inputPaths,
                                               QString &creator);
    // Runs one job: its measuring pass where it has one, then its converter, judged.
    JobOutcome runJob(const QString &creator, const QueuedJob &queued);
    // The measuring pass of a job with a loudness target; its progress fills the
    // first `share` of the job's own.
    Measured measureLoudness(const QString &creator, const QueuedJob &queued, double share);
    // Runs the converter with `job`'s arguments and judges it; its progress fills the
    // job's own from `start` on.
    JobOutcome convert(const QString &creator, const QueuedJob &queued, const ExtractionJob &job, double start);
    // Waits for the next queued job; nothing once the jobs are finished or on cancel.
    std::optional<QueuedJob> nextQueuedJob();
    // Stops the queue taking jobs and wakes a worker waiting on it.
    void closeQueue();
    bool cancelled() const;
    // Moves the bar for the job and posts its value and the job's own; takes queueLock_.
    void moveJob(const QueuedJob &queued, double fraction);
    void endJob(const QueuedJob &queued, JobOutcome outcome);
    // Posts the job's end event; queueLock_ is held.
    void postJobEnd(const QueuedJob &queued, const JobOutcome &outcome);
    static RunJob identity(const QueuedJob &queued);
    void postProgress(double value);

    std::atomic<bool> isProcessCancelledByUser_{false};
    std::unique_ptr<QThread> worker_;
    QString outputFolder_; // the run's; set on its worker before the job loop starts
    int jobsAtOnce_ = 1;

    // The run's queue, bar and outcomes; guarded by queueLock_.
    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::deque<QueuedJob> queue_;
    bool takingJobs_ = false; // a streaming run accepts addJob()
    bool noMoreJobs_ = false; // finishJobs() was called, or the run no longer waits for jobs
    int sliceCount_ = 0;
    int lastSlice_ = -1;
    int handedOver_ = 0; // jobs handed over so far; the next one's order
    std::optional<RunProgress> progress_;
    std::vector<std::optional<JobOutcome>> outcomes_; // by order
    QList<ExtractionJob> handedOverJobs_;             // by order
};

} // namespace tonvale
