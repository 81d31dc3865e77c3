// Every output format against every kind of source track, through tonvale-cli and
// the real converter: each output's codec, channels, rate, duration, extension,
// samples, packets and tags; layouts some encoders refuse; and the usage errors of
// --format, --quality and --mp3.
#include "CliProcess.h"
#include "ExtractTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tonvale::test;

namespace {

// What the sniffer says of a file's first audio stream, with the file's and the
// stream's tags together under lower-case keys.
struct Probed {
    // Runs tonvale-cli extract on the eight-track film fixture once per output format, then checks
    // every output with the converter's prober and hashes. probe reads codec, channels, rate,
    // depth, duration and merged tags. packets and samples hash one stream, so a copied or
    // losslessly converted track can be compared with the source stream at the same index.
    // expectedCodec, expectedRate and expectTags turn a Format row and a SourceTrack row into the
    // values the output must have. The film table's order must match the fixture's audio streams,
    // since track k is compared with stream 0:a:k-1 and with output file k. Two more tests cover
    // multichannel layouts per encoder, and the dry-run arguments and usage errors of the format
    // options.
    QString codec;
    int channels = 0;
    int sampleRate = 0;
    // Parsed from a JSON string; stays 0 when the field is missing or is not a number.
    int bitsPerRawSample = 0;
    double duration = 0;
    QJsonObject tags;
};

// Asks the prober for the first audio stream and the format as JSON. A missing stream leaves every
// field at zero or empty, so the checks fail on values instead of crashing.
Probed probe(const QString &path)
{
    const QByteArray report = runTool(realFfprobe(),
                                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                       QStringLiteral("a:0"), QStringLiteral("-show_streams"),
                                       QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"),
                                       path});
    const QJsonObject root = QJsonDocument::fromJson(report).object();
    // at(0) on an empty array yields an undefined value, and its toObject() is an empty object.
    const QJsonObject stream = root.value(QStringLiteral("streams")).toArray().at(0).toObject();
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    // sample_rate, bits_per_raw_sample and duration arrive as JSON strings, so each goes through
    // toString() before the number conversion.
    Probed probed{stream.value(QStringLiteral("codec_name")).toString(),
                  stream.value(QStringLiteral("channels")).toInt(),
                  stream.value(QStringLiteral("sample_rate")).toString().toInt(),
                  stream.value(QStringLiteral("bits_per_raw_sample")).toString().toInt(),
                  format.value(QStringLiteral("duration")).toString().toDouble(),
                  {}};
    // Format tags go in first and stream tags second, so when both hold a key, insert() keeps the
    // stream's value. Lower-casing makes TITLE in one container and title in another the same key.
    for (const QJsonObject &tags :
         {format.value(QStringLiteral("tags")).toObject(), stream.value(QStringLiteral("tags")).toObject()}) {
        for (auto tag = tags.begin(); tag != tags.end(); ++tag)
            probed.tags.insert(tag.key().toLower(), tag.value());
    }
    return probed;
}

// The stream's packets, their bytes one after another (containers cut PCM into
// packets of their own sizes), or its samples decoded to 32-bit integers; hashed.
QByteArray packets(const QString &path, const QString &map)
{
    // A stream copy into the md5 muxer hashes the packet bytes without decoding them, so equal
    // hashes mean the track was copied bit for bit. trimmed() drops the trailing newline.
    return runTool(realFfmpeg(),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
                    map, QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("md5"),
                    QStringLiteral("-")})
        .trimmed();
}

QByteArray samples(const QString &path, const QString &map)
{
    // Decoding to 32-bit integer samples puts 16-bit and 24-bit sources and their re-encodings on
    // one scale. A lossless conversion then hashes the same as its source, even across containers.
    return runTool(realFfmpeg(),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
                    map, QStringLiteral("-af"), QStringLiteral("aformat=sample_fmts=s32"), QStringLiteral("-f"),
                    QStringLiteral("md5"), QStringLiteral("-")})
        .trimmed();
}

