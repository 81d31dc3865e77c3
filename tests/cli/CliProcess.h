// Waiting for a tonvale-cli run started by a test, shared by the CLI test programs.
#pragma once

#include <QByteArray>
#include <QProcess>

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

} // namespace tonvale::test
