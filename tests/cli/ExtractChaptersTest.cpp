// Chapters through tonvale-cli and the real tools: probe lists them; extract
// --split-chapters names the pieces after them, joins lossless pieces back into the
// track sample for sample, cuts copies within a frame, tags the pieces, leaves the
// source's chapters out of them, says what it did with chapters out of order, and
// writes a file without chapters as it would without the option.
#include "CliProcess.h"
#include "ExtractTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvale::test;

namespace {

// The Matroska fixture with five chapters, including a zero-length one at 3 s; the probe test
// below fixes what each chapter is.
QString concert()
{
    return fixture(QStringLiteral("chapters/Concert.mkv"));
}

// The MP4 fixture with the same base name as concert(), so a run over both gives its pieces the
// "(2)" namesake prefix; it has three chapters.
QString tape()
{
    return fixture(QStringLiteral("chapters/Concert.mp4"));
}

// Runs the real probe tool with error-only logging, the requested -show options and JSON output,
// then parses its stdout. If the output does not parse, the result is an empty object, so callers
// read 0 or empty strings and the comparison fails rather than the test crashing.
QJsonObject sniffed(const QString &path, const QStringList &show)
{
    const QStringList arguments = QStringList{QStringLiteral("-v"), QStringLiteral("error")} + show
        + QStringList{QStringLiteral("-of"), QStringLiteral("json"), path};
    return QJsonDocument::fromJson(runTool(realFfprobe(), arguments)).object();
}

// A missing "chapters" key gives an empty array, so such a file counts as having no chapters.
qsizetype chaptersIn(const QString &path)
{
    return sniffed(path, {QStringLiteral("-show_chapters")}).value(QStringLiteral("chapters")).toArray().size();
}

// What the file's header says of its length.
double statedDuration(const QString &path)
{
    return sniffed(path, {QStringLiteral("-show_format")})
        .value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("duration"))
        .toString()
        .toDouble();
}

