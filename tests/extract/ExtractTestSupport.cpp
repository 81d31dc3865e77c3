// Test helpers: output capture, fake resources, ffprobe/ffmpeg checks, a runner driver.
#include "ExtractTestSupport.h"

#include "extract/ExtractionRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace tonvale::test {

// Makes the test process ignore SIGTERM while this object lives. The previous action is kept in
// saved_.
TerminateIgnored::TerminateIgnored()
{
    // Value-initialised, so the signal mask is empty and no flags are set.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGTERM, &ignore, &saved_);
}

// Puts back whatever SIGTERM action was in force before.
TerminateIgnored::~TerminateIgnored()
{
    ::sigaction(SIGTERM, &saved_, nullptr);
}

FakeResources::FakeResources()
{
    // A symbolic link to the real probe tool, so that only the tools a test scripts are fake.
    QFile::link(realFfprobe(), dir_.filePath(QStringLiteral("sniffer")));
}

FakeResources::~FakeResources() = default;

// The system environment plus TONVALE_RESOURCES, which is set to the scratch folder.
QProcessEnvironment FakeResources::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONVALE_RESOURCES"), dir_.path());
    return environment;
}

// The file is removed first so that a name which is a symlink, such as "sniffer", is replaced.
// Writing through the link would change the real tool. If the file cannot be opened, nothing is
// written and no error is given.
void FakeResources::script(const QString &name, const QByteArray &body)
{
    const QString path = dir_.filePath(name);
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    // Readable, writable and executable by the owner only. The body runs under /bin/sh.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList strings(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

// An unreadable file gives an empty list. Empty lines are never returned.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList obeyingPermissions()
{
    // Only root needs this prefix. For anyone else the file permissions already apply, so the
    // prefix is empty.
    if (::geteuid() != 0)
        return {};
    // Dropped from the inheritable and the bounding set, root's programs do not get
    // them back when they start.
    const QString overriding = QStringLiteral("-dac_override,-dac_read_search,-fowner,-linux_immutable");
    // setpriv runs the command after "--" without the capabilities that let root bypass file
    // permissions.
    return {QStringLiteral("setpriv"), QStringLiteral("--inh-caps=") + overriding,
            QStringLiteral("--bounding-set=") + overriding, QStringLiteral("--")};
}

// The same words joined for a shell script. Each word is followed by a space, so it can go
// straight in front of a command.
QByteArray obeyingPermissionsInScript()
{
    QByteArray words;
    for (const QString &word : obeyingPermissions())
        words += word.toUtf8() + ' ';
    return words;
}

QString realFfmpeg()
{
    // The converter binary in the build's resource folder.
    return QDir(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES)).filePath(QStringLiteral("creator"));
}

QString realFfprobe()
{
    return QDir(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES)).filePath(QStringLiteral("sniffer"));
}

// Standard input is the null device. A timeout after 60 seconds, a crash or a non-zero exit gives
// an empty result, which callers take as failure. A successful run with no output looks the same.
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QStringList streamsOf(const QString &path)
{
    // One line per stream, without the section prefix, empty lines dropped.
    const QByteArray out = runTool(realFfprobe(),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                    QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
                                    QStringLiteral("csv=p=0"), path});
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

// Size and checksum of every packet, without timestamps (containers differ in those).
QByteArray packetHashes(const QString &path, const QString &map)
{
    const QByteArray out = runTool(realFfmpeg(),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                    QStringLiteral("-map"), map, QStringLiteral("-c"), QStringLiteral("copy"),
                                    QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    QByteArray hashes;
    for (const QByteArray &line : out.split('\n')) {
        // Skips the '#' header lines that start framemd5's output.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(',');
        // Fields 4 and 5 of a framemd5 line are the packet's size and checksum. Shorter lines are
        // skipped.
        if (fields.size() >= 6)
            hashes += fields.at(4).trimmed() + ' ' + fields.at(5).trimmed() + '\n';
    }
    return hashes;
}

QByteArray decodedHash(const QString &path, const QString &map)
{
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error")};
    // An MP4's edit list hides the encoder's priming samples, which a raw stream keeps.
    if (path.endsWith(QLatin1StringView(".mp4")))
        arguments << QStringLiteral("-ignore_editlist") << QStringLiteral("1");
    // Decodes the mapped stream and hashes all of its samples with the md5 muxer.
    arguments << QStringLiteral("-i") << path << QStringLiteral("-map") << map << QStringLiteral("-f")
              << QStringLiteral("md5") << QStringLiteral("-");
    return runTool(realFfmpeg(), arguments).trimmed();
}

} // namespace