// The tracks of formats/Film.mkv, one second each (tests/extract/make-codec-fixtures.sh).
struct SourceTrack {
    // Codec name as the prober reports it; comparing it with the output codec tells a copy from an
    // encode.
    const char *codec;
    int channels;
    int sampleRate;
    int depth; // bits of a lossless track; 0 for a lossy one
    const char *title;
    const char *language; // "" untagged or "und"
};
// Row k-1 describes audio stream 0:a:k-1 and output file k. An empty title makes expectTags expect
// "Film k": the ac3 row is track 2, so "Film 2". An empty language expects no language tag, except
// in aac output.
const SourceTrack film[] = {
    {"aac", 1, 44100, 0, "Main", "eng"}, {"ac3", 6, 48000, 0, "", "jpn"},
    {"eac3", 6, 48000, 0, "", ""},       {"flac", 2, 96000, 24, "Studio master", ""},
    {"pcm_s24le", 2, 48000, 24, "", ""}, {"opus", 2, 48000, 0, "", ""},
    {"vorbis", 2, 44100, 0, "", ""},     {"mp3", 2, 44100, 0, "", ""},
};
// 8. It is the expected number of outputs and the total in the track tag, as in "3/8".
constexpr int filmTracks = int(std::size(film));

struct Format {
    const char *name;
    const char *extension;
    const char *codec; // "" for the source's own; "pcm" for PCM at the source's depth
    // Whether the samples must come through unchanged when the source track is itself lossless.
    bool lossless;
    // False makes expectTags require that the output has no tags at all.
    bool holdsTags;
    // Six film tracks are lossy. mp3, aac and opus each expect 5, because the one track already in
    // their codec is copied rather than re-encoded.
    int lossyToLossy;    // tracks of the film encoded from one lossy codec to another
    const char *ownKeys; // keys the container itself writes beside the four tags, separated by spaces
};

// gtest calls this to print a Format in failure messages, showing its name instead of raw bytes.
void PrintTo(const Format &format, std::ostream *out)
{
    *out << format.name;
}
// Each row becomes one FormatMatrix instance, named after its name field.
const Format formats[] = {
    // Matroska's writing application, the MP3 frame header's encoder field and the
    // Opus encoder's name are written by the converter whatever it is told.
    {"mka", "mka", "", true, true, 0, "encoder duration"},
    {"mp3", "mp3", "mp3", false, true, 5, "encoder"},
    {"aac", "m4a", "aac", false, true, 5, "major_brand minor_version compatible_brands handler_name vendor_id"},
    {"opus", "opus", "opus", false, true, 5, "encoder"},
    {"flac", "flac", "flac", true, true, 0, ""},
    // WAV holds no tags; with --tags it gets none of the source's either.
    {"wav", "wav", "pcm", true, false, 0, ""},
};

// An empty codec means the track is copied, so the track's own codec is expected. "pcm" picks
// 24-bit for sources deeper than 16 bits and 16-bit otherwise: the 24-bit flac track gives
// pcm_s24le, and the aac track (depth 0) gives pcm_s16le.
QString expectedCodec(const Format &format, const SourceTrack &source)
{
    const QString codec = QString::fromUtf8(format.codec);
    if (codec.isEmpty())
        return QString::fromUtf8(source.codec);
    if (codec == QStringLiteral("pcm"))
        return source.depth > 16 ? QStringLiteral("pcm_s24le") : QStringLiteral("pcm_s16le");
    return codec;
}

// Opus output is always expected at 48000. MP3 is capped at 48000, so the 96000 flac track comes
// out at 48000 and the 44100 tracks keep their rate. Every other format keeps the source rate.
int expectedRate(const Format &format, const SourceTrack &source)
{
    if (format.name == std::string_view("opus"))
        return 48000;
    // The MP3 encoder's highest rate; the specified mode leaves the choice to the converter.
    if (format.name == std::string_view("mp3"))
        return std::min(source.sampleRate, 48000);
    return source.sampleRate;
}

