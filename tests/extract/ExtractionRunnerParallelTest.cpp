// Converters side by side: jobs overlap, the report keeps job order whatever ends
// first, a failure does not stop the others, and a cancel stops every converter.
#include "extract/ExtractionRunner.h"

#include "ExtractTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonvale;
using namespace tonvale::test;

namespace {

ExtractionSource source(const QString &fixtureName, const QString &id, const QString &codec, double duration = 1.0)
{
    return ExtractionSource{fixture(fixtureName), duration, {id}, {codec}};
}

class ExtractionRunnerParallelTest : public ::testing::Test {
protected:
    QString out() const { return dir_.filePath(QStringLiteral("out")); }
    QString file(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractionRunnerParallelTest, ReportKeepsJobOrderWhenALaterJobEndsFirst)
{
    // The first job's converter waits until the second one has ended, so the two
    // overlap and end in the reverse order; both succeed, so a report that listed
    // written files as jobs end would put the second job's file first. The third job
    // fails (no stream 9) beside them and stops neither. With one converter at a
    // time the wait would run out and say so.
    FakeResources resources;
    const QString ended = file("second-ended");
    const QString noOverlap = file("no-overlap");
    resources.setCreatorScript("case \"$2\" in *ac3.mkv*)\n"
                               "  n=0; while [ ! -e "
                               + quoted(ended)
                               + " ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\n"
                                 "  [ -e "
                               + quoted(ended) + " ] || touch " + quoted(noOverlap)
                               + ";;\n"
                                 "esac\n"
                               + quoted(realFfmpeg())
                               + " \"$@\"\nstatus=$?\n"
                                 "case \"$2\" in *mp2.mkv*) touch "
                               + quoted(ended) + ";; esac\nexit $status");
    const QList<ExtractionJob> jobs = ExtractionJob::collect(
        {source(QStringLiteral("ac3.mkv"), QStringLiteral("0"), QStringLiteral("ac3")),
         source(QStringLiteral("mp2.mkv"), QStringLiteral("0"), QStringLiteral("mp2")),
         source(QStringLiteral("eac3.mkv"), QStringLiteral("9"), QStringLiteral("eac3"))},
        out(), ExtractionJob::Style{});

    RunControl control;
    control.jobsAtOnce = 2;
    const RunOutcome run = runExtraction(jobs, out(), false, control);
    ASSERT_TRUE(run.report.has_value());
    EXPECT_FALSE(QFile::exists(noOverlap)) << "the converters never ran side by side";
    EXPECT_EQ(run.report->writtenFiles,
              QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/mp2 1.mp2")}));
    ASSERT_EQ(run.report->failedJobs.size(), 1);
    EXPECT_EQ(run.report->failedJobs.at(0).filePath, fixture(QStringLiteral("eac3.mkv")));
    EXPECT_TRUE(
        sameAudio(fixture(QStringLiteral("ac3.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/ac3 1.ac3")));
    EXPECT_TRUE(
        sameAudio(fixture(QStringLiteral("mp2.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/mp2 1.mp2")));

    ASSERT_FALSE(run.progress.isEmpty());
    for (qsizetype k = 1; k < run.progress.size(); ++k)
        EXPECT_GE(run.progress.at(k), run.progress.at(k - 1)) << "at " << k;
    EXPECT_EQ(run.progress.last(), 100.0);
}

TEST_F(ExtractionRunnerParallelTest, CancelStopsEveryRunningConverter)
{
    FakeResources resources;
    const QString pids = file("pids");
    // Each converter logs its pid, then runs at the input's own pace.
    resources.setCreatorScript("echo $$ >> " + quoted(pids) + "\nexec " + quoted(realFfmpeg()) + " -re \"$@\"");
    const QList<ExtractionJob> jobs = ExtractionJob::collect(
        {source(QStringLiteral("long.mkv"), QStringLiteral("0"), QStringLiteral("flac"), 30),
         source(QStringLiteral("long.mkv"), QStringLiteral("0"), QStringLiteral("flac"), 30),
         source(QStringLiteral("ac3.mkv"), QStringLiteral("0"), QStringLiteral("ac3"))},
        out(), ExtractionJob::Style{});

    RunControl control;
    control.jobsAtOnce = 2;
    // Cancel once both converters have started.
    control.cancelWhen = [&](double) { return linesOf(pids).size() >= 2; };
    const RunOutcome run = runExtraction(jobs, out(), false, control);
    ASSERT_TRUE(run.report.has_value());
    EXPECT_TRUE(run.report->cancelled);
    EXPECT_TRUE(run.report->writtenFiles.isEmpty());
    EXPECT_TRUE(run.report->failedJobs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_LT(run.cancelToFinishedMs, 10000); // not the 30 s the converters would take
    const QStringList started = linesOf(pids);
    EXPECT_EQ(started.size(), 2) << "the third job started after the cancel";
    for (const QString &pid : started)
        EXPECT_FALSE(processIdExists(pid)) << pid.toStdString();
}
