// Blocking tool runs on fork and exec: works on any thread, no event loop needed, and
// every argument reaches the tool byte for byte (QProcess would re-encode names that
// are not valid UTF-8).
#include "tools/ToolProcess.h"

#include "tools/FailureSentence.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <vector>

extern char **environ;

namespace tonvale {

namespace {

using namespace std::chrono_literals;

// Short waits keep cancel and the time limit responsive.
constexpr auto pollSlice = 20ms;
constexpr int notOpen = -1;

void closeFd(int &fd)
{
    if (fd != notOpen)
        ::close(fd);
    fd = notOpen;
}

// Descriptors owned by one launch; closed when it goes out of scope.
struct Pipes {
    int nullIn = notOpen, nullOut = notOpen;
    int out[2] = {notOpen, notOpen};
    int err[2] = {notOpen, notOpen};
    int execError[2] = {notOpen, notOpen}; // the child's errno when exec fails
    std::vector<std::array<int, 2>> extra; // the further outputs, in the tool's order
    std::vector<int> moved;                // room for the child to move them in, made before the fork

    ~Pipes()
    {
        for (int *fd : {&nullIn, &nullOut, &out[0], &out[1], &err[0], &err[1], &execError[0], &execError[1]})
            closeFd(*fd);
        for (std::array<int, 2> &pipe : extra) {
            closeFd(pipe[0]);
            closeFd(pipe[1]);
        }
    }
};

// The argument vector as the tool receives it: exact bytes, kept alive by `storage`.
struct ArgumentVector {
    std::vector<QByteArray> storage;
    std::vector<char *> pointers;

