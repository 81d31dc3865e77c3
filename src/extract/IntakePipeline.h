// Tonvale's one intake: paths in (folders, when asked, standing for the files inside
// them); per file, in the order given, its probe, the intake decision with its reason
// and its row; and, for a run, each taken file's extraction job under a
// collision-safe name. The desktop application and both verbs of the
// command line use it; none of them wires probing, deciding and naming itself.
#pragma once

#include "extract/ExtractionJob.h"
#include "extract/TrackSelection.h"
#include "probe/ProbeBatch.h"
#include "tools/FolderWalk.h"
#include "tools/QueuedCalls.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace tonvale {

class IntakePipeline : public QObject {
    Q_OBJECT
public:
    // Where and how the jobs of a run are named, and which tracks they keep.
    struct JobPlan {
        QString outputFolder;
        ExtractionJob::Style style;
        TrackSelection selection;
        // A file found inside a folder writes its outputs into the same folder
        // relative to outputFolder ("Show/Season 1/Ep 1.mkv" into "Season 1");
        // otherwise, and for files named directly, into outputFolder itself.
        bool keepTree = false;
    };

    struct Options {
        int workers = 0; // probes at the same time; 0: one per core
        std::chrono::milliseconds timeLimit = FileProbe::defaultTimeLimit;
        // Runs on the probe worker right after each file's probe, decision and row
        // (the desktop application renders the row's snapshot here). Thread-safe.
        std::function<void(ProbeBatch::Result &)> onWorker;
        // With a plan, every taken file that has audio gets its job.
        std::optional<JobPlan> jobs;
        // The threaded form lowers its thread's priority by this much before probing;
        // the workers and the tools they start inherit it.
        int niceIncrement = 0;
        // Whether a folder among the paths stands for the files inside it and its
        // subfolders (FolderWalk::expand, leaving out the folders of walkLeavesOut);
        // otherwise a folder is probed like any path, and refused. The walk runs where
        // the probes do: on the intake's own thread for start().
        bool walkFolders = false;
        QStringList walkLeavesOut;
        // Called on the delivering thread before the first file, with the inputs the
        // paths gave (each path alone when folders are not walked) and the folders
        // that could not be read. Files are numbered by their place among these inputs.
        std::function<void(const FolderWalk::Expansion &)> onInputs;
    };

    // One file, as the pipeline hands it over.
    struct File : ProbeBatch::Result {
        std::optional<ExtractionJob> job; // with a plan: the job of a taken file with a track kept
        FolderWalk::Input input;          // named, or found inside a folder, and where

        bool taken() const { return intake.taken && row.has_value(); }
        // Whether the file holds no audio: taken without an audio track (a picture, a
        // silent video), or read by the sniffer and found to hold no media at all (a
        // text). A file refused for anything else (its extension, encryption, a probe
        // that could not finish) may hold audio and does not count.
        bool holdsNoAudio() const;
    };

    using FileHandler = std::function<void(File &&file)>;

    explicit IntakePipeline(QObject *parent = nullptr);
    // Stops a threaded intake that is still going (no further file is started, the
    // running probes are stopped) and waits for it; no handler is called then.
    ~IntakePipeline() override;

    // Blocks until every file is handled or `cancel` is raised; onFile runs on the
    // calling thread, in the order given, as soon as each file and all before it are done.
    static void run(const QStringList &paths, const Options &options, const std::atomic<bool> *cancel,
                    const FileHandler &onFile);

    // The same on a thread of its own; returns at once, false (and nothing happens)
    // while an intake is going. onFile and then onFinished run on this object's
    // thread; onFinished follows the last file, also after a cancel.
    bool start(const QStringList &paths, const Options &options, FileHandler onFile, std::function<void()> onFinished);

    // Safe from any thread: no further file is started or handed over, the probes
    // that run are stopped, and onFinished follows.
    void cancel();
    bool isRunning() const { return thread_ != nullptr; }
    // The flag cancel() raises, for work of the caller's that runs on the workers.
    const std::atomic<bool> *cancelFlag() const { return &cancelled_; }

private:
    using InputsHandler = std::function<void(FolderWalk::Expansion &&)>;
    // run() with the inputs handed to `onInputs` instead of the options' handler.
    static void runFrom(const QStringList &paths, const Options &options, const std::atomic<bool> *cancel,
                        const InputsHandler &onInputs, const FileHandler &onFile);

    QueuedCalls calls_{this}; // first: it outlives the thread that posts to it
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancelled_{false};
};

} // namespace tonvale
