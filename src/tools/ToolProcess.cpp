// Blocking tool runs on QProcess: works on any thread, no event loop needed.
#include "tools/ToolProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace tonvale {

namespace {

using namespace std::chrono_literals;

// Short waits keep cancel responsive while letting QProcess drain both pipes.
constexpr auto pollSlice = 20ms;

void applyChannel(QProcess &process, QProcess::ProcessChannel channel, ToolRequest::Channel mode)
{
    if (mode != ToolRequest::Channel::Discard)
        return;
    if (channel == QProcess::StandardOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    else
        process.setStandardErrorFile(QProcess::nullDevice());
}

QProcess::ProcessChannelMode channelMode(const ToolRequest &request)
{
    const bool out = request.standardOutput == ToolRequest::Channel::Forward;
    const bool err = request.standardError == ToolRequest::Channel::Forward;
    if (out && err)
        return QProcess::ForwardedChannels;
    if (out)
        return QProcess::ForwardedOutputChannel;
    if (err)
        return QProcess::ForwardedErrorChannel;
    return QProcess::SeparateChannels;
}

// Signals the tool's whole process group. Never the bare id: once the tool has been
// reaped that id may belong to an unrelated process.
void signalGroup(qint64 pid, int signal)
{
    if (pid > 0)
        ::kill(-pid_t(pid), signal);
}

} // namespace

QString ToolProcess::outcomeName(ToolResult::Outcome outcome)
{
    switch (outcome) {
    case ToolResult::Outcome::Finished: return QStringLiteral("finished");
    case ToolResult::Outcome::Missing: return QStringLiteral("missing");
    case ToolResult::Outcome::FailedToStart: return QStringLiteral("failed to start");
    case ToolResult::Outcome::TimedOut: return QStringLiteral("timed out");
    case ToolResult::Outcome::Cancelled: return QStringLiteral("cancelled");
    case ToolResult::Outcome::Crashed: return QStringLiteral("crashed");
    }
    return {};
}

ToolResult ToolProcess::run(const ToolRequest &request)
{
    ToolResult result;
    const QFileInfo programInfo(request.program);
    if (request.program.isEmpty() || !programInfo.exists()) {
        result.outcome = ToolResult::Outcome::Missing;
        result.errorText = request.program.isEmpty()
            ? QStringLiteral("The tool was not found.")
            : QStringLiteral("The tool %1 was not found.").arg(request.program);
        return result;
    }

    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    // A tool must never read the user's terminal (the converter reads keys from stdin).
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(channelMode(request));
    applyChannel(process, QProcess::StandardOutput, request.standardOutput);
    applyChannel(process, QProcess::StandardError, request.standardError);
    // Each tool leads its own process group, so that stopping it also stops anything it
    // started; and if Tonvale dies, its tools die with it instead of writing on.
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });

    const bool captureOut = request.standardOutput == ToolRequest::Channel::Capture;
    const bool captureErr = request.standardError == ToolRequest::Channel::Capture;

    auto drain = [&] {
        if (captureOut)
            result.standardOutput += process.readAllStandardOutput();
        if (captureErr) {
            const QByteArray chunk = process.readAllStandardError();
            if (!chunk.isEmpty()) {
                if (request.onStandardError)
                    request.onStandardError(chunk);
                result.standardErrorTail += chunk;
                if (result.standardErrorTail.size() > errorTailBytes)
                    result.standardErrorTail.remove(0, result.standardErrorTail.size() - errorTailBytes);
            }
        }
    };

    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        result.outcome = ToolResult::Outcome::FailedToStart;
        result.errorText = QStringLiteral("%1 could not be started: %2").arg(request.program, process.errorString());
        return result;
    }

    // Kept from the start: QProcess forgets the id once the tool has exited, and the
    // group may still hold what the tool left behind.
    const qint64 pid = process.processId();
    const QDeadlineTimer deadline = request.timeLimit.count() > 0
        ? QDeadlineTimer(request.timeLimit)
        : QDeadlineTimer(QDeadlineTimer::Forever);
    std::optional<ToolResult::Outcome> stoppedBy;

    while (process.state() != QProcess::NotRunning) {
        if (request.cancel && request.cancel->load(std::memory_order_acquire)) {
            stoppedBy = ToolResult::Outcome::Cancelled;
            signalGroup(pid, SIGTERM);
            process.terminate(); // in case the tool could not lead its own group
            if (!process.waitForFinished(int(request.terminateGrace.count()))) {
                signalGroup(pid, SIGKILL);
                process.kill();
                process.waitForFinished(-1);
            }
            signalGroup(pid, SIGKILL); // leftovers of the group, if any
            break;
        }
        if (deadline.hasExpired()) {
            stoppedBy = ToolResult::Outcome::TimedOut;
            signalGroup(pid, SIGKILL);
            process.kill();
            process.waitForFinished(-1);
            break;
        }
        const auto slice = std::min<qint64>(pollSlice.count(), std::max<qint64>(deadline.remainingTime(), 1));
        process.waitForFinished(int(slice));
        drain();
    }
    drain();

    result.exitCode = process.exitCode();
    if (stoppedBy) {
        result.outcome = *stoppedBy;
        result.errorText = *stoppedBy == ToolResult::Outcome::TimedOut
            ? QStringLiteral("%1 did not finish within %2 s and was stopped.")
                  .arg(QFileInfo(request.program).fileName())
                  .arg(double(request.timeLimit.count()) / 1000.0)
            : QStringLiteral("%1 was cancelled.").arg(QFileInfo(request.program).fileName());
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = ToolResult::Outcome::Crashed;
        result.errorText = QStringLiteral("%1 crashed.").arg(QFileInfo(request.program).fileName());
    } else {
        result.outcome = ToolResult::Outcome::Finished;
    }
    return result;
}

} // namespace tonvale
