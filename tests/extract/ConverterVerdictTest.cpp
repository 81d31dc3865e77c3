// The verdict on a converter run, from tables of runs: how it ended, what it said on
// standard error and which outputs it left. Each of the converter's two lines about a
// file it could not finish fails the job on its own, whatever the exit status says.
#include "extract/ConverterVerdict.h"

#include "ExtractTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonvale;
using namespace tonvale::test;

namespace {

using Kind = ExtractionFailure::Kind;
using Outcome = ToolResult::Outcome;

// Says how the job's second output is left. The first output is always written with bytes.
enum class Outputs { Written, OneEmpty, OneMissing, OneIsAFolder };

// One job of two tracks in a scratch folder, its outputs left as `outputs` says.
class VerdictJob {
public:
    // The job of two tracks has its outputs in the scratch folder and always writes the first one.
    // The second is left as the chosen case says.
    explicit VerdictJob(Outputs outputs)
    {
        job_.filePath = QStringLiteral("/media/in.mkv");
        for (const char *name : {"in 1.aac", "in 2.ac3"})
            job_.outputPaths.append(dir_.filePath(QString::fromLatin1(name)));
        write(job_.outputPaths[0], "audio");
        switch (outputs) {
        case Outputs::Written:
            write(job_.outputPaths[1], "audio");
            break;
        case Outputs::OneEmpty:
            write(job_.outputPaths[1], "");
            break;
        case Outputs::OneMissing:
            break;
        case Outputs::OneIsAFolder:
            // A folder where a file should be must count as an output that was not written, not as
            // one that was.
            QDir().mkdir(job_.outputPaths[1]);
            break;
        }
    }
    const ExtractionJob &job() const { return job_; }

private:
    // ASSERT_TRUE returns only from this helper, so a file that cannot be opened fails the test
    // without stopping the constructor.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The scratch folder and everything in it are removed when the VerdictJob is destroyed. That
    // is why each case builds its own job.
    QTemporaryDir dir_;
    ExtractionJob job_;
};

ToolRequest converterRequest()
{
    ToolRequest request;
    request.program = QStringLiteral("/opt/tonvale/creator");
    request.timeLimit = std::chrono::milliseconds(90000);
    return request;
}

// A run that ended on its own. Only its exit code and the tail of its standard error vary.
ToolResult finished(int exitCode, const QByteArray &standardError)
{
    ToolResult result;
    result.outcome = Outcome::Finished;
    result.exitCode = exitCode;
    result.standardErrorTail = standardError;
    return result;
}

} // namespace

