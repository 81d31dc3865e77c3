// Lists of files taken in one after another, with their snapshots.
#include "app/IntakeQueue.h"

#include "app/Snapshot.h"

namespace tonvale {

IntakeQueue::IntakeQueue(QObject *parent) : QObject(parent) {}

IntakeQueue::~IntakeQueue()
{
    // The pipeline waits for its thread when it goes; raised first, no further file
    // is started and the running probes stop.
    pipeline_.cancel();
}

void IntakeQueue::add(const QStringList &paths)
{
    waiting_.append(paths);
    startWaiting();
}

void IntakeQueue::startWaiting()
{
    if (waiting_.isEmpty() || isRunning() || (busyElsewhere_ && busyElsewhere_()))
        return;
    start(waiting_.takeFirst());
}

void IntakeQueue::start(const QStringList &paths)
{
    refused_.clear();
    const qsizetype count = paths.size();
    pipeline_.start(
        paths, pipelineOptions(),
        [this, paths, count](IntakePipeline::File &&file) {
            if (file.taken())
                Q_EMIT taken(file.index, count, *file.row);
            else
                refused_.append(paths.value(file.index));
        },
        [this] {
            const QStringList refused = std::exchange(refused_, {});
            Q_EMIT finished(refused);
            startWaiting();
        });
    Q_EMIT started();
}

IntakePipeline::Options IntakeQueue::pipelineOptions()
{
    IntakePipeline::Options options;
    options.workers = options_.workers;
    options.timeLimit = options_.probeTimeLimit;
    // Intake work yields the processor to the window: the intake thread, its pool
    // threads and the probe and converter processes they start all inherit the lower
    // priority, so a busy machine still repaints the sheet promptly.
    options.niceIncrement = 5;
    // The snapshot is rendered on the worker that probed the file, in that worker's
    // own folder, so pictures of files probed side by side never overwrite each other.
    SnapshotWorkspace *workspace = &snapshotWorkspace_;
    const auto snapshotLimit = options_.snapshotTimeLimit;
    options.onWorker = [workspace, stop = pipeline_.cancelFlag(), snapshotLimit](ProbeBatch::Result &result) {
        if (result.intake.taken && result.row)
            result.row->snapShot = Snapshot::make(result.probe, workspace->folderForCurrentThread(), snapshotLimit,
                                                  stop);
    };
    return options;
}

} // namespace tonvale
