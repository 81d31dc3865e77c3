// Runs one external tool from an argument list and waits for it, on the calling
// thread, with a time limit and a cancel flag. Shared by probing, snapshots and extraction.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace tonvale {

struct ToolRequest {
    enum class Channel {
        Capture, // read into the result (standard output) or handed to onStandardError in chunks
        Forward, // shares this program's own stream
        Discard, // goes to the null device
    };

    QString program; // absolute path of the executable; empty means "not found"
    QStringList arguments;
    Channel standardOutput = Channel::Capture;
    Channel standardError = Channel::Forward;

    // Called on the calling thread with each piece of standard error as it arrives
    // (only when standardError is Capture). Pieces are not split at line ends.
    std::function<void(const QByteArray &chunk)> onStandardError;

    // Pipes beyond the standard streams that the tool writes to: the k-th is the tool's
    // descriptor 3 + k (the converter writes to it as the output "pipe:3", "pipe:4"...),
    // and each piece read from it is handed to its function on the calling thread,
    // not split at any boundary of the data. Everything the tool wrote is handed over
    // before run() returns.
    std::vector<std::function<void(const QByteArray &chunk)>> extraOutputs{};

    // Zero means no limit. A tool still running at the limit is killed.
    std::chrono::milliseconds timeLimit{0};

    // Polled while the tool runs; when it becomes true the tool is asked to
    // terminate and is killed if it has not gone within terminateGrace.
    const std::atomic<bool> *cancel = nullptr;
    std::chrono::milliseconds terminateGrace{800};
};

struct ToolResult {
    enum class Outcome {
        Finished,      // the tool ran and exited on its own (see exitCode)
        Missing,       // no executable at the given path
        FailedToStart, // the executable exists but could not be started
        TimedOut,      // killed at the time limit
        Cancelled,     // stopped because the cancel flag was raised
        Crashed,       // ended by a signal it did not get from us
    };

    Outcome outcome = Outcome::Missing;
    int exitCode = -1;
    QByteArray standardOutput;    // everything, when standardOutput was Capture
    QByteArray standardErrorTail; // the last bytes of standard error, when it was Capture
    QString errorText;            // the sentence for people when the tool was missing, failed to start or timed out
    int systemError = 0;          // errno, when the outcome is FailedToStart

    bool succeeded() const { return outcome == Outcome::Finished && exitCode == 0; }
};

class ToolProcess {
public:
    // How much of the end of standard error a result keeps, enough for the
    // last few lines of a converter's complaint.
    static constexpr qsizetype errorTailBytes = 4096;

    static ToolResult run(const ToolRequest &request);

    // Short name of an outcome, for reports and logs ("timed out", "missing"...).
    static QString outcomeName(ToolResult::Outcome outcome);
};

} // namespace tonvale
