// tonvale-cli extract run as a program: stdout holds only the written paths, every
// refusal and failure is named on stderr, folders are touched only as promised, and
// SIGINT/SIGTERM stop the converter and remove the folder.
#include "CliProcess.h"
#include "ExtractTestSupport.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace tonvale::test;

namespace {

// Starts tonvale-cli extract with the given environment, and in workingDirectory when one is
// given, so relative inputs and -o resolve there. ASSERT_TRUE in this void helper returns only
// from the helper, so the caller carries on even if the start failed.
void startCli(QProcess &process, const QStringList &arguments, const QProcessEnvironment &environment,
              const QString &workingDirectory = {})
{
    process.setProgram(QStringLiteral(TONVALE_TEST_CLI));
    process.setArguments(QStringList{QStringLiteral("extract")} + arguments);
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start();
    ASSERT_TRUE(process.waitForStarted());
}

// The environment defaults to the test process's own.
CliRun runCli(const QStringList &arguments,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
              const QString &workingDirectory = {})
{
    QProcess process;
    startCli(process, arguments, environment, workingDirectory);
    return finishCli(process);
}

// Each test gets a fresh temporary folder that is removed with the fixture. out() names a folder
// inside it that is not there until a run makes it.
class ExtractCommand : public ::testing::Test {
protected:
    QString out() const { return dir_.filePath(QStringLiteral("out")); }
    // A text file that the intake refuses, in the test's folder.
    QString writeNotMedia() const
    {
        // The text file is made in dir_, so tests run there can pass it as "notes.txt".
        const QString path = dir_.filePath(QStringLiteral("notes.txt"));
        QFile text(path);
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a media file\n");
        return path;
    }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractCommand, WritesEveryTrackAndListsOnlyThePathsOnStdout)
{
    // Relative paths, a namesake, a file without audio and one that is refused.
    const QString notMedia = writeNotMedia();
    // The trip-a Trip.mkv is copied into dir_ so it can be passed by relative name; trip-b's file
    // has the same base name.
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("trip-a/Trip.mkv")), dir_.filePath(QStringLiteral("Trip.mkv"))));

    // Runs in dir_ with a relative -o and relative inputs, next to absolute fixture paths.
    const CliRun run = runCli({QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("Trip.mkv"),
                               fixture(QStringLiteral("trip-b/Trip.mkv")), fixture(QStringLiteral("silent.mkv")),
                               QStringLiteral("notes.txt")},
                              QProcessEnvironment::systemEnvironment(), dir_.path());
    // Exit 1 because one input is refused, even though the other tracks are written.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // Paths are printed absolute even for the relative -o. The second Trip gets "(2)", and
    // silent.mkv adds no line.
    EXPECT_EQ(run.out,
              QStringList({out() + QStringLiteral("/Trip 1.aac"), out() + QStringLiteral("/Trip 2.ac3"),
                           out() + QStringLiteral("/Trip (2) 1.aac")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("refused notes.txt: ")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("silent.mkv has no audio track")));
    // The progress goes to stderr; a bare mode trace line would mean nothing to a shell user.
    EXPECT_FALSE(run.err.split(QLatin1Char('\n')).contains(QStringLiteral("false"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Extracting audio: 0%, 0/"))) << run.err.toStdString();
    EXPECT_EQ(streamsOf(run.out.value(0)), QStringList{QStringLiteral("aac,audio")});
    EXPECT_EQ(streamsOf(run.out.value(1)), QStringList{QStringLiteral("ac3,audio")});
    // Exactly the three listed files are in the folder.
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), 3);
    // A refused input is left where it was.
    EXPECT_TRUE(QFile::exists(notMedia));
}

TEST_F(ExtractCommand, Mp3ModeAndCleanSuccess)
{
    // "--" ends the options, so the paths after it are taken as inputs.
    const CliRun run = runCli({QStringLiteral("--mp3"), QStringLiteral("--output"), out(), QStringLiteral("--"),
                               fixture(QStringLiteral("ac3.mkv")), fixture(QStringLiteral("mp3.mkv"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList({out() + QStringLiteral("/ac3 1.mp3"), out() + QStringLiteral("/mp3 1.mp3")}));
    // On a clean run there must be no bare "true" line on stderr either.
    EXPECT_FALSE(run.err.split(QLatin1Char('\n')).contains(QStringLiteral("true"))) << run.err.toStdString();
    for (const QString &written : run.out)
        EXPECT_EQ(streamsOf(written), QStringList{QStringLiteral("mp3,audio")});
}

TEST_F(ExtractCommand, FolderRulesAndUsageErrors)
{
    // An existing output folder with one unrelated file in it.
    ASSERT_TRUE(QDir().mkpath(out()));
    const QString keep = out() + QStringLiteral("/keep.txt");
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString input = fixture(QStringLiteral("ac3.mkv"));

    // Without --replace, an existing folder is a usage error (exit 2), and the folder is left
    // untouched.
    const CliRun exists = runCli({QStringLiteral("-o"), out(), input});
    EXPECT_EQ(exists.exitCode, 2);
    EXPECT_TRUE(exists.err.contains(QStringLiteral("already exists")));
    EXPECT_TRUE(exists.out.isEmpty());
    EXPECT_TRUE(QFile::exists(keep));

    // With --replace, the old contents go and only the new track is there.
    const CliRun replaced = runCli({QStringLiteral("--replace"), QStringLiteral("-o"), out(), input});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_FALSE(QFile::exists(keep));
    EXPECT_EQ(replaced.out, QStringList{out() + QStringLiteral("/ac3 1.ac3")});

    // Each case must exit 2, print nothing on stdout and say something on stderr.
    const struct {
        const char *what;
        QStringList arguments;
    } usage[] = {
        {"parent missing", {QStringLiteral("-o"), dir_.filePath(QStringLiteral("no/out")), input}},
        {"no folder", {input}},
        {"no file", {QStringLiteral("-o"), dir_.filePath(QStringLiteral("new"))}},
        {"unknown option",
         {QStringLiteral("--fast"), QStringLiteral("-o"), dir_.filePath(QStringLiteral("new")), input}},
        {"-o without value", {input, QStringLiteral("-o")}},
    };
    for (const auto &c : usage) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
        EXPECT_FALSE(run.err.isEmpty()) << c.what;
    }
    // A count of converters must be a whole number of at least 1; the usage follows.
    for (const QStringList &jobs :
         {QStringList{QStringLiteral("--jobs"), QStringLiteral("0")},
          QStringList{QStringLiteral("-j"), QStringLiteral("-1")},
          QStringList{QStringLiteral("--jobs"), QStringLiteral("two")},
          QStringList{QStringLiteral("--jobs"), QStringLiteral("1.5")}, QStringList{QStringLiteral("-j"), QString()},
          QStringList{QStringLiteral("-o"), dir_.filePath(QStringLiteral("new")), input, QStringLiteral("--jobs")}}) {
        // The last jobs case repeats -o and the input and ends on a bare --jobs, so the value is
        // missing at the very end.
        const CliRun run = runCli(QStringList{QStringLiteral("-o"), dir_.filePath(QStringLiteral("new")), input}
                                  + jobs);
        EXPECT_EQ(run.exitCode, 2) << jobs.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: tonvale-cli extract"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // None of the refused runs created the missing parent or the new folder.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("no"))));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("new"))));
}

TEST_F(ExtractCommand, DryRunPrintsTheExactArgumentsAndTouchesNothing)
{
    ASSERT_TRUE(QDir().mkpath(out()));
    const QString keep = out() + QStringLiteral("/keep.txt");
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString trip = fixture(QStringLiteral("trip-a/Trip.mkv"));
    // --replace on an existing folder, plus a file without audio and a missing file.
    const CliRun run = runCli({QStringLiteral("--dry-run"), QStringLiteral("--replace"), QStringLiteral("-o"), out(),
                               trip, fixture(QStringLiteral("silent.mkv")),
                               dir_.filePath(QStringLiteral("missing.mkv"))});
    // The missing file is refused, so the exit is 1 even in a dry run.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("refused ") + dir_.filePath(QStringLiteral("missing.mkv"))));
    // One JSON line, for the only input with audio tracks.
    ASSERT_EQ(run.out.size(), 1);
    const QJsonObject line = QJsonDocument::fromJson(run.out.first().toUtf8()).object();
    EXPECT_EQ(line.value(QStringLiteral("file")).toString(), trip);
    QStringList arguments;
    for (const QJsonValue &value : line.value(QStringLiteral("arguments")).toArray())
        arguments.append(value.toString());
    // Both of Trip's tracks in one argument list, each with its own -i, -map, stream copy, -y and
    // output path.
    EXPECT_EQ(
        arguments,
        QStringList({QStringLiteral("-i"), trip, QStringLiteral("-map"), QStringLiteral("0:1"), QStringLiteral("-c:a"),
                     QStringLiteral("copy"), QStringLiteral("-y"), out() + QStringLiteral("/Trip 1.aac"),
                     QStringLiteral("-i"), trip, QStringLiteral("-map"), QStringLiteral("0:2"), QStringLiteral("-c:a"),
                     QStringLiteral("copy"), QStringLiteral("-y"), out() + QStringLiteral("/Trip 2.ac3")}));
    // The dry run did not replace the old folder, even with --replace.
    EXPECT_TRUE(QFile::exists(keep));

    const CliRun clean = runCli(
        {QStringLiteral("--dry-run"), QStringLiteral("-o"), dir_.filePath(QStringLiteral("new")), trip});
    EXPECT_EQ(clean.exitCode, 0);
    // A dry run does not create the folder either.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("new"))));
}

TEST_F(ExtractCommand, FailedConvertersMakeExitOneAndAreNamed)
{
    FakeResources resources;
    // The real converter, except for one input whose run writes part of its output
    // and ends in a complaint.
    resources.script(
        QStringLiteral("creator"),
        "for last; do :; done\n"
        "case \"$2\" in *mp2*) printf 'partial' > \"$last\"; printf 'size=  1kB time=00:00:00.50 bitrate=1\\r' >&2;"
        " echo 'Error while opening encoder for output stream' >&2; exit 1;; esac\nexec "
            + quoted(realFfmpeg()) + " \"$@\"");
    // The middle input is the one the script fails: "$2" is the path that follows "-i" in the
    // converter's arguments.
    const CliRun run = runCli({QStringLiteral("-o"), out(), fixture(QStringLiteral("ac3.mkv")),
                               fixture(QStringLiteral("mp2.mkv")), fixture(QStringLiteral("eac3.mkv"))},
                              resources.environment());
    EXPECT_EQ(run.exitCode, 1);
    // The failed input's track is missing from stdout, and the others keep their order.
    EXPECT_EQ(run.out, QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/eac3 1.eac3")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("failed ") + fixture(QStringLiteral("mp2.mkv"))
                                 + QStringLiteral(": The converter exited with status 1.")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("  Error while opening encoder for output stream\n")));
    // The failure's own lines come first as they always did; the next says that
    // nothing of the file is in the folder, which holds only the other files' tracks.
    const QString mp2 = fixture(QStringLiteral("mp2.mkv"));
    // The complaint follows the "failed" line directly, so the progress line the script wrote
    // before it is not shown there.
    EXPECT_TRUE(run.err.contains(QStringLiteral("tonvale-cli extract: failed ") + mp2
                                 + QStringLiteral(": The converter exited with status 1.\n"
                                                  "  Error while opening encoder for output stream\n"
                                                  "tonvale-cli extract: ")
                                 + mp2 + QStringLiteral(": its tracks were not written\n")))
        << run.err.toStdString();
    // The partial output is gone; only the two good files remain.
    EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("ac3 1.ac3"), QStringLiteral("eac3 1.eac3")}));

    // No converter script at all: the run exits 1, names the missing tool, and creates no folder.
    FakeResources noConverter;
    const CliRun missing = runCli(
        {QStringLiteral("-o"), dir_.filePath(QStringLiteral("other")), fixture(QStringLiteral("ac3.mkv"))},
        noConverter.environment());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("\"creator\" was not found")));
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("other"))));
}