// First compares packets, which are the same when a stream was copied. Then it falls back to
// decoded samples, for outputs whose packets differ. The output is always read at its first audio
// stream. An empty hash never matches, so two failed runs cannot count as the same audio.
bool sameAudio(const QString &source, const QString &map, const QString &output)
{
    const QByteArray sourcePackets = packetHashes(source, map);
    if (!sourcePackets.isEmpty() && sourcePackets == packetHashes(output, QStringLiteral("0:a:0")))
        return true;
    const QByteArray sourceSamples = decodedHash(source, map);
    return !sourceSamples.isEmpty() && sourceSamples == decodedHash(output, QStringLiteral("0:a:0"));
}

// Runs the jobs on a local event loop until the runner finishes or the time limit passes. In the
// second case the report is left at its default.
RunOutcome runExtraction(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting,
                         const RunControl &control)
{
    RunOutcome outcome;
    ExtractionRunner runner;
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer sinceCancel;

    // Only the first request cancels the runner. It also starts the clock that measures
    // cancel-to-finished.
    auto cancelNow = [&] {
        if (!sinceCancel.isValid()) {
            sinceCancel.start();
            runner.cancel();
        }
    };
    // The slots are connected before start, so no early signal is lost.
    QObject::connect(&runner, &ExtractionRunner::progressChanged, &loop, [&](double value) {
        outcome.progress.append(value);
        if (control.onProgress)
            control.onProgress(value);
        if (control.cancelWhen && control.cancelWhen(value))
            cancelNow();
    });
    QObject::connect(&runner, &ExtractionRunner::finished, &loop, [&](const ExtractionReport &report) {
        outcome.report = report;
        outcome.milliseconds = clock.elapsed();
        if (sinceCancel.isValid())
            outcome.cancelToFinishedMs = sinceCancel.elapsed();
        loop.quit();
    });
    // The time limit only ends the loop. It does not cancel the runner.
    QTimer::singleShot(control.timeLimitMs, &loop, [&] { loop.quit(); });

    clock.start();
    runner.setJobsAtOnce(control.jobsAtOnce);
    const bool started = control.intoExistingFolder ? runner.startInExistingFolder(jobs, outputFolder)
                                                    : runner.start(jobs, outputFolder, replaceExisting);
    // If the runner refuses to start, the outcome stays empty and the loop never runs.
    if (!started)
        return outcome;
    // Cancelling right after a successful start tests a cancel that arrives before any progress.
    if (control.cancelAtStart)
        cancelNow();
    loop.exec();
    return outcome;
}

QByteArray quoted(const QString &path)
{
    // Single quotes around the path in the local file-name encoding, for pasting into a shell
    // script.
    return "'" + QFile::encodeName(path) + "'";
}

bool processExists(const QString &pidFile)
{
    // A missing or unreadable pid file counts as no process.
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return processIdExists(QString::fromLatin1(file.readAll()));
}

bool processIdExists(const QString &pid)
{
    bool ok = false;
    const int id = pid.trimmed().toInt(&ok);
    // Signal 0 checks a process without signalling it. Any error other than ESRCH, such as EPERM,
    // means the process exists. A pid that is not a number, or is zero or below, is rejected
    // first.
    return ok && id > 0 && (::kill(id, 0) == 0 || errno != ESRCH);
}

} // namespace tonvale::test
