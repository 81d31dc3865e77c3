// A run with a loudness target: each job's measuring pass comes first and fills the
// first part of the job's progress, a failed measuring pass is the job's failure
// (its converter never runs), and a cancel stops the measuring converter.
#include "extract/ExtractionRunner.h"

#include "ExtractTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tonvale;
using namespace tonvale::test;

namespace {

// The start of a creator script: every run logged with its arguments, and `measuring`
// true in a run that measures (its samples go to pipe 3).
QByteArray logged(const QString &log)
{
    return "echo \"$*\" >> " + quoted(log) + "\ncase \" $* \" in *\" pipe:3 \"*) measuring=1;; *) measuring=;; esac\n";
}

QList<ExtractionJob> normalisedJobs(const QString &out, const QList<ExtractionSource> &sources)
{
    OutputChoice choice{OutputFormat::Id::FLAC};
    choice.loudness = -16;
    return ExtractionJob::collect(sources, out, ExtractionJob::Style{choice, false, false});
}

ExtractionSource oneTrack(const QString &name, const QString &codec, double duration = 1.0)
{
    return ExtractionSource{fixture(name), duration, {QStringLiteral("0")}, {codec}};
}

// The runs a log holds that measured, and those that converted.
qsizetype measuringRuns(const QString &log)
{
    return linesOf(log).filter(QStringLiteral(" pipe:3")).size();
}

class ExtractionRunnerLoudnessTest : public ::testing::Test {
protected:
    QString out() const { return dir_.filePath(QStringLiteral("out")); }
    QString log() const { return dir_.filePath(QStringLiteral("runs.log")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractionRunnerLoudnessTest, MeasuringFillsTheFirstPartOfTheJob)
{
    // The measuring run says it has read the whole second; the converter says
    // nothing until it ends. The bar stops at the measuring pass's share meanwhile.
    FakeResources resources;
    resources.setCreatorScript(logged(log()) + "[ -n \"$measuring\" ] && printf 'time=00:00:01.00\\r' >&2\nexec "
                               + quoted(realFfmpeg()) + " \"$@\" 2>/dev/null");
    const QList<ExtractionJob> jobs = normalisedJobs(out(),
                                                     {oneTrack(QStringLiteral("ac3.mkv"), QStringLiteral("ac3"))});
    const RunOutcome run = runExtraction(jobs, out(), false);

    ASSERT_TRUE(run.report && run.report->succeeded());
    EXPECT_EQ(run.report->writtenFiles, jobs.at(0).outputPaths);
    EXPECT_EQ(linesOf(log()).size(), 2);
    EXPECT_EQ(measuringRuns(log()), 1);
    QList<double> between;
    for (const double value : run.progress) {
        if (value > 0 && value < 100)
            between.append(value);
    }
    ASSERT_FALSE(between.isEmpty());
    EXPECT_NEAR(*std::max_element(between.begin(), between.end()), 40.0, 1e-9);
}

TEST_F(ExtractionRunnerLoudnessTest, FailedMeasuringFailsItsJobBeforeTheConverter)
{
    // The first file cannot be measured; the second is written as usual.
    FakeResources resources;
    resources.setCreatorScript(logged(log())
                               + "case \"$measuring$2\" in 1*ac3.mkv)\n"
                                 "  echo 'ac3.mkv: Invalid data found when processing input' >&2; exit 3;;\n"
                                 "esac\nexec "
                               + quoted(realFfmpeg()) + " \"$@\"");
    const QList<ExtractionJob> jobs = normalisedJobs(out(),
                                                     {oneTrack(QStringLiteral("ac3.mkv"), QStringLiteral("ac3")),
                                                      oneTrack(QStringLiteral("mp2.mkv"), QStringLiteral("mp2"))});
    const RunOutcome run = runExtraction(jobs, out(), false);

    ASSERT_TRUE(run.report);
    ASSERT_EQ(run.report->failedJobs.size(), 1);
    const ExtractionReport::FailedJob &failed = run.report->failedJobs.at(0);
    EXPECT_EQ(failed.filePath, jobs.at(0).filePath);
    EXPECT_EQ(failed.failure, (ExtractionFailure{ExtractionFailure::Kind::MeasuringFailed, {}, {}, 3}));
    EXPECT_EQ(failed.lastErrorLines, QStringList{QStringLiteral("ac3.mkv: Invalid data found when processing input")});
    EXPECT_TRUE(failed.leftBehind.isEmpty());
    EXPECT_EQ(run.report->writtenFiles, jobs.at(1).outputPaths);
    EXPECT_FALSE(QFileInfo::exists(jobs.at(0).outputPaths.at(0)));
    // Measured twice, converted once: the failed job's converter never ran.
    EXPECT_EQ(linesOf(log()).size(), 3);
    EXPECT_EQ(measuringRuns(log()), 2);
}

TEST_F(ExtractionRunnerLoudnessTest, CancelStopsTheMeasuringConverter)
{
    // The measuring run is held to the input's pace (30 s); the cancel comes at its
    // first position.
    FakeResources resources;
    const QString pidFile = dir_.filePath(QStringLiteral("measuring.pid"));
    resources.setCreatorScript(logged(log()) + "[ -n \"$measuring\" ] && echo $$ > " + quoted(pidFile) + "\nexec "
                               + quoted(realFfmpeg()) + " -re \"$@\"");
    const QList<ExtractionJob> jobs = normalisedJobs(
        out(), {oneTrack(QStringLiteral("long.mkv"), QStringLiteral("flac"), 30)});
    const TerminateIgnored logsEveryStart;
    RunControl control;
    control.cancelWhen = [](double value) { return value > 0; };
    const RunOutcome run = runExtraction(jobs, out(), false, control);

    ASSERT_TRUE(run.report);
    EXPECT_TRUE(run.report->cancelled);
    EXPECT_TRUE(run.report->failedJobs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_LT(run.cancelToFinishedMs, 10000);
    ASSERT_TRUE(QFileInfo::exists(pidFile));
    EXPECT_FALSE(processExists(pidFile));
    EXPECT_EQ(linesOf(log()).size(), 1) << "the converter must not start after the cancel";
    for (const double value : run.progress)
        EXPECT_LE(value, 40.0);
}