TEST_F(ExtractCommand, FolderMadeReadOnlyMidRunNamesWhatCouldNotBeRemoved)
{
    FakeResources resources;
    // started and go are the handshake files: the script creates started once its partial output
    // exists, then waits until the test creates go.
    const QString started = dir_.filePath(QStringLiteral("started"));
    const QString go = dir_.filePath(QStringLiteral("go"));
    // The second input's converter writes part of its output, then waits until the
    // folder has turned read-only before it fails; the others are the real converter.
    resources.script(QStringLiteral("creator"),
                     "for last; do :; done\n"
                     "case \"$2\" in *mp2*) printf 'partial' > \"$last\"; touch "
                         + quoted(started)
                         + "\n"
                           "  while [ ! -e "
                         + quoted(go)
                         + " ]; do sleep 0.02; done\n"
                           "  echo \"$last: Read-only file system\" >&2; exit 1;; esac\nexec "
                         + quoted(realFfmpeg()) + " \"$@\"");
    // tonvale-cli and its converters obey permission bits, also when the tests run as root.
    // One converter at a time, whatever this machine's cores and disks would choose: the
    // first input is written before the folder turns read-only and the last one starts
    // only after it has.
    QStringList command = obeyingPermissions()
        + QStringList{QStringLiteral(TONVALE_TEST_CLI),
                      QStringLiteral("extract"),
                      QStringLiteral("--jobs"),
                      QStringLiteral("1"),
                      QStringLiteral("-o"),
                      out(),
                      fixture(QStringLiteral("ac3.mkv")),
                      fixture(QStringLiteral("mp2.mkv")),
                      fixture(QStringLiteral("eac3.mkv"))};
    QProcess process;
    // obeyingPermissions() comes first, so its first element is the program and the rest, up to
    // the tonvale-cli path and its arguments, are its arguments.
    process.setProgram(command.takeFirst());
    process.setArguments(command);
    process.setProcessEnvironment(resources.environment());
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    // The first input is done and the second's partial file exists before the folder turns
    // read-only.
    waitWhile([&] { return !QFile::exists(started); });
    ASSERT_TRUE(QFile::exists(started));
    // Read and search only: the program can still list the folder but can neither create nor
    // remove files in it.
    ASSERT_TRUE(QFile::setPermissions(out(), QFile::ReadOwner | QFile::ExeOwner));
    // Creating go in dir_, which stays writable, lets the waiting script fail.
    QFile(go).open(QIODevice::WriteOnly);
    const CliRun run = finishCli(process);
    // The listing is taken while the folder is still read-only; write permission is restored
    // afterwards so QTemporaryDir can remove it.
    const QStringList left = QDir(out()).entryList(QDir::Files, QDir::Name);
    QFile::setPermissions(out(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList{out() + QStringLiteral("/ac3 1.ac3")});
    // The partial file could not go: it is named as incomplete. The last converter
    // could not make its file at all, so nothing of that input is there.
    const QString mp2 = fixture(QStringLiteral("mp2.mkv"));
    const QString eac3 = fixture(QStringLiteral("eac3.mkv"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("tonvale-cli extract: failed ") + mp2
                                 + QStringLiteral(": The converter exited with status 1.\n  ") + out()
                                 + QStringLiteral("/mp2 1.mp2: Read-only file system\ntonvale-cli extract: ") + mp2
                                 + QStringLiteral(": its tracks were not written; the incomplete ") + out()
                                 + QStringLiteral("/mp2 1.mp2 could not be removed\n")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("tonvale-cli extract: failed ") + eac3
                                 + QStringLiteral(": The converter exited with status 1.\n")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("tonvale-cli extract: ") + eac3
                                 + QStringLiteral(": its tracks were not written\n")));
    // The partial mp2 file stays, as the message says, and nothing of eac3 is there.
    EXPECT_EQ(left, QStringList({QStringLiteral("ac3 1.ac3"), QStringLiteral("mp2 1.mp2")}));
    EXPECT_TRUE(
        sameAudio(fixture(QStringLiteral("ac3.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/ac3 1.ac3")));
}

TEST_F(ExtractCommand, InterruptStopsTheConverterAndRemovesTheFolder)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        FakeResources resources;
        // The pid file is removed so that, on the second signal, the wait sees only this run's
        // converter.
        const QString pidFile = dir_.filePath(QStringLiteral("converter.pid"));
        QFile::remove(pidFile);
        // The real converter held to the input's pace, so the run is still going.
        resources.script(QStringLiteral("creator"),
                         "echo $$ > " + quoted(pidFile) + "\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
        QProcess process;
        startCli(process, {QStringLiteral("-o"), out(), fixture(QStringLiteral("long.mkv"))}, resources.environment());
        // The kill waits until both the converter and the output folder exist.
        waitWhile([&] { return !(QFile::exists(pidFile) && QFileInfo(out()).isDir()); });
        ASSERT_TRUE(QFile::exists(pidFile));
        ASSERT_TRUE(QFileInfo(out()).isDir());

        QElapsedTimer stopping;
        stopping.start();
        ::kill(pid_t(process.processId()), signal);
        const CliRun run = finishCli(process);
        // Well under the 30 s the converter would otherwise take, even on a loaded machine.
        EXPECT_LT(stopping.elapsed(), 10000);
        // Both SIGINT and SIGTERM end with exit 130.
        EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QStringLiteral("interrupted")));
        // The output folder, with any partial file in it, is removed.
        EXPECT_FALSE(QFileInfo::exists(out()));
        // The converter recorded in the pid file is no longer running.
        EXPECT_TRUE(!processExists(pidFile));
    }
}

