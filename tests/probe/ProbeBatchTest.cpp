// Batch probing: results in the order given whatever finishes first, the worker hook,
// and cancellation.
#include "ProbeTestSupport.h"

#include "probe/ProbeBatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <mutex>
#include <set>
#include <thread>

using namespace tonvale;
using namespace std::chrono_literals;

// Runs the same five paths with one, two and four workers; the FIFO at index 0 finishes last, so
// getting 0 to 4 in order shows delivery waits for earlier indexes rather than following
// completion order.
TEST(ProbeBatch, DeliversInListOrderWhenTheFirstFileIsSlowest)
{
    QTemporaryDir dir;
    // A FIFO holds its worker until the time limit, so every later file finishes first.
    const QString fifo = dir.filePath(QStringLiteral("slow.mkv"));
    // The test stops here if the FIFO cannot be made, because the ordering check relies on that
    // slow first entry.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Indexes are 0 FIFO, 1 mp3, 2 mp4 without audio, 3 a path never created and 4 a many-track
    // mkv; the missing path still gets a result at its index.
    const QStringList paths = {
        fifo, test::fixture(QStringLiteral("audio-only.mp3")), test::fixture(QStringLiteral("video-no-audio.mp4")),
        dir.filePath(QStringLiteral("missing.mkv")), test::fixture(QStringLiteral("many-audio.mkv"))};

    // SCOPED_TRACE adds the worker count to every failure message inside this loop iteration.
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(workers);
        std::mutex lock;
        // Thread ids where the hook ran; the mutex guards the set because several workers may call
        // the hook at the same time.
        std::set<Qt::HANDLE> hookThreads;
        ProbeBatch::Options options;
        options.workers = workers;
        // One second bounds how long the FIFO keeps its worker busy, and so how long each
        // iteration takes.
        options.timeLimit = 1s;
        // The hook gets the result by mutable reference, and the delivery callback checks the
        // snapShot it writes, which shows hook changes reach the caller.
        options.onWorker = [&](ProbeBatch::Result &result) {
            if (result.row)
                result.row->snapShot = QByteArray("jpeg of ") + result.path.toUtf8();
            const std::lock_guard guard(lock);
            hookThreads.insert(QThread::currentThreadId());
        };
        QList<qsizetype> order;
        const Qt::HANDLE caller = QThread::currentThreadId();
        // Results are passed by rvalue; the callback records their indexes and checks each against
        // the path at that index.
        ProbeBatch::run(paths, options, [&](ProbeBatch::Result &&result) {
            EXPECT_EQ(QThread::currentThreadId(), caller) << "results arrive on the calling thread";
            order.append(result.index);
            EXPECT_EQ(result.path, paths[result.index]);
            EXPECT_EQ(result.probe.fileFullPath(), paths[result.index]);
            // A row is present exactly when intake took the file, so the hook only writes into
            // taken results.
            EXPECT_EQ(result.row.has_value(), result.intake.taken);
            if (result.row) {
                EXPECT_EQ(result.row->snapShot, QByteArray("jpeg of ") + result.path.toUtf8());
            }
        });
        EXPECT_EQ(order, (QList<qsizetype>{0, 1, 2, 3, 4}));
        EXPECT_FALSE(hookThreads.contains(QThread::currentThreadId())) << "the hook runs on the workers";
        // Workers are reused, so the hook cannot show up on more distinct threads than the
        // configured count.
        EXPECT_LE(hookThreads.size(), std::size_t(workers));
    }

    // The overload with no options or callback returns a list; paths.mid(1) drops the FIFO, so
    // results[0..3] are the mp3, the mp4, the missing path and the mkv.
    const QList<ProbeBatch::Result> results = ProbeBatch::run(paths.mid(1));
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].row->displayString, QStringLiteral("1 - mp3(stereo)"));
    EXPECT_EQ(results[1].row->displayString, QStringLiteral("Audio not present"));
    // The path that was never created comes back as a result, but intake does not take it.
    EXPECT_FALSE(results[2].intake.taken);
    EXPECT_EQ(results[3].row->audioCodecs.size(), 8);
}

// With one worker the callback sets cancel on the first result it gets; exactly one of six
// identical files may be delivered.
TEST(ProbeBatch, CancelStopsDelivery)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths.append(test::fixture(QStringLiteral("audio-only.m4a")));
    // The flag is shared through a pointer and is atomic because the workers read it while the
    // callback writes it on the caller's thread.
    std::atomic<bool> cancel = false;
    ProbeBatch::Options options;
    options.workers = 1;
    options.cancel = &cancel;
    int delivered = 0;
    ProbeBatch::run(paths, options, [&](ProbeBatch::Result &&) {
        ++delivered;
        cancel = true;
    });
    EXPECT_EQ(delivered, 1);
    // An empty list returns an empty list.
    EXPECT_TRUE(ProbeBatch::run(QStringList{}).isEmpty());
}

TEST(ProbeBatch, CancelStopsAProbeThatIsRunning)
{
    // A FIFO with no writer keeps the probe waiting until its time limit; a cancel must
    // not wait for that.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("stuck.mkv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> cancel = false;
    ProbeBatch::Options options;
    // Thirty seconds is far above the 15 s bound below, so passing shows the cancel ended the
    // probe, not the time limit.
    options.timeLimit = 30s;
    options.cancel = &cancel;
    // run blocks the test thread, so a second thread sets the flag after 300 ms.
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    QElapsedTimer clock;
    clock.start();
    int delivered = 0;
    ProbeBatch::run(QStringList{fifo}, options, [&](ProbeBatch::Result &&) { ++delivered; });
    // Joined before the checks so the thread has finished, whether run returned early or not.
    canceller.join();
    EXPECT_LT(clock.elapsed(), 15000); // well under the probe's own 30 s limit
    // A probe stopped by cancel delivers no result.
    EXPECT_EQ(delivered, 0);
}
