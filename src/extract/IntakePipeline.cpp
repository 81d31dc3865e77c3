// The pooled probe batch, followed on the delivering thread by job naming, so that
// names are given in file order whatever order the probes finish in.
#include "extract/IntakePipeline.h"

#include "probe/Intake.h"
#include "tools/ThreadPriority.h"

#include <QThread>

namespace tonvale {

IntakePipeline::IntakePipeline(QObject *parent) : QObject(parent) {}

// Raising the flag first stops the batch from starting further files so the wait can end; file and
// inputs calls that are still queued see the flag and skip their handlers.
IntakePipeline::~IntakePipeline()
{
    if (thread_) {
        cancel();
        thread_->wait();
    }
}

bool IntakePipeline::File::holdsNoAudio() const
{
    // A taken file counts as holding no audio when its row lists no audio track.
    if (taken())
        return row->audioTrackIDs.isEmpty();
    // Here the file was not taken, and a refused extension never counts, even when the probe also
    // found no media.
    return !Intake::hasRefusedExtension(path) && probe.foundNoMedia();
}

namespace {

FolderWalk::Expansion inputsOf(const QStringList &paths, const IntakePipeline::Options &options,
                               const std::atomic<bool> *cancel)
{
    if (options.walkFolders)
        return FolderWalk::expand(paths, cancel, options.walkLeavesOut);
    // Without walking, each path becomes one input with no relative folder, numbered by its place
    // among the paths.
    FolderWalk::Expansion inputs;
    for (qsizetype position = 0; position < paths.size(); ++position)
        inputs.inputs.append({paths.at(position), std::nullopt, QString(), position});
    return inputs;
}

} // namespace

void IntakePipeline::run(const QStringList &paths, const Options &options, const std::atomic<bool> *cancel,
                         const FileHandler &onFile)
{
    runFrom(
        paths, options, cancel,
        [&options](FolderWalk::Expansion &&inputs) {
            if (options.onInputs)
                options.onInputs(inputs);
        },
        onFile);
}

void IntakePipeline::runFrom(const QStringList &paths, const Options &options, const std::atomic<bool> *cancel,
                             const InputsHandler &onInputs, const FileHandler &onFile)
{
    FolderWalk::Expansion expansion = inputsOf(paths, options, cancel);
    // A cancel raised during the walk ends the run before onInputs or any file is delivered.
    if (cancel && cancel->load(std::memory_order_acquire))
        return;
    // Copied before the expansion is moved into onInputs, because the probe callback below looks
    // inputs up by index.
    const QList<FolderWalk::Input> inputs = expansion.inputs;
    QStringList files;
    for (const FolderWalk::Input &input : inputs)
        files.append(input.path);
    // Called before any probe starts, so the inputs handler always runs before the first file.
    onInputs(std::move(expansion));

    ProbeBatch::Options batch;
    batch.workers = options.workers;
    batch.timeLimit = options.timeLimit;
    batch.onWorker = options.onWorker;
    batch.cancel = cancel;
    std::optional<ExtractionJob::Namer> namer;
    // One namer serves the whole run, and next() is called in delivery order, so names follow file
    // order.
    if (options.jobs)
        namer.emplace(options.jobs->outputFolder, options.jobs->style);

    ProbeBatch::run(files, batch, [&](ProbeBatch::Result &&result) {
        const qsizetype index = result.index;
        // result.index indexes `inputs`, because `files` was built from it in the same order.
        File file{std::move(result), std::nullopt, inputs.at(index)};
        if (namer && file.taken()) {
            ExtractionSource source = options.jobs->selection.appliedTo(ExtractionSource::fromRow(*file.row));
            // Direct paths carry an empty relative folder, so their outputs land in outputFolder
            // itself.
            if (options.jobs->keepTree)
                source.outputSubfolder = file.input.relativeFolder;
            file.job = namer->next(source);
        }
        onFile(std::move(file));
    });
}

bool IntakePipeline::start(const QStringList &paths, const Options &options, FileHandler onFile,
                           std::function<void()> onFinished)
{
    // Only one intake at a time; the flag and the handlers stay untouched.
    if (thread_)
        return false;
    // Clears a cancel left over from an earlier intake before the new thread reads the flag.
    cancelled_.store(false, std::memory_order_release);
    thread_.reset(
        QThread::create([this, paths, options, onFile = std::move(onFile), onFinished = std::move(onFinished)] {
            // Lowered before any probe, so the workers and the tools they start inherit the lower
            // priority.
            ThreadPriority::lowerBy(options.niceIncrement);
            const auto onInputs = [this, &options](FolderWalk::Expansion &&inputs) {
                // Posted to this object's thread, with the handler copied out of the options; the
                // cancel flag is checked when the call runs, not when it is posted.
                calls_.post([this, handler = options.onInputs, inputs = std::move(inputs)] {
                    if (handler && !cancelled_.load(std::memory_order_acquire))
                        handler(inputs);
                });
            };
            runFrom(paths, options, &cancelled_, onInputs, [this, &onFile](File &&file) {
                // A cancel raised after posting but before delivery still suppresses this file.
                calls_.post([this, onFile, file = std::move(file)]() mutable {
                    if (!cancelled_.load(std::memory_order_acquire))
                        onFile(std::move(file));
                });
            });
            // Queued behind every file posted above.
            calls_.post([this, onFinished] {
                // Waits for the intake thread to end and clears it before onFinished runs, so
                // isRunning() is false there and onFinished may start another intake.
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
    // The release store pairs with the acquire loads on the workers and in the posted calls.
    cancelled_.store(true, std::memory_order_release);
}

} // namespace tonvale