TEST_F(ExtractCommand, InterruptWhileProbingCreatesNothing)
{
    FakeResources resources;
    const QString marker = dir_.filePath(QStringLiteral("probing"));
    // A sniffer that never answers by itself: the signal arrives before any converter could start.
    resources.script(QStringLiteral("sniffer"),
                     "touch " + quoted(marker) + "\nsleep 60\nexec " + quoted(realFfprobe()) + " \"$@\"");
    resources.script(QStringLiteral("creator"), "exec " + quoted(realFfmpeg()) + " \"$@\"");
    QProcess process;
    startCli(process, {QStringLiteral("-o"), out(), fixture(QStringLiteral("ac3.mkv"))}, resources.environment());
    waitWhile([&] { return !QFile::exists(marker); });
    ASSERT_TRUE(QFile::exists(marker));
    ::kill(pid_t(process.processId()), SIGINT);
    const CliRun run = finishCli(process);
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // No output folder is left after an interrupt during probing.
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST_F(ExtractCommand, RefusedFileInTheMiddleKeepsOrderAndOneBar)
{
    const QString notMedia = writeNotMedia();

    // The refused text file sits between two good inputs, and silent.mkv has no audio.
    const CliRun run = runCli({QStringLiteral("-o"), out(), fixture(QStringLiteral("ac3.mkv")), notMedia,
                               fixture(QStringLiteral("silent.mkv")), fixture(QStringLiteral("mp2.mkv"))});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/mp2 1.mp2")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("refused ") + notMedia + QStringLiteral(": ")));

    // Stderr is not a terminal here: a line per whole percent (or file done), never
    // backwards, from 0 to a full bar.
    QList<int> percents;
    for (const QString &line : run.err.split(QLatin1Char('\n'))) {
        // mid(18) skips the 18-character "Extracting audio: " prefix, and the number is read up to
        // the '%'.
        if (line.startsWith(QStringLiteral("Extracting audio: ")))
            percents.append(line.mid(18).section(QLatin1Char('%'), 0, 0).toInt());
    }
    ASSERT_FALSE(percents.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(percents.first(), 0);
    EXPECT_EQ(percents.last(), 100);
    for (qsizetype k = 1; k < percents.size(); ++k)
        EXPECT_GE(percents.at(k), percents.at(k - 1)) << run.err.toStdString();
    // The last file's job starts at its own quarter of the bar.
    EXPECT_TRUE(percents.contains(75)) << run.err.toStdString();
}

TEST_F(ExtractCommand, FirstConverterRunsWhileLaterFilesAreProbed)
{
    FakeResources resources;
    // converting is created by the first converter; no-overlap is created only if the mp2 probe's
    // wait ran out.
    const QString converting = dir_.filePath(QStringLiteral("converting"));
    const QString noOverlap = dir_.filePath(QStringLiteral("no-overlap"));
    // The last file's probe waits (up to 60 s) for the first converter to start; if the
    // converter only started after the whole intake, the wait runs out and says so.
    // Its own time limit stays well above that wait, also on a loaded machine where the
    // later probes, which yield to the converter, get little of the processor.
    resources.script(QStringLiteral("sniffer"),
                     "case \"$*\" in *mp2.mkv*) n=0; while [ ! -e " + quoted(converting)
                         + " ] && [ $n -lt 600 ]; do"
                           " sleep 0.1; n=$((n+1)); done; [ -e "
                         + quoted(converting) + " ] || touch " + quoted(noOverlap) + ";; esac\nexec "
                         + quoted(realFfprobe()) + " \"$@\"");
    resources.script(QStringLiteral("creator"),
                     "touch " + quoted(converting) + "\nexec " + quoted(realFfmpeg()) + " \"$@\"");

    const CliRun run = runCli({QStringLiteral("--time-limit"), QStringLiteral("300"), QStringLiteral("-o"), out(),
                               fixture(QStringLiteral("ac3.mkv")), fixture(QStringLiteral("eac3.mkv")),
                               fixture(QStringLiteral("mp2.mkv"))},
                              resources.environment());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/eac3 1.eac3"),
                           out() + QStringLiteral("/mp2 1.mp2")}));
    // The mp2 probe saw a converter running before its wait ran out.
    EXPECT_FALSE(QFile::exists(noOverlap));
}