// The tags of track k (1-based) with --tags: exactly the four, beside what the container writes itself.
void expectTags(const Format &format, const Probed &output, int k)
{
    if (!format.holdsTags) {
        EXPECT_TRUE(output.tags.isEmpty()) << QJsonDocument(output.tags).toJson().toStdString();
        return;
    }
    const SourceTrack &source = film[k - 1];
    // Track 4 keeps "Studio master"; track 2 has no title and expects "Film 2".
    const QString title = *source.title ? QString::fromUtf8(source.title) : QStringLiteral("Film %1").arg(k);
    EXPECT_EQ(output.tags.value(QStringLiteral("title")).toString(), title);
    EXPECT_EQ(output.tags.value(QStringLiteral("album")).toString(), QStringLiteral("A Film"));
    // "k/8", as in "2/8" for the ac3 track.
    EXPECT_EQ(output.tags.value(QStringLiteral("track")).toString(), QStringLiteral("%1/%2").arg(k).arg(filmTracks));
    // MPEG-4 writes "und" for a track without a language.
    const QString language = *source.language    ? QString::fromUtf8(source.language)
        : format.name == std::string_view("aac") ? QStringLiteral("und")
                                                 : QString();
    EXPECT_EQ(output.tags.value(QStringLiteral("language")).toString(), language);
    // Any value carrying the converter's library version stamp (Lavc or Lavf followed by a digit)
    // fails the check, whatever its key.
    static const QRegularExpression versionStamp(QStringLiteral("Lav[cf][0-9]"));
    // The allowed keys are the container's own, split on spaces, plus the four. Any other key
    // fails, so a source tag carried over without being asked for shows up here.
    const QStringList known = QString::fromUtf8(format.ownKeys).split(QLatin1Char(' '), Qt::SkipEmptyParts)
        + QStringList{QStringLiteral("title"), QStringLiteral("album"), QStringLiteral("track"),
                      QStringLiteral("language")};
    for (auto tag = output.tags.begin(); tag != output.tags.end(); ++tag) {
        EXPECT_TRUE(known.contains(tag.key())) << "a tag from elsewhere: " << tag.key().toStdString();
        EXPECT_FALSE(versionStamp.match(tag.value().toString()).hasMatch())
            << tag.key().toStdString() << "=" << tag.value().toString().toStdString();
    }
}

// Each parameter's test gets a fresh QTemporaryDir, which is removed when the fixture is
// destroyed.
class FormatMatrix : public ::testing::TestWithParam<Format> {
protected:
    QTemporaryDir dir_;
};

} // namespace

TEST_P(FormatMatrix, EverySourceTrackInTheFormat)
{
    const Format &format = GetParam();
    const QString source = fixture(QStringLiteral("formats/Film.mkv"));
    const QString out = dir_.filePath(QStringLiteral("out"));
    // --tags asks for the four tags that expectTags checks. run.out holds one output path per
    // line, in track order.
    const CliRun run = runTonvaleCli(QStringLiteral("extract"),
                                     {QStringLiteral("--format"), QString::fromUtf8(format.name),
                                      QStringLiteral("--tags"), QStringLiteral("-o"), out, source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), filmTracks) << run.err.toStdString();
    // The summary must appear exactly when the format re-encodes lossy tracks, and it must carry
    // the count, as in "5 tracks ..." for mp3.
    const QString said
        = QStringLiteral("%1 tracks were encoded from one lossy codec to another").arg(format.lossyToLossy);
    EXPECT_EQ(run.err.contains(said), format.lossyToLossy > 0) << run.err.toStdString();

    for (int k = 1; k <= filmTracks; ++k) {
        const SourceTrack &track = film[k - 1];
        SCOPED_TRACE(std::string("track ") + std::to_string(k) + " (" + track.codec + ") to " + format.name);
        const QString path = run.out.at(k - 1);
        // Outputs are named after the source's base name plus the 1-based track number, as in
        // out/Film 3.m4a.
        EXPECT_EQ(path, QStringLiteral("%1/Film %2.%3").arg(out).arg(k).arg(QString::fromUtf8(format.extension)));
        const Probed output = probe(path);
        const QString codec = expectedCodec(format, track);
        EXPECT_EQ(output.codec, codec);
        // MP3 holds two channels at most, so the 5.1 AC-3 and E-AC-3 tracks come out as stereo;
        // every other format keeps the channel count.
        EXPECT_EQ(output.channels,
                  format.name == std::string_view("mp3") ? std::min(track.channels, 2) : track.channels);
        EXPECT_EQ(output.sampleRate, expectedRate(format, track));
        // Every film track lasts one second, so each output must be within a tenth of a second of
        // that.
        EXPECT_LT(std::abs(output.duration - 1.0), 0.1) << output.duration;
        if (format.name == std::string_view("flac")) {
            // Lossy sources (depth 0) are expected at 16 bits and 24-bit sources at 24 bits.
            EXPECT_EQ(output.bitsPerRawSample, track.depth > 16 ? 24 : 16);
        }

        const QString map = QStringLiteral("0:a:%1").arg(k - 1);
        // A matching codec means the track was copied, so its packets must hash like the source
        // stream's. The output holds its track as stream 0:a:0.
        if (codec == QLatin1StringView(track.codec)) {
            EXPECT_EQ(packets(path, QStringLiteral("0:a:0")), packets(source, map))
                << "the packets are not the source's";
        }
        // Only a lossless source going into a lossless format promises identical samples. Lossy
        // sources are covered by the packet check when they are copied.
        if (format.lossless && track.depth > 0) {
            EXPECT_EQ(samples(path, QStringLiteral("0:a:0")), samples(source, map))
                << "the samples are not the source's";
        }
        expectTags(format, output, k);
    }
}