    explicit ArgumentVector(const ToolRequest &request)
    {
        storage.push_back(FileName::bytes(request.program));
        for (const QString &argument : request.arguments)
            storage.push_back(FileName::bytes(argument));
        for (QByteArray &value : storage)
            pointers.push_back(value.data());
        pointers.push_back(nullptr);
    }
};

// Which descriptor a standard stream of the tool gets.
int streamTarget(ToolRequest::Channel mode, int standard, int capture, int nullOut)
{
    switch (mode) {
    case ToolRequest::Channel::Capture:
        return capture;
    case ToolRequest::Channel::Forward:
        return standard;
    case ToolRequest::Channel::Discard:
        return nullOut;
    }
    return nullOut;
}

// In the child: the further outputs become descriptors 3, 4, ... in order. Each is
// first copied above that range, so that none is overwritten before it has moved;
// the copies, like everything else above the range, go at exec. Returns where the
// exec failure is to be reported, out of the range too.
int placeExtraOutputs(Pipes &pipes)
{
    const int count = int(pipes.extra.size());
    if (count == 0)
        return pipes.execError[1];
    const int report = ::fcntl(pipes.execError[1], F_DUPFD_CLOEXEC, 3 + count);
    for (int k = 0; k < count; ++k) {
        pipes.moved[std::size_t(k)] = ::fcntl(pipes.extra[std::size_t(k)][1], F_DUPFD_CLOEXEC, 3 + count);
        if (pipes.moved[std::size_t(k)] < 0 || report < 0)
            ::_exit(127);
    }
    for (int k = 0; k < count; ++k) {
        if (::dup2(pipes.moved[std::size_t(k)], 3 + k) < 0)
            ::_exit(127);
    }
    return report;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeTool(const ArgumentVector &argv, Pipes &pipes, int outTarget, int errTarget, pid_t parent)
{
    // Each tool leads its own process group, so that stopping it also stops anything it
    // started; and if Tonvale dies, its tools die with it instead of writing on.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127); // Tonvale died before the death signal was armed
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, nullptr);
    // A tool must never read the user's terminal (the converter reads keys from stdin).
    ::dup2(pipes.nullIn, STDIN_FILENO);
    if (outTarget != STDOUT_FILENO)
        ::dup2(outTarget, STDOUT_FILENO);
    if (errTarget != STDERR_FILENO)
        ::dup2(errTarget, STDERR_FILENO);
    const int report = placeExtraOutputs(pipes);
    // Nothing else of Tonvale's leaks into the tool.
    const int firstClosed = 3 + int(pipes.extra.size());
    if (::close_range(unsigned(firstClosed), ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = firstClosed; fd < 1024; ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ::execve(argv.pointers[0], argv.pointers.data(), environ);
    const int error = errno;
    [[maybe_unused]] const auto written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

bool openPipes(const ToolRequest &request, Pipes &pipes)
{
    pipes.nullIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    pipes.nullOut = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (pipes.nullIn < 0 || pipes.nullOut < 0 || ::pipe2(pipes.execError, O_CLOEXEC) != 0)
        return false;
    if (request.standardOutput == ToolRequest::Channel::Capture && ::pipe2(pipes.out, O_CLOEXEC) != 0)
        return false;
    if (request.standardError == ToolRequest::Channel::Capture && ::pipe2(pipes.err, O_CLOEXEC) != 0)
        return false;
    pipes.extra.assign(request.extraOutputs.size(), {notOpen, notOpen});
    pipes.moved.assign(request.extraOutputs.size(), notOpen);
    for (std::array<int, 2> &pipe : pipes.extra) {
        if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
            return false;
        // A further output usually streams samples: a larger pipe lets the tool write
        // on while the caller works on what came before. Too small a limit only slows.
        ::fcntl(pipe[0], F_SETPIPE_SZ, 1 << 20);
    }
    return true;
}

// The errno the child sent when exec failed; nothing once exec has closed the pipe.
std::optional<int> execFailure(int fd)
{
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got == ssize_t(sizeof error))
        return error;
    return std::nullopt;
}

// Signals the tool's whole process group. Never the bare id: once the tool has been
// reaped that id may belong to an unrelated process.
void signalGroup(pid_t pid, int signal)
{
    if (pid > 0)
        ::kill(-pid, signal);
}

// A started tool: its id, its captured streams and what has been read from them.
class RunningTool {
public:
    RunningTool(const ToolRequest &request, ToolResult &result, pid_t pid, Pipes &pipes)
        : request_(request), result_(result), pid_(pid)
    {
        streams_.push_back({notOpen, Stream::output});
        streams_.push_back({notOpen, Stream::error});
        std::swap(streams_[0].fd, pipes.out[0]);
        std::swap(streams_[1].fd, pipes.err[0]);
        for (std::size_t k = 0; k < pipes.extra.size(); ++k) {
            streams_.push_back({notOpen, int(k)});
            std::swap(streams_.back().fd, pipes.extra[k][0]);
        }
        polled_.resize(streams_.size());
    }
    ~RunningTool()
    {
        for (Stream &stream : streams_)
            closeFd(stream.fd);
    }

    // Reads what the tool has written, waiting up to `wait` for something to come.
    void pump(std::chrono::milliseconds wait)
    {
        if (!anyOpen()) {
            if (wait.count() > 0)
                ::poll(nullptr, 0, int(wait.count()));
            return;
        }
        readReady(int(wait.count()));
    }

    // Reaps the tool when it has ended; waits for it when `block` is true. Whatever
    // the tool left running in its group goes with it (a child still writing would
    // fill or recreate an output after the run has judged it); the group is signalled
    // while the ended tool is not yet reaped, so its id cannot have been reused.
    bool reap(bool block)
    {
        if (status_)
            return true;
        siginfo_t info{};
        int got = 0;
        do {
            got = ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG));
        } while (got < 0 && errno == EINTR);
        if (got != 0 || info.si_pid != pid_)
            return false;
        signalGroup(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        status_ = status;
        return true;
    }

    // What is still in the pipes once the tool is gone (a tool's own children may
    // keep them open; their later output is not the tool's). A full further output
    // holds a megabyte, sixteen reads.
    void drainLeftovers()
    {
        for (int round = 0; round < 256 && anyOpen(); ++round) {
            if (!readReady(0))
                break;
        }
    }

    pid_t pid() const { return pid_; }
    int status() const { return status_.value_or(0); }

private:
    struct Stream {
        static constexpr int output = -2;
        static constexpr int error = -1;
        int fd;
        int which; // output, error, or the index of a further output
    };

    bool anyOpen() const
    {
        return std::any_of(streams_.begin(), streams_.end(), [](const Stream &s) { return s.fd != notOpen; });
    }

    // One read from each stream that has something (or has ended), waiting up to
    // `waitMs` for one to; whether any had.
    bool readReady(int waitMs)
    {
        for (std::size_t i = 0; i < streams_.size(); ++i)
            polled_[i] = {streams_[i].fd, POLLIN, 0};
        if (::poll(polled_.data(), nfds_t(polled_.size()), waitMs) <= 0)
            return false;
        for (std::size_t i = 0; i < streams_.size(); ++i) {
            if (polled_[i].revents)
                readFrom(streams_[i]);
        }
        return true;
    }

    void readFrom(Stream &stream)
    {
        char buffer[65536];
        ssize_t got = 0;
        do {
            got = ::read(stream.fd, buffer, sizeof buffer);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            closeFd(stream.fd);
            return;
        }
        const QByteArray chunk(buffer, qsizetype(got));
        if (stream.which >= 0) {
            request_.extraOutputs[std::size_t(stream.which)](chunk);
        } else if (stream.which == Stream::output) {
            result_.standardOutput += chunk;
        } else {
            if (request_.onStandardError)
                request_.onStandardError(chunk);
            result_.standardErrorTail += chunk;
            if (result_.standardErrorTail.size() > ToolProcess::errorTailBytes)
                result_.standardErrorTail.remove(0, result_.standardErrorTail.size() - ToolProcess::errorTailBytes);
        }
    }

    const ToolRequest &request_;
    ToolResult &result_;
    pid_t pid_;
    std::vector<Stream> streams_;
    std::vector<pollfd> polled_;
    std::optional<int> status_;
};

// Follows the tool until it ends, is cancelled or reaches its time limit.
std::optional<ToolResult::Outcome> follow(const ToolRequest &request, RunningTool &tool)
{
    const QDeadlineTimer deadline = request.timeLimit.count() > 0 ? QDeadlineTimer(request.timeLimit)
                                                                  : QDeadlineTimer(QDeadlineTimer::Forever);
    while (!tool.reap(false)) {
        if (request.cancel && request.cancel->load(std::memory_order_acquire)) {
            signalGroup(tool.pid(), SIGTERM);
            const QDeadlineTimer grace(request.terminateGrace);
            while (!tool.reap(false) && !grace.hasExpired())
                tool.pump(pollSlice);
            if (!tool.reap(false))
                signalGroup(tool.pid(), SIGKILL); // it did not go in time
            tool.reap(true);
            return ToolResult::Outcome::Cancelled;
        }
        if (deadline.hasExpired()) {
            signalGroup(tool.pid(), SIGKILL);
            tool.reap(true);
            return ToolResult::Outcome::TimedOut;
        }
        const auto slice = std::min<qint64>(pollSlice.count(), std::max<qint64>(deadline.remainingTime(), 1));
        tool.pump(std::chrono::milliseconds(slice));
    }
    return std::nullopt;
}

QString toolName(const ToolRequest &request)
{
    return QFileInfo(request.program).fileName();
}

} // namespace

QString ToolProcess::outcomeName(ToolResult::Outcome outcome)
{
    switch (outcome) {
    case ToolResult::Outcome::Finished:
        return QStringLiteral("finished");
    case ToolResult::Outcome::Missing:
        return QStringLiteral("missing");
    case ToolResult::Outcome::FailedToStart:
        return QStringLiteral("failed to start");
    case ToolResult::Outcome::TimedOut:
        return QStringLiteral("timed out");
    case ToolResult::Outcome::Cancelled:
        return QStringLiteral("cancelled");
    case ToolResult::Outcome::Crashed:
        return QStringLiteral("crashed");
    }
    return {};
}

ToolResult ToolProcess::run(const ToolRequest &request)
{
    ToolResult result;
    if (request.program.isEmpty() || !FileSystem::exists(request.program)) {
        result.outcome = ToolResult::Outcome::Missing;
        result.errorText = FailureSentence::make(FailureKind::ToolMissing, request.program, {}, 0);
        return result;
    }

    const ArgumentVector argv(request);
    Pipes pipes;
    const auto failedToStart = [&](int error) {
        result.outcome = ToolResult::Outcome::FailedToStart;
        result.systemError = error;
        result.errorText = FailureSentence::make(FailureKind::ToolFailedToStart, request.program,
                                                 qt_error_string(error), 0);
        return result;
    };
    if (!openPipes(request, pipes))
        return failedToStart(errno);
    const int outTarget = streamTarget(request.standardOutput, STDOUT_FILENO, pipes.out[1], pipes.nullOut);
    const int errTarget = streamTarget(request.standardError, STDERR_FILENO, pipes.err[1], pipes.nullOut);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return failedToStart(errno);
    if (pid == 0)
        becomeTool(argv, pipes, outTarget, errTarget, parent);

    // Also set from here, so that a signal sent before the child has run reaches the group.
    ::setpgid(pid, pid);
    for (int *end : {&pipes.out[1], &pipes.err[1], &pipes.execError[1], &pipes.nullIn, &pipes.nullOut})
        closeFd(*end);
    for (std::array<int, 2> &pipe : pipes.extra)
        closeFd(pipe[1]);
    RunningTool tool(request, result, pid, pipes);
    if (const auto error = execFailure(pipes.execError[0])) {
        tool.reap(true);
        return failedToStart(*error);
    }

    const std::optional<ToolResult::Outcome> stoppedBy = follow(request, tool);
    tool.drainLeftovers();
    const int status = tool.status();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    if (stoppedBy) {
        result.outcome = *stoppedBy;
        if (*stoppedBy == ToolResult::Outcome::TimedOut)
            result.errorText = FailureSentence::make(FailureKind::ToolTimedOut, toolName(request), {},
                                                     request.timeLimit.count());
    } else if (WIFSIGNALED(status)) {
        result.outcome = ToolResult::Outcome::Crashed;
    } else {
        result.outcome = ToolResult::Outcome::Finished;
    }
    return result;
}

} // namespace tonvale