TEST_F(ExtractCommand, InterruptAfterAJobWhileLaterFilesAreProbedRemovesTheFolder)
{
    FakeResources resources;
    const QString converted = dir_.filePath(QStringLiteral("converted"));
    const QString probing = dir_.filePath(QStringLiteral("probing"));
    // The second file's probe is slow; the first file's converter has ended by then.
    resources.script(QStringLiteral("sniffer"),
                     "case \"$*\" in *mp2.mkv*) touch " + quoted(probing) + "; sleep 60;; esac\nexec "
                         + quoted(realFfprobe()) + " \"$@\"");
    // The real converter runs without exec, so the script can create converted after it ends and
    // still exit with its status.
    resources.script(QStringLiteral("creator"),
                     quoted(realFfmpeg()) + " \"$@\"\nstatus=$?\ntouch " + quoted(converted) + "\nexit $status");
    QProcess process;
    startCli(process,
             {QStringLiteral("-o"), out(), fixture(QStringLiteral("ac3.mkv")), fixture(QStringLiteral("mp2.mkv"))},
             resources.environment());
    // Waits until the first file is converted and the second file's slow probe has begun.
    waitWhile([&] { return !(QFile::exists(converted) && QFile::exists(probing)); });
    ASSERT_TRUE(QFile::exists(converted));
    // The first file was written before the interrupt, yet the whole folder must still go.
    EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/ac3 1.ac3")));
    ::kill(pid_t(process.processId()), SIGTERM);
    const CliRun run = finishCli(process);
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST_F(ExtractCommand, InterruptBeforeAnyJobLeavesAFolderToBeReplacedAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(out()));
    const QString keep = out() + QStringLiteral("/keep.txt");
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FakeResources resources;
    const QString marker = dir_.filePath(QStringLiteral("probing"));
    // As in the probing test, the sniffer never answers before the signal, so no converter starts.
    resources.script(QStringLiteral("sniffer"),
                     "touch " + quoted(marker) + "\nsleep 60\nexec " + quoted(realFfprobe()) + " \"$@\"");
    resources.script(QStringLiteral("creator"), "exec " + quoted(realFfmpeg()) + " \"$@\"");
    QProcess process;
    startCli(process, {QStringLiteral("--replace"), QStringLiteral("-o"), out(), fixture(QStringLiteral("ac3.mkv"))},
             resources.environment());
    waitWhile([&] { return !QFile::exists(marker); });
    ASSERT_TRUE(QFile::exists(marker));
    ::kill(pid_t(process.processId()), SIGINT);
    const CliRun run = finishCli(process);
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    // The interrupted --replace run says nothing was extracted and leaves keep.txt in place.
    EXPECT_TRUE(run.err.contains(QStringLiteral("nothing was extracted")));
    EXPECT_TRUE(QFile::exists(keep));
}