// The name generator gives suffixes such as /mp3; gtest accepts them because every name is
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Formats, FormatMatrix, ::testing::ValuesIn(formats),
                         [](const ::testing::TestParamInfo<Format> &info) { return std::string(info.param.name); });

TEST(FormatLayouts, EveryLayoutKeepsItsChannels)
{
    // The layout name, which is also the fixture file's base name, and its channel count.
    struct Layout {
        const char *name;
        int channels;
    };
    const Layout layouts[] = {{"2.1", 3},       {"4.0", 4},       {"quad(side)", 4},    {"5.0(side)", 5},
                              {"6.1(back)", 7}, {"7.1(wide)", 8}, {"hexadecagonal", 16}};
    // Each format gets its own run and its own temporary folder; mp3 is not among them.
    for (const char *format : {"aac", "opus", "flac", "wav"}) {
        QStringList files;
        for (const Layout &layout : layouts) {
            // FLAC holds eight channels at most.
            if (layout.channels <= 8 || format != std::string_view("flac"))
                files.append(fixture(QStringLiteral("layouts/%1.wav").arg(QString::fromUtf8(layout.name))));
        }
        QTemporaryDir dir;
        const CliRun run = runTonvaleCli(QStringLiteral("extract"),
                                         QStringList{QStringLiteral("--format"), QString::fromUtf8(format),
                                                     QStringLiteral("-o"), dir.filePath(QStringLiteral("out"))}
                                             + files);
        ASSERT_EQ(run.exitCode, 0) << format << ": " << run.err.toStdString();
        ASSERT_EQ(run.out.size(), files.size()) << format;
        // layouts[k] lines up with files[k] only because the one layout skipped for flac,
        // hexadecagonal with 16 channels, is the last entry. Skipping an earlier entry would shift
        // every later comparison.
        for (qsizetype k = 0; k < files.size(); ++k)
            EXPECT_EQ(probe(run.out.at(k)).channels, layouts[k].channels) << format << " " << layouts[k].name;
    }
}

