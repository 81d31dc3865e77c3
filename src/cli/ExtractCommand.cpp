// Arguments and folder checks, then the core's intake pipeline feeding its streaming
// runner job by job; SIGINT/SIGTERM reach both through TerminationSignals.
#include "cli/ExtractCommand.h"

#include "cli/ContractOutput.h"
#include "cli/ExtractRequest.h"
#include "cli/FolderArguments.h"
#include "cli/ProgressReport.h"
#include "extract/ExtractionRunner.h"
#include "extract/IntakePipeline.h"
#include "extract/LoudnessTarget.h"
#include "extract/OutputFolder.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"
#include "tools/TerminationSignals.h"
#include "tools/ThreadPriority.h"
#include "json/JSONWriter.h"

#include <QEventLoop>

#include <boost/json.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <variant>

namespace tonvale {

namespace {

constexpr int interruptedExit = 130;

void say(const QString &message)
{
    // Names keep their exact bytes, so that what is said can be copied back.
    std::cerr << "tonvale-cli extract: " << FileName::bytes(message).toStdString() << '\n' << std::flush;
}

// Runs on a probe worker after each of its files. Every probe after a worker's first
// runs at a lower priority, so that on a busy machine the converter, which started
// as soon as the first file was in, keeps its processor; the probes of the first
// files, which the first job waits for, run at full priority. A thread's nice value
// is its own on Linux and passes to the processes it starts.
void yieldToConverter(ProbeBatch::Result &)
{
    constexpr int probeNice = 10;
    ThreadPriority::lowerTo(probeNice);
}

// FOLDER must not exist unless --replace, and its parent must; exit 2 otherwise.
std::optional<int> checkFolder(const ExtractRequest &request)
{
    if (FileSystem::linkStatus(request.folder).entry && !request.replace) {
        say(QStringLiteral("%1 already exists; nothing was changed (--replace removes it first)")
                .arg(request.folderArgument));
        return 2;
    }
    if (!FileSystem::isDirectory(FileSystem::parentOf(request.folder))) {
        say(QStringLiteral("the folder that should hold %1 does not exist").arg(request.folderArgument));
        return 2;
    }
    return std::nullopt;
}

// Names a file that gives no job and says why; whether it counts as refused (a file
// left without a track by --track or --language counts too: the user asked for one).
bool explainNoJob(const ExtractRequest &request, const QString &shown, const IntakePipeline::File &file)
{
    if (!file.taken()) {
        say(QStringLiteral("refused %1: %2").arg(shown, file.intake.reason));
        return true;
    }
    if (file.row->audioTrackIDs.isEmpty()) {
        say(QStringLiteral("%1 has no audio track; nothing to extract from it").arg(shown));
        return false;
    }
    say(QStringLiteral("refused %1: no audio track matches %2")
            .arg(shown, request.selectionArguments.join(QLatin1Char(' '))));
    return true;
}

// The same for any file, except that a file found inside a FOLDER that holds no audio
// (a text, a picture, subtitles) is only counted, for one line per FOLDER, and never
// counts as refused: a folder of media often holds such files beside the media.
bool noteNoJob(const ExtractRequest &request, FolderArguments &folders, const IntakePipeline::File &file)
{
    if (file.input.wasFound() && file.holdsNoAudio()) {
        folders.countWithoutAudio(file.input);
        return false;
    }
    return explainNoJob(request, folders.shownName(file.input), file);
}

// Names the folders the walk could not read; whether there were any.
bool sayUnreadable(const FolderArguments &folders, const FolderWalk::Expansion &inputs)
{
    for (const QString &sentence : folders.unreadable(inputs.unreadable))
        say(sentence);
    return !inputs.unreadable.isEmpty();
}

void saySkipped(const FolderArguments &folders)
{
    for (const QString &sentence : folders.skippedWithoutAudio())
        say(sentence);
}

// Once per run: how many tracks lose sound a second time, being encoded from one
// lossy codec to another. Nothing when none is.
void sayLossyToLossy(int tracks, bool dryRun)
{
    if (tracks == 0)
        return;
    say(QStringLiteral("%1 %2 %3 encoded from one lossy codec to another")
            .arg(tracks)
            .arg(tracks == 1 ? QStringLiteral("track") : QStringLiteral("tracks"),
                 dryRun            ? QStringLiteral("would be")
                     : tracks == 1 ? QStringLiteral("was")
                                   : QStringLiteral("were")));
}

// Chapters the split did not take as the file gives them (overlapping, out of order),
// and what it did instead.
void sayChapterNotes(const QString &shown, const ExtractionJob &job)
{
    for (const ChapterNote &note : job.chapterNotes)
        say(QStringLiteral("%1: %2").arg(shown, note.text()));
}

// Once per run, after the files written: each track loudness normalisation did not
// bring to its target, by its name in FOLDER.
void sayLoudnessNotes(const ExtractionReport &report)
{
    for (const ExtractionReport::LoudnessNote &note : report.loudnessNotes) {
        const QString name = note.outputPath.mid(report.outputFolder.size() + 1);
        if (note.gain.limit == LoudnessGain::Limit::Peak)
            say(QStringLiteral("%1: %2, as loud as it can be without clipping")
                    .arg(name, LoudnessTarget::levelText(*note.gain.reached)));
        else
            say(QStringLiteral("%1: too quiet to measure, left as it is").arg(name));
    }
}

// The arguments of a job's runs as JSON: the converter's, and with a loudness target
// those of the run that measures first.
boost::json::object dryRunLine(const QString &shownFile, const ExtractionJob &job)
{
    const auto list = [](const QStringList &arguments) {
        boost::json::array values;
        for (const QString &argument : arguments)
            values.emplace_back(FileName::forDisplay(argument).toStdString());
        return values;
    };
    boost::json::object line;
    line["file"] = FileName::forDisplay(shownFile).toStdString();
    line["arguments"] = list(job.arguments);
    if (job.loudness)
        line["measuring"] = list(job.loudness->measuringArguments());
    return line;
}

// --dry-run: the whole intake first, then one line per job.
int printDryRun(const ExtractRequest &request, const std::atomic<bool> &interrupted)
{
    bool refused = false;
    bool unreadable = false;
    FolderArguments folders(request.files, request.paths);
    int lossyToLossy = 0;
    QList<IntakePipeline::File> taken;
    IntakePipeline::Options options = request.intakeOptions();
    options.onInputs = [&](const FolderWalk::Expansion &inputs) { unreadable = sayUnreadable(folders, inputs); };
    IntakePipeline::run(request.paths, options, &interrupted, [&](IntakePipeline::File &&file) {
        if (file.job)
            taken.append(std::move(file));
        else
            refused = noteNoJob(request, folders, file) || refused;
    });
    if (interrupted.load(std::memory_order_acquire)) {
        say(QStringLiteral("interrupted; nothing was extracted"));
        return interruptedExit;
    }
    saySkipped(folders);
    for (const IntakePipeline::File &file : std::as_const(taken)) {
        sayChapterNotes(folders.shownName(file.input), *file.job);
        lossyToLossy += file.job->lossyToLossy;
        ContractOutput::writeLine(JSONWriter::compact(dryRunLine(folders.shownName(file.input), *file.job)));
    }
    sayLossyToLossy(lossyToLossy, true);
    return refused || unreadable ? 1 : 0;
}

// The real run. Intake and extraction overlap: the intake pipeline probes on a
// thread of its own and hands each file, in argument order, to this thread, which
// queues its job on the runner at once; the converter works on the first files while
// later ones are still being probed. The runner starts once the inputs are known
// (with -r, after the walk of the FOLDERs); each input owns an equal slice of the bar.
class StreamingExtraction {
public:
    StreamingExtraction(const ExtractRequest &request, const TerminationSignals &interrupts)
        : request_(request),
          interrupted_(*interrupts.flag()),
          folders_(request.files, request.paths),
          progress_(request.progress, runner_)
    {
        QObject::connect(&runner_, &ExtractionRunner::finished, &loop_, [this](const ExtractionReport &report) {
            report_ = report;
            quitWhenDone();
        });
        QObject::connect(&interrupts, &TerminationSignals::received, &loop_, [this] { stop(); });
    }

