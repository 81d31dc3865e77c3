// Probes many files on a pool of workers and hands the results back in the order the
// files were given, each as soon as it and all before it are done.
#pragma once

#include "probe/FileProbe.h"
#include "probe/FileRow.h"
#include "probe/Intake.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace tonvale {

class ProbeBatch {
public:
    struct Result {
        qsizetype index = 0; // position in the list given
        QString path;        // the path as given
        FileProbe probe;
        Intake::Decision intake;
        std::optional<FileRow> row; // built on the worker when the file is taken
    };

    struct Options {
        int workers = 0; // 0: one per core; 1: one file after another
        std::chrono::milliseconds timeLimit = FileProbe::defaultTimeLimit;
        // Runs on the worker right after a file is probed and its row built, e.g. to
        // render the row's snapshot off the interface thread. Must be thread-safe.
        std::function<void(Result &)> onWorker;
        // Checked between files: once set, files not yet started are skipped and
        // their results are not delivered.
        const std::atomic<bool> *cancel = nullptr;
    };

    // Blocks until every file is handled (or the batch is cancelled). onResult is
    // called on the calling thread, in list order, once per file, as soon as that
    // file and all before it are done.
    static void run(const QStringList &paths, const Options &options, const std::function<void(Result &&)> &onResult);

    // The same, collecting the results in list order.
    static QList<Result> run(const QStringList &paths, const Options &options);
    static QList<Result> run(const QStringList &paths);

    // The worker count that options.workers = 0 stands for on this machine.
    static int defaultWorkerCount();
};

} // namespace tonvale
