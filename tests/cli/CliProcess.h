// Running tonvale-cli from a test and waiting for it, shared by the CLI test programs
// (each defines TONVALE_TEST_CLI, the program's path).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace tonvale::test {

struct CliOutput {
    int exitCode = -1; // -1 also when the program crashed or hung
    QByteArray out;
    QByteArray err;
};

// Waits up to a minute for a started run; one that hangs is killed and fails the test.
inline CliOutput waitForCli(QProcess &process)
{
    CliOutput output;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "tonvale-cli did not finish";
        return output;
    }
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.out = process.readAllStandardOutput();
    output.err = process.readAllStandardError();
    return output;
}

// A finished run as most tests read it: stdout as lines, stderr as text.
struct CliRun {
    int exitCode = -1;
    QStringList out; // stdout lines
    QString err;
};

inline CliRun finishCli(QProcess &process)
{
    const CliOutput output = waitForCli(process);
    return {output.exitCode, QString::fromUtf8(output.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(output.err)};
}

// Runs `tonvale-cli VERB ARGUMENTS...` in the test's environment and waits for it.
inline CliRun runTonvaleCli(const QString &verb, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(TONVALE_TEST_CLI));
    process.setArguments(QStringList{verb} + arguments);
    process.start();
    EXPECT_TRUE(process.waitForStarted());
    return finishCli(process);
}

// Polls until `busy` turns false (a file a fake tool writes, a count reached), for at
// most a minute; the caller asserts what it waited for.
inline void waitWhile(const std::function<bool()> &busy)
{
    QElapsedTimer waited;
    waited.start();
    while (busy() && waited.elapsed() < 60000)
        QThread::msleep(20);
}

} // namespace tonvale::test