TEST_F(ExtractCommand, SameFilesInTheSameOrderWhateverTheJobsAndReadings)
{
    // Two inputs share a base name, one has two tracks, one has none: names, order
    // and bytes must not depend on how many converters run or how often each input
    // is read.
    const QStringList inputs{fixture(QStringLiteral("trip-a/Trip.mkv")), fixture(QStringLiteral("trip-b/Trip.mkv")),
                             fixture(QStringLiteral("ac3.mkv")), fixture(QStringLiteral("silent.mkv")),
                             fixture(QStringLiteral("mp2.mkv"))};
    // One converter, two, three in a single pass, single pass with one converter, and the default.
    const QList<QStringList> variants{
        {QStringLiteral("--jobs"), QStringLiteral("1")},
        {QStringLiteral("--jobs"), QStringLiteral("2")},
        {QStringLiteral("-j"), QStringLiteral("3"), QStringLiteral("--single-pass")},
        {QStringLiteral("--single-pass"), QStringLiteral("--jobs"), QStringLiteral("1")},
        {},
    };
    for (const bool mp3 : {false, true}) {
        SCOPED_TRACE(mp3 ? "MP3 mode" : "copy mode");
        // In copy mode each name takes its codec's extension; in MP3 mode every name ends in .mp3.
        const QString ext = mp3 ? QStringLiteral("mp3") : QString();
        const QStringList expectedNames{QStringLiteral("Trip 1.") + (mp3 ? ext : QStringLiteral("aac")),
                                        QStringLiteral("Trip 2.") + (mp3 ? ext : QStringLiteral("ac3")),
                                        QStringLiteral("Trip (2) 1.") + (mp3 ? ext : QStringLiteral("aac")),
                                        QStringLiteral("ac3 1.") + (mp3 ? ext : QStringLiteral("ac3")),
                                        QStringLiteral("mp2 1.") + (mp3 ? ext : QStringLiteral("mp2"))};
        QList<QByteArray> firstBytes;
        for (qsizetype v = 0; v < variants.size(); ++v) {
            SCOPED_TRACE(variants[v].join(QLatin1Char(' ')).toStdString());
            // A fresh folder for each mode and variant, so no run needs --replace.
            const QString folder = dir_.filePath(QStringLiteral("out-%1-%2").arg(mp3).arg(v));
            QStringList arguments = variants[v];
            if (mp3)
                arguments << QStringLiteral("--mp3");
            const CliRun run = runCli(arguments + QStringList{QStringLiteral("-o"), folder} + inputs);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            QStringList expected;
            for (const QString &name : expectedNames)
                expected << folder + QLatin1Char('/') + name;
            // The names and their order must be the same in every variant.
            ASSERT_EQ(run.out, expected);
            QList<QByteArray> bytes;
            for (const QString &written : run.out) {
                QFile output(written);
                EXPECT_TRUE(output.open(QIODevice::ReadOnly)) << written.toStdString();
                bytes << output.readAll();
                EXPECT_FALSE(bytes.last().isEmpty());
            }
            // The --jobs 1 run is the reference that the others are compared to.
            if (v == 0)
                firstBytes = bytes;
            else
                EXPECT_TRUE(bytes == firstBytes) << "the files differ from those of one converter at a time";
        }
    }
}

