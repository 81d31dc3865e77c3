// Streaming runs: jobs handed over while the run goes are run in order, one converter
// at a time; the bar passes the slices no job comes for; cancel ends a run whether it
// waits for a job or runs one, and the folder is touched only once a job came.
#include "extract/ExtractionRunner.h"

#include "ExtractTestSupport.h"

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
#include <functional>

using namespace tonvale;
using namespace tonvale::test;

namespace {

// Builds one job with a Namer of its own, so its name is never numbered against the jobs of other
// calls; each call gives the source's first name, such as "ac3 1.ac3". The result of next() is
// dereferenced unchecked, so the source passed in must yield a job.
ExtractionJob jobFor(const QString &fixtureName, const QString &codec, const QString &folder, double duration = 1.0)
{
    ExtractionJob::Namer namer(folder, ExtractionJob::Style{});
    return *namer.next(ExtractionSource{fixture(fixtureName), duration, {QStringLiteral("0")}, {codec}});
}

// Drives one streaming run from the test's own event loop.
class StreamingRun {
public:
    // Records every progress value and the final report. context_ receives both connections and is
    // declared after runner, so it is destroyed first and cuts them. A signal the runner emits
    // while it is being destroyed then reaches no lambda that would write into progress or report,
    // which are already gone by then.
    StreamingRun()
    {
        QObject::connect(&runner, &ExtractionRunner::progressChanged, &context_,
                         [this](double value) { progress.append(value); });
        QObject::connect(&runner, &ExtractionRunner::finished, &context_, [this](const ExtractionReport &finished) {
            report = finished;
            // Counted from construction, since clock_ starts in the constructor and not at the
            // start call.
            finishedAfterMs = clock_.elapsed();
        });
        clock_.start();
    }

