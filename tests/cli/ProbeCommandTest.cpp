// tonvale-cli probe run as a program: the output contract, usage errors and bad
// input made at test time, including file names that break naive scripts.
#include "CliProcess.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using tonvale::test::fixture;

// Raw stdout and stderr are kept for substring checks. `lines` holds stdout parsed line by line.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QList<QJsonObject> lines; // stdout, one object per line
};

// The wrapper, such as setpriv, is put before the CLI path, and the first element of the joined
// list becomes the program. jsonLines is false for help text, which is not JSON.
CliRun runCli(const QStringList &arguments, const QString &workingDirectory = {},
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
              const QStringList &wrapper = {}, bool jsonLines = true)
{
    QProcess process;
    const QStringList full = wrapper + QStringList{QStringLiteral(TONVALE_TEST_CLI)} + arguments;
    process.setProgram(full.first());
    process.setArguments(full.mid(1));
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start();
    const tonvale::test::CliOutput output = tonvale::test::waitForCli(process);
    CliRun run{output.exitCode, output.out, output.err, {}};
    // Splitting on '\n' leaves an empty piece after the final newline, which is skipped. Every
    // other line must parse as JSON. With jsonLines false every line is skipped, so `lines` stays
    // empty.
    for (const QByteArray &line : run.out.split('\n')) {
        if (line.isEmpty() || !jsonLines)
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        // A line that failed to parse still adds an empty object, so the count of `lines` follows
        // stdout.
        run.lines.append(document.object());
    }
    return run;
}

// The destination is removed first because QFile::copy will not overwrite an existing file.
// Returning the destination lets callers use the copy inline.
QString copyFixture(const QString &name, const QString &to)
{
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(fixture(name), to)) << to.toStdString();
    return to;
}

} // namespace

