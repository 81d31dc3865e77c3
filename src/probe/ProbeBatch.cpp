// Workers take the next file from a shared counter; the calling thread waits for the
// result at the head of the list, so delivery order never depends on finishing order.
#include "probe/ProbeBatch.h"

#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace tonvale {

int ProbeBatch::defaultWorkerCount()
{
    return std::max(1, QThread::idealThreadCount());
}

void ProbeBatch::run(const QStringList &paths, const Options &options, const std::function<void(Result &&)> &onResult)
{
    const qsizetype total = paths.size();
    if (total == 0)
        return;
    const int workers = int(std::min<qsizetype>(options.workers > 0 ? options.workers : defaultWorkerCount(), total));

    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::optional<Result>> done(static_cast<std::size_t>(total));
    std::vector<bool> skipped(static_cast<std::size_t>(total), false);
    qsizetype next = 0;
    int working = workers;

    auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_acquire); };

    auto work = [&] {
        for (;;) {
            qsizetype index;
            {
                const std::lock_guard guard(lock);
                if (next >= total) {
                    --working;
                    ready.notify_all();
                    return;
                }
                index = next++;
                if (cancelled()) {
                    skipped[std::size_t(index)] = true;
                    ready.notify_all();
                    continue;
                }
            }
            const QString &path = paths[index];
            Result result{index, path, FileProbe(path, options.timeLimit, options.cancel), {}, std::nullopt};
            result.intake = Intake::decide(result.probe);
            if (result.intake.taken)
                result.row = FileRow::fromProbe(result.probe);
            if (options.onWorker)
                options.onWorker(result);
            const std::lock_guard guard(lock);
            done[std::size_t(index)] = std::move(result);
            ready.notify_all();
        }
    };

    // A pool of our own: the global one may be busy with the caller's other work,
    // and its size must follow options.workers.
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    for (int i = 0; i < workers; ++i)
        pool.start(work);

    for (qsizetype index = 0; index < total; ++index) {
        std::optional<Result> result;
        {
            std::unique_lock guard(lock);
            ready.wait(guard, [&] { return done[std::size_t(index)].has_value() || skipped[std::size_t(index)]; });
            if (skipped[std::size_t(index)])
                continue;
            result = std::move(done[std::size_t(index)]);
            done[std::size_t(index)].reset();
        }
        // Delivered outside the lock so that a slow receiver never stalls the workers.
        if (!cancelled())
            onResult(std::move(*result));
    }
    // Every worker says under our lock that it is done before the locals it reads go:
    // the pool's own wait orders that too, but inside Qt, where the thread checker
    // cannot see it.
    {
        std::unique_lock guard(lock);
        ready.wait(guard, [&] { return working == 0; });
    }
    pool.waitForDone();
}

QList<ProbeBatch::Result> ProbeBatch::run(const QStringList &paths, const Options &options)
{
    QList<Result> results;
    results.reserve(paths.size());
    run(paths, options, [&](Result &&result) { results.append(std::move(result)); });
    return results;
}

QList<ProbeBatch::Result> ProbeBatch::run(const QStringList &paths)
{
    return run(paths, Options{});
}

} // namespace tonvale
