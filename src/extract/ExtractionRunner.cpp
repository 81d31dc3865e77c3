// The worker loop: converter runs through ToolProcess, progress from its standard
// error, and a report judged by exit status and the outputs actually written.
#include "extract/ExtractionRunner.h"

#include "extract/OutputFolder.h"
#include "extract/ProgressTracker.h"
#include "tools/Resources.h"
#include "tools/ToolProcess.h"

#include <QFileInfo>
#include <QThread>

namespace tonvale {

namespace {

using namespace std::chrono_literals;

// The converter is given this long to stop after a cancel before it is killed, so
// that it is gone within a second.
constexpr auto terminateGrace = 700ms;

std::optional<QString> judge(const ToolResult &result, const ExtractionJob &job)
{
    switch (result.outcome) {
    case ToolResult::Outcome::Missing:
    case ToolResult::Outcome::FailedToStart:
        return result.errorText;
    case ToolResult::Outcome::Crashed:
        return QStringLiteral("The converter was stopped by a signal before it finished.");
    case ToolResult::Outcome::TimedOut:
        return result.errorText;
    case ToolResult::Outcome::Cancelled:
        return std::nullopt;
    case ToolResult::Outcome::Finished:
        break;
    }
    if (result.exitCode != 0)
        return QStringLiteral("The converter exited with status %1.").arg(result.exitCode);
    for (const QString &output : job.outputPaths) {
        const QFileInfo info(output);
        if (!info.isFile())
            return QStringLiteral("The converter did not write \"%1\".").arg(output);
        if (info.size() == 0)
            return QStringLiteral("The converter left \"%1\" empty.").arg(output);
    }
    return std::nullopt;
}

} // namespace

ExtractionRunner::ExtractionRunner(QObject *parent) : QObject(parent) {}

ExtractionRunner::~ExtractionRunner()
{
    if (m_worker) {
        m_isProcessCancelledByUser.store(true, std::memory_order_release);
        m_worker->wait();
    }
}

bool ExtractionRunner::isRunning() const
{
    return m_worker != nullptr;
}

bool ExtractionRunner::isProcessCancelledByUser() const
{
    return m_isProcessCancelledByUser.load(std::memory_order_acquire);
}

void ExtractionRunner::cancel()
{
    m_isProcessCancelledByUser.store(true, std::memory_order_release);
}

void ExtractionRunner::postProgress(double value)
{
    QMetaObject::invokeMethod(this, [this, value] { Q_EMIT progressChanged(value); }, Qt::QueuedConnection);
}

bool ExtractionRunner::start(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting)
{
    if (m_worker)
        return false;
    m_isProcessCancelledByUser.store(false, std::memory_order_release);
    m_worker.reset(QThread::create([this, jobs, outputFolder, replaceExisting] {
        const ExtractionReport report = runJobs(jobs, outputFolder, replaceExisting);
        QMetaObject::invokeMethod(this, [this, report] {
            // The worker has posted this as its last act; joining it is immediate.
            m_worker->wait();
            m_worker.reset();
            Q_EMIT finished(report);
        }, Qt::QueuedConnection);
    }));
    m_worker->setObjectName(QStringLiteral("extraction"));
    m_worker->start();
    return true;
}

ExtractionReport ExtractionRunner::runJobs(const QList<ExtractionJob> &jobs, const QString &outputFolder,
                                           bool replaceExisting)
{
    ExtractionReport report;
    report.outputFolder = outputFolder;
    auto cancelled = [this] { return m_isProcessCancelledByUser.load(std::memory_order_acquire); };

    const std::optional<QString> creator = Resources::toolPath(Resources::creator);
    if (!creator) {
        report.setupError = QStringLiteral("The converter \"%1\" was not found in %2.")
                                .arg(Resources::creator, Resources::searchFolders().join(QStringLiteral(", ")));
        return report;
    }
    if (cancelled()) {
        report.cancelled = true;
        return report;
    }
    QStringList inputs;
    for (const ExtractionJob &job : jobs)
        inputs.append(job.filePath);
    if (const auto input = OutputFolder::inputInside(outputFolder, inputs)) {
        report.setupError = QStringLiteral("The output folder \"%1\" holds the input \"%2\"; choose another folder.")
                                .arg(outputFolder, *input);
        return report;
    }
    if (const auto error = OutputFolder::prepare(outputFolder, replaceExisting)) {
        report.setupError = error;
        return report;
    }

    const int jobCount = int(jobs.size());
    for (int i = 0; i < jobCount && !cancelled(); ++i) {
        const ExtractionJob &job = jobs.at(i);
        const ProgressTracker tracker(i, jobCount, job.duration);
        postProgress(tracker.sliceStart());

        ToolRequest request;
        request.program = *creator;
        request.arguments = job.arguments;
        request.standardOutput = ToolRequest::Channel::Discard;
        request.standardError = ToolRequest::Channel::Capture;
        request.onStandardError = [this, &tracker](const QByteArray &chunk) {
            if (const auto value = tracker.handleConverterOutput(chunk))
                postProgress(*value);
        };
        request.cancel = &m_isProcessCancelledByUser;
        request.terminateGrace = terminateGrace;

        const ToolResult result = ToolProcess::run(request);
        // An interrupt from a terminal reaches the converter too, which may then exit
        // with an error of its own before it sees our terminate: that is the cancel.
        if (cancelled())
            break;
        if (const auto reason = judge(result, job)) {
            const bool cutAtFront = result.standardErrorTail.size() >= ToolProcess::errorTailBytes;
            report.failedJobs.append({job.filePath, *reason,
                                      ExtractionReport::lastErrorLines(result.standardErrorTail, cutAtFront)});
        } else if (result.outcome == ToolResult::Outcome::Finished) {
            report.writtenFiles.append(job.outputPaths);
        }
    }

    if (cancelled()) {
        report.cancelled = true;
        report.writtenFiles.clear();
        if (const auto error = OutputFolder::remove(outputFolder))
            report.failedJobs.append({outputFolder, *error, {}});
    }
    return report;
}

} // namespace tonvale