// Every run here is a dry run on track 2, so the checks compare the printed converter arguments
// and nothing is encoded.
TEST(FormatOptions, MP3SwitchQualitiesAndUsageErrors)
{
    // The film's AC-3 5.1(side) track.
    const QStringList track{QStringLiteral("--track"), QStringLiteral("2"),
                            fixture(QStringLiteral("formats/Film.mkv"))};
    QTemporaryDir dir;
    // The options go after the track file. The first line of out is the planned converter command
    // as JSON.
    auto dryRun = [&](const QStringList &options) {
        return runTonvaleCli(
            QStringLiteral("extract"),
            QStringList{QStringLiteral("--dry-run"), QStringLiteral("-o"), dir.filePath(QStringLiteral("out"))} + track
                + options);
    };
    // --mp3 is --format mp3, and --format mp3 without a quality is the specified mode.
    const CliRun mp3 = dryRun({QStringLiteral("--mp3")});
    // The output must be identical whichever spelling is given, or if both are given.
    EXPECT_EQ(mp3.out, dryRun({QStringLiteral("--format"), QStringLiteral("mp3")}).out);
    EXPECT_EQ(mp3.out, dryRun({QStringLiteral("--mp3"), QStringLiteral("--format"), QStringLiteral("mp3")}).out);
    // libmp3lame followed directly by -y shows that no quality or bit-rate argument was added.
    EXPECT_TRUE(mp3.out.value(0).contains(QStringLiteral(R"("-c:a","libmp3lame","-y")")))
        << mp3.out.value(0).toStdString();

    struct Accepted {
        QStringList options;
        const char *arguments; // as the dry run's JSON has them
    };
    // Track 2 is 5.1, so aac and opus get a channelmap to the 5.1 layout. Opus without --quality
    // gets 384k and -ar 48000. 512k, 6k and 12 are accepted as the ends of their ranges.
    const Accepted accepted[] = {
        {{QStringLiteral("--format"), QStringLiteral("mp3"), QStringLiteral("--quality"), QStringLiteral("V2")},
         R"("-c:a","libmp3lame","-q:a","2")"},
        {{QStringLiteral("--quality"), QStringLiteral("320k"), QStringLiteral("--mp3")}, R"("-b:a","320k")"},
        {{QStringLiteral("--format"), QStringLiteral("aac"), QStringLiteral("--quality"), QStringLiteral("512k")},
         R"("-c:a","aac","-af","channelmap=channel_layout=5.1","-b:a","512k")"},
        {{QStringLiteral("--format"), QStringLiteral("opus")},
         R"("-c:a","libopus","-af","channelmap=channel_layout=5.1","-ar","48000","-b:a","384k")"},
        {{QStringLiteral("--format"), QStringLiteral("opus"), QStringLiteral("--quality"), QStringLiteral("6k")},
         R"("-b:a","6k")"},
        {{QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--quality"), QStringLiteral("12")},
         R"("-compression_level","12")"},
    };
    for (const Accepted &c : accepted) {
        const CliRun run = dryRun(c.options);
        EXPECT_EQ(run.exitCode, 0) << c.options.join(QLatin1Char(' ')).toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.value(0).contains(QString::fromUtf8(c.arguments))) << run.out.value(0).toStdString();
    }

    struct Refused {
        QStringList options;
        const char *message;
    };
    // Each case must exit with 2, print nothing on stdout and give its message on stderr. Format
    // names are case-sensitive, so "MP3" is refused. --quality without --format is checked against
    // copy. 321k, 511k and 13 each lie one step past the top of their range.
    const Refused refused[] = {
        {{QStringLiteral("--format"), QStringLiteral("ogg")}, "unknown FORMAT \"ogg\""},
        {{QStringLiteral("--format"), QStringLiteral("MP3")}, "unknown FORMAT \"MP3\""},
        {{QStringLiteral("--format")}, "--format needs a value"},
        {{QStringLiteral("--mp3"), QStringLiteral("--format"), QStringLiteral("flac")}, "--mp3 means --format mp3"},
        {{QStringLiteral("--format"), QStringLiteral("aac"), QStringLiteral("--format"), QStringLiteral("opus")},
         "only one --format"},
        {{QStringLiteral("--quality"), QStringLiteral("V2")}, "--quality is for mp3, aac, opus or flac, not copy"},
        {{QStringLiteral("--format"), QStringLiteral("mka"), QStringLiteral("--quality"), QStringLiteral("5")},
         "not mka"},
        {{QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("--quality"), QStringLiteral("16")},
         "not wav"},
        {{QStringLiteral("--mp3"), QStringLiteral("--quality"), QStringLiteral("V10")}, "V0 to V9, or 32k to 320k"},
        {{QStringLiteral("--mp3"), QStringLiteral("--quality"), QStringLiteral("321k")}, "not \"321k\""},
        {{QStringLiteral("--format"), QStringLiteral("aac"), QStringLiteral("--quality"), QStringLiteral("V2")},
         "32k to 512k"},
        {{QStringLiteral("--format"), QStringLiteral("opus"), QStringLiteral("--quality"), QStringLiteral("511k")},
         "6k to 510k"},
        {{QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--quality"), QStringLiteral("13")},
         "0 to 12"},
        {{QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--quality")}, "--quality needs a value"},
    };
    for (const Refused &c : refused) {
        const CliRun run = dryRun(c.options);
        const std::string given = c.options.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, 2) << given;
        EXPECT_TRUE(run.out.isEmpty()) << given;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << given << ": " << run.err.toStdString();
        // The usage that follows lists every format.
        for (const char *name : {"copy", "mka", "mp3", "aac", "opus", "flac", "wav"})
            EXPECT_TRUE(run.err.contains(QStringLiteral("\n                         %1 ").arg(QString::fromUtf8(name))))
                << given << name;
    }
}