    int run()
    {
        IntakePipeline::Options options = request_.intakeOptions();
        options.onWorker = &yieldToConverter;
        options.onInputs = [this](const FolderWalk::Expansion &inputs) { startRunner(inputs); };
        intake_.start(
            request_.paths, options, [this](IntakePipeline::File &&file) { take(std::move(file)); },
            [this] { endIntake(); });
        // A signal before the loop ran has already raised the flag.
        if (interrupted_.load(std::memory_order_acquire))
            stop();
        loop_.exec();
        progress_.close();
        const int status = report_ ? reportOutcome(*report_) : interruptedWithoutRun();
        progress_.end(report_ && !report_->cancelled ? report_->writtenFiles.size() : 0);
        return status;
    }

private:
    void startRunner(const FolderWalk::Expansion &inputs)
    {
        unreadable_ = sayUnreadable(folders_, inputs);
        QStringList paths;
        for (const FolderWalk::Input &input : inputs.inputs)
            paths.append(input.path);
        runner_.setJobsAtOnce(request_.converterCount());
        progress_.inputsKnown(int(paths.size()));
        runner_.startStreaming(request_.folder, request_.replace, paths, int(paths.size()));
        runnerStarted_ = true;
    }

    void take(IntakePipeline::File &&file)
    {
        progress_.close(); // a message starts a line of its own
        if (!file.job) {
            progress_.fileWithoutJob();
            refused_ = noteNoJob(request_, folders_, file) || refused_;
            return;
        }
        sayChapterNotes(folders_.shownName(file.input), *file.job);
        if (runner_.addJob(*file.job, int(file.index))) {
            progress_.jobHandedOver(folders_.shownName(file.input), file.job->duration);
            anyJob_ = true;
            lossyToLossy_ += file.job->lossyToLossy;
        }
    }

    void endIntake()
    {
        progress_.close();
        if (!interrupted_.load(std::memory_order_acquire))
            saySkipped(folders_);
        intakeDone_ = true;
        if (!runnerStarted_) {
            loop_.quit();
            return;
        }
        runner_.finishJobs();
        progress_.allJobsKnown();
        quitWhenDone();
    }