int packetsIn(const QString &path)
{
    // -count_packets makes the probe read the whole first audio stream and report nb_read_packets,
    // also as a string. The copied-piece tests multiply this count by the codec's frame length to
    // get a duration.
    return sniffed(path,
                   {QStringLiteral("-count_packets"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
                    QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_packets")})
        .value(QStringLiteral("streams"))
        .toArray()
        .at(0)
        .toObject()
        .value(QStringLiteral("nb_read_packets"))
        .toString()
        .toInt();
}

// The samples of stream `map`, decoded to 32-bit integers, one after another.
QByteArray samplesOf(const QString &path, const QString &map = QStringLiteral("0:a:0"))
{
    // Decodes to raw little-endian signed 32-bit samples on stdout, so two files compare byte for
    // byte whatever their container or stored bit depth. Callers divide the size by 4 * 2, taking
    // each frame as two channels of four bytes.
    return runTool(realFfmpeg(),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
                    map, QStringLiteral("-af"), QStringLiteral("aformat=sample_fmts=s32"), QStringLiteral("-f"),
                    QStringLiteral("s32le"), QStringLiteral("-")});
}

// The pieces of chapters/Concert.mkv: its zero-length chapter gives none, the first
// reaches back to the track's start and the last on to its end.
const char *const concertPieces[] = {" - 01 Opening", " - 02 Act-Two", " - 03 Élan – 舞曲", " - 04"};
// Where they are cut, in seconds, and each middle piece's length.
constexpr double concertCuts[] = {2.0, 4.5, 6.0};

// Builds the expected paths in stdout order, one per entry of concertPieces. For example, folder
// "out", track 1, extension "mkv" and language ".eng" give "out/Concert 1 - 01 Opening.eng.mkv".
QStringList concertNames(const QString &folder, int track, const char *extension, const char *language = "")
{
    QStringList names;
    for (const char *piece : concertPieces)
        names.append(QStringLiteral("%1/Concert %2%3%4.%5")
                         .arg(folder)
                         .arg(track)
                         .arg(QString::fromUtf8(piece), QString::fromUtf8(language), QString::fromUtf8(extension)));
    return names;
}

// A piece passes only when the probe finds no chapters in it, so the source's chapter list must
// not be copied into the cut files.
void expectStandsAlone(const QString &piece)
{
    EXPECT_EQ(chaptersIn(piece), 0) << piece.toStdString();
}

} // namespace

TEST(Chapters, ProbeListsThemAsTheContainerGivesThem)
{
    // Three inputs, one JSON line each on stdout, in input order; ac3.mkv has no chapters.
    const CliRun run = runTonvaleCli(QStringLiteral("probe"), {concert(), tape(), fixture(QStringLiteral("ac3.mkv"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3);
    // Reads probe.chapters from the given stdout line, so index 0 is Concert.mkv, 1 is Concert.mp4
    // and 2 is ac3.mkv.
    const auto chapters = [&run](int line) {
        return QJsonDocument::fromJson(run.out.at(line).toUtf8())
            .object()
            .value(QStringLiteral("probe"))
            .toObject()
            .value(QStringLiteral("chapters"))
            .toArray();
    };
    // Builds a chapter as the probe is expected to report it. A default QString stands for the
    // untitled chapters.
    const auto chapter = [](double start, double end, const QJsonValue &title) {
        return QJsonObject{
            {QStringLiteral("start"), start}, {QStringLiteral("end"), end}, {QStringLiteral("title"), title}};
    };
    // Times are in seconds. The first chapter starts at 0.25 s, "Marker" is the zero-length one at
    // 3 s, and "Act/Two" keeps its slash here although its piece is named "Act-Two".
    EXPECT_EQ(chapters(0),
              (QJsonArray{chapter(0.25, 2, QStringLiteral("Opening")), chapter(2, 4.5, QStringLiteral("Act/Two")),
                          chapter(3, 3, QStringLiteral("Marker")), chapter(4.5, 6, QStringLiteral("Élan – 舞曲")),
                          chapter(6, 7.5, QString())}));
    // MP4 keeps where each chapter starts; the last one's title is empty.
    EXPECT_EQ(chapters(1),
              (QJsonArray{chapter(0, 2, QStringLiteral("Intro")), chapter(2, 4, QStringLiteral("Part/2")),
                          chapter(4, 6, QString())}));
    // No chapters compare equal to an empty array; a missing key reads the same way.
    EXPECT_EQ(chapters(2), QJsonArray());
}

TEST(Chapters, PiecesAreNamedAfterTheirChaptersUnderTheUsualRules)
{
    QTemporaryDir dir;
    // Each case appends its own arguments to the shared --split-chapters --replace -o out prefix;
    // --replace lets the second case reuse the folder the first one wrote.
    struct Case {
        const char *what;
        QStringList arguments;
        QStringList written;
    };
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString ac3 = fixture(QStringLiteral("ac3.mkv"));
    // The first case takes track 1 of both files in one run: Matroska pieces keep the .mkv
    // container with a language suffix, and the MP4 pieces are AAC, the untitled last one numbered
    // "03" only.
    const Case cases[] = {
        {"a language in the name, and the MP4 namesake takes \"(2)\"",
         {QStringLiteral("--track"), QStringLiteral("1"), QStringLiteral("--name-language"), concert(), tape()},
         concertNames(out, 1, "mkv", ".eng")
             + QStringList{out + QStringLiteral("/Concert (2) 1 - 01 Intro.aac"),
                           out + QStringLiteral("/Concert (2) 1 - 02 Part-2.aac"),
                           out + QStringLiteral("/Concert (2) 1 - 03.aac")}},
        {"a language kept, in a format that encodes, two converters at once",
         {QStringLiteral("--language"), QStringLiteral("jpn"), QStringLiteral("--format"), QStringLiteral("opus"),
          QStringLiteral("--jobs"), QStringLiteral("2"), concert()},
         concertNames(out, 2, "opus")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runTonvaleCli(
            QStringLiteral("extract"),
            QStringList{QStringLiteral("--split-chapters"), QStringLiteral("--replace"), QStringLiteral("-o"), out}
                + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Stdout must list exactly these pieces in this order. The zero-length "Marker" chapter
        // gives no piece, so each Matroska track yields four names from five chapters.
        EXPECT_EQ(run.out, c.written) << run.err.toStdString();
        for (const QString &piece : std::as_const(run.out))
            expectStandsAlone(piece);
    }

    // A file without chapters gives exactly the run it gives without the option.
    const auto dryRun = [&](const QStringList &more) {
        // A dry run over ac3.mkv with FLAC and --tags, so what is compared is the printed
        // converter commands, not written files.
        return runTonvaleCli(QStringLiteral("extract"),
                             QStringList{QStringLiteral("--dry-run"), QStringLiteral("--format"),
                                         QStringLiteral("flac"), QStringLiteral("--tags"), QStringLiteral("-o"),
                                         dir.filePath(QStringLiteral("dry")), ac3}
                                 + more);
    };
    const CliRun split = dryRun({QStringLiteral("--split-chapters")});
    EXPECT_EQ(split.exitCode, 0);
    // For a file without chapters, --split-chapters must print the same commands and add nothing
    // at all to stderr.
    EXPECT_EQ(split.out, dryRun({}).out);
    EXPECT_EQ(split.err, QString());
}

TEST(Chapters, LosslessPiecesJoinIntoTheTrackSampleForSample)
{
    // Track 1 is 24-bit PCM at 48 kHz, track 2 24-bit FLAC at 44.1 kHz.
    const int rates[] = {48000, 44100};
    // Both lossless output formats must join back exactly.
    for (const char *format : {"flac", "wav"}) {
        SCOPED_TRACE(format);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        const CliRun run = runTonvaleCli(QStringLiteral("extract"),
                                         {QStringLiteral("--split-chapters"), QStringLiteral("--format"),
                                          QString::fromUtf8(format), QStringLiteral("--track"), QStringLiteral("1,2"),
                                          QStringLiteral("-o"), out, concert()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Track 1's four pieces come before track 2's on stdout.
        ASSERT_EQ(run.out, concertNames(out, 1, format) + concertNames(out, 2, format));
        for (int track = 1; track <= 2; ++track) {
            SCOPED_TRACE(track);
            const int rate = rates[track - 1];
            QByteArray joined;
            for (int piece = 0; piece < 4; ++piece) {
                // Because of that order, piece p of track t is at (t - 1) * 4 + p.
                const QString path = run.out.at((track - 1) * 4 + piece);
                const QByteArray samples = samplesOf(path);
                // Bytes over 8 give frames. For example, a 2.5 s piece at 48 kHz is 960000 bytes,
                // which is 120000 frames.
                const double frames = double(samples.size()) / (4 * 2);
                // Cut at the chapter's own sample; the header says the piece's length.
                if (piece == 1 || piece == 2) {
                    // Only the middle pieces have both bounds at chapter starts. Piece 1 spans 2.0
                    // to 4.5 s, giving 120000 frames at 48 kHz or 110250 at 44.1 kHz; piece 2
                    // spans 1.5 s. The outer pieces reach the track's own ends.
                    EXPECT_EQ(frames, (concertCuts[piece] - concertCuts[piece - 1]) * rate) << piece;
                }
                // The header's length must match the decoded samples to a millisecond, so no piece
                // claims the whole track's duration.
                EXPECT_NEAR(statedDuration(path), frames / rate, 0.001) << piece;
                expectStandsAlone(path);
                joined += samples;
            }
            // Stream selectors are zero-based, so track 1 is 0:a:0.
            const QByteArray whole = samplesOf(concert(), QStringLiteral("0:a:%1").arg(track - 1));
            // The size is checked first so that a gain or loss at a join gets its own message
            // before the byte comparison.
            EXPECT_EQ(joined.size(), whole.size()) << "samples gained or lost at the joins";
            EXPECT_TRUE(joined == whole) << "the pieces do not join into the track";
        }
    }
}

TEST(Chapters, PiecesOfANormalisedTrackShareTheGainOfTheWholeTrack)
{
    // Measured as a whole and given one gain, the pieces join into exactly the track
    // normalised without a split: no piece is measured or brought up on its own.
    QTemporaryDir dir;
    // Both runs share the loudness target, format and tracks; they differ only in the output
    // folder and in --split-chapters.
    const auto extract = [&](const QString &out, const QStringList &more) {
        return runTonvaleCli(QStringLiteral("extract"),
                             QStringList{QStringLiteral("--format"), QStringLiteral("flac"),
                                         QStringLiteral("--loudness"), QStringLiteral("-16"), QStringLiteral("--track"),
                                         QStringLiteral("1,2"), QStringLiteral("-o"), out}
                                 + more + QStringList{concert()});
    };
    const CliRun whole = extract(dir.filePath(QStringLiteral("whole")), {});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const QString out = dir.filePath(QStringLiteral("split"));
    const CliRun split = extract(out, {QStringLiteral("--split-chapters")});
    ASSERT_EQ(split.exitCode, 0) << split.err.toStdString();
    ASSERT_EQ(split.out, concertNames(out, 1, "flac") + concertNames(out, 2, "flac"));
    for (int track = 1; track <= 2; ++track) {
        SCOPED_TRACE(track);
        QByteArray joined;
        for (int piece = 0; piece < 4; ++piece)
            joined += samplesOf(split.out.at((track - 1) * 4 + piece));
        // Without splitting, stdout lists one file per track, so track t's normalised file is at t
        // - 1.
        const QByteArray normalised = samplesOf(whole.out.at(track - 1));
        // Guards against a vacuous pass: if no gain were applied, the joined pieces would also
        // equal the untouched source.
        EXPECT_NE(normalised, samplesOf(concert(), QStringLiteral("0:a:%1").arg(track - 1))) << "no gain was applied";
        EXPECT_TRUE(joined == normalised) << "the pieces do not share the whole track's gain";
    }
}

TEST(Chapters, CopiedPiecesAreCutWithinOneFrameOfTheirChapters)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    // No --format is given, so each track keeps its codec: track 2 stays in Matroska, track 3
    // becomes .aac and track 4 becomes .ac3.
    const CliRun run = runTonvaleCli(QStringLiteral("extract"),
                                     {QStringLiteral("--split-chapters"), QStringLiteral("--track"),
                                      QStringLiteral("2,3,4"), QStringLiteral("-o"), out, concert()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // FLAC in Matroska, whose copied header would claim the whole track, is encoded
    // again: it joins sample for sample.
    ASSERT_EQ(run.out, concertNames(out, 2, "mkv") + concertNames(out, 3, "aac") + concertNames(out, 4, "ac3"));
    QByteArray flac;
    // The first four names are track 2's pieces.
    for (const QString &piece : run.out.mid(0, 4))
        flac += samplesOf(piece);
    EXPECT_TRUE(flac == samplesOf(concert(), QStringLiteral("0:a:1")));

    // frameSamples is the samples per packet of the copied codec: 1024 for AAC and 1536 for AC-3.
    struct Copied {
        int track;
        int frameSamples;
    };
    for (const Copied copied : {Copied{3, 1024}, Copied{4, 1536}}) {
        SCOPED_TRACE(copied.track);
        // Seconds per packet at 48 kHz: 1024 / 48000 is about 0.0213 s, and 1536 / 48000 is 0.032
        // s.
        const double frame = copied.frameSamples / 48000.0;
        int packets = 0;
        for (int piece = 0; piece < 4; ++piece) {
            // The offset is (track - 2) * 4 because stdout begins with track 2.
            const QString path = run.out.at((copied.track - 2) * 4 + piece);
            const int own = packetsIn(path);
            packets += own;
            if (piece == 1 || piece == 2) {
                // A copied piece can only end on a packet boundary, so its packet count times the
                // frame length must be within one frame of the chapter's length. For example, 2.5
                // s of AC-3 is 78.1 frames.
                EXPECT_NEAR(own * frame, concertCuts[piece] - concertCuts[piece - 1], frame) << piece;
            }
            expectStandsAlone(path);
        }
        // Every packet in exactly one piece.
        const QString whole = dir.filePath(QStringLiteral("whole.")
                                           + run.out.at((copied.track - 2) * 4).section(QLatin1Char('.'), -1));
        // Copies the whole stream with the real converter into a file with the same extension as
        // the first piece, so its packets are counted the same way.
        runTool(realFfmpeg(),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), concert(), QStringLiteral("-map"),
                 QStringLiteral("0:a:%1").arg(copied.track - 1), QStringLiteral("-c"), QStringLiteral("copy"), whole});
        // The pieces' packets add up to the whole stream's count, so no packet is dropped or
        // repeated at a cut.
        EXPECT_EQ(packets, packetsIn(whole));
    }
}

TEST(Chapters, TaggedPiecesCarryTheirChapter)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const CliRun run = runTonvaleCli(QStringLiteral("extract"),
                                     {QStringLiteral("--split-chapters"), QStringLiteral("--tags"),
                                      QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--track"),
                                      QStringLiteral("1"), QStringLiteral("-o"), out, concert(), tape()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Four pieces from the Matroska file and three from the MP4, in that order.
    ASSERT_EQ(run.out.size(), 4 + 3);
    struct Expected {
        int line;
        const char *title;
        const char *track;
        const char *album;
        const char *language;
    };
    // The line field indexes stdout. Untitled chapters get "Chapter NN" as their title, the track
    // tag reads NN/total pieces, and the MP4 pieces expect an empty language tag; a missing tag
    // also reads as empty.
    const Expected expected[] = {
        {0, "Opening", "01/4", "Concert Night", "eng"},
        {1, "Act/Two", "02/4", "Concert Night", "eng"},
        {2, "Élan – 舞曲", "03/4", "Concert Night", "eng"},
        {3, "Chapter 04", "04/4", "Concert Night", "eng"},
        {4, "Intro", "01/3", "Concert", ""},
        {6, "Chapter 03", "03/3", "Concert", ""},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(run.out.at(e.line).toStdString());
        // The tags sit under format.tags in the probe's JSON.
        const QJsonObject tags = sniffed(run.out.at(e.line), {QStringLiteral("-show_format")})
                                     .value(QStringLiteral("format"))
                                     .toObject()
                                     .value(QStringLiteral("tags"))
                                     .toObject();
        EXPECT_EQ(tags.value(QStringLiteral("title")).toString(), QString::fromUtf8(e.title));
        EXPECT_EQ(tags.value(QStringLiteral("track")).toString(), QString::fromUtf8(e.track));
        EXPECT_EQ(tags.value(QStringLiteral("album")).toString(), QString::fromUtf8(e.album));
        EXPECT_EQ(tags.value(QStringLiteral("language")).toString(), QString::fromUtf8(e.language));
    }
}

TEST(Chapters, ChaptersOutOfOrderAreSaidAndCutInTimeOrder)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString overlap = fixture(QStringLiteral("chapters/Overlap.mkv"));
    const QString unordered = fixture(QStringLiteral("chapters/Unordered.ogg"));
    const CliRun run = runTonvaleCli(
        QStringLiteral("extract"), {QStringLiteral("--split-chapters"), QStringLiteral("-o"), out, overlap, unordered});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Both notices go to stderr while the run still exits 0.
    EXPECT_TRUE(run.err.contains(overlap + QStringLiteral(": chapter 1 overlaps chapter 2; it is cut where 2 starts")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(unordered
                                 + QStringLiteral(": its chapters are not in time order; they are cut in time order")))
        << run.err.toStdString();
    // Each file gives two pieces, numbered and named in time order.
    EXPECT_EQ(run.out,
              (QStringList{out + QStringLiteral("/Overlap 1 - 01 First.ac3"),
                           out + QStringLiteral("/Overlap 1 - 02 Second.ac3"),
                           out + QStringLiteral("/Unordered 1 - 01 First.ogg"),
                           out + QStringLiteral("/Unordered 1 - 02 Second.ogg")}));
    // The first chapter ends where the second starts, at 3 s.
    EXPECT_NEAR(packetsIn(run.out.at(0)) * 1536 / 48000.0, 3.0, 1536 / 48000.0);
}
