// Arguments and folder checks, then intake through the probe batch feeding the core's
// streaming runner job by job; SIGINT/SIGTERM reach the runner through a self-pipe.
#include "cli/ExtractCommand.h"

#include "cli/ArgumentScanner.h"
#include "cli/ContractOutput.h"
#include "cli/ProbeCommand.h"
#include "extract/ExtractionJob.h"
#include "extract/ExtractionRunner.h"
#include "probe/ProbeBatch.h"
#include "probe/ProbeJson.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <boost/json.hpp>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace tonvale {

namespace {

constexpr int interruptedExit = 130;

// Set from the signal handler; read by the probe batch and after it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is written from a signal handler");
int wakePipe[2] = {-1, -1};

void onSignal(int)
{
    interrupted.store(true, std::memory_order_release);
    const char byte = 'x';
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

// From here on SIGINT and SIGTERM raise the flag and wake the event loop instead of
// killing the program, so that the converter is stopped and the folder removed.
void catchInterrupts()
{
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void say(const QString &message)
{
    std::cerr << "tonvale-cli extract: " << message.toStdString() << '\n' << std::flush;
}

int usageError(const QString &message)
{
    std::cerr << "tonvale-cli extract: " << message.toStdString() << "\n\n"
              << ExtractCommand::usage().toStdString() << std::flush;
    return 2;
}

// The run's progress on stderr: one line rewritten in place on a terminal, one line
// per whole percent otherwise (a log should not get a line per converter report).
class ProgressLine {
public:
    ProgressLine() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

    void show(double value)
    {
        const int percent = int(std::floor(std::clamp(value, 0.0, 100.0)));
        if (percent == m_shown)
            return;
        m_shown = percent;
        if (m_terminal)
            std::cerr << "\rExtracting audio: " << percent << "%" << std::flush;
        else
            std::cerr << "Extracting audio: " << percent << "%\n" << std::flush;
    }

    // Ends the rewritten line so that a message starts on a line of its own.
    void close()
    {
        if (m_terminal && m_shown >= 0) {
            std::cerr << '\n' << std::flush;
            m_shown = -1; // shown again on the next line
        }
    }

private:
    bool m_terminal;
    int m_shown = -1;
};

// One probed FILE as the intake thread hands it over.
struct IntakeOutcome {
    qsizetype index = 0;
    std::optional<QString> refusal; // why the file was refused, when it was
    ExtractionSource source;        // the taken file's audio, otherwise
};

// Runs on a probe worker after each of its files. Every probe after a worker's first
// runs at a lower priority, so that on a busy machine the converter, which started
// as soon as the first file was in, keeps its processor; the probes of the first
// files, which the first job waits for, run at full priority. A thread's nice value
// is its own on Linux and passes to the processes it starts.
void yieldToConverter(ProbeBatch::Result &)
{
    constexpr int probeNice = 10;
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && current < probeNice)
        ::setpriority(PRIO_PROCESS, 0, probeNice);
}

// --dry-run: the whole intake first, then one line per job.
int printDryRun(const QStringList &files, const QStringList &paths, const QString &folder, bool forceMP3,
                std::chrono::milliseconds probeTimeLimit)
{
    bool refused = false;
    QList<ExtractionSource> sources;
    QStringList sourceNames; // each source's FILE as given
    ProbeBatch::Options options;
    options.cancel = &interrupted;
    options.timeLimit = probeTimeLimit;
    ProbeBatch::run(paths, options, [&](ProbeBatch::Result &&result) {
        const QString &given = files[result.index];
        if (!result.intake.taken || !result.row) {
            refused = true;
            say(QStringLiteral("refused %1: %2").arg(given, result.intake.reason));
            return;
        }
        if (result.row->audioTrackIDs.isEmpty()) {
            say(QStringLiteral("%1 has no audio track; nothing to extract from it").arg(given));
            return;
        }
        sources.append(ExtractionSource::fromRow(*result.row));
        sourceNames.append(given);
    });
    if (interrupted.load(std::memory_order_acquire)) {
        say(QStringLiteral("interrupted; nothing was extracted"));
        return interruptedExit;
    }
    const QList<ExtractionJob> jobs = ExtractionJob::collect(sources, folder, forceMP3);
    for (qsizetype k = 0; k < jobs.size(); ++k) {
        boost::json::array list;
        for (const QString &argument : jobs[k].arguments)
            list.emplace_back(argument.toStdString());
        boost::json::object line;
        line["file"] = sourceNames[k].toStdString();
        line["arguments"] = std::move(list);
        ContractOutput::writeLine(ProbeJson::compactText(line));
    }
    return refused ? 1 : 0;
}

} // namespace

QString ExtractCommand::usage()
{
    return QStringLiteral(
        "Usage: tonvale-cli extract -o FOLDER [--mp3] [--replace] [--dry-run]\n"
        "                           [--time-limit SECONDS] [--] FILE...\n"
        "  Writes every audio track of each FILE to \"FOLDER/<name> <n>.<ext>\", copied as\n"
        "  is (the extension follows the codec) or, with --mp3, encoded to MP3. FOLDER is\n"
        "  created; its parent must exist. Files the desktop application would refuse are\n"
        "  named on stderr with the reason. Prints the full path of every file written,\n"
        "  one per line, on stdout; progress and messages go to stderr.\n"
        "  -o, --output FOLDER  the folder to create\n"
        "  --mp3                encode every track to MP3 instead of copying it\n"
        "  --replace            remove an existing FOLDER first (without it, an existing\n"
        "                       FOLDER is an error and nothing is touched)\n"
        "  --dry-run            print one line of JSON per job, {\"file\", \"arguments\"}\n"
        "                       with the exact converter arguments; create nothing\n"
        "  --time-limit SECONDS a probe still running then is stopped and the file\n"
        "                       refused (default: 20)\n"
        "  --                   every later argument is a FILE, even one starting with -\n"
        "  Exit status: 0 every file taken and every track written, 1 a file refused or\n"
        "  a job failed, 2 usage error, 130 interrupted (FOLDER is removed).\n");
}

int ExtractCommand::run(const QStringList &arguments)
{
    QString folderArgument;
    bool forceMP3 = false;
    bool replace = false;
    bool dryRun = false;
    std::chrono::milliseconds probeTimeLimit = FileProbe::defaultTimeLimit;
    ArgumentScanner scanner(arguments);
    while (const std::optional<QString> option = scanner.nextOption()) {
        if (ArgumentScanner::isHelp(*option)) {
            ContractOutput::writeLine(usage().trimmed().toStdString());
            return 0;
        } else if (*option == QStringLiteral("-o") || *option == QStringLiteral("--output")) {
            const std::optional<QString> value = scanner.takeValue();
            if (!value || value->isEmpty())
                return usageError(QStringLiteral("%1 needs a FOLDER").arg(*option));
            if (!folderArgument.isEmpty())
                return usageError(QStringLiteral("only one output FOLDER can be given"));
            folderArgument = *value;
        } else if (*option == QStringLiteral("--mp3")) {
            forceMP3 = true;
        } else if (*option == QStringLiteral("--replace")) {
            replace = true;
        } else if (*option == QStringLiteral("--dry-run")) {
            dryRun = true;
        } else if (*option == QStringLiteral("--time-limit")) {
            const std::optional<QString> value = scanner.takeValue();
            const auto limit = value ? ArgumentScanner::timeLimit(*value) : std::nullopt;
            if (!limit)
                return usageError(QStringLiteral("--time-limit needs a number of seconds above 0"));
            probeTimeLimit = *limit;
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(*option));
        }
    }
    const QStringList files = scanner.files();
    if (folderArgument.isEmpty())
        return usageError(QStringLiteral("no output FOLDER given (-o FOLDER)"));
    if (files.isEmpty())
        return usageError(QStringLiteral("no FILE given"));