    void quitWhenDone()
    {
        if (intakeDone_ && report_)
            loop_.quit();
    }

    void stop()
    {
        intake_.cancel();
        runner_.cancel();
    }

    int reportOutcome(const ExtractionReport &report) const
    {
        if (report.cancelled)
            return reportInterrupt(report);
        if (report.setupError) {
            say(report.setupError->text());
            // The run ended before any job; an interrupt after that still cut the intake short.
            if (interrupted_.load(std::memory_order_acquire)) {
                say(QStringLiteral("interrupted; nothing was extracted"));
                return interruptedExit;
            }
            return 1;
        }
        for (const QString &written : report.writtenFiles)
            ContractOutput::writeLine(FileName::bytes(written).toStdString());
        sayLossyToLossy(lossyToLossy_, false);
        sayLoudnessNotes(report);
        const bool oldFolderStays = !disposeOfReplaced(report);
        for (const auto &failed : report.failedJobs) {
            say(QStringLiteral("failed %1: %2").arg(failed.filePath, failed.reason()));
            for (const QString &line : failed.lastErrorLines)
                std::cerr << "  " << FileName::bytes(line).toStdString() << '\n';
            std::cerr << std::flush;
            sayNotWritten(failed);
        }
        return refused_ || unreadable_ || oldFolderStays || !report.succeeded() ? 1 : 0;
    }

    // --replace means remove: once the new folder holds a file, the old one, set
    // aside until now, is deleted (there is no Trash on a server). When nothing was
    // written, the runner has already put it back. False when it could not be deleted.
    bool disposeOfReplaced(const ExtractionReport &report) const
    {
        if (!report.replaced)
            return true;
        using Fate = ExtractionReport::Replaced::Fate;
        if (report.replaced->fate == Fate::PutBack) {
            say(QStringLiteral("%1: the old folder was kept, nothing was written").arg(request_.folderArgument));
            return true;
        }
        if (OutputFolder::remove(report.replaced->setAsidePath)) {
            say(QStringLiteral("%1: the old folder could not be deleted; it is kept as %2")
                    .arg(request_.folderArgument, report.replaced->setAsidePath));
            return false;
        }
        say(QStringLiteral("%1: the old folder was deleted").arg(request_.folderArgument));
        return true;
    }

    // Below a failure's own lines, which scripts read as they are: none of the file's
    // tracks is in the folder, or which incomplete ones could not be removed.
    static void sayNotWritten(const ExtractionReport::FailedJob &failed)
    {
        if (failed.leftBehind.isEmpty()) {
            say(QStringLiteral("%1: its tracks were not written").arg(failed.filePath));
            return;
        }
        for (const QString &left : failed.leftBehind)
            say(QStringLiteral("%1: its tracks were not written; the incomplete %2 could not be removed")
                    .arg(failed.filePath, left));
    }

    // Only an interrupt before the inputs were known ends the run without a runner.
    static int interruptedWithoutRun()
    {
        say(QStringLiteral("interrupted; nothing was extracted"));
        return interruptedExit;
    }

    int reportInterrupt(const ExtractionReport &report) const
    {
        if (anyJob_)
            say(QStringLiteral("interrupted; the converter was stopped and %1 removed").arg(request_.folderArgument));
        else
            say(QStringLiteral("interrupted; nothing was extracted"));
        if (report.replaced && report.replaced->fate == ExtractionReport::Replaced::Fate::PutBack)
            say(QStringLiteral("%1: the old folder was kept, nothing was written").arg(request_.folderArgument));
        for (const auto &failed : report.failedJobs)
            say(failed.reason());
        return interruptedExit;
    }

    const ExtractRequest &request_;
    const std::atomic<bool> &interrupted_;
    FolderArguments folders_;
    // The runner outlives the intake, which hands it jobs until it is gone.
    ExtractionRunner runner_;
    IntakePipeline intake_;
    QEventLoop loop_;
    ProgressReport progress_; // after the runner it listens to
    std::optional<ExtractionReport> report_;
    bool intakeDone_ = false;
    bool runnerStarted_ = false;
    bool unreadable_ = false;
    bool refused_ = false;
    bool anyJob_ = false;
    int lossyToLossy_ = 0;
};

} // namespace

int ExtractCommand::run(const QStringList &arguments)
{
    const std::variant<ExtractRequest, int> read = ExtractRequest::read(arguments);
    if (const int *status = std::get_if<int>(&read))
        return *status;
    const ExtractRequest &request = std::get<ExtractRequest>(read);
    if (const std::optional<int> status = checkFolder(request))
        return *status;
    // From here on SIGINT and SIGTERM raise a flag and wake the loop instead of killing
    // the program, so that the converter is stopped and the folder removed.
    const TerminationSignals interrupts({SIGINT, SIGTERM}, TerminationSignals::Response::Notify);
    if (request.dryRun)
        return printDryRun(request, *interrupts.flag());
    return StreamingExtraction(request, interrupts).run();
}

} // namespace tonvale
