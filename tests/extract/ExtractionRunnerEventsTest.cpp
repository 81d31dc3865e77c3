// The runner's per-job events: each job starts, moves and ends in that order, starts
// come in job order, every event names the job it is about (also when converters run
// side by side and end out of order), and a failure says why.
#include "extract/ExtractionRunner.h"

#include "ExtractTestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace tonvale;
using namespace tonvale::test;

namespace {

struct Event {
    char kind; // 's' started, 'm' moved, 'd' succeeded, 'f' failed, 'c' cancelled
    RunJob job;
    double fraction = 0;
    QStringList written{};
    std::optional<ExtractionReport::FailedJob> failure{};
};

// Every event of one runner, in the order it was delivered, and its report.
class EventLog {
public:
    explicit EventLog(ExtractionRunner &runner)
    {
        QObject::connect(&runner, &ExtractionRunner::jobStarted, &context_, [this](const RunJob &job) {
            events.push_back({'s', job});
        });
        QObject::connect(&runner, &ExtractionRunner::jobMoved, &context_, [this](const RunJob &job, double fraction) {
            events.push_back({'m', job, fraction});
        });
        QObject::connect(&runner, &ExtractionRunner::jobSucceeded, &context_,
                         [this](const RunJob &job, const QStringList &written) {
                             events.push_back({'d', job, 1, written});
                         });
        QObject::connect(&runner, &ExtractionRunner::jobFailed, &context_,
                         [this](const RunJob &job, const ExtractionReport::FailedJob &failure) {
                             events.push_back({'f', job, 0, {}, failure});
                         });
        QObject::connect(&runner, &ExtractionRunner::jobCancelled, &context_, [this](const RunJob &job) {
            events.push_back({'c', job});
        });
        QObject::connect(&runner, &ExtractionRunner::finished, &context_,
                         [this](const ExtractionReport &finished) { report = finished; });
    }

    bool waitForReport()
    {
        QElapsedTimer waited;
        waited.start();
        while (!report && waited.elapsed() < 60000) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return report.has_value();
    }

    // The kinds of the events about the job at `position`, e.g. "smmd".
    std::string kindsOf(int position) const
    {
        std::string kinds;
        for (const Event &event : events) {
            if (event.job.position == position)
                kinds += event.kind;
        }
        return kinds;
    }

    std::vector<Event> events;
    std::optional<ExtractionReport> report;

private:
    QObject context_;
};

ExtractionJob jobFor(ExtractionJob::Namer &namer, const char *fixtureName, const char *stream, const char *codec)
{
    return *namer.next(ExtractionSource{
        fixture(QString::fromUtf8(fixtureName)), 1.0, {QString::fromUtf8(stream)}, {QString::fromUtf8(codec)}});
}

} // namespace

