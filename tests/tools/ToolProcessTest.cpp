// The process layer's outcomes, driven by small shell scripts standing in for the tools.
#include "tools/ToolProcess.h"

#include "tools/FileName.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace tonvale;
using namespace std::chrono_literals;

namespace {

class FakeTools : public ::testing::Test {
protected:
    QString script(const QString &name, const QByteArray &body)
    {
        // Written through the exact bytes of the name, which may not be valid UTF-8.
        const QString path = dir_.path() + QLatin1Char('/') + name;
        const int fd = ::open(FileName::bytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0700);
        const QByteArray text = "#!/bin/sh\n" + body + "\n";
        EXPECT_EQ(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
        return path;
    }

    QTemporaryDir dir_;
};

// Whether a process still runs; a zombie (ended, not yet reaped by whoever inherited
// it) counts as gone.
bool processRuns(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName >= 0 && afterName + 2 < text.size() && text.at(afterName + 2) != 'Z';
}

// The pid a tool wrote to `path`, read once the file holds a whole line.
int waitForPid(const QString &path)
{
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < limit) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith('\n'))
                return text.trimmed().toInt();
        }
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// Signals reach the group at once, but the kernel may take a moment to end the
// processes in it; a stopped process is gone well before this limit.
bool goneSoon(int pid)
{
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (processRuns(pid) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(10ms);
    return !processRuns(pid);
}

} // namespace

