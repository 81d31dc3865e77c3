// tonvale-cli extract's progress on stderr: with --progress json, events that parse,
// in the promised order, whose written paths are those stdout lists; without it, the
// human line with its count of files.
#include "CliProcess.h"
#include "ExtractTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tonvale::test;

namespace {

struct Outcome {
    int exitCode = -1;
    QStringList out; // stdout lines
    QStringList err; // stderr lines
    double seconds = 0;
};

// Runs the CLI with "extract" put before the given arguments. The clock starts before launch, so
// `seconds` covers start-up, every conversion and exit. Splitting with SkipEmptyParts drops the
// empty piece after the final newline, so `out.size()` counts stdout lines exactly.
Outcome runCli(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(QStringLiteral(TONVALE_TEST_CLI));
    process.setArguments(QStringList{QStringLiteral("extract")} + arguments);
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start();
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot return from a function that returns
    // a value. A failed start is recorded and the run goes on into waitForCli.
    EXPECT_TRUE(process.waitForStarted());
    const CliOutput output = waitForCli(process);
    Outcome run;
    // Milliseconds turned into seconds, e.g. 2500 ms gives 2.5, which the progress-rate bound
    // below multiplies by 4.
    run.seconds = double(clock.elapsed()) / 1000;
    run.exitCode = output.exitCode;
    run.out = QString::fromUtf8(output.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(output.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// The lines of stderr that are JSON objects; a line starting with "{" that does not
// parse fails the test.
QList<QJsonObject> eventsOf(const Outcome &run)
{
    QList<QJsonObject> events;
    for (const QString &line : run.err) {
        // Lines not opening with "{", such as converter diagnostics, are passed over. Only
        // JSON-looking lines are held to parsing.
        if (!line.startsWith(QLatin1Char('{')))
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_TRUE(document.isObject()) << line.toStdString();
        // Appended even when the parse failed, so the event count still matches the JSON-looking
        // lines on stderr.
        events.append(document.object());
    }
    return events;
}

// Yields an empty string when "event" is missing or not a string, since QJsonValue::toString gives
// "" for other types.
QString kind(const QJsonObject &event)
{
    return event.value(QStringLiteral("event")).toString();
}

} // namespace

TEST(ExtractProgress, JsonEventsComeInOrderAndNameWhatStdoutLists)
{
    // Two converters at once over four files; a text file is refused at intake and
    // the converter fails on mp2.mkv.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not media\n");
    text.close();
    // The creator script fails with a message and exit 1 whenever its arguments mention mp2.mkv.
    // Otherwise it execs the real ffmpeg with the same arguments, so the other three jobs convert
    // normally.
    FakeResources resources;
    resources.setCreatorScript("case \"$*\" in *mp2.mkv*) echo 'no room for this' >&2; exit 1;; esac\nexec "
                               + quoted(realFfmpeg()) + " \"$@\"");
    // The order matters: notes.txt at index 1 gets no job, so jobs 0 to 3 map to files 0, 2, 3 and
    // 4.
    const QStringList files{fixture(QStringLiteral("ac3.mkv")), notes, fixture(QStringLiteral("mp2.mkv")),
                            fixture(QStringLiteral("eac3.mkv")), fixture(QStringLiteral("trip-a/Trip.mkv"))};

    const Outcome run = runCli(QStringList{QStringLiteral("--progress"), QStringLiteral("json"), QStringLiteral("-j"),
                                           QStringLiteral("2"), QStringLiteral("-o"), out}
                                   + files,
                               resources.environment());
    // Exit 1 because one job failed, even though the rest were written.
    EXPECT_EQ(run.exitCode, 1) << run.err.join(QLatin1Char('\n')).toStdString();
    const QList<QJsonObject> events = eventsOf(run);
    ASSERT_FALSE(events.isEmpty());
    // Every stderr line is checked, not only the JSON ones.
    for (const QString &line : run.err)
        EXPECT_FALSE(line.contains(QStringLiteral("Extracting audio"))) << "the human line is replaced";

    // The jobs are the files that gave one, counted from 0 in order.
    const QStringList jobFiles{files.at(0), files.at(2), files.at(3), files.at(4)};
    QList<int> starts;
    QMap<int, QString> ends; // job -> "done" or "failed"
    QStringList written;     // done events' paths in job order, filled below
    QMap<int, QStringList> writtenByJob;
    int progressEvents = 0;
    // Starts below 0 so that a first progress of 0 passes the non-decreasing check.
    double lastPercent = -1;
    for (qsizetype k = 0; k < events.size(); ++k) {
        const QJsonObject &event = events.at(k);
        const QString name = kind(event);
        // On any failure inside this iteration, the event is printed in compact JSON.
        SCOPED_TRACE(QJsonDocument(event).toJson(QJsonDocument::Compact).toStdString());
        if (name == QStringLiteral("progress")) {
            ++progressEvents;
            ASSERT_TRUE(event.value(QStringLiteral("percent")).isDouble());
            const double percent = event.value(QStringLiteral("percent")).toDouble();
            // Overall percent never goes down, even while two jobs run interleaved.
            EXPECT_GE(percent, lastPercent);
            EXPECT_LE(percent, 100.0);
            lastPercent = percent;
            const QJsonValue eta = event.value(QStringLiteral("etaSeconds"));
            // A missing etaSeconds is Undefined, which is neither null nor a double, so the key
            // must be present.
            EXPECT_TRUE(eta.isNull() || (eta.isDouble() && eta.toDouble() >= 0));
            continue;
        }
        if (name == QStringLiteral("end")) {
            // Written must equal the number of stdout lines. Failed must be exactly 1, for
            // mp2.mkv.
            EXPECT_EQ(k, events.size() - 1) << "end comes last";
            EXPECT_EQ(event.value(QStringLiteral("written")).toInt(-1), run.out.size());
            EXPECT_EQ(event.value(QStringLiteral("failed")).toInt(-1), 1);
            continue;
        }
        // A missing or non-integer job becomes -1, which the ASSERT below stops on.
        const int job = event.value(QStringLiteral("job")).toInt(-1);
        ASSERT_GE(job, 0);
        ASSERT_LT(job, jobFiles.size());
        // The file field must be the argument exactly as given, looked up by job number.
        EXPECT_EQ(event.value(QStringLiteral("file")).toString(), jobFiles.at(job));
        if (name == QStringLiteral("start")) {
            starts.append(job);
            continue;
        }
        // Any remaining event is a job's end: it needs an earlier start and may occur only once
        // per job.
        EXPECT_TRUE(starts.contains(job)) << "an end before its start";
        EXPECT_FALSE(ends.contains(job)) << "a second end";
        ends[job] = name;
        if (name == QStringLiteral("done")) {
            for (const QJsonValue &path : event.value(QStringLiteral("written")).toArray())
                writtenByJob[job].append(path.toString());
        } else {
            ASSERT_EQ(name, QStringLiteral("failed"));
            EXPECT_FALSE(event.value(QStringLiteral("reason")).toString().isEmpty());
        }
    }
    EXPECT_EQ(kind(events.last()), QStringLiteral("end"));
    // Start events arrive in job order, even with two converters at once.
    EXPECT_EQ(starts, QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(ends,
              (QMap<int, QString>{{0, QStringLiteral("done")},
                                  {1, QStringLiteral("failed")},
                                  {2, QStringLiteral("done")},
                                  {3, QStringLiteral("done")}}));
    // QMap iterates in ascending key order, so `written` joins the done paths of jobs 0, 2 and 3
    // in turn. Job 1 failed and adds nothing. Comparing with stdout therefore also fixes stdout's
    // order.
    for (const QStringList &paths : std::as_const(writtenByJob))
        written += paths;
    EXPECT_EQ(written, run.out);
    EXPECT_EQ(run.out.size(), 4); // ac3, eac3 and Trip's two tracks

    // The bar ends full, and progress comes no more than 4 times a second.
    EXPECT_EQ(lastPercent, 100.0);
    // The rate bound in numbers: a 2.5 s run may emit at most 4 × 2.5 + 1 = 11 progress events.
    EXPECT_LE(progressEvents, 4 * run.seconds + 1) << run.seconds << " s";
}

TEST(ExtractProgress, HumanLineCountsFilesAndOnlyJsonIsTakenByTheOption)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No TONVALE_RESOURCES override here, so the real converter runs on both files.
    const Outcome human = runCli(
        {QStringLiteral("-o"), out, fixture(QStringLiteral("ac3.mkv")), fixture(QStringLiteral("mp2.mkv"))},
        environment);
    EXPECT_EQ(human.exitCode, 0);
    // Stderr is not a terminal here: plain lines, from none of the files to both.
    EXPECT_TRUE(human.err.contains(QStringLiteral("Extracting audio: 0%, 0/2 files")))
        << human.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(human.err.contains(QStringLiteral("Extracting audio: 100%, 2/2 files")))
        << human.err.join(QLatin1Char('\n')).toStdString();

    // Each bad value must be rejected before any work. `--progress xml` is an unknown format,
    // `JSON` shows the value is case-sensitive, and a bare `--progress` has no value.
    for (const QStringList &bad : {QStringList{QStringLiteral("--progress"), QStringLiteral("xml")},
                                   QStringList{QStringLiteral("--progress"), QStringLiteral("JSON")},
                                   QStringList{QStringLiteral("--progress")}}) {
        const QString other = dir.filePath(QStringLiteral("other"));
        const Outcome run = runCli(QStringList{QStringLiteral("-o"), other, fixture(QStringLiteral("ac3.mkv"))} + bad,
                                   environment);
        // Exit 2 is a usage error, and the output folder must not have been created.
        EXPECT_EQ(run.exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: tonvale-cli extract -o FOLDER [--format FORMAT] [--quality "
                                                    "Q] [--tags]")));
        EXPECT_FALSE(QFileInfo::exists(other));
    }
}
