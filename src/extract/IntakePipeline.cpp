// The pooled probe batch, followed on the delivering thread by job naming, so that
// names are given in file order whatever order the probes finish in.
#include "extract/IntakePipeline.h"

#include "tools/ThreadPriority.h"

#include <QThread>

namespace tonvale {

IntakePipeline::IntakePipeline(QObject *parent) : QObject(parent) {}

IntakePipeline::~IntakePipeline()
{
    if (thread_) {
        cancel();
        thread_->wait();
    }
}

void IntakePipeline::run(const QStringList &paths, const Options &options, const std::atomic<bool> *cancel,
                         const FileHandler &onFile)
{
    ProbeBatch::Options batch;
    batch.workers = options.workers;
    batch.timeLimit = options.timeLimit;
    batch.onWorker = options.onWorker;
    batch.cancel = cancel;
    std::optional<ExtractionJob::Namer> namer;
    if (options.jobs)
        namer.emplace(options.jobs->outputFolder, options.jobs->style);

    ProbeBatch::run(paths, batch, [&](ProbeBatch::Result &&result) {
        File file{std::move(result), std::nullopt};
        if (namer && file.taken())
            file.job = namer->next(options.jobs->selection.appliedTo(ExtractionSource::fromRow(*file.row)));
        onFile(std::move(file));
    });
}

bool IntakePipeline::start(const QStringList &paths, const Options &options, FileHandler onFile,
                           std::function<void()> onFinished)
{
    if (thread_)
        return false;
    cancelled_.store(false, std::memory_order_release);
    thread_.reset(
        QThread::create([this, paths, options, onFile = std::move(onFile), onFinished = std::move(onFinished)] {
            ThreadPriority::lowerBy(options.niceIncrement);
            run(paths, options, &cancelled_, [this, &onFile](File &&file) {
                calls_.post([this, onFile, file = std::move(file)]() mutable {
                    if (!cancelled_.load(std::memory_order_acquire))
                        onFile(std::move(file));
                });
            });
            // Queued behind every file posted above.
            calls_.post([this, onFinished] {
                thread_->wait();
                thread_.reset();
                if (onFinished)
                    onFinished();
            });
        }));
    thread_->setObjectName(QStringLiteral("intake"));
    thread_->start();
    return true;
}

void IntakePipeline::cancel()
{
    cancelled_.store(true, std::memory_order_release);
}

} // namespace tonvale
