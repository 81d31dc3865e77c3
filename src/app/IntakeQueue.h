// The desktop application's intake: lists of files taken in one after another through
// the intake pipeline, each taken file's snapshot rendered on the worker that probed
// it. A list given while another is taken in, or while the owner is busy with
// something else (a run), waits for its turn.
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

    // Takes `paths` in, now or after the lists that wait before it.
    void add(const QStringList &paths);
    // Starts the first list waiting, unless an intake runs or the owner is busy.
    void startWaiting();
    bool isRunning() const { return pipeline_.isRunning(); }
    // Stops the running intake: no further file is started or handed over, and
    // finished() follows.
    void cancel() { pipeline_.cancel(); }

Q_SIGNALS:
    // A list's intake has begun.
    void started();
    // A taken file's row, in the order given: the `index`th of the list's `count` files.
    void taken(qsizetype index, qsizetype count, const tonvale::FileRow &row);
    // The list is done; the paths of the files refused, in the order given.
    void finished(const QStringList &refusedPaths);

private:
    void start(const QStringList &paths);
    IntakePipeline::Options pipelineOptions();

    Options options_;
    std::function<bool()> busyElsewhere_;
    QList<QStringList> waiting_;
    QStringList refused_;
    SnapshotWorkspace snapshotWorkspace_;
    // After the workspace, which its workers use: it stops and joins them first.
    IntakePipeline pipeline_;
};

} // namespace tonvale