TEST(ProbeCommand, OneLinePerFileInOrderWithTheContractKeys)
{
    const QString mkv = fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"));
    const QString cover = fixture(QStringLiteral("mp4-cover-art.mp4"));
    // The missing file sits between two real ones, to show that one refusal neither stops the run
    // nor shifts the order.
    const CliRun run = runCli({QStringLiteral("probe"), mkv, QStringLiteral("/nonexistent/x.mkv"), cover});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 3) << run.out.toStdString();
    // Exactly three newlines: stdout holds the three contract lines and nothing else.
    EXPECT_EQ(run.out.count('\n'), 3);

    const QJsonObject first = run.lines[0];
    // QJsonObject::keys() is sorted, so this pins the exact set of top-level keys.
    EXPECT_EQ(first.keys(),
              (QStringList{QStringLiteral("file"), QStringLiteral("probe"), QStringLiteral("reason"),
                           QStringLiteral("row"), QStringLiteral("taken")}));
    EXPECT_EQ(first[QStringLiteral("file")].toString(), mkv);
    EXPECT_TRUE(first[QStringLiteral("taken")].toBool());
    EXPECT_TRUE(first[QStringLiteral("reason")].isNull());

    const QJsonObject probe = first[QStringLiteral("probe")].toObject();
    // Only presence is checked for each contract key; selected values are checked below.
    for (const char *key : {"hasErrors", "isValidMediaFile", "isEncrypted", "numberOfStreams", "hasVideoTrack",
                            "hasAudioTrack", "hasSubtitleTrack", "hasAudioTrackWhichHasMoreThanTwoChannels", "duration",
                            "bitRate", "videoWidth", "videoHeight", "videoRatio", "fileSize", "fileSizeHuman",
                            "fileFullPath", "fileFullURL", "metadata", "tracksInfo"})
        EXPECT_TRUE(probe.contains(QLatin1String(key))) << key;
    EXPECT_EQ(probe[QStringLiteral("numberOfStreams")].toInt(), 5);
    EXPECT_EQ(probe[QStringLiteral("videoWidth")].toInt(), 320);
    // 320 × 180 gives 16/9, about 1.7778, compared within 1e-12.
    EXPECT_NEAR(probe[QStringLiteral("videoRatio")].toDouble(), 320.0 / 180.0, 1e-12);
    // toInteger keeps 64-bit sizes; the value must equal the file's real byte count.
    EXPECT_EQ(probe[QStringLiteral("fileSize")].toInteger(), QFile(mkv).size());
    EXPECT_EQ(probe[QStringLiteral("fileFullURL")].toString(), QStringLiteral("file://") + mkv);
    // Metadata is an ordered array of key/value pairs. Twelve entries, with HD/No at index 5.
    EXPECT_EQ(probe[QStringLiteral("metadata")].toArray().size(), 12);
    EXPECT_EQ(
        probe[QStringLiteral("metadata")].toArray()[5].toObject(),
        (QJsonObject{{QStringLiteral("key"), QStringLiteral("HD")}, {QStringLiteral("value"), QStringLiteral("No")}}));

    // Each track's dictionary is the stream object exactly as ffprobe writes it.
    QProcess ffprobe;
    // ffprobe is taken from PATH and asked for the same stream dump, so each trackDictionary can
    // be compared whole.
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-print_format"),
                   QStringLiteral("json"), QStringLiteral("-show_streams"), mkv});
    ASSERT_TRUE(ffprobe.waitForFinished(30000));
    const QJsonArray streams
        = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object()[QStringLiteral("streams")].toArray();
    const QJsonArray tracks = probe[QStringLiteral("tracksInfo")].toArray();
    // One track per ffprobe stream, in the same order. Each track has exactly nine keys, and
    // trackID is the stream index as a string.
    ASSERT_EQ(tracks.size(), streams.size());
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const QJsonObject track = tracks[i].toObject();
        EXPECT_EQ(track.keys().size(), 9);
        EXPECT_EQ(track[QStringLiteral("trackDictionary")].toObject(), streams[i].toObject()) << i;
        EXPECT_EQ(track[QStringLiteral("trackID")].toString(), QString::number(i));
    }

    const QJsonObject row = first[QStringLiteral("row")].toObject();
    EXPECT_EQ(
        row.keys(),
        (QStringList{QStringLiteral("audioCodecs"), QStringLiteral("audioTrackIDs"), QStringLiteral("displayString"),
                     QStringLiteral("duration"), QStringLiteral("fileName"), QStringLiteral("filePath"),
                     QStringLiteral("fileSize"), QStringLiteral("fileSizeHuman"), QStringLiteral("hasAudioTrack"),
                     QStringLiteral("hasAudioTrackWhichHasMoreThanTwoChannels"), QStringLiteral("validMedia")}));
    // The audio tracks are streams 1 and 2: the count comes first, then codec(layout) for each.
    EXPECT_EQ(row[QStringLiteral("displayString")].toString(), QStringLiteral("2 - aac(stereo), ac3(5.1)"));
    EXPECT_EQ(row[QStringLiteral("audioTrackIDs")].toArray(), (QJsonArray{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(row[QStringLiteral("validMedia")].toString(), QStringLiteral("YES"));

    // For the missing file, taken is false, row is null, and the reason carries the probe's OS
    // error text. The probe object is still present, with a null videoRatio.
    const QJsonObject missing = run.lines[1];
    EXPECT_FALSE(missing[QStringLiteral("taken")].toBool());
    EXPECT_TRUE(missing[QStringLiteral("row")].isNull());
    EXPECT_EQ(missing[QStringLiteral("reason")].toString(),
              QStringLiteral("the probe reported an error: No such file or directory"));
    EXPECT_TRUE(missing[QStringLiteral("probe")].toObject()[QStringLiteral("videoRatio")].isNull());
    // The file-attribute diagnostics go to standard error, never between the JSON lines.
    EXPECT_TRUE(run.err.contains("Failed to get file attributes for local path: /nonexistent/x.mkv"));

    // The cover-art file comes third, matching the argument order after the failure.
    EXPECT_EQ(run.lines[2][QStringLiteral("file")].toString(), cover);
    EXPECT_EQ(run.lines[2][QStringLiteral("row")].toObject()[QStringLiteral("displayString")].toString(),
              QStringLiteral("1 - aac(stereo)"));
}

TEST(ProbeCommand, RelativePathsBecomeAbsoluteWithoutResolvingLinks)
{
    QTemporaryDir dir;
    copyFixture(QStringLiteral("audio-only.m4a"), dir.filePath(QStringLiteral("song.m4a")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("song.m4a")), dir.filePath(QStringLiteral("link.m4a"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The expected prefix is the folder's canonical path. What follows it is the argument
    // unchanged, so link.m4a is not resolved to song.m4a and "sub/../" is not collapsed.
    const QString base = QDir(dir.path()).canonicalPath();
    const CliRun run = runCli({QStringLiteral("probe"), QStringLiteral("link.m4a"), QStringLiteral("sub/../song.m4a")},
                              dir.path());
    ASSERT_EQ(run.lines.size(), 2) << run.err.toStdString();
    // `file` echoes the argument as typed, and fileName is the link's own name.
    EXPECT_EQ(run.lines[0][QStringLiteral("file")].toString(), QStringLiteral("link.m4a"));
    EXPECT_EQ(run.lines[0][QStringLiteral("probe")].toObject()[QStringLiteral("fileFullPath")].toString(),
              base + QStringLiteral("/link.m4a"));
    EXPECT_EQ(run.lines[0][QStringLiteral("row")].toObject()[QStringLiteral("fileName")].toString(),
              QStringLiteral("link.m4a"));
    EXPECT_EQ(run.lines[1][QStringLiteral("probe")].toObject()[QStringLiteral("fileFullPath")].toString(),
              base + QStringLiteral("/sub/../song.m4a"));
    EXPECT_TRUE(run.lines[1][QStringLiteral("taken")].toBool());
}

TEST(ProbeCommand, AwkwardNamesAreProbedAsGiven)
{
    QTemporaryDir dir;
    // Spaces, both quote kinds, a newline, non-ASCII text, a leading dash, and a name that reads
    // as an option.
    const QStringList names = {QStringLiteral("with space.mp3"),    QStringLiteral("quote\"and'apostrophe.mp3"),
                               QStringLiteral("new\nline.mp3"),     QStringLiteral("Ünïcødé 音楽.mp3"),
                               QStringLiteral("-leading-dash.mp3"), QStringLiteral("--help.mp3")};
    QStringList arguments = {QStringLiteral("probe"), QStringLiteral("--")};
    for (const QString &name : names) {
        copyFixture(QStringLiteral("audio-only.mp3"), dir.filePath(name));
        arguments.append(name);
    }
    // Without "--", a dash name can still be given as a path.
    arguments.removeAt(1);
    arguments[5] = QStringLiteral("./-leading-dash.mp3");
    arguments[6] = QStringLiteral("./--help.mp3");
    const CliRun run = runCli(arguments, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), names.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // `file` echoes the argument as passed, "./"-prefixed for the dash names, while fileName
        // is always the bare name.
        EXPECT_EQ(run.lines[i][QStringLiteral("file")].toString(), arguments[i + 1]);
        EXPECT_TRUE(run.lines[i][QStringLiteral("taken")].toBool())
            << run.lines[i][QStringLiteral("reason")].toString().toStdString();
        EXPECT_EQ(run.lines[i][QStringLiteral("row")].toObject()[QStringLiteral("fileName")].toString(), names[i]);
    }

    // Second route for dash names: after "--", "-leading-dash.mp3" is taken as a file, not an
    // option.
    const CliRun dashed = runCli({QStringLiteral("probe"), QStringLiteral("--"), QStringLiteral("-leading-dash.mp3")},
                                 dir.path());
    ASSERT_EQ(dashed.lines.size(), 1);
    EXPECT_TRUE(dashed.lines[0][QStringLiteral("taken")].toBool());
}

TEST(ProbeCommand, BadInputGetsAClearReason)
{
    QTemporaryDir dir;
    QFile source(fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray media = source.readAll();
    // Writes the bytes under the scratch folder and returns only the name. Names resolve there
    // because runCli is given that folder as its working directory. The QFile closes when the
    // lambda returns.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return name;
    };
    QByteArray noise(32 * 1024, '\0');
    // Each byte is computed from its index by a multiply and shift, so the content is the same on
    // every run.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A named pipe with no writer; opening it for reading blocks, so its probe can only end by
    // timing out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.mkv"))).constData(), 0600), 0);

    // Each reason is a prefix of the expected text. The bare "the probe reported an error: "
    // entries accept whatever error text follows.
    const struct {
        QString file;
        const char *reason;
    } cases[] = {
        {QStringLiteral("does-not-exist.mkv"), "the probe reported an error: No such file or directory"},
        {QStringLiteral("folder"), "the probe reported an error: "},
        {write(QStringLiteral("zero.mkv"), {}), "the probe reported an error: "},
        {write(QStringLiteral("random.bin"), noise), "the probe reported an error: "},
        {write(QStringLiteral("truncated.mkv"), media.left(200)), "the probe reported an error: "},
        {write(QStringLiteral("media.txt"), media), "not a valid media file (.txt files are never taken)"},
        {write(QStringLiteral("media.TXT"), media), "not a valid media file (.txt files are never taken)"},
        {write(QStringLiteral("media.m4p"), media), "files with the extension .m4p are not accepted"},
        {QStringLiteral("fifo.mkv"), "not a valid media file (timed out: "},
    };
    // The FIFO is probed alone with a short time limit, which it always reaches; the
    // other files keep the default limit, which no probe of theirs comes near even on a
    // loaded machine.
    const auto probeRun = [&](QStringList arguments, auto first, auto last) {
        // One CLI run over the cases in [first, last), their files appended after the given
        // arguments, in case order.
        for (auto c = first; c != last; ++c)
            arguments.append(c->file);
        const CliRun run = runCli(arguments, dir.path());
        // Exit 0 even though every file is refused: a refusal is a per-file result, not a run
        // failure.
        EXPECT_EQ(run.exitCode, 0) << "every file was probed, whatever was refused";
        ASSERT_EQ(run.lines.size(), last - first) << run.err.toStdString();
        for (qsizetype i = 0; i < run.lines.size(); ++i) {
            const QJsonObject line = run.lines[i];
            const auto &c = first[i];
            SCOPED_TRACE(c.file.toStdString());
            EXPECT_EQ(line[QStringLiteral("file")].toString(), c.file);
            EXPECT_FALSE(line[QStringLiteral("taken")].toBool());
            EXPECT_TRUE(line[QStringLiteral("row")].isNull());
            const QString reason = line[QStringLiteral("reason")].toString();
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
            EXPECT_GT(reason.size(), QString::fromUtf8(c.reason).size() - 2) << "names the cause";
        }
    };
    // The FIFO is the last case. The first run covers every case before it, and the second probes
    // only the FIFO with a 1-second limit.
    const auto fifo = std::end(cases) - 1;
    probeRun({QStringLiteral("probe")}, std::begin(cases), fifo);
    probeRun({QStringLiteral("probe"), QStringLiteral("--time-limit"), QStringLiteral("1")}, fifo, std::end(cases));
    // media.txt is read back to confirm the probe left its bytes untouched.
    QFile check(dir.filePath(QStringLiteral("media.txt")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), media) << "input files are never modified";
}

TEST(ProbeCommand, UnreadableFileIsRefused)
{
    QTemporaryDir dir;
    // The scratch folder must be open to the user the command runs as.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString locked = copyFixture(QStringLiteral("audio-only.m4a"), dir.filePath(QStringLiteral("locked.m4a")));
    // Mode 0 removes all permissions, so the probe's open fails with EACCES for anyone but root.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    // Root reads anything; run the command as nobody then.
    QStringList wrapper;
    // Root ignores file modes, so the CLI is then run through setpriv as uid and gid 65534 with no
    // supplementary groups.
    if (::geteuid() == 0)
        wrapper = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                   QStringLiteral("--clear-groups")};
    const CliRun run = runCli({QStringLiteral("probe"), locked}, {}, QProcessEnvironment::systemEnvironment(), wrapper);
    ASSERT_EQ(run.lines.size(), 1) << run.err.toStdString();
    EXPECT_FALSE(run.lines[0][QStringLiteral("taken")].toBool());
    EXPECT_EQ(run.lines[0][QStringLiteral("reason")].toString(),
              QStringLiteral("the probe reported an error: Permission denied"));
}

TEST(ProbeCommand, MissingSnifferIsReportedPerFileAndInTheExitCode)
{
    QTemporaryDir empty;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Resources point at an empty folder, so no sniffer can be found.
    environment.insert(QStringLiteral("TONVALE_RESOURCES"), empty.path());
    const CliRun run = runCli({QStringLiteral("probe"), fixture(QStringLiteral("audio-only.m4a"))}, {}, environment);
    // Exit 1 here, unlike refused files, because the tool itself could not run. The per-file
    // reason and a stderr message both report it.
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_TRUE(run.lines[0][QStringLiteral("reason")].toString().startsWith(
        QStringLiteral("not a valid media file (sniffer missing: ")));
    EXPECT_TRUE(run.err.contains("sniffer could not be run"));
}

TEST(ProbeCommand, UsageErrorsAndHelp)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {{}, 2, "Usage: tonvale-cli VERB"},
        {{QStringLiteral("probe")}, 2, "no FILE given"},
        {{QStringLiteral("probe"), QStringLiteral("--frobnicate"), QStringLiteral("a.mkv")},
         2,
         "unknown option --frobnicate"},
        {{QStringLiteral("probe"), QStringLiteral("--workers"), QStringLiteral("0"), QStringLiteral("a.mkv")},
         2,
         "--workers needs"},
        {{QStringLiteral("probe"), QStringLiteral("--time-limit")}, 2, "--time-limit needs a value"},
        {{QStringLiteral("conjure")}, 2, "unknown verb conjure"},
    };
    // Every usage error exits 2, leaves stdout empty, and prints its message plus the probe usage
    // text on stderr. This holds even for no arguments and an unknown verb.
    for (const auto &c : cases) {
        const CliRun run = runCli(c.arguments);
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.isEmpty()) << "nothing but contract lines on stdout";
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Usage: tonvale-cli probe")) << "with the usage text";
    }

    // Help is plain text, so JSON parsing of stdout is switched off.
    const auto textRun = [](const QStringList &arguments) {
        return runCli(arguments, {}, QProcessEnvironment::systemEnvironment(), {}, false);
    };
    const CliRun help = textRun({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // The top-level help lists each verb on an indented line.
    EXPECT_TRUE(help.out.contains("  probe ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("  extract ")) << help.out.toStdString();
    const CliRun probeHelp = textRun({QStringLiteral("probe"), QStringLiteral("--help")});
    EXPECT_EQ(probeHelp.exitCode, 0);
    EXPECT_TRUE(probeHelp.out.startsWith("Usage: tonvale-cli probe"));
}