TEST_F(ExtractCommand, SinglePassDryRunNamesEachInputOnce)
{
    const QString trip = fixture(QStringLiteral("trip-a/Trip.mkv"));
    const CliRun run = runCli({QStringLiteral("--dry-run"), QStringLiteral("--single-pass"), QStringLiteral("--mp3"),
                               QStringLiteral("-o"), out(), trip});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 1);
    QStringList arguments;
    for (const QJsonValue &value :
         QJsonDocument::fromJson(run.out.first().toUtf8()).object().value(QStringLiteral("arguments")).toArray())
        arguments.append(value.toString());
    // With --single-pass the input appears once, as the first -i, and each track adds its own
    // -map, codec, -y and output.
    EXPECT_EQ(
        arguments,
        QStringList({QStringLiteral("-i"), trip, QStringLiteral("-map"), QStringLiteral("0:1"), QStringLiteral("-c:a"),
                     QStringLiteral("libmp3lame"), QStringLiteral("-y"), out() + QStringLiteral("/Trip 1.mp3"),
                     QStringLiteral("-map"), QStringLiteral("0:2"), QStringLiteral("-c:a"),
                     QStringLiteral("libmp3lame"), QStringLiteral("-y"), out() + QStringLiteral("/Trip 2.mp3")}));
}

TEST_F(ExtractCommand, InterruptWhileTwoConvertersRunStopsBoth)
{
    FakeResources resources;
    const QString pids = dir_.filePath(QStringLiteral("pids"));
    // Each converter appends its pid; exec keeps that pid for the real converter, which -re holds
    // to the input's pace.
    resources.script(QStringLiteral("creator"),
                     "echo $$ >> " + quoted(pids) + "\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
    QProcess process;
    // Two slow inputs fill both converter slots, so ac3.mkv has to wait.
    startCli(process,
             {QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("-o"), out(),
              fixture(QStringLiteral("long.mkv")), fixture(QStringLiteral("long.mkv")),
              fixture(QStringLiteral("ac3.mkv"))},
             resources.environment());
    // Waits until both slots hold a running converter.
    waitWhile([&] { return linesOf(pids).size() < 2; });
    const QStringList started = linesOf(pids);
    ASSERT_EQ(started.size(), 2);
    ::kill(pid_t(process.processId()), SIGINT);
    const CliRun run = finishCli(process);
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out()));
    // Still two lines: ac3.mkv's converter never started after the interrupt.
    EXPECT_EQ(linesOf(pids).size(), 2) << "a converter started after the interrupt";
    for (const QString &pid : started)
        EXPECT_FALSE(processIdExists(pid)) << pid.toStdString();
}

TEST_F(ExtractCommand, TracksChosenByNumberAndLanguageKeepTheirNumbers)
{
    const QString dubs = fixture(QStringLiteral("dubs-a/Film.mkv"));
    const QString namesake = fixture(QStringLiteral("dubs-b/Film.mkv"));
    const QString untagged = fixture(QStringLiteral("ac3.mkv"));
    {
        SCOPED_TRACE("dry run: Japanese only, named with the language");
        // The language is given as JPN, yet the names below carry ".jpn".
        const CliRun run = runCli({QStringLiteral("--dry-run"), QStringLiteral("--language"), QStringLiteral("JPN"),
                                   QStringLiteral("--name-language"), QStringLiteral("-o"), out(), dubs, untagged,
                                   namesake});
        EXPECT_EQ(run.exitCode, 1) << "a file without a matching track counts as refused";
        EXPECT_TRUE(run.err.contains(QStringLiteral("refused ") + untagged
                                     + QStringLiteral(": no audio track matches --language JPN")))
            << run.err.toStdString();
        ASSERT_EQ(run.out.size(), 2);
        QStringList outputs;
        for (const QString &line : run.out) {
            const QJsonArray arguments
                = QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("arguments")).toArray();
            // Eight arguments, the form the dry run prints for one input with one track: -i, path,
            // -map, stream, -c:a, codec, -y and output.
            EXPECT_EQ(arguments.size(), 8);
            outputs << arguments.last().toString();
        }
        // Track numbers are each file's own: the Japanese track is 2 in dubs-a and 1 in dubs-b.
        EXPECT_EQ(
            outputs,
            QStringList({out() + QStringLiteral("/Film 2.jpn.ac3"), out() + QStringLiteral("/Film (2) 1.jpn.aac")}));
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
    {
        SCOPED_TRACE("real run: the second track and the untagged one, as MP3, two at once");
        // Tracks 2 and 4 of Film; ac3.mkv has no such numbers and is refused.
        const CliRun run = runCli({QStringLiteral("--track"), QStringLiteral("2,4"), QStringLiteral("--mp3"),
                                   QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("-o"), out(), dubs,
                                   untagged});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("refused ") + untagged
                                     + QStringLiteral(": no audio track matches --track 2,4")));
        EXPECT_EQ(run.out, QStringList({out() + QStringLiteral("/Film 2.mp3"), out() + QStringLiteral("/Film 4.mp3")}));
        // The folder holds just the two MP3 files.
        EXPECT_EQ(QDir(out()).entryList(QDir::Files),
                  QStringList({QStringLiteral("Film 2.mp3"), QStringLiteral("Film 4.mp3")}));
        for (const QString &written : run.out)
            EXPECT_EQ(streamsOf(written), QStringList{QStringLiteral("mp3,audio")});
    }
    {
        SCOPED_TRACE("both lists, and und for the untagged commentary");
        // Track 5 is listed by number yet not written, and the untagged track 4 gets no language
        // in its name.
        const CliRun run = runCli({QStringLiteral("--replace"), QStringLiteral("--track"), QStringLiteral("1,4,5"),
                                   QStringLiteral("--language"), QStringLiteral("und,eng"),
                                   QStringLiteral("--name-language"), QStringLiteral("-o"), out(), dubs});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out,
                  QStringList({out() + QStringLiteral("/Film 1.eng.aac"), out() + QStringLiteral("/Film 4.aac")}));
        EXPECT_TRUE(sameAudio(dubs, QStringLiteral("0:4"), out() + QStringLiteral("/Film 4.aac")));
    }
    const QString input = fixture(QStringLiteral("ac3.mkv"));
    // Empty lists, 0, words, empty items and trailing commas are all usage errors; the last case
    // leaves --language without a value at the very end.
    for (const QStringList &bad : {QStringList{QStringLiteral("--track"), QString()},
                                   QStringList{QStringLiteral("--track"), QStringLiteral("0")},
                                   QStringList{QStringLiteral("--track"), QStringLiteral("two")},
                                   QStringList{QStringLiteral("--track"), QStringLiteral("1,,2")},
                                   QStringList{QStringLiteral("--track"), QStringLiteral("1,")},
                                   QStringList{QStringLiteral("--language"), QString()},
                                   QStringList{QStringLiteral("--language"), QStringLiteral("jpn,")},
                                   QStringList{QStringLiteral("-o"), dir_.filePath(QStringLiteral("new")), input,
                                               QStringLiteral("--language")}}) {
        const CliRun run = runCli(QStringList{QStringLiteral("-o"), dir_.filePath(QStringLiteral("new")), input} + bad);
        EXPECT_EQ(run.exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: tonvale-cli extract")));
    }
    // None of the rejected runs created the folder.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("new"))));
}

