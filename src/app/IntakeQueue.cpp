// Lists of files taken in one after another, with their snapshots.
#include "app/IntakeQueue.h"

#include "app/ReportText.h"
#include "app/Snapshot.h"

#include <QFileInfo>

namespace tonvale {

IntakeQueue::IntakeQueue(QObject *parent) : QObject(parent) {}

IntakeQueue::~IntakeQueue()
{
    // The pipeline waits for its thread when it goes; raised first, no further file
    // is started and the running probes stop.
    pipeline_.cancel();
}

void IntakeQueue::add(const QStringList &paths, bool walkFolders)
{
    waiting_.append({paths, walkFolders});
    startWaiting();
}

void IntakeQueue::startWaiting()
{
    if (waiting_.isEmpty() || isRunning() || (busyElsewhere_ && busyElsewhere_()))
        return;
    start(waiting_.takeFirst());
}

namespace {

// The name a folder given goes by: its last part.
QString folderName(const QString &given)
{
    return given.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

// A path found below `given` as the user knows it: the folder's own name, then the rest.
QString belowGiven(const QString &given, const QString &path)
{
    return path.startsWith(given) ? folderName(given) + path.mid(given.size()) : path;
}

} // namespace

void IntakeQueue::start(const List &list)
{
    closing_ = {};
    count_ = list.paths.size();
    IntakePipeline::Options options = pipelineOptions();
    options.walkFolders = list.walkFolders;
    const QStringList paths = list.paths;
    options.onInputs = [this, paths](const FolderWalk::Expansion &inputs) { noteInputs(paths, inputs); };
    pipeline_.start(
        paths, options, [this, paths](IntakePipeline::File &&file) { takeFile(paths, std::move(file)); },
        [this] {
            const Closing closing = std::exchange(closing_, {});
            Q_EMIT finished(closing);
            startWaiting();
        });
    Q_EMIT started();
}

void IntakeQueue::noteInputs(const QStringList &paths, const FolderWalk::Expansion &inputs)
{
    count_ = inputs.inputs.size();
    for (const FolderWalk::Unreadable &folder : inputs.unreadable)
        closing_.unreadableFolders.append(belowGiven(paths.value(folder.argument), folder.path));
}

void IntakeQueue::takeFile(const QStringList &paths, IntakePipeline::File &&file)
{
    // A folder holds pictures, texts and subtitles beside its media: they are counted,
    // not listed.
    if (file.input.wasFound() && file.holdsNoAudio()) {
        ++closing_.withoutAudio;
        const QString folder = folderName(paths.value(file.input.argument));
        if (!closing_.foldersWithoutAudio.contains(folder))
            closing_.foldersWithoutAudio.append(folder);
        return;
    }
    if (!file.taken()) {
        closing_.refusedPaths.append(file.input.path);
        closing_.refusedReasons.append(ReportText::refusalReason(file.intake.why, QFileInfo(file.input.path).suffix(),
                                                                 file.intake.why == Intake::Refusal::probeReportedError
                                                                     ? file.probe.outcomeDetail()
                                                                     : file.probe.probeProblem()));
        return;
    }
    file.row->foundInFolder = file.input.relativeFolder;
    Q_EMIT taken(file.index, count_, *file.row);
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