TEST(ConverterVerdict, JudgesATableOfConverterRuns)
{
    // A progress line ends in a carriage return, not a newline. The writing lines must still be
    // found after it.
    const QByteArray progress = "size=     512kB time=00:00:01.00 bitrate= 128.0kbits/s speed=50x\r";
    const QByteArray trailer = "Error writing trailer of /out/in 1.aac: No space left on device\n";
    const QByteArray closing = "Error closing file /out/in 1.aac: No space left on device\n";
    struct Case {
        const char *what;
        ToolResult result;
        Outputs outputs;
        std::optional<Kind> failure; // nothing: the job passes
    };
    // A writing line counts only as a line of its own, allowing leading spaces and no final
    // newline. The same words inside another line do not count. A non-zero exit is reported before
    // the writing lines. A cancelled run gives no verdict even with an output missing.
    const Case cases[] = {
        {"a clean run", finished(0, progress + "video:0kB audio:512kB\n"), Outputs::Written, std::nullopt},
        {"a clean run that says nothing", finished(0, {}), Outputs::Written, std::nullopt},
        {"\"Error writing trailer\" alone, exit 0", finished(0, progress + trailer), Outputs::Written,
         Kind::WritingUnfinished},
        {"\"Error closing file\" alone, exit 0", finished(0, progress + closing), Outputs::Written,
         Kind::WritingUnfinished},
        {"both lines, exit 0", finished(0, trailer + closing), Outputs::Written, Kind::WritingUnfinished},
        {"the line after a carriage return, indented", finished(0, progress + "  " + closing.trimmed()),
         Outputs::Written, Kind::WritingUnfinished},
        {"the words inside another line are no such line",
         finished(0, "[aac] muxer note: Error closing file is not said here\n"), Outputs::Written, std::nullopt},
        {"a non-zero exit", finished(1, "Conversion failed!\n"), Outputs::Written, Kind::ExitStatus},
        {"a non-zero exit wins over the writing lines", finished(1, trailer), Outputs::Written, Kind::ExitStatus},
        {"exit 0 but an output missing", finished(0, progress), Outputs::OneMissing, Kind::OutputNotWritten},
        {"exit 0 but an output empty", finished(0, progress), Outputs::OneEmpty, Kind::OutputEmpty},
        {"exit 0 but a folder at an output's name", finished(0, {}), Outputs::OneIsAFolder, Kind::OutputNotWritten},
        {"killed by a signal", ToolResult{Outcome::Crashed, 9, {}, {}, {}, 0}, Outputs::Written, Kind::Killed},
        {"timed out", ToolResult{Outcome::TimedOut, 15, {}, {}, {}, 0}, Outputs::Written, Kind::ToolTimedOut},
        {"missing", ToolResult{Outcome::Missing, -1, {}, {}, {}, 0}, Outputs::Written, Kind::ToolMissing},
        {"failed to start", ToolResult{Outcome::FailedToStart, -1, {}, {}, {}, 13}, Outputs::Written,
         Kind::ToolFailedToStart},
        {"cancelled: no verdict", ToolResult{Outcome::Cancelled, 15, {}, {}, {}, 0}, Outputs::OneMissing, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh job per case, so each case's outputs start as its own row says.
        const VerdictJob job(c.outputs);
        const std::optional<ExtractionFailure> failure = ConverterVerdict::judge(converterRequest(), c.result,
                                                                                 job.job());
        // Prints the failure's text when a verdict appears where none was expected.
        ASSERT_EQ(failure.has_value(), c.failure.has_value()) << (failure ? failure->text().toStdString() : "");
        if (failure) {
            EXPECT_EQ(failure->kind, *c.failure) << failure->text().toStdString();
        }
    }
}

TEST(ConverterVerdict, FailureNamesWhatItConcerns)
{
    const VerdictJob job(Outputs::OneEmpty);
    const ToolRequest request = converterRequest();
    // The failure carries what it concerns. An empty output names that output's path. An exit
    // carries the code, 3. A timeout names the program's file name and the limit in milliseconds.
    EXPECT_EQ(ConverterVerdict::judge(request, finished(0, {}), job.job()),
              (ExtractionFailure{Kind::OutputEmpty, job.job().outputPaths[1]}));
    EXPECT_EQ(ConverterVerdict::judge(request, finished(3, {}), job.job()),
              (ExtractionFailure{Kind::ExitStatus, {}, {}, 3}));
    EXPECT_EQ(ConverterVerdict::judge(request, ToolResult{Outcome::TimedOut, 15, {}, {}, {}, 0}, job.job()),
              (ExtractionFailure{Kind::ToolTimedOut, QStringLiteral("creator"), {}, 90000}));
}

TEST(ConverterVerdict, AFailedJobKeepsItsComplaintAndLeavesNoOutput)
{
    const VerdictJob job(Outputs::Written);
    // Three lines come out of this: a header, a progress line ended by a carriage return, and the
    // writing line. Only the first and the last survive into lastErrorLines.
    const QByteArray standardError = "Input #0, matroska\n"
                                     "size=     512kB time=00:00:01.00 bitrate= 128.0kbits/s\r"
                                     "Error writing trailer of /out/in 1.aac: No space left on device\n";
    const std::optional<ExtractionReport::FailedJob> failed = ConverterVerdict::failedJob(
        converterRequest(), finished(0, standardError), job.job());
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->filePath, QStringLiteral("/media/in.mkv"));
    EXPECT_EQ(failed->failure.kind, Kind::WritingUnfinished);
    EXPECT_EQ(failed->lastErrorLines,
              strings({"Input #0, matroska", "Error writing trailer of /out/in 1.aac: No space left on device"}));
    // A failed job removes its outputs, and nothing is reported as left behind.
    EXPECT_TRUE(failed->leftBehind.isEmpty());
    for (const QString &output : job.job().outputPaths)
        EXPECT_FALSE(QFile::exists(output)) << output.toStdString();

    const VerdictJob good(Outputs::Written);
    EXPECT_FALSE(ConverterVerdict::failedJob(converterRequest(), finished(0, {}), good.job()).has_value());
    for (const QString &output : good.job().outputPaths)
        EXPECT_TRUE(QFile::exists(output)) << "a job that passes keeps its outputs";
}

TEST(ConverterVerdict, LastErrorLinesTable)
{
    struct Case {
        const char *what;
        QByteArray standardError;
        bool cutAtFront;
        int count;
        QStringList lines;
    };
    // Progress lines that carry a time= clock and blank lines are dropped, and the remaining lines
    // are trimmed. For example, "  b  " becomes "b". With a count of 2, only the last two lines of
    // four are kept, oldest first. A tail cut at the front drops its first line, which may be a
    // partial one.
    const Case cases[] = {
        {"progress lines and blank lines left out",
         "a\n\nsize=  1kB time=00:00:01.00 bitrate=1\rframe=  1 fps=0 time=00:00:01.00\r  b  \n", false, 5,
         strings({"a", "b"})},
        {"a line that only mentions time= is kept", "size is fine\nframe=1 without a clock\n", false, 5,
         strings({"size is fine", "frame=1 without a clock"})},
        {"the last lines, oldest first", "1\n2\n3\n4\n", false, 2, strings({"3", "4"})},
        {"a tail cut at the front loses its partial first line", "ial line\nwhole\n", true, 5, strings({"whole"})},
        {"nothing said", "", false, 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConverterVerdict::lastErrorLines(c.standardError, c.cutAtFront, c.count), c.lines);
    }
}