    // Spins the event loop until `done` holds or `limitMs` has passed; whether it held.
    bool waitUntil(const std::function<bool()> &done, int limitMs = 30000)
    {
        // Each pass runs a nested event loop for 10 ms so that the runner's signals and process
        // events are handled; without it done() could never change. done() is checked once more at
        // the end, so a condition met in the last slice still counts. With a done() that is always
        // false, as below, it is a sleep that keeps events flowing.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < limitMs) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    bool waitForReport(int limitMs = 30000)
    {
        // A report is stored only by the finished signal, so this waits for the run's end.
        return waitUntil([this] { return report.has_value(); }, limitMs);
    }

    qint64 elapsed() const { return clock_.elapsed(); }

    ExtractionRunner runner;
    QList<double> progress;
    std::optional<ExtractionReport> report;
    // Stays -1 until finished arrives.
    qint64 finishedAfterMs = -1;

private:
    QObject context_;
    QElapsedTimer clock_;
};

// Checks the values as one bar: not empty, finite, within 0 to 100 and never falling. The ASSERT
// returns from this helper only, not from the calling test.
void expectOneBar(const QList<double> &progress)
{
    ASSERT_FALSE(progress.isEmpty());
    for (qsizetype k = 0; k < progress.size(); ++k) {
        EXPECT_TRUE(std::isfinite(progress.at(k)));
        EXPECT_GE(progress.at(k), 0.0);
        EXPECT_LE(progress.at(k), 100.0);
        if (k > 0) {
            EXPECT_GE(progress.at(k), progress.at(k - 1)) << "at " << k;
        }
    }
}

class ExtractionRunnerStreamingTest : public ::testing::Test {
protected:
    QString out() const { return dir_.filePath(QStringLiteral("out")); }
    QString file(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractionRunnerStreamingTest, JobsHandedOverLateRunInOrderOneAtATime)
{
    // Five files: the third is refused and the fifth has no audio, so slices 2 and 4
    // get no job. Jobs arrive while the run waits and while a converter runs.
    FakeResources resources;
    // Each converter run appends "start" and "end" lines with its second argument, which the
    // checks below compare with each job's filePath; pairs that never interleave show one
    // converter at a time.
    const QString log = file("converter.log");
    resources.setCreatorScript("echo \"start $2\" >> " + quoted(log) + "\n" + quoted(realFfmpeg())
                               + " \"$@\"\nstatus=$?\necho \"end $2\" >> " + quoted(log) + "\nexit $status");
    const ExtractionJob first = jobFor(QStringLiteral("ac3.mkv"), QStringLiteral("ac3"), out());
    const ExtractionJob second = jobFor(QStringLiteral("mp2.mkv"), QStringLiteral("mp2"), out());
    const ExtractionJob fourth = jobFor(QStringLiteral("eac3.mkv"), QStringLiteral("eac3"), out());

    StreamingRun run;
    // Five slices, with three input paths named up front. While this run is active, both a batch
    // start and a second streaming start are refused.
    ASSERT_TRUE(run.runner.startStreaming(out(), false, {first.filePath, second.filePath, fourth.filePath}, 5));
    EXPECT_FALSE(run.runner.start({}, out(), false));
    EXPECT_FALSE(run.runner.startStreaming(out(), false, {}, 1));
    // Nothing is made before the first job comes.
    run.waitUntil([] { return false; }, 200);
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_TRUE(run.progress.isEmpty());

    // The second argument is the slice index, 0 to 4 for five slices.
    ASSERT_TRUE(run.runner.addJob(first, 0));
    // The second and fourth come while the first converter may still run.
    ASSERT_TRUE(run.runner.addJob(second, 1));
    EXPECT_FALSE(run.runner.addJob(second, 1)) << "a slice is handed over once";
    // The log file exists once the first converter has started, so the fourth job is handed over
    // while a converter runs.
    ASSERT_TRUE(run.waitUntil([&] { return QFile::exists(log); }));
    ASSERT_TRUE(run.runner.addJob(fourth, 3));
    // Slice 2 lies below slice 3, which was already handed over, so it is refused and stays
    // without a job.
    EXPECT_FALSE(run.runner.addJob(first, 2)) << "slices come in order";
    EXPECT_FALSE(run.runner.addJob(first, 5)) << "past the last slice";
    // Ends the handing over; slice 4 gets no job, and the run can end once the queued jobs are
    // done.
    run.runner.finishJobs();
    EXPECT_FALSE(run.runner.addJob(first, 4)) << "after finishJobs";

    ASSERT_TRUE(run.waitForReport());
    EXPECT_TRUE(run.report->succeeded());
    EXPECT_EQ(run.report->writtenFiles,
              QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/mp2 1.mp2"),
                           out() + QStringLiteral("/eac3 1.eac3")}));
    EXPECT_TRUE(
        sameAudio(fixture(QStringLiteral("eac3.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/eac3 1.eac3")));

    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    // Start and end lines in strict pairs, in job order: no converter started before the one
    // before it ended.
    EXPECT_EQ(QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("start ") + first.filePath, QStringLiteral("end ") + first.filePath,
                           QStringLiteral("start ") + second.filePath, QStringLiteral("end ") + second.filePath,
                           QStringLiteral("start ") + fourth.filePath, QStringLiteral("end ") + fourth.filePath}));

    expectOneBar(run.progress);
    EXPECT_EQ(run.progress.first(), 0.0);
    EXPECT_EQ(run.progress.last(), 100.0);
    // The fourth file's job starts at its own slice; the refused third one's slice
    // is passed over.
    EXPECT_TRUE(run.progress.contains(60.0));
    // The five slices are 20 each: slice 3 spans 60 to 80, so the fourth job starts at 60, and
    // slice 2, from 40 to 60, is passed over with no value strictly inside it.
    for (const double value : run.progress)
        EXPECT_FALSE(value > 40.0 && value < 60.0) << value;
    // Once the report has come, the runner no longer counts as running.
    EXPECT_FALSE(run.runner.isRunning());
}