TEST_F(ExtractCommand, NamesThatAreNotUtf8AreCarriedByteForByte)
{
    // A Latin-1 name, as old archives and shares hand them out: probed and extracted
    // under its real bytes, outputs named from those bytes, JSON showing U+FFFD. The
    // shell makes the bytes, so nothing of Tonvale's is involved in passing them.
    const QString script = QStringLiteral("name=$(printf 'caf\\351 latin1.mkv')\n"
                                          "cp \"$1\" \"$name\" || exit 99\n"
                                          "\"$2\" probe \"$name\" > probe.json || exit 98\n"
                                          "exec \"$2\" extract --progress json --output out \"$name\"\n");
    // Qt's own removal of the test folder cannot name these files.
    const auto removeLatin = qScopeGuard([&] {
        // The guard runs when the test body ends, before dir_ is destroyed, and removes every
        // entry through tonvale's FileSystem helpers.
        for (const QString &name : tonvale::FileSystem::entryNames(dir_.path()))
            tonvale::FileSystem::removeTree(dir_.path() + QLatin1Char('/') + name);
    });
    QProcess shell;
    shell.setWorkingDirectory(dir_.path());
    // In the script, $0 is "sh", $1 the fixture to copy and $2 the program. It runs in dir_, so
    // out and probe.json land there, and exits 99 or 98 to show which step failed.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), script, QStringLiteral("sh"), fixture(QStringLiteral("trip-a/Trip.mkv")),
                 QStringLiteral(TONVALE_TEST_CLI)});
    // waitForCli keeps stdout and stderr as raw bytes, so the names are compared without any UTF-8
    // decoding.
    const CliOutput run = waitForCli(shell);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // QFile::encodeName gives the folder's bytes to match the raw stdout.
    const QByteArray folder = QFile::encodeName(out()) + '/';
    // Stdout carries each written path as its bytes on the file system, one per line.
    EXPECT_EQ(run.out, folder + "caf\xe9 latin1 1.aac\n" + folder + "caf\xe9 latin1 2.ac3\n");
    EXPECT_EQ(tonvale::FileSystem::entryNames(out()),
              QStringList({tonvale::FileName::fromBytes("caf\xe9 latin1 1.aac"),
                           tonvale::FileName::fromBytes("caf\xe9 latin1 2.ac3")}));
    EXPECT_TRUE(tonvale::FileSystem::exists(dir_.path() + QLatin1Char('/')
                                            + tonvale::FileName::fromBytes("caf\xe9 latin1.mkv")));

    QFile probe(dir_.filePath(QStringLiteral("probe.json")));
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    const QJsonObject line = QJsonDocument::fromJson(probe.readAll()).object();
    EXPECT_EQ(line.value(QStringLiteral("file")).toString(), QStringLiteral("caf\uFFFD latin1.mkv"));
    EXPECT_TRUE(line.value(QStringLiteral("taken")).toBool());
    const QJsonObject row = line.value(QStringLiteral("row")).toObject();
    EXPECT_EQ(row.value(QStringLiteral("fileName")).toString(), QStringLiteral("caf\uFFFD latin1.mkv"));

    // The progress events name the file and the outputs as the other JSON does.
    const QByteArray done = run.err.mid(run.err.indexOf("{\"event\":\"done\""));
    // Takes the done event alone, from its opening brace to the next newline on stderr.
    const QJsonObject event = QJsonDocument::fromJson(done.left(done.indexOf('\n'))).object();
    EXPECT_EQ(event.value(QStringLiteral("file")).toString(), QStringLiteral("caf\uFFFD latin1.mkv"));
    EXPECT_EQ(event.value(QStringLiteral("written")).toArray(),
              QJsonArray({out() + QStringLiteral("/caf\uFFFD latin1 1.aac"),
                          out() + QStringLiteral("/caf\uFFFD latin1 2.ac3")}));
}

namespace {

// An old extraction to be replaced: files in a subfolder, one of them read-only.
void makeOldExtraction(const QString &folder)
{
    // The old extraction has a subfolder, so replacing it must also restore a nested layout.
    EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/Season 1")));
    for (const char *name : {"Trip 1.aac", "Season 1/Ep 1 1.ac3"}) {
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file's bytes include its own name, so the snapshot tells the files apart.
        file.write(QByteArray("last week's ") + name);
    }
    // The file is made read-only, and since modes are part of the snapshot, a restore must bring
    // this mode back too.
    QFile::setPermissions(folder + QStringLiteral("/Trip 1.aac"), QFile::ReadOwner | QFile::ReadGroup);
}

// Each entry's relative path with its mode and bytes, to compare before and after.

QStringList snapshotOf(const QString &folder)
{
    QStringList entries;
    // Hidden entries and subfolders are included, so a set-aside or leftover entry shows up.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Entries that do not open as files, such as folders, are recorded as "<folder>".
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
        // Each entry is its path relative to the folder, its permission bits in hex, then its
        // contents.
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(path.mid(folder.size()), QString::number(QFile::permissions(path).toInt(), 16),
                                QString::fromUtf8(bytes)));
    }
    // Sorted, so the iteration order of the folder listing does not matter.
    entries.sort();
    return entries;
}