    // Absolute first, as for probe: the converter then never reads a name as an
    // option or a protocol.
    const QString folder = ProbeCommand::absolutePath(folderArgument);
    const QFileInfo folderInfo(folder);
    if ((folderInfo.exists() || folderInfo.isSymLink()) && !replace) {
        say(QStringLiteral("%1 already exists; nothing was changed (--replace removes it first)").arg(folderArgument));
        return 2;
    }
    if (!QFileInfo(folderInfo.absolutePath()).isDir()) {
        say(QStringLiteral("the folder that should hold %1 does not exist").arg(folderArgument));
        return 2;
    }

    catchInterrupts();

    QStringList paths;
    for (const QString &file : files)
        paths.append(ProbeCommand::absolutePath(file));

    if (dryRun)
        return printDryRun(files, paths, folder, forceMP3, probeTimeLimit);

    // Intake and extraction overlap: the probe batch runs on a thread of its own and
    // hands each file, in argument order, to this thread, which names its job and
    // queues it on the runner at once; the converter works on the first files while
    // later ones are still being probed. Each FILE owns an equal slice of the bar.
    ExtractionRunner runner;
    QEventLoop loop;
    ProgressLine progress;
    std::optional<ExtractionReport> report;
    bool intakeDone = false;
    bool refused = false;
    bool anyJob = false;
    ExtractionJob::Namer namer(folder, forceMP3);