TEST_F(ExtractionRunnerStreamingTest, NoJobAtAllStillMakesTheFolder)
{
    StreamingRun run;
    // Three slices and no job: finishJobs alone ends the run, which still makes the folder and
    // fills the bar.
    ASSERT_TRUE(run.runner.startStreaming(out(), false, {}, 3));
    run.runner.finishJobs();
    ASSERT_TRUE(run.waitForReport());
    EXPECT_TRUE(run.report->succeeded());
    EXPECT_TRUE(QFileInfo(out()).isDir());
    expectOneBar(run.progress);
    EXPECT_EQ(run.progress.last(), 100.0);
}

TEST_F(ExtractionRunnerStreamingTest, CancelWhileWaitingForAJob)
{
    FakeResources resources;
    const QString converted = file("converted");
    // The marker appears only after the real converter has exited, so its absence shows no
    // converter ran.
    resources.setCreatorScript(quoted(realFfmpeg()) + " \"$@\"\nstatus=$?\ntouch " + quoted(converted)
                               + "\nexit $status");
    const ExtractionJob job = jobFor(QStringLiteral("ac3.mkv"), QStringLiteral("ac3"), out());

    {
        SCOPED_TRACE("before any job: an old folder to be replaced is left as it was");
        // An old folder holding keep.txt, which the run below, started with replacing allowed,
        // would replace.
        ASSERT_TRUE(QDir().mkpath(out()));
        QFile keep(out() + QStringLiteral("/keep.txt"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.close();

        StreamingRun run;
        ASSERT_TRUE(run.runner.startStreaming(out(), true, {job.filePath}, 2));
        // With no job yet, the run must still be waiting after 200 ms, with the old folder
        // untouched.
        run.waitUntil([] { return false; }, 200);
        EXPECT_FALSE(run.report.has_value());
        QElapsedTimer cancelling;
        cancelling.start();
        run.runner.cancel();
        ASSERT_TRUE(run.waitForReport(30000));
        EXPECT_LT(cancelling.elapsed(), 10000);
        EXPECT_TRUE(run.report->cancelled);
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/keep.txt")));
        // After the cancel the run takes no more jobs.
        EXPECT_FALSE(run.runner.addJob(job, 0));
        EXPECT_FALSE(QFile::exists(converted));
    }
    {
        SCOPED_TRACE("after a job: the new folder with its output goes, and the one it replaced comes back");
        StreamingRun run;
        // keep.txt from the block above is still there, so this run replaces that folder once its
        // job starts.
        ASSERT_TRUE(run.runner.startStreaming(out(), true, {job.filePath}, 2));
        ASSERT_TRUE(run.runner.addJob(job, 0));
        ASSERT_TRUE(run.waitUntil([&] { return QFile::exists(converted); }));
        // A further 100 ms so that the runner can handle the converter's end before the cancel.
        run.waitUntil([] { return false; }, 100);
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/ac3 1.ac3")));
        // No report yet: slice 1 is still open and finishJobs was not called.
        EXPECT_FALSE(run.report.has_value());
        QElapsedTimer cancelling;
        cancelling.start();
        run.runner.cancel();
        ASSERT_TRUE(run.waitForReport(30000));
        EXPECT_LT(cancelling.elapsed(), 10000);
        EXPECT_TRUE(run.report->cancelled);
        EXPECT_TRUE(run.report->writtenFiles.isEmpty());
        EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/keep.txt")));
        EXPECT_FALSE(QFile::exists(out() + QStringLiteral("/ac3 1.ac3")));
        ASSERT_TRUE(run.report->replaced.has_value());
        EXPECT_EQ(run.report->replaced->fate, ExtractionReport::Replaced::Fate::PutBack);
        // The set-aside copy was moved back, so nothing is left at its path.
        EXPECT_FALSE(QFileInfo::exists(run.report->replaced->setAsidePath));
        expectOneBar(run.progress);
        // Two slices of 50: only the first job ran and slice 1 never began, so the bar stays at or
        // under 50.
        EXPECT_LE(run.progress.last(), 50.0);
    }
}

TEST_F(ExtractionRunnerStreamingTest, CancelDuringAJobStopsTheConverter)
{
    FakeResources resources;
    const QString pidFile = file("converter.pid");
    const QString starts = file("starts.log");
    // Each start logs its input and its shell's pid; exec keeps that pid for the converter, and
    // -re holds the converter to the input's pace, so the 30 s input leaves time to cancel.
    resources.setCreatorScript("echo \"$2\" >> " + quoted(starts) + "\necho $$ > " + quoted(pidFile) + "\nexec "
                               + quoted(realFfmpeg()) + " -re \"$@\"");
    const ExtractionJob job = jobFor(QStringLiteral("long.mkv"), QStringLiteral("flac"), out(), 30);
    const ExtractionJob later = jobFor(QStringLiteral("ac3.mkv"), QStringLiteral("ac3"), out());

    const TerminateIgnored logsEveryStart;
    StreamingRun run;
    ASSERT_TRUE(run.runner.startStreaming(out(), false, {job.filePath, later.filePath}, 2));
    ASSERT_TRUE(run.runner.addJob(job, 0));
    // A positive value means the converter has reported a position, so it is running.
    ASSERT_TRUE(run.waitUntil([&] { return !run.progress.isEmpty() && run.progress.last() > 0; }));
    ASSERT_TRUE(processExists(pidFile));
    // Queued behind the running job; it must never start.
    ASSERT_TRUE(run.runner.addJob(later, 1));

    QElapsedTimer cancelling;
    cancelling.start();
    run.runner.cancel();
    ASSERT_TRUE(run.waitForReport(30000));
    EXPECT_LT(cancelling.elapsed(), 10000); // not the 30 s the converter would take
    EXPECT_TRUE(run.report->cancelled);
    EXPECT_TRUE(run.report->writtenFiles.isEmpty());
    EXPECT_TRUE(run.report->failedJobs.isEmpty());
    // The run replaced nothing and was cancelled, so the folder it made is gone.
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_FALSE(processExists(pidFile));
    EXPECT_EQ(linesOf(starts), QStringList{job.filePath}) << "the queued job started after the cancel";
    expectOneBar(run.progress);
    // The first job's slice ends at 50, and the job was stopped before its end.
    EXPECT_LT(run.progress.last(), 50.0);
}

TEST_F(ExtractionRunnerStreamingTest, SetupErrorsEndTheRunBeforeAnyJob)
{
    const ExtractionJob job = jobFor(QStringLiteral("ac3.mkv"), QStringLiteral("ac3"), out());
    {
        SCOPED_TRACE("no converter");
        // No creator script is set here; the run reports a setup error naming the creator and ends
        // at once.
        FakeResources noConverter;
        StreamingRun run;
        ASSERT_TRUE(run.runner.startStreaming(out(), false, {job.filePath}, 1));
        // The run ends without waiting for jobs; later ones are refused.
        ASSERT_TRUE(run.waitForReport(30000));
        ASSERT_TRUE(run.report->setupError.has_value());
        EXPECT_TRUE(run.report->setupError->text().contains(QStringLiteral("creator")));
        EXPECT_FALSE(run.runner.addJob(job, 0));
        // The setup error comes before the folder would be made.
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
    {
        SCOPED_TRACE("the folder holds an input named up front");
        ASSERT_TRUE(QDir().mkpath(out()));
        const QString input = out() + QStringLiteral("/mine.mkv");
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("ac3.mkv")), input));
        StreamingRun run;
        // Replacing is allowed and the second path named up front lies inside the folder, so
        // replacing it would delete that input; the run is refused at setup, before any job comes.
        ASSERT_TRUE(run.runner.startStreaming(out(), true, {job.filePath, input}, 2));
        ASSERT_TRUE(run.waitForReport(30000));
        ASSERT_TRUE(run.report->setupError.has_value());
        EXPECT_TRUE(run.report->setupError->text().contains(QStringLiteral("holds the input")));
        EXPECT_TRUE(QFile::exists(input));
    }
}