// Lists the entries beside the folder named ".<name>.replaced-*". For example, for ".../out" the
// pattern is ".out.replaced-*".
QStringList setAsideBeside(const QString &folder)
{
    const QFileInfo info(folder);
    return QDir(info.path())
        .entryList({QLatin1Char('.') + info.fileName() + QStringLiteral(".replaced-*")},
                   QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST_F(ExtractCommand, ReplacingKeepsTheOldFolderUntilAFileIsWritten)
{
    makeOldExtraction(out());
    const QStringList before = snapshotOf(out());
    // Three entries: the Season 1 folder and the two files.
    ASSERT_EQ(before.size(), 3);
    const QString input = fixture(QStringLiteral("ac3.mkv"));
    {
        SCOPED_TRACE("every file fails: the old folder is back as it was");
        FakeResources resources;
        // A converter that always fails, so no file is ever written.
        resources.script(QStringLiteral("creator"), "echo 'no space left' >&2\nexit 1");
        const CliRun run = runCli({QStringLiteral("--replace"), QStringLiteral("-o"), out(), input},
                                  resources.environment());
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("the old folder was kept, nothing was written")));
        // The old folder is back exactly as it was, with contents, modes and subfolder, and no
        // copy is left beside it.
        EXPECT_EQ(snapshotOf(out()), before);
        EXPECT_TRUE(setAsideBeside(out()).isEmpty());
    }
    {
        SCOPED_TRACE("interrupted mid-run: the new folder goes, the old one is back");
        for (const int signal : {SIGINT, SIGTERM}) {
            FakeResources resources;
            const QString pidFile = dir_.filePath(QStringLiteral("converter.pid"));
            QFile::remove(pidFile);
            resources.script(QStringLiteral("creator"),
                             "echo $$ > " + quoted(pidFile) + "\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
            QProcess process;
            startCli(process,
                     {QStringLiteral("--replace"), QStringLiteral("-o"), out(), fixture(QStringLiteral("long.mkv"))},
                     resources.environment());
            waitWhile([&] { return !QFile::exists(pidFile); });
            ASSERT_TRUE(QFile::exists(pidFile));
            // While the run is going, exactly one set-aside copy sits beside the new folder.
            EXPECT_EQ(setAsideBeside(out()).size(), 1);
            ::kill(pid_t(process.processId()), signal);
            const CliRun run = finishCli(process);
            EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("the old folder was kept, nothing was written")));
            EXPECT_EQ(snapshotOf(out()), before);
            EXPECT_TRUE(setAsideBeside(out()).isEmpty());
        }
    }
    {
        SCOPED_TRACE("a file is written: only the new content, nothing hidden beside it");
        const CliRun run = runCli({QStringLiteral("--replace"), QStringLiteral("-o"), out(), input});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("the old folder was deleted")));
        // Only the new file remains, with no hidden entries.
        EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("ac3 1.ac3")});
        EXPECT_TRUE(setAsideBeside(out()).isEmpty());
    }
}

TEST_F(ExtractCommand, AKilledReplacingRunLeavesTheOldFolderBesideTheNewOne)
{
    makeOldExtraction(out());
    const QStringList before = snapshotOf(out());
    FakeResources resources;
    const QString pidFile = dir_.filePath(QStringLiteral("converter.pid"));
    resources.script(QStringLiteral("creator"),
                     "echo $$ > " + quoted(pidFile) + "\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
    QProcess process;
    startCli(process, {QStringLiteral("--replace"), QStringLiteral("-o"), out(), fixture(QStringLiteral("long.mkv"))},
             resources.environment());
    waitWhile([&] { return !QFile::exists(pidFile); });
    ASSERT_TRUE(QFile::exists(pidFile));
    ::kill(pid_t(process.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the program gets no chance to put the old folder back; its
    // result is not checked.
    finishCli(process);

    // The old extraction survives intact under its set-aside name.
    const QStringList aside = setAsideBeside(out());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(snapshotOf(QFileInfo(out()).path() + QLatin1Char('/') + aside.front()), before);
}

TEST_F(ExtractCommand, AFolderThatCannotBeMovedAsideIsNamedAndLeftAlone)
{
    const QString parent = dir_.filePath(QStringLiteral("locked"));
    const QString folder = parent + QStringLiteral("/out");
    makeOldExtraction(folder);
    const QStringList before = snapshotOf(folder);
    // Read and search only, so no entry inside the parent can be renamed.
    ASSERT_TRUE(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
    // Write permission is restored on the way out so the temporary folder can be removed.
    const auto unlock = qScopeGuard(
        [&] { QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    // Run without the capabilities that let root write into a read-only folder.
    QStringList command = obeyingPermissions() + QStringList{QStringLiteral(TONVALE_TEST_CLI),
                                                             QStringLiteral("extract"),
                                                             QStringLiteral("--replace"),
                                                             QStringLiteral("-o"),
                                                             folder,
                                                             fixture(QStringLiteral("ac3.mkv"))};
    QProcess process;
    process.setProgram(command.takeFirst());
    process.setArguments(command);
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    const CliRun run = finishCli(process);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"%1\" could not be moved aside to be replaced").arg(folder)))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // The refused run left the old folder exactly as it was.
    EXPECT_EQ(snapshotOf(folder), before);
}
