// Jobs that fail part-way with real converters and real files: a full disk, a killed
// converter, a folder made read-only and an input deleted while the run goes. A failed
// job is named and leaves none of its outputs; every other job's files and every
// input stay as they were.
#include "extract/ExtractionRunner.h"

#include "ExtractTestSupport.h"
#include "support/FolderEntries.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace tonvale;
using namespace tonvale::test;

namespace {

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

ExtractionSource oneTrack(const QString &path, const QString &codec, double duration = 1.0)
{
    return ExtractionSource{path, duration, {QStringLiteral("0")}, {codec}};
}

// The value of the bar once the converter of the job in `slice` (of `slices`) has
// reported a position of its own.
bool insideSlice(double value, int slice, int slices)
{
    const double start = 100.0 * slice / slices;
    return value > start + 0.01 && value < 100.0 * (slice + 1) / slices - 0.01;
}

class ExtractionRunnerFailureTest : public ::testing::Test {
protected:
    QString out() const { return dir_.filePath(QStringLiteral("Extracted Audio Files")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractionRunnerFailureTest, FailedJobLeavesNoneOfItsOutputs)
{
    const QString pidFile = dir_.filePath(QStringLiteral("victim.pid"));
    struct Row {
        const char *what;
        ExtractionSource victim;
        QByteArray converter; // the victim's converter, a shell script with REAL and LAST set
        bool killOnProgress;  // the test kills the real converter by its id mid-run
        const char *reason;
        const char *complaint; // in the converter's last lines; "" for none
    };
    const Row rows[] = {
        // A full disk, as the converter meets it: writes fail ("File too large" under a
        // file-size limit whose signal is ignored, as "No space left" on a full disk).
        // Cut at the end of a short file, the converter still exits with status 0.
        {"disk full at the end", oneTrack(fixture(QStringLiteral("pcm_s32le.mkv")), QStringLiteral("pcm_s32le")),
         "trap '' XFSZ; ulimit -f 64; exec \"$REAL\" \"$@\"", false,
         "The converter could not finish writing its output.", "File too large"},
        {"disk full mid-stream", oneTrack(fixture(QStringLiteral("long.mkv")), QStringLiteral("flac"), 30),
         "trap '' XFSZ; ulimit -f 64; exec \"$REAL\" \"$@\"", false, "The converter exited with status 1.",
         "File too large"},
        // Killed as the out-of-memory killer does, after writing one track whole and
        // the other in part: both go.
        {"killed after writing part",
         ExtractionSource{fixture(QStringLiteral("trip-a/Trip.mkv")),
                          2,
                          {QStringLiteral("1"), QStringLiteral("2")},
                          {QStringLiteral("aac"), QStringLiteral("ac3")}},
         "\"$REAL\" \"$@\" 2>/dev/null; truncate -s 1000 \"$LAST\"; kill -9 $$", false,
         "The converter was stopped by a signal before it finished.", ""},
        // The real converter killed by its id while it writes.
        {"real converter killed mid-run", oneTrack(fixture(QStringLiteral("long.mkv")), QStringLiteral("flac"), 30),
         "echo $$ > " + quoted(pidFile) + "; exec \"$REAL\" -re \"$@\"", true,
         "The converter was stopped by a signal before it finished.", ""},
    };

    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(pidFile);
        const QByteArray inputBefore = hashOf(row.victim.filePath);
        FakeResources resources;
        resources.setCreatorScript("REAL=" + quoted(realFfmpeg())
                                   + "\nfor LAST; do :; done\n"
                                     "case \"$2\" in "
                                   + quoted(row.victim.filePath) + ")\n" + row.converter
                                   + ";;\nesac\n"
                                     "exec \"$REAL\" \"$@\"");
        const QList<ExtractionSource> sources{oneTrack(fixture(QStringLiteral("ac3.mkv")), QStringLiteral("ac3")),
                                              row.victim,
                                              oneTrack(fixture(QStringLiteral("mp2.mkv")), QStringLiteral("mp2"))};
        RunControl control;
        bool killed = false;
        if (row.killOnProgress) {
            control.onProgress = [&](double value) {
                if (!killed && insideSlice(value, 1, 3) && processExists(pidFile)) {
                    QFile file(pidFile);
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    killed = ::kill(file.readAll().trimmed().toInt(), SIGKILL) == 0;
                }
            };
        }
        const RunOutcome run = runExtraction(ExtractionJob::collect(sources, out(), ExtractionJob::Style{}), out(),
                                             true, control);

        ASSERT_TRUE(run.report.has_value());
        EXPECT_EQ(killed, row.killOnProgress);
        const ExtractionReport &report = *run.report;
        ASSERT_EQ(report.failedJobs.size(), 1);
        const ExtractionReport::FailedJob &failed = report.failedJobs.first();
        EXPECT_EQ(failed.filePath, row.victim.filePath);
        EXPECT_EQ(failed.reason(), QString::fromUtf8(row.reason));
        EXPECT_TRUE(failed.lastErrorLines.join(QLatin1Char('\n')).contains(QString::fromUtf8(row.complaint)))
            << failed.lastErrorLines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(failed.leftBehind.isEmpty()) << failed.leftBehind.join(QLatin1Char(' ')).toStdString();

        // The jobs beside it are written whole; nothing of the failed one is left.
        EXPECT_EQ(report.writtenFiles,
                  QStringList({out() + QStringLiteral("/ac3 1.ac3"), out() + QStringLiteral("/mp2 1.mp2")}));
        EXPECT_EQ(folderEntries(out()), QStringList({QStringLiteral("ac3 1.ac3"), QStringLiteral("mp2 1.mp2")}));
        EXPECT_TRUE(
            sameAudio(fixture(QStringLiteral("ac3.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/ac3 1.ac3")));
        EXPECT_TRUE(
            sameAudio(fixture(QStringLiteral("mp2.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/mp2 1.mp2")));
        EXPECT_EQ(hashOf(row.victim.filePath), inputBefore);
    }
}

TEST_F(ExtractionRunnerFailureTest, FolderMadeReadOnlyWhileAConverterRuns)
{
    FakeResources resources;
    // Every converter obeys the folder's permission bits, also when the tests run as
    // root; the first one reads its input at ten times its pace, so it is still
    // writing when the folder turns read-only.
    const QByteArray real = obeyingPermissionsInScript() + quoted(realFfmpeg());
    resources.setCreatorScript("case \"$2\" in *long.mkv) exec " + real + " -readrate 10 \"$@\";; esac\nexec " + real
                               + " \"$@\"");
    const QList<ExtractionSource> sources{oneTrack(fixture(QStringLiteral("long.mkv")), QStringLiteral("flac"), 30),
                                          oneTrack(fixture(QStringLiteral("ac3.mkv")), QStringLiteral("ac3"))};
    RunControl control;
    bool madeReadOnly = false;
    control.onProgress = [&](double value) {
        if (!madeReadOnly && insideSlice(value, 0, 2))
            madeReadOnly = QFile::setPermissions(out(),
                                                 QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                     | QFile::ReadOther | QFile::ExeOther);
    };
    const RunOutcome run = runExtraction(ExtractionJob::collect(sources, out(), ExtractionJob::Style{}), out(), true,
                                         control);
    QFile::setPermissions(out(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(run.report.has_value());
    ASSERT_TRUE(madeReadOnly);
    const ExtractionReport &report = *run.report;
    // The converter that had its file open writes it to the end; the next one cannot
    // make its file, is named, and leaves nothing.
    EXPECT_EQ(report.writtenFiles, QStringList{out() + QStringLiteral("/long 1.mkv")});
    EXPECT_TRUE(
        sameAudio(fixture(QStringLiteral("long.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/long 1.mkv")));
    ASSERT_EQ(report.failedJobs.size(), 1);
    const ExtractionReport::FailedJob &failed = report.failedJobs.first();
    EXPECT_EQ(failed.filePath, fixture(QStringLiteral("ac3.mkv")));
    EXPECT_EQ(failed.reason(), QStringLiteral("The converter exited with status 1."));
    EXPECT_TRUE(failed.lastErrorLines.join(QLatin1Char('\n')).contains(QStringLiteral("Permission denied")))
        << failed.lastErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed.leftBehind.isEmpty());
    EXPECT_EQ(folderEntries(out()), QStringList{QStringLiteral("long 1.mkv")});
}

TEST_F(ExtractionRunnerFailureTest, InputDeletedWhileTheRunGoes)
{
    // The user's own files, next to the folder; the first is read slowly.
    const QString slow = dir_.filePath(QStringLiteral("A.mkv"));
    const QString waiting = dir_.filePath(QStringLiteral("B.mkv"));
    const QString other = dir_.filePath(QStringLiteral("C.mkv"));
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("long.mkv")), slow));
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("ac3.mkv")), waiting));
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("mp2.mkv")), other));
    const QByteArray otherBefore = hashOf(other);

    FakeResources resources;
    resources.setCreatorScript("case \"$2\" in *A.mkv) exec " + quoted(realFfmpeg())
                               + " -readrate 10 \"$@\";; esac\nexec " + quoted(realFfmpeg()) + " \"$@\"");
    const QList<ExtractionSource> sources{oneTrack(slow, QStringLiteral("flac"), 30),
                                          oneTrack(waiting, QStringLiteral("ac3")),
                                          oneTrack(other, QStringLiteral("mp2"))};
    RunControl control;
    bool deleted = false;
    // While the first converter reads its input, that input and the next one are deleted.
    control.onProgress = [&](double value) {
        if (!deleted && insideSlice(value, 0, 3))
            deleted = QFile::remove(slow) && QFile::remove(waiting);
    };
    const RunOutcome run = runExtraction(ExtractionJob::collect(sources, out(), ExtractionJob::Style{}), out(), true,
                                         control);

    ASSERT_TRUE(run.report.has_value());
    ASSERT_TRUE(deleted);
    const ExtractionReport &report = *run.report;
    // The converter that had the file open reads it to the end (the file lives on
    // until it is closed), so that job honestly succeeds; the one that had not yet
    // started fails, is named, and leaves nothing.
    EXPECT_EQ(report.writtenFiles,
              QStringList({out() + QStringLiteral("/A 1.mkv"), out() + QStringLiteral("/C 1.mp2")}));
    EXPECT_TRUE(
        sameAudio(fixture(QStringLiteral("long.mkv")), QStringLiteral("0:0"), out() + QStringLiteral("/A 1.mkv")));
    ASSERT_EQ(report.failedJobs.size(), 1);
    const ExtractionReport::FailedJob &failed = report.failedJobs.first();
    EXPECT_EQ(failed.filePath, waiting);
    EXPECT_EQ(failed.reason(), QStringLiteral("The converter exited with status 1."));
    EXPECT_TRUE(failed.lastErrorLines.join(QLatin1Char('\n')).contains(QStringLiteral("No such file or directory")))
        << failed.lastErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed.leftBehind.isEmpty());
    EXPECT_EQ(folderEntries(out()), QStringList({QStringLiteral("A 1.mkv"), QStringLiteral("C 1.mp2")}));
    EXPECT_EQ(hashOf(other), otherBefore);
}