    auto quitWhenDone = [&] {
        if (intakeDone && report)
            loop.quit();
    };
    QObject::connect(&runner, &ExtractionRunner::progressChanged, &loop, [&](double value) { progress.show(value); });
    QObject::connect(&runner, &ExtractionRunner::finished, &loop, [&](const ExtractionReport &finished) {
        report = finished;
        quitWhenDone();
    });
    QSocketNotifier wake(wakePipe[0], QSocketNotifier::Read);
    QObject::connect(&wake, &QSocketNotifier::activated, &runner, [&] {
        char bytes[16];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        runner.cancel();
    });

    // Runs on this thread, in argument order.
    auto take = [&](const IntakeOutcome &outcome) {
        const QString &given = files[outcome.index];
        if (outcome.refusal) {
            refused = true;
            progress.close();
            say(QStringLiteral("refused %1: %2").arg(given, *outcome.refusal));
            return;
        }
        progress.close(); // the job's trace line starts a line of its own
        const std::optional<ExtractionJob> job = namer.next(outcome.source);
        if (!job) {
            say(QStringLiteral("%1 has no audio track; nothing to extract from it").arg(given));
            return;
        }
        anyJob = runner.addJob(*job, int(outcome.index)) || anyJob;
    };

    runner.startStreaming(folder, replace, paths, int(paths.size()));
    std::unique_ptr<QThread> intake(QThread::create([&] {
        ProbeBatch::Options options;
        options.cancel = &interrupted;
        options.onWorker = &yieldToConverter;
        options.timeLimit = probeTimeLimit;
        ProbeBatch::run(paths, options, [&](ProbeBatch::Result &&result) {
            IntakeOutcome outcome;
            outcome.index = result.index;
            if (!result.intake.taken || !result.row)
                outcome.refusal = result.intake.reason;
            else
                outcome.source = ExtractionSource::fromRow(*result.row);
            QMetaObject::invokeMethod(&loop, [&take, outcome] { take(outcome); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(&loop, [&] {
            intakeDone = true;
            runner.finishJobs();
            quitWhenDone();
        }, Qt::QueuedConnection);
    }));
    intake->setObjectName(QStringLiteral("intake"));
    intake->start();
    // A signal before the notifier was watched has already raised the flag.
    if (interrupted.load(std::memory_order_acquire))
        runner.cancel();
    loop.exec();
    intake->wait();
    progress.close();

    if (!report)
        return 1;
    if (report->cancelled) {
        if (anyJob)
            say(QStringLiteral("interrupted; the converter was stopped and %1 removed").arg(folderArgument));
        else
            say(QStringLiteral("interrupted; nothing was extracted"));
        for (const auto &failed : std::as_const(report->failedJobs))
            say(failed.reason);
        return interruptedExit;
    }
    if (report->setupError) {
        say(*report->setupError);
        // The run ended before any job; an interrupt after that still cut the intake short.
        if (interrupted.load(std::memory_order_acquire)) {
            say(QStringLiteral("interrupted; nothing was extracted"));
            return interruptedExit;
        }
        return 1;
    }
    for (const QString &written : std::as_const(report->writtenFiles))
        ContractOutput::writeLine(written.toStdString());
    for (const auto &failed : std::as_const(report->failedJobs)) {
        say(QStringLiteral("failed %1: %2").arg(failed.filePath, failed.reason));
        for (const QString &line : failed.lastErrorLines)
            std::cerr << "  " << line.toStdString() << '\n';
        std::cerr << std::flush;
    }
    return refused || !report->succeeded() ? 1 : 0;
}

} // namespace tonvale
