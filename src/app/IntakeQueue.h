// The desktop application's intake: lists of files taken in one after another through
// the intake pipeline, each taken file's snapshot rendered on the worker that probed
// it. A list given while another is taken in, or while the owner is busy with
// something else (a run), waits for its turn. Folders in a list may stand for the
// media files inside them; the walk runs on the intake's thread, never on the owner's.
#pragma once

#include "app/SnapshotWorkspace.h"
#include "extract/IntakePipeline.h"
#include "probe/FileProbe.h"
#include "probe/FileRow.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tonvale {

class IntakeQueue : public QObject {
    Q_OBJECT
public:
    struct Options {
        int workers = 0; // probe and snapshot workers; 0: one per core, 1: one file after another
        std::chrono::milliseconds probeTimeLimit = FileProbe::defaultTimeLimit;
        std::chrono::milliseconds snapshotTimeLimit{15000};
    };

    explicit IntakeQueue(QObject *parent = nullptr);
    // Stops an intake that is still running (no further file is started, its probes
    // are stopped) and waits for it; nothing more is reported then.
    ~IntakeQueue() override;

    void setOptions(const Options &options) { options_ = options; }
    // While `busy` answers true, lists given wait as they wait for an intake; the
    // owner calls startWaiting() once it is no longer busy.
    void setBusyElsewhere(std::function<bool()> busy) { busyElsewhere_ = std::move(busy); }

    // What a list's intake leaves to be said when it closes.
    struct Closing {
        QStringList refusedPaths;   // the files refused, named or found in a folder, in the order given
        QStringList refusedReasons; // why each was refused, in the interface's language
        // Files found inside folders that hold no audio: not listed, only counted, and
        // the folders given they were found in (each once, in the order given).
        int withoutAudio = 0;
        QStringList foldersWithoutAudio;
        // The folders that could not be read, each as its folder given, then the path below it.
        QStringList unreadableFolders;
    };

    // Takes `paths` in, now or after the lists that wait before it. With
    // `walkFolders`, a folder among them stands for the files inside it and its
    // subfolders (FolderWalk); otherwise it is taken in like a file, and refused.
    void add(const QStringList &paths, bool walkFolders = false);
    // Starts the first list waiting, unless an intake runs or the owner is busy.
    void startWaiting();
    bool isRunning() const { return pipeline_.isRunning(); }
    // Stops the running intake: no further file is started or handed over, and
    // finished() follows.
    void cancel() { pipeline_.cancel(); }

Q_SIGNALS:
    // A list's intake has begun.
    void started();
    // A taken file's row, in the order given: the `index`th of the list's `count` files
    // (counted after the walk). A file found inside a folder carries the folder it was
    // found in (FileRow::foundInFolder).
    void taken(qsizetype index, qsizetype count, const tonvale::FileRow &row);
    // The list is done.
    void finished(const tonvale::IntakeQueue::Closing &closing);

private:
    struct List {
        QStringList paths;
        bool walkFolders = false;
    };
    void start(const List &list);
    void takeFile(const QStringList &paths, IntakePipeline::File &&file);
    void noteInputs(const QStringList &paths, const FolderWalk::Expansion &inputs);
    IntakePipeline::Options pipelineOptions();

    Options options_;
    std::function<bool()> busyElsewhere_;
    QList<List> waiting_;
    qsizetype count_ = 0; // files of the list being taken in
    Closing closing_;
    SnapshotWorkspace snapshotWorkspace_;
    // After the workspace, which its workers use: it stops and joins them first.
    IntakePipeline pipeline_;
};

} // namespace tonvale