TEST(ExtractionRunnerEvents, EachJobStartsMovesAndEndsUnderItsOwnIdentity)
{
    // Two converters side by side; the first waits until the second has ended, so
    // their ends come in reverse order. The third job fails (there is no stream 9).
    // Jobs go to slices 0, 2 and 3 of a streaming run, so a job's row differs from
    // its position.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString ended = dir.filePath(QStringLiteral("second-ended"));
    FakeResources resources;
    resources.setCreatorScript("case \"$2\" in *ac3.mkv*)\n"
                               "  n=0; while [ ! -e "
                               + quoted(ended)
                               + " ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done;;\n"
                                 "esac\n"
                               + quoted(realFfmpeg())
                               + " \"$@\"\nstatus=$?\n"
                                 "case \"$2\" in *mp2.mkv*) touch "
                               + quoted(ended) + ";; esac\nexit $status");
    ExtractionJob::Namer namer(out, ExtractionJob::Style{});
    const QList<ExtractionJob> jobs{jobFor(namer, "ac3.mkv", "0", "ac3"), jobFor(namer, "mp2.mkv", "0", "mp2"),
                                    jobFor(namer, "eac3.mkv", "9", "eac3")};
    const int rows[] = {0, 2, 3};

    ExtractionRunner runner;
    EventLog log(runner);
    runner.setJobsAtOnce(2);
    QStringList inputs;
    for (const ExtractionJob &job : jobs)
        inputs.append(job.filePath);
    ASSERT_TRUE(runner.startStreaming(out, false, inputs, 4));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(runner.addJob(jobs.at(k), rows[k]));
    runner.finishJobs();
    ASSERT_TRUE(log.waitForReport());

    // Starts in job order; every event names its job's row, input and duration.
    std::vector<int> starts;
    for (const Event &event : log.events) {
        ASSERT_GE(event.job.position, 0);
        ASSERT_LT(event.job.position, 3);
        EXPECT_EQ(event.job.row, rows[event.job.position]);
        EXPECT_EQ(event.job.filePath, jobs.at(event.job.position).filePath);
        EXPECT_EQ(event.job.duration, 1.0);
        if (event.kind == 's')
            starts.push_back(event.job.position);
        if (event.kind == 'm') {
            EXPECT_GE(event.fraction, 0.0);
            EXPECT_LE(event.fraction, 1.0);
        }
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 1, 2}));

    // Per job: one start, then its moves, then one end.
    const std::map<int, char> ends{{0, 'd'}, {1, 'd'}, {2, 'f'}};
    for (const auto &[position, end] : ends) {
        const std::string kinds = log.kindsOf(position);
        ASSERT_GE(kinds.size(), 3u) << position << ": " << kinds;
        EXPECT_EQ(kinds.front(), 's') << kinds;
        EXPECT_EQ(kinds.back(), end) << kinds;
        EXPECT_EQ(kinds.substr(1, kinds.size() - 2), std::string(kinds.size() - 2, 'm')) << kinds;
    }

    // The ends carry what the report says, job by job, whatever ended first.
    std::vector<int> endOrder;
    for (const Event &event : log.events) {
        if (event.kind == 'd') {
            endOrder.push_back(event.job.position);
            EXPECT_EQ(event.written, jobs.at(event.job.position).outputPaths);
        } else if (event.kind == 'f') {
            ASSERT_TRUE(event.failure.has_value());
            ASSERT_EQ(log.report->failedJobs.size(), 1);
            EXPECT_EQ(event.failure->filePath, jobs.at(2).filePath);
            EXPECT_EQ(event.failure->failure.kind, log.report->failedJobs.at(0).failure.kind);
            EXPECT_FALSE(event.failure->reason().isEmpty());
        }
    }
    EXPECT_EQ(std::vector<int>(endOrder.begin(), endOrder.end()), (std::vector<int>{1, 0}))
        << "the converters were meant to end in reverse order";
    EXPECT_EQ(log.report->writtenFiles, jobs.at(0).outputPaths + jobs.at(1).outputPaths);
}

TEST(ExtractionRunnerEvents, CancelEndsTheRunningJobAsCancelled)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    FakeResources resources;
    resources.setCreatorScript("echo 'time=00:00:00.50' >&2\nexec sleep 30");
    ExtractionJob::Namer namer(out, ExtractionJob::Style{});
    const QList<ExtractionJob> jobs{jobFor(namer, "ac3.mkv", "0", "ac3"), jobFor(namer, "mp2.mkv", "0", "mp2")};

    ExtractionRunner runner;
    EventLog log(runner);
    QObject::connect(&runner, &ExtractionRunner::jobMoved, &runner, [&](const RunJob &, double fraction) {
        if (fraction > 0)
            runner.cancel();
    });
    ASSERT_TRUE(runner.start(jobs, out, false));
    ASSERT_TRUE(log.waitForReport());
    EXPECT_TRUE(log.report->cancelled);
    const std::string kinds = log.kindsOf(0);
    EXPECT_EQ(kinds.front(), 's') << kinds;
    EXPECT_EQ(kinds.back(), 'c') << kinds;
    EXPECT_EQ(log.kindsOf(1), "") << "a job the cancel kept from starting has no events";
}
