// Real converter runs on generated media: every codec row in both modes, namesakes,
// failures reported as failures, cancel at any moment, folders left as promised.
#include "extract/ExtractionRunner.h"

#include "ExtractTestSupport.h"
#include "support/FolderEntries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>

using namespace tonvale;
using namespace tonvale::test;

namespace {

// Builds a source from a fixture with its stream ids and their codecs in matching order; the
// duration in seconds defaults to 1.
ExtractionSource source(const QString &fixtureName, QStringList ids, QStringList codecs, double duration = 1.0)
{
    return ExtractionSource{fixture(fixtureName), duration, ids, codecs};
}

QList<ExtractionJob> jobsFor(const QList<ExtractionSource> &sources, const QString &folder, bool forceMP3)
{
    // fromMP3Switch picks the output choice: true turns every track into MP3, false keeps each
    // track's codec, as the names in the codec test show.
    return ExtractionJob::collect(sources, folder, ExtractionJob::Style{OutputChoice::fromMP3Switch(forceMP3)});
}

class ExtractionRunnerTest : public ::testing::Test {
protected:
    QString out() const { return dir_.filePath(QStringLiteral("Extracted Audio Files")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractionRunnerTest, EveryCodecRowInBothModes)
{
    // copyName is the expected copy-mode name: the source's base name, the track number and an
    // extension chosen per codec and source, so flac from flac.mkv goes to .mkv but from the
    // extensionless fixture to .mka.
    struct Row {
        const char *fixture;
        const char *id;
        const char *codec;
        const char *copyName;
    };
    const Row rows[] = {
        {"mp3.mkv", "0", "mp3", "mp3 1.mp3"},
        {"aac.mp4", "1", "aac", "aac 1.aac"},
        {"ac3.mkv", "0", "ac3", "ac3 1.ac3"},
        {"dts.mkv", "0", "dts", "dts 1.dts"},
        {"eac3.mkv", "0", "eac3", "eac3 1.eac3"},
        {"mp2.mkv", "0", "mp2", "mp2 1.mp2"},
        {"pcm_s16le.mkv", "0", "pcm_s16le", "pcm_s16le 1.wav"},
        {"pcm_s32le.mkv", "0", "pcm_s32le", "pcm_s32le 1.wav"},
        {"pcm_u8.wav", "0", "pcm_u8", "pcm_u8 1.wav"},
        {"flac.mkv", "0", "flac", "flac 1.mkv"},
        {"opus.webm", "0", "opus", "opus 1.webm"},
        {"noextension", "0", "flac", "noextension 1.mka"},
    };
    QList<ExtractionSource> sources;
    for (const Row &row : rows)
        sources.append(
            source(QString::fromUtf8(row.fixture), {QString::fromUtf8(row.id)}, {QString::fromUtf8(row.codec)}));

    for (const bool forceMP3 : {false, true}) {
        SCOPED_TRACE(forceMP3 ? "MP3 mode" : "copy mode");
        // The third argument allows replacing an existing folder. The MP3 pass replaces the folder
        // the copy pass made, which is why the entry count equals the row count in both passes.
        const RunOutcome run = runExtraction(jobsFor(sources, out(), forceMP3), out(), true);
        ASSERT_TRUE(run.report.has_value());
        const ExtractionReport &report = *run.report;
        EXPECT_TRUE(report.succeeded());
        for (const auto &failed : report.failedJobs)
            ADD_FAILURE() << failed.filePath.toStdString() << ": " << failed.reason().toStdString() << " / "
                          << failed.lastErrorLines.join(QStringLiteral(" | ")).toStdString();
        // writtenFiles is in row order, so index k pairs with rows[k].
        ASSERT_EQ(report.writtenFiles.size(), qsizetype(std::size(rows)));

        for (qsizetype k = 0; k < report.writtenFiles.size(); ++k) {
            const Row &row = rows[k];
            const QString written = report.writtenFiles.at(k);
            // MP3 mode keeps the copy name up to its first dot: "pcm_s16le 1.wav" becomes
            // "pcm_s16le 1.mp3".
            const QString expectedName = forceMP3
                ? QString::fromUtf8(row.copyName).section(QLatin1Char('.'), 0, 0) + QStringLiteral(".mp3")
                : QString::fromUtf8(row.copyName);
            EXPECT_EQ(written, out() + QLatin1Char('/') + expectedName);
            const QString codec = forceMP3 ? QStringLiteral("mp3") : QString::fromUtf8(row.codec);
            // Each output holds exactly one stream, an audio one in the expected codec.
            EXPECT_EQ(streamsOf(written), QStringList{codec + QStringLiteral(",audio")}) << row.fixture;
            // Audio is compared only in copy mode, since MP3 encoding changes it.
            if (!forceMP3) {
                EXPECT_TRUE(sameAudio(fixture(QString::fromUtf8(row.fixture)),
                                      QStringLiteral("0:") + QString::fromUtf8(row.id), written))
                    << row.fixture;
            }
        }
        EXPECT_EQ(folderEntries(out()).size(), qsizetype(std::size(rows)));

        // One bar for the whole run: never backwards, always finite, ends near full.
        ASSERT_FALSE(run.progress.isEmpty());
        for (qsizetype k = 0; k < run.progress.size(); ++k) {
            EXPECT_TRUE(std::isfinite(run.progress.at(k)));
            EXPECT_GE(run.progress.at(k), 0.0);
            EXPECT_LE(run.progress.at(k), 100.0);
            if (k > 0) {
                EXPECT_GE(run.progress.at(k), run.progress.at(k - 1));
            }
        }
        EXPECT_GT(run.progress.last(), 90.0);
    }
}

TEST_F(ExtractionRunnerTest, SeveralTracksAndNamesakesKeepEveryOutput)
{
    // A stale file in an existing folder; the run below replaces the folder, so the file must not
    // survive.
    ASSERT_TRUE(QDir().mkpath(out()));
    QFile stale(out() + QStringLiteral("/stale.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    // trip-a and trip-b hold files of the same name, and silent.mkv has no audio track, so it adds
    // no job and no output.
    const QList<ExtractionSource> sources{
        source(QStringLiteral("trip-a/Trip.mkv"), {QStringLiteral("1"), QStringLiteral("2")},
               {QStringLiteral("aac"), QStringLiteral("ac3")}, 2),
        source(QStringLiteral("silent.mkv"), {}, {}, 1),
        source(QStringLiteral("trip-b/Trip.mkv"), {QStringLiteral("0")}, {QStringLiteral("aac")}, 2),
    };
    const RunOutcome run = runExtraction(jobsFor(sources, out(), false), out(), true);
    ASSERT_TRUE(run.report.has_value());
    EXPECT_TRUE(run.report->succeeded());
    // The number after the name is the track's 1-based place in its source's list, not its stream
    // id: trip-b's stream 0 becomes "1". The second Trip.mkv gets " (2)" so that its output does
    // not take the first one's name.
    EXPECT_EQ(run.report->writtenFiles,
              QStringList({out() + QStringLiteral("/Trip 1.aac"), out() + QStringLiteral("/Trip 2.ac3"),
                           out() + QStringLiteral("/Trip (2) 1.aac")}));
    // The old folder was replaced: its entry is gone.
    EXPECT_EQ(
        folderEntries(out()),
        QStringList({QStringLiteral("Trip (2) 1.aac"), QStringLiteral("Trip 1.aac"), QStringLiteral("Trip 2.ac3")}));
    EXPECT_TRUE(sameAudio(fixture(QStringLiteral("trip-a/Trip.mkv")), QStringLiteral("0:1"),
                          out() + QStringLiteral("/Trip 1.aac")));
    EXPECT_TRUE(sameAudio(fixture(QStringLiteral("trip-a/Trip.mkv")), QStringLiteral("0:2"),
                          out() + QStringLiteral("/Trip 2.ac3")));
    EXPECT_TRUE(sameAudio(fixture(QStringLiteral("trip-b/Trip.mkv")), QStringLiteral("0:0"),
                          out() + QStringLiteral("/Trip (2) 1.aac")));
    // Different tracks really went to different files.
    EXPECT_FALSE(sameAudio(fixture(QStringLiteral("trip-a/Trip.mkv")), QStringLiteral("0:1"),
                           out() + QStringLiteral("/Trip (2) 1.aac")));
}

TEST_F(ExtractionRunnerTest, EmptyJobListMakesAnEmptyFolder)
{
    // No jobs, yet the folder is still made, empty.
    const RunOutcome run = runExtraction({}, out(), false);
    ASSERT_TRUE(run.report.has_value());
    EXPECT_TRUE(run.report->succeeded());
    EXPECT_TRUE(run.report->writtenFiles.isEmpty());
    EXPECT_TRUE(QFileInfo(out()).isDir());
    EXPECT_TRUE(folderEntries(out()).isEmpty());
}

TEST_F(ExtractionRunnerTest, FailedConvertersAreReportedWithTheirComplaint)
{
    // $2 is the input path. ulimit -f sets a small file-size limit for the pcm_s32le converter,
    // and a process that writes past it is sent SIGXFSZ, which stops it by a signal; the eac3
    // branch runs the real converter and then exits 1 whatever it did.
    FakeResources resources;
    // Real converter for every input but two: the file-size limit cuts one short, and
    // the other's converter writes its whole output but then exits with an error.
    resources.setCreatorScript("case \"$2\" in\n"
                               "  *pcm_s32le*) ulimit -f 8;;\n"
                               "  *eac3*) "
                               + quoted(realFfmpeg())
                               + " \"$@\"; exit 1;;\n"
                                 "esac\nexec "
                               + quoted(realFfmpeg()) + " \"$@\"");

    const QList<ExtractionSource> sources{
        source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")}),
        // No stream 9: the converter refuses the map and exits with an error.
        source(QStringLiteral("flac.mkv"), {QStringLiteral("9")}, {QStringLiteral("flac")}),
        source(QStringLiteral("pcm_s32le.mkv"), {QStringLiteral("0")}, {QStringLiteral("pcm_s32le")}),
        source(QStringLiteral("mp2.mkv"), {QStringLiteral("0")}, {QStringLiteral("mp2")}),
        source(QStringLiteral("eac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("eac3")}),
    };
    const RunOutcome run = runExtraction(jobsFor(sources, out(), false), out(), false);
    ASSERT_TRUE(run.report.has_value());
    const ExtractionReport &report = *run.report;
    EXPECT_FALSE(report.succeeded());
    EXPECT_FALSE(report.cancelled);
    // Only the two jobs that ran through are listed; failedJobs keeps job order: flac, then
    // pcm_s32le, then eac3.
    EXPECT_EQ(report.writtenFiles,
              QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/mp2 1.mp2")}));
    ASSERT_EQ(report.failedJobs.size(), 3);

    const auto &badMap = report.failedJobs.at(0);
    EXPECT_EQ(badMap.filePath, fixture(QStringLiteral("flac.mkv")));
    EXPECT_EQ(badMap.reason(), QStringLiteral("The converter exited with status 1."));
    ASSERT_FALSE(badMap.lastErrorLines.isEmpty());
    EXPECT_TRUE(badMap.lastErrorLines.join(QLatin1Char('\n')).contains(QStringLiteral("matches no streams")))
        << badMap.lastErrorLines.join(QLatin1Char('\n')).toStdString();

    const auto &tooBig = report.failedJobs.at(1);
    EXPECT_EQ(tooBig.filePath, fixture(QStringLiteral("pcm_s32le.mkv")));
    // Killed by the file-size signal, so the reason names a signal, not an exit status.
    EXPECT_EQ(tooBig.reason(), QStringLiteral("The converter was stopped by a signal before it finished."));

    // A whole output does not make up for the converter's own verdict.
    const auto &complained = report.failedJobs.at(2);
    EXPECT_EQ(complained.filePath, fixture(QStringLiteral("eac3.mkv")));
    EXPECT_EQ(complained.reason(), QStringLiteral("The converter exited with status 1."));

    // Only the jobs that succeeded left files: the cut-short output and the whole one
    // whose converter complained are gone.
    EXPECT_EQ(folderEntries(out()), QStringList({QStringLiteral("ac3 1.ac3"), QStringLiteral("mp2 1.mp2")}));
    // leftBehind is empty: each failed job's output was removed by the runner itself.
    for (const auto &failed : report.failedJobs)
        EXPECT_TRUE(failed.leftBehind.isEmpty());
}

TEST_F(ExtractionRunnerTest, ConverterThatWritesNothingOrOnlyProgressFails)
{
    FakeResources resources;
    // A fake converter that prints converter-style lines, two of them progress lines ended by a
    // carriage return, and exits 0 without writing any file.
    resources.setCreatorScript("printf 'Input #0, matroska\\n  Duration: 00:00:01.00\\n' >&2\n"
                               "printf 'size=   1kB time=00:00:00.50 bitrate= 1kbits/s\\r' >&2\n"
                               "sleep 0.2\n"
                               "printf 'Could not write header: Invalid argument\\n' >&2\n"
                               "printf 'size=   1kB time=00:00:01.00 bitrate= 1kbits/s\\r' >&2\n"
                               "exit 0");
    const RunOutcome run = runExtraction(
        jobsFor({source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")})}, out(), false),
        out(), false);
    ASSERT_TRUE(run.report.has_value());
    ASSERT_EQ(run.report->failedJobs.size(), 1);
    // A zero exit is not enough: the missing output is the failure.
    EXPECT_EQ(run.report->failedJobs.at(0).reason(),
              QStringLiteral("The converter did not write \"%1/ac3 1.ac3\".").arg(out()));
    // The progress lines are left out, and the indented Duration line comes without its leading
    // spaces.
    EXPECT_EQ(run.report->failedJobs.at(0).lastErrorLines,
              QStringList({QStringLiteral("Input #0, matroska"), QStringLiteral("Duration: 00:00:01.00"),
                           QStringLiteral("Could not write header: Invalid argument")}));
    EXPECT_TRUE(run.report->writtenFiles.isEmpty());
    // Progress still followed the converter's position (how its lines fall into
    // chunks is up to the pipe).
    EXPECT_TRUE(run.progress.contains(50.0));
    // time=00:00:00.50 of a 1-second job gives 50; the 00:00:01.00 line or the run's end gives
    // 100, and no other value may appear.
    for (const double value : run.progress)
        EXPECT_TRUE(value == 0.0 || value == 50.0 || value == 100.0) << value;
}

TEST_F(ExtractionRunnerTest, SetupErrorsTouchNothing)
{
    const QList<ExtractionJob> jobs = jobsFor(
        {source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")})}, out(), false);
    ASSERT_TRUE(QDir().mkpath(out()));
    QFile keep(out() + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    {
        // No converter: the setup fails even though replacing is allowed, and keep.txt stays.
        FakeResources noConverter;
        const RunOutcome run = runExtraction(jobs, out(), true);
        ASSERT_TRUE(run.report.has_value());
        ASSERT_TRUE(run.report->setupError.has_value());
        EXPECT_TRUE(run.report->setupError->text().contains(QStringLiteral("creator")));
        EXPECT_FALSE(run.report->succeeded());
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/keep.txt")));
    }
    {
        // Replacing not allowed and the folder exists: refused as already existing.
        const RunOutcome run = runExtraction(jobs, out(), false);
        ASSERT_TRUE(run.report.has_value());
        ASSERT_TRUE(run.report->setupError.has_value());
        EXPECT_TRUE(run.report->setupError->text().contains(QStringLiteral("already exists")));
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/keep.txt")));
    }
    {
        const QString nowhere = dir_.filePath(QStringLiteral("no/such/folder"));
        // The parent folder is missing; the runner does not make it, not even its first level.
        const RunOutcome run = runExtraction(jobs, nowhere, true);
        ASSERT_TRUE(run.report.has_value());
        ASSERT_TRUE(run.report->setupError.has_value());
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("no"))));
    }
    {
        // Replacing the folder that holds an input would delete the user's file.
        const QString input = out() + QStringLiteral("/mine.mkv");
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("ac3.mkv")), input));
        // The job's input lies inside the folder that would be replaced.
        const QList<ExtractionJob> inside = jobsFor(
            {ExtractionSource{input, 1.0, {QStringLiteral("0")}, {QStringLiteral("ac3")}}}, out(), false);
        const RunOutcome run = runExtraction(inside, out(), true);
        ASSERT_TRUE(run.report.has_value());
        ASSERT_TRUE(run.report->setupError.has_value());
        EXPECT_TRUE(run.report->setupError->text().contains(QStringLiteral("holds the input")));
        EXPECT_TRUE(QFile::exists(input));
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/keep.txt")));
    }
}

TEST_F(ExtractionRunnerTest, ReplacedFolderComesBackUnlessSomethingWasWritten)
{
    const QList<ExtractionJob> jobs = jobsFor(
        {source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")})}, out(), false);
    // The ASSERTs in this lambda return only from the lambda, not from the test.
    auto makeOldFolder = [&] {
        ASSERT_TRUE(QDir().mkpath(out() + QStringLiteral("/old/inner")));
        QFile keep(out() + QStringLiteral("/old/inner/keep.txt"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("last week");
    };
    // Lists the entries beside the folder, hidden ones too, whose name holds ".replaced-": where a
    // set-aside old folder would be.
    auto hiddenBeside = [&] {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".replaced-"));
    };
    {
        SCOPED_TRACE("every job fails: the new folder goes and the old one is back as it was");
        makeOldFolder();
        FakeResources resources;
        // Every run fails with one error line and status 1.
        resources.setCreatorScript("echo broken >&2\nexit 1");
        const RunOutcome run = runExtraction(jobs, out(), true);
        ASSERT_TRUE(run.report.has_value());
        EXPECT_EQ(run.report->failedJobs.size(), 1);
        ASSERT_TRUE(run.report->replaced.has_value());
        EXPECT_EQ(run.report->replaced->fate, ExtractionReport::Replaced::Fate::PutBack);
        QFile keep(out() + QStringLiteral("/old/inner/keep.txt"));
        ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
        EXPECT_EQ(keep.readAll(), QByteArray("last week"));
        EXPECT_FALSE(QFile::exists(out() + QStringLiteral("/ac3 1.ac3")));
        // The old folder was moved back, so no set-aside copy is left beside it.
        EXPECT_TRUE(hiddenBeside().isEmpty());
    }
    {
        SCOPED_TRACE("a file is written: the old folder waits beside the new one for the front end");
        // The failing script's scope has ended; this run's job writes its file, so the old folder,
        // put back above, is now set aside instead.
        const RunOutcome run = runExtraction(jobs, out(), true);
        ASSERT_TRUE(run.report.has_value());
        EXPECT_TRUE(run.report->succeeded());
        ASSERT_TRUE(run.report->replaced.has_value());
        EXPECT_EQ(run.report->replaced->fate, ExtractionReport::Replaced::Fate::SetAside);
        EXPECT_TRUE(QFile::exists(run.report->replaced->setAsidePath + QStringLiteral("/old/inner/keep.txt")));
        EXPECT_EQ(hiddenBeside().size(), 1);
        // The new folder holds only this run's output; the old content is under setAsidePath.
        EXPECT_FALSE(QFile::exists(out() + QStringLiteral("/old")));
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/ac3 1.ac3")));
    }
}

TEST_F(ExtractionRunnerTest, CancelDuringAJobStopsTheConverterAndRemovesTheFolder)
{
    FakeResources resources;
    const QString pidFile = dir_.filePath(QStringLiteral("converter.pid"));
    const QString starts = dir_.filePath(QStringLiteral("starts.log"));
    // The real converter, held to the input's own pace so that there is time to cancel;
    // every start is logged with the input it was given.
    resources.setCreatorScript("echo \"$2\" >> " + quoted(starts) + "\ncase \"$2\" in *long*) echo $$ > "
                               + quoted(pidFile) + ";; esac\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
    // Only the long input writes its pid, so the pid file names the converter the cancel must
    // stop.
    const QList<ExtractionSource> sources{
        source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")}),
        source(QStringLiteral("long.mkv"), {QStringLiteral("0")}, {QStringLiteral("flac")}, 30),
        source(QStringLiteral("mp2.mkv"), {QStringLiteral("0")}, {QStringLiteral("mp2")}),
    };
    const TerminateIgnored logsEveryStart;
    // Three jobs give slices of 100/3, about 33.3 each, so the second job's slice runs from 33.3
    // to 66.7.
    RunControl control;
    // Cancel once the second job's converter reports a position inside its slice.
    control.cancelWhen = [](double value) { return value > 100.0 / 3.0; };
    const RunOutcome run = runExtraction(jobsFor(sources, out(), false), out(), false, control);

    ASSERT_TRUE(run.report.has_value());
    EXPECT_TRUE(run.report->cancelled);
    EXPECT_FALSE(run.report->succeeded());
    EXPECT_TRUE(run.report->writtenFiles.isEmpty());
    EXPECT_TRUE(run.report->failedJobs.isEmpty());
    // The folder did not exist before and the run was cancelled, so it is removed along with the
    // first job's output.
    EXPECT_FALSE(QFileInfo::exists(out()));
    // Well under the 30 s the second converter would otherwise take.
    EXPECT_LT(run.cancelToFinishedMs, 10000);
    ASSERT_TRUE(QFile::exists(pidFile));
    EXPECT_FALSE(processExists(pidFile));
    // The third job never started: its converter was never run, and the bar never
    // reached the third slice, which begins where a whole second job would end.
    EXPECT_EQ(linesOf(starts), QStringList({fixture(QStringLiteral("ac3.mkv")), fixture(QStringLiteral("long.mkv"))}));
    for (const double value : run.progress)
        EXPECT_LT(value, 60.0) << "the second job was cancelled early in its slice";
}

TEST_F(ExtractionRunnerTest, CancelBeforeTheFirstConverterStillStopsTheRun)
{
    FakeResources resources;
    const QString pidFile = dir_.filePath(QStringLiteral("converter.pid"));
    // The script writes its pid and then sleeps for 30 s without converting anything.
    resources.setCreatorScript("echo $$ > " + quoted(pidFile) + "\nexec sleep 30");
    RunControl control;
    // The run is cancelled at its very start.
    control.cancelAtStart = true;
    const RunOutcome run = runExtraction(
        jobsFor({source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")}),
                 source(QStringLiteral("mp2.mkv"), {QStringLiteral("0")}, {QStringLiteral("mp2")})},
                out(), false),
        out(), false, control);
    ASSERT_TRUE(run.report.has_value());
    EXPECT_TRUE(run.report->cancelled);
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_LT(run.milliseconds, 10000); // not the 30 s of a converter that ran
    EXPECT_FALSE(processExists(pidFile));
}

TEST_F(ExtractionRunnerTest, DestroyingARunningRunnerStopsItsConverter)
{
    FakeResources resources;
    const QString pidFile = dir_.filePath(QStringLiteral("converter.pid"));
    resources.setCreatorScript("echo $$ > " + quoted(pidFile) + "\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
    const QList<ExtractionJob> jobs = jobsFor(
        {source(QStringLiteral("long.mkv"), {QStringLiteral("0")}, {QStringLiteral("flac")}, 30)}, out(), false);

    QElapsedTimer clock;
    {
        ExtractionRunner runner;
        bool finished = false;
        QEventLoop loop;
        // The loop ends at the first positive progress, when the converter is running, or after 20
        // s at most.
        QObject::connect(&runner, &ExtractionRunner::progressChanged, &loop, [&](double value) {
            if (value > 0)
                loop.quit();
        });
        QObject::connect(&runner, &ExtractionRunner::finished, &loop, [&] { finished = true; });
        QTimer::singleShot(20000, &loop, [&] { loop.quit(); });
        ASSERT_TRUE(runner.start(jobs, out(), false));
        EXPECT_TRUE(runner.isRunning());
        // A second start on a running runner is refused.
        EXPECT_FALSE(runner.start(jobs, out(), false));
        loop.exec();
        ASSERT_TRUE(QFile::exists(pidFile));
        EXPECT_TRUE(processExists(pidFile));
        EXPECT_FALSE(finished);
        // Started just before the runner leaves scope, so the elapsed time is that of its
        // destructor.
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 10000); // not the 30 s the converter would take
    EXPECT_FALSE(processExists(pidFile));
    // The folder made for the run is gone after the destructor as well.
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST_F(ExtractionRunnerTest, JobsWriteIntoFoldersBelowTheRunsFolder)
{
    // Takes the source by value and sets a subfolder below the run's folder for its outputs.
    auto below = [](ExtractionSource one, const char *subfolder) {
        one.outputSubfolder = QString::fromUtf8(subfolder);
        return one;
    };
    // In the script below, "for last; do :; done" leaves the last argument, the output path, in
    // last; the mp2 converter writes a part there and exits 1.
    FakeResources resources;
    // The real converter, except that it fails for the mp2 input after writing a part.
    resources.setCreatorScript("for last; do :; done\ncase \"$2\" in *mp2*) printf 'partial' > \"$last\"; exit 1;; "
                               "esac\nexec "
                               + quoted(realFfmpeg()) + " \"$@\"");
    const QList<ExtractionSource> sources{
        below(source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")}), "Season 1/Disc 2"),
        below(source(QStringLiteral("mp2.mkv"), {QStringLiteral("0")}, {QStringLiteral("mp2")}), "Extras/Failed"),
        below(source(QStringLiteral("eac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("eac3")}), "Season 1"),
    };
    RunControl control;
    // Two converters at once, so folders are made and removed while another job runs.
    control.jobsAtOnce = 2;
    const RunOutcome run = runExtraction(jobsFor(sources, out(), false), out(), false, control);

    ASSERT_TRUE(run.report.has_value());
    EXPECT_EQ(run.report->writtenFiles,
              QStringList({out() + QStringLiteral("/Season 1/Disc 2/ac3 1.ac3"),
                           out() + QStringLiteral("/Season 1/eac3 1.eac3")}));
    ASSERT_EQ(run.report->failedJobs.size(), 1);
    EXPECT_TRUE(run.report->failedJobs.first().leftBehind.isEmpty());
    // The failed job's output is gone, and so are the folders made for it alone.
    EXPECT_EQ(folderEntries(out()), QStringList{QStringLiteral("Season 1")});
    // Disc 2 under Season 1 stays because the ac3 output lives in it.
    EXPECT_EQ(folderEntries(out() + QStringLiteral("/Season 1")),
              QStringList({QStringLiteral("Disc 2"), QStringLiteral("eac3 1.eac3")}));
    EXPECT_TRUE(sameAudio(fixture(QStringLiteral("ac3.mkv")), QStringLiteral("0:0"),
                          out() + QStringLiteral("/Season 1/Disc 2/ac3 1.ac3")));

    // A cancel removes the folder with everything below it.
    resources.setCreatorScript("exec " + quoted(realFfmpeg()) + " -re \"$@\"");
    const QList<ExtractionSource> slow{
        below(source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")}), "Season 1"),
        below(source(QStringLiteral("long.mkv"), {QStringLiteral("0")}, {QStringLiteral("flac")}, 30), "Season 2"),
    };
    RunControl cancelling;
    // Two jobs: a value above 50 comes only while the second, 30 s job runs; by then Season 1
    // holds the first job's output, which goes with the whole folder.
    cancelling.cancelWhen = [](double value) { return value > 50.0; };
    const QString again = dir_.filePath(QStringLiteral("again"));
    const RunOutcome cancelled = runExtraction(jobsFor(slow, again, false), again, false, cancelling);
    ASSERT_TRUE(cancelled.report.has_value());
    EXPECT_TRUE(cancelled.report->cancelled);
    EXPECT_TRUE(cancelled.report->failedJobs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(again));
}

TEST_F(ExtractionRunnerTest, RunIntoAnExistingFolderKeepsWhatIsThere)
{
    FakeResources resources;
    // The real converter, except that it fails for the mp2 input after writing a part,
    // until the file "mend" exists.
    const QString mend = dir_.filePath(QStringLiteral("mend"));
    // Until mend exists, the mp2 converter writes a part into its last argument and exits 1;
    // otherwise the real converter runs at the input's pace.
    resources.setCreatorScript("for last; do :; done\ncase \"$2\" in *mp2*) [ -e " + quoted(mend)
                               + " ] || { printf 'partial' > \"$last\"; exit 1; };; esac\nexec " + quoted(realFfmpeg())
                               + " -re \"$@\"");
    const QList<ExtractionSource> sources{
        source(QStringLiteral("ac3.mkv"), {QStringLiteral("0")}, {QStringLiteral("ac3")}),
        source(QStringLiteral("mp2.mkv"), {QStringLiteral("0")}, {QStringLiteral("mp2")}),
        source(QStringLiteral("long.mkv"), {QStringLiteral("0")}, {QStringLiteral("flac")}, 30),
    };
    // Jobs are collected once, so each keeps the same output name across the runs below.
    const QList<ExtractionJob> jobs = jobsFor(sources, out(), false);
    // Replacing not allowed and no folder yet: ac3 is written, mp2 fails and its part is removed.
    const RunOutcome first = runExtraction({jobs.at(0), jobs.at(1)}, out(), false);
    ASSERT_TRUE(first.report.has_value());
    ASSERT_EQ(first.report->failedJobs.size(), 1);
    const QStringList kept{QStringLiteral("ac3 1.ac3"), QStringLiteral("notes.txt")};
    QFile notes(out() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    ASSERT_EQ(folderEntries(out()), kept);

    // Cancelled: only what this run wrote goes, the folder and the rest stay.
    RunControl cancelling;
    // Into the existing folder: it is neither replaced nor refused as already existing.
    cancelling.intoExistingFolder = true;
    // One job fills the whole bar, so a value above 10 means the long converter is under way.
    cancelling.cancelWhen = [](double value) { return value > 10.0; };
    const RunOutcome cancelled = runExtraction({jobs.at(2)}, out(), false, cancelling);
    ASSERT_TRUE(cancelled.report.has_value());
    EXPECT_TRUE(cancelled.report->cancelled);
    EXPECT_TRUE(cancelled.report->failedJobs.isEmpty());
    // Only this run's output was removed; ac3 1.ac3 and notes.txt stay.
    EXPECT_EQ(folderEntries(out()), kept);

    // Run again, the failed job writes beside the earlier files.
    QFile(mend).open(QIODevice::WriteOnly);
    RunControl again;
    again.intoExistingFolder = true;
    // With mend present the mp2 job succeeds and writes beside the earlier files; nothing was
    // replaced.
    const RunOutcome retried = runExtraction({jobs.at(1)}, out(), false, again);
    ASSERT_TRUE(retried.report.has_value());
    EXPECT_TRUE(retried.report->succeeded());
    EXPECT_FALSE(retried.report->replaced.has_value());
    EXPECT_EQ(retried.report->writtenFiles, QStringList{out() + QStringLiteral("/mp2 1.mp2")});
    EXPECT_EQ(folderEntries(out()),
              (QStringList{QStringLiteral("ac3 1.ac3"), QStringLiteral("mp2 1.mp2"), QStringLiteral("notes.txt")}));

    // A folder gone meanwhile is made anew; a file in its place is left alone.
    ASSERT_TRUE(QDir(out()).removeRecursively());
    // intoExistingFolder also makes the folder when it is missing.
    const RunOutcome remade = runExtraction({jobs.at(0)}, out(), false, again);
    ASSERT_TRUE(remade.report.has_value());
    EXPECT_TRUE(remade.report->succeeded());
    EXPECT_EQ(folderEntries(out()), QStringList{QStringLiteral("ac3 1.ac3")});
    ASSERT_TRUE(QDir(out()).removeRecursively());
    QFile inTheWay(out());
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.write("mine");
    inTheWay.close();
    // A plain file at the folder's path is refused as AlreadyExists, and its content is kept.
    const RunOutcome refused = runExtraction({jobs.at(0)}, out(), false, again);
    ASSERT_TRUE(refused.report.has_value());
    ASSERT_TRUE(refused.report->setupError.has_value());
    EXPECT_EQ(refused.report->setupError->kind, ExtractionFailure::Kind::AlreadyExists);
    ASSERT_TRUE(inTheWay.open(QIODevice::ReadOnly));
    EXPECT_EQ(inTheWay.readAll(), QByteArray("mine"));
}