TEST_F(FakeTools, OutcomesAreDistinct)
{
    const QString notExecutable = dir_.filePath(QStringLiteral("plain"));
    {
        QFile file(notExecutable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
    }
    const QString badInterpreter = script(QStringLiteral("bad"), QByteArray());
    {
        QFile file(badInterpreter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/nonexistent/interpreter\n");
    }

    struct Case {
        const char *what;
        QString program;
        ToolResult::Outcome outcome;
        int exitCode;
    };
    const Case cases[] = {
        {"exits zero", script(QStringLiteral("ok"), "exit 0"), ToolResult::Outcome::Finished, 0},
        {"exits non-zero", script(QStringLiteral("fails"), "echo 'bad input' >&2; exit 3"),
         ToolResult::Outcome::Finished, 3},
        {"missing", dir_.filePath(QStringLiteral("nothing-here")), ToolResult::Outcome::Missing, -1},
        {"empty path", QString(), ToolResult::Outcome::Missing, -1},
        {"not executable", notExecutable, ToolResult::Outcome::FailedToStart, -1},
        {"bad interpreter", badInterpreter, ToolResult::Outcome::FailedToStart, -1},
        {"killed by a signal", script(QStringLiteral("crash"), "kill -SEGV $$"), ToolResult::Outcome::Crashed, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ToolRequest request;
        request.program = c.program;
        request.standardError = ToolRequest::Channel::Capture;
        const ToolResult result = ToolProcess::run(request);
        EXPECT_EQ(result.outcome, c.outcome) << ToolProcess::outcomeName(result.outcome).toStdString();
        if (c.outcome == ToolResult::Outcome::Finished) {
            EXPECT_EQ(result.exitCode, c.exitCode);
        }
        // Only the outcomes a caller reports in words carry a sentence.
        const bool worded = c.outcome == ToolResult::Outcome::Missing
            || c.outcome == ToolResult::Outcome::FailedToStart;
        EXPECT_EQ(result.errorText.isEmpty(), !worded) << result.errorText.toStdString();
        EXPECT_EQ(result.succeeded(), c.outcome == ToolResult::Outcome::Finished && c.exitCode == 0);
    }
}

TEST_F(FakeTools, NonZeroExitKeepsTheEndOfStandardError)
{
    ToolRequest request;
    request.program = script(
        QStringLiteral("noisy"),
        "i=0; while [ $i -lt 2000 ]; do echo \"line $i\" >&2; i=$((i+1)); done; echo 'final complaint' >&2; exit 1");
    request.standardError = ToolRequest::Channel::Capture;
    const ToolResult result = ToolProcess::run(request);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LE(result.standardErrorTail.size(), ToolProcess::errorTailBytes);
    EXPECT_TRUE(result.standardErrorTail.endsWith("final complaint\n"));
    EXPECT_FALSE(result.standardErrorTail.contains("line 0\n"));
}

TEST_F(FakeTools, OutputLargerThanAPipeIsReadWhole)
{
    // 4 MiB on stdout and 1 MiB on stderr: neither pipe may stall the tool.
    ToolRequest request;
    request.program = script(QStringLiteral("big"),
                             "head -c 1048576 /dev/zero | tr '\\0' e >&2; head -c 4194304 /dev/zero | tr '\\0' o");
    request.standardError = ToolRequest::Channel::Capture;
    qsizetype errorBytes = 0;
    request.onStandardError = [&](const QByteArray &chunk) { errorBytes += chunk.size(); };
    request.timeLimit = 20s;
    const ToolResult result = ToolProcess::run(request);
    ASSERT_EQ(result.outcome, ToolResult::Outcome::Finished);
    EXPECT_EQ(result.standardOutput.size(), 4194304);
    EXPECT_EQ(result.standardOutput.count('o'), 4194304);
    EXPECT_EQ(errorBytes, 1048576);
}

TEST_F(FakeTools, FurtherOutputsArriveWholeOnTheirOwnDescriptors)
{
    // Two further outputs, written in turns, each more than its pipe holds: neither
    // may stall the tool, each byte arrives on its own output, and the tool sees them
    // as descriptors 3 and 4 and nothing more.
    ToolRequest request;
    request.program = script(QStringLiteral("outputs"),
                             "for i in 1 2 3; do head -c 1500000 /dev/zero | tr '\\0' a >&3;"
                             " head -c 1500000 /dev/zero | tr '\\0' b >&4; done; ls /proc/self/fd");
    QByteArray first;
    QByteArray second;
    request.extraOutputs = {[&](const QByteArray &chunk) { first += chunk; },
                            [&](const QByteArray &chunk) { second += chunk; }};
    request.timeLimit = 60s;
    const ToolResult result = ToolProcess::run(request);
    ASSERT_TRUE(result.succeeded()) << ToolProcess::outcomeName(result.outcome).toStdString();
    EXPECT_EQ(first.size(), 4500000);
    EXPECT_EQ(first.count('a'), 4500000);
    EXPECT_EQ(second.size(), 4500000);
    EXPECT_EQ(second.count('b'), 4500000);
    EXPECT_EQ(result.standardOutput.split('\n'), QList<QByteArray>({"0", "1", "2", "3", "4", "5", ""}));
}

TEST_F(FakeTools, StandardErrorArrivesInChunksWhileTheToolRuns)
{
    // The tool writes its next piece only once the caller has seen the one before,
    // so the pieces can only come while it runs, one read each.
    const QString acks = dir_.filePath(QStringLiteral("ack"));
    ToolRequest request;
    request.program = script(QStringLiteral("progress"),
                             "for i in 1 2 3; do printf 'time=00:00:0%s.00\\r' $i >&2;"
                             " while [ ! -e '"
                                 + QFile::encodeName(acks) + "'$i ]; do sleep 0.01; done; done");
    request.standardError = ToolRequest::Channel::Capture;
    request.timeLimit = 120s;
    QList<QByteArray> chunks;
    request.onStandardError = [&](const QByteArray &chunk) {
        chunks << chunk;
        QFile(acks + QString::number(chunks.size())).open(QIODevice::WriteOnly);
    };
    const ToolResult result = ToolProcess::run(request);
    ASSERT_TRUE(result.succeeded()) << ToolProcess::outcomeName(result.outcome).toStdString();
    EXPECT_EQ(chunks, QList<QByteArray>({"time=00:00:01.00\r", "time=00:00:02.00\r", "time=00:00:03.00\r"}));
}

TEST_F(FakeTools, ArgumentsReachTheToolUntouched)
{
    // No shell in between: spaces, quotes, newlines, non-ASCII and leading dashes stay
    // one argument each, and a name that is not valid UTF-8 (Latin-1 bytes, stray
    // continuation bytes) arrives byte for byte, as does a program with such a name.
    const QStringList arguments = {QStringLiteral("-v"),
                                   QStringLiteral("a b"),
                                   QStringLiteral("it's \"quoted\""),
                                   QStringLiteral("line\nbreak"),
                                   QStringLiteral("Grüße ☃"),
                                   QStringLiteral("$(rm -rf x)"),
                                   QString(),
                                   FileName::fromBytes("caf\xe9 \x80\xff.mkv")};
    ToolRequest request;
    request.program = script(FileName::fromBytes("args \xe9"), "for a in \"$@\"; do printf '%s\\0' \"$a\"; done");
    request.arguments = arguments;
    const ToolResult result = ToolProcess::run(request);
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    QList<QByteArray> expected;
    for (const QString &argument : arguments)
        expected << FileName::bytes(argument);
    QList<QByteArray> received = result.standardOutput.split('\0');
    received.removeLast(); // after the final separator
    EXPECT_EQ(received, expected);
}

TEST_F(FakeTools, NothingOfTheCallerLeaksIntoTheTool)
{
    // A descriptor the caller opened without close-on-exec, and a signal it ignores,
    // must not reach the tool: the tool sees only its three standard streams and
    // default signal handling.
    QFile open(dir_.filePath(QStringLiteral("held")));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    const int held = ::dup(open.handle()); // dup clears close-on-exec
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved);
    ToolRequest listing;
    listing.program = QStringLiteral("/bin/ls");
    listing.arguments = {QStringLiteral("/proc/self/fd")}; // ls's own listing is the fourth
    ToolRequest status;
    status.program = QStringLiteral("/bin/grep");
    status.arguments = {QStringLiteral("SigIgn"), QStringLiteral("/proc/self/status")};
    const ToolResult fds = ToolProcess::run(listing);
    const ToolResult signals = ToolProcess::run(status);
    ::sigaction(SIGPIPE, &saved, nullptr);
    ::close(held);
    ASSERT_TRUE(fds.succeeded() && signals.succeeded());
    EXPECT_EQ(fds.standardOutput.split('\n'), QList<QByteArray>({"0", "1", "2", "3", ""}));
    const QByteArray line = signals.standardOutput.trimmed();
    const quint64 ignored = line.mid(line.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & (quint64(1) << (SIGPIPE - 1)), 0u) << "SIGPIPE must be back to its default";
}

TEST_F(FakeTools, TimeLimitAndCancelStopTheWholeProcessGroup)
{
    // Each tool starts a child of its own and writes the child's pid; the tool that
    // ignores the polite request (and lets its child ignore it too) is killed after
    // the grace period. Neither the tool nor anything it started may outlive the run,
    // also when the tool ends on its own or is killed and leaves its child running
    // (a child still writing would change an output after the run judged it).
    const QString childPid = dir_.filePath(QStringLiteral("child.pid"));
    const QString toolPid = dir_.filePath(QStringLiteral("tool.pid"));
    const QByteArray record = "echo $$ > '" + QFile::encodeName(toolPid) + "'; echo $! > '"
        + QFile::encodeName(childPid) + "'";
    const QByteArray polite = "sleep 30 & " + record + "; wait";
    const QByteArray stubborn = "trap '' TERM; sleep 30 & " + record + "; wait; sleep 30";
    const QByteArray leaving = "sleep 30 & " + record + "; exit 0";
    const QByteArray killed = "sleep 30 & " + record + "; kill -9 $$";

    struct Case {
        const char *what;
        QByteArray body;
        bool byCancel;
        ToolResult::Outcome outcome;
    };
    const Case cases[] = {
        {"time limit", polite, false, ToolResult::Outcome::TimedOut},
        {"time limit, TERM ignored", stubborn, false, ToolResult::Outcome::TimedOut},
        {"cancel", polite, true, ToolResult::Outcome::Cancelled},
        {"cancel, TERM ignored", stubborn, true, ToolResult::Outcome::Cancelled},
        {"ends on its own, child left running", leaving, false, ToolResult::Outcome::Finished},
        {"killed, child left running", killed, false, ToolResult::Outcome::Crashed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(childPid);
        QFile::remove(toolPid);
        std::atomic<bool> cancel = false;
        ToolRequest request;
        request.program = script(QStringLiteral("slow"), c.body);
        request.terminateGrace = 300ms;
        if (c.byCancel) {
            request.cancel = &cancel;
            request.timeLimit = 120s;
        } else {
            request.timeLimit = c.outcome == ToolResult::Outcome::TimedOut ? 2s : 120s;
        }
        int tool = 0;
        int child = 0;
        // Cancel once both processes are known to run, whatever the machine's load.
        std::thread canceller([&] {
            tool = waitForPid(toolPid);
            child = waitForPid(childPid);
            if (c.byCancel)
                cancel = true;
        });
        QElapsedTimer clock;
        clock.start();
        const ToolResult result = ToolProcess::run(request);
        canceller.join();
        EXPECT_EQ(result.outcome, c.outcome) << ToolProcess::outcomeName(result.outcome).toStdString();
        EXPECT_LT(clock.elapsed(), 25000); // not the 30 s the tool would take
        ASSERT_GT(tool, 0);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(goneSoon(tool));
        EXPECT_TRUE(goneSoon(child)) << "the tool's child " << child << " outlived the run";
    }
}

TEST_F(FakeTools, CancelRaisedBeforeTheStartStopsAtOnce)
{
    std::atomic<bool> cancel = true;
    ToolRequest request;
    request.program = script(QStringLiteral("slow"), "exec sleep 30");
    request.cancel = &cancel;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ToolProcess::run(request).outcome, ToolResult::Outcome::Cancelled);
    EXPECT_LT(clock.elapsed(), 20000); // not the 30 s the tool would take, however loaded the machine
}

TEST_F(FakeTools, StandardInputIsNeverTheCaller)
{
    // A tool that reads its input must see end-of-file at once, not wait on a terminal.
    // This process's standard input is, for the test, a pipe kept open that nobody
    // writes to: a tool that inherited it would wait on it until the time limit.
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const int savedInput = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    ASSERT_EQ(::dup2(pipeEnds[0], STDIN_FILENO), STDIN_FILENO);
    const auto restore = qScopeGuard([&] {
        if (savedInput >= 0)
            ::dup2(savedInput, STDIN_FILENO);
        else
            ::close(STDIN_FILENO);
        for (int fd : {savedInput, pipeEnds[0], pipeEnds[1]})
            ::close(fd);
    });

    ToolRequest request;
    request.program = script(QStringLiteral("reader"), "cat; echo done");
    request.timeLimit = 30s;
    const ToolResult result = ToolProcess::run(request);
    EXPECT_EQ(result.outcome, ToolResult::Outcome::Finished) << ToolProcess::outcomeName(result.outcome).toStdString();
    EXPECT_EQ(result.standardOutput, QByteArray("done\n"));
}
