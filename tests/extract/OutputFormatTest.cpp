// The format table's qualities, each track's conversion (copy or encode, layouts,
// depths, rates) and the tags of a job's outputs, as argument lists.
#include "extract/OutputFormat.h"
#include "extract/ConverterArguments.h"
#include "extract/TrackConversion.h"

#include "ExtractTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvale;
using Id = OutputFormat::Id;

// Quality rules as the table shows them. MP3 takes V0 to V9 in either case as -q:a, or bit rates
// from 32k, with K written back as k. AAC goes up to 512k, Opus takes 6k to 510k, and FLAC takes
// compression levels 0 to 12. Copy, Matroska and WAV accept no quality. A bare number is refused
// for MP3, and so are a V level for AAC and a negative rate.
TEST(OutputFormat, QualitiesEachFormatTakes)
{
    struct Case {
        Id format;
        const char *text;
        std::optional<QStringList> arguments; // nothing: refused
    };
    const Case cases[] = {
        {Id::MP3, "V0", test::strings({"-q:a", "0"})},
        {Id::MP3, "v9", test::strings({"-q:a", "9"})},
        {Id::MP3, "V10", std::nullopt},
        {Id::MP3, "32k", test::strings({"-b:a", "32k"})},
        {Id::MP3, "320K", test::strings({"-b:a", "320k"})},
        {Id::MP3, "31k", std::nullopt},
        {Id::MP3, "2", std::nullopt},
        {Id::AAC, "512k", test::strings({"-b:a", "512k"})},
        {Id::AAC, "513k", std::nullopt},
        {Id::AAC, "V2", std::nullopt},
        {Id::Opus, "6k", test::strings({"-b:a", "6k"})},
        {Id::Opus, "510k", test::strings({"-b:a", "510k"})},
        {Id::Opus, "5k", std::nullopt},
        {Id::Opus, "-6k", std::nullopt},
        {Id::FLAC, "0", test::strings({"-compression_level", "0"})},
        {Id::FLAC, "12", test::strings({"-compression_level", "12"})},
        {Id::FLAC, "13", std::nullopt},
        {Id::FLAC, "", std::nullopt},
        {Id::Copy, "V2", std::nullopt},
        {Id::Matroska, "5", std::nullopt},
        {Id::WAV, "16", std::nullopt},
    };
    for (const Case &c : cases) {
        const OutputFormat &format = OutputFormat::of(c.format);
        const std::optional<OutputQuality> quality = format.readQuality(QString::fromUtf8(c.text));
        // The format name and the text are streamed so a failing row can be identified.
        EXPECT_EQ(quality.has_value(), c.arguments.has_value()) << format.name << " " << c.text;
        // Arguments are compared only when both sides have them; a mismatch in presence is already
        // reported above.
        if (quality && c.arguments) {
            EXPECT_EQ(format.qualityArguments(quality, 2), *c.arguments) << format.name << " " << c.text;
        }
    }
    // Every name leads back to its row, in the order front ends list them.
    EXPECT_EQ(OutputFormat::names(), QStringLiteral("copy, mka, mp3, aac, opus, flac, wav"));
    // Each row of all() must be found again by its own name. An extension such as m4a is not a
    // name and yields null.
    for (const OutputFormat &format : OutputFormat::all())
        EXPECT_EQ(OutputFormat::named(QString::fromUtf8(format.name)), &format);
    EXPECT_EQ(OutputFormat::named(QStringLiteral("m4a")), nullptr);
}

// Bit rates follow the channel count at 64k each: 6 channels give 384k and 3 give 192k. Eight
// channels give 512k for AAC but 510k for Opus. Unknown channels are priced as two, giving 128k.
// Opus renames 5.1(side) to 5.1 and 2.1 to 3.0 through channelmap, and 16 channels use mapping
// family 255. FLAC gets s16 from lossy sources and s32 for 24-bit samples. WAV copies s24 and s32
// PCM, turns f32 into s32 and u8 into s16, and always adds -rf64 auto.
TEST(TrackConversion, CopyOrEncodeLayoutsDepthsAndRates)
{
    struct Case {
        Id format;
        const char *codec;
        AudioDetails details;
        const char *extension;
        QStringList arguments;
        bool lossyToLossy;
    };
    // Every sound here is at 48000 Hz; only channels, layout, depth and profile vary.
    const auto sound = [](int channels, const char *layout, int bits = 0, const char *profile = "") {
        return AudioDetails{{}, channels, QString::fromUtf8(layout), 48000, bits, QString::fromUtf8(profile)};
    };
    const Case cases[] = {
        // The specified two modes, unchanged.
        {Id::Copy, "truehd", sound(8, "7.1"), "mkv", test::strings({"-c:a", "copy"}), false},
        {Id::MP3, "ac3", sound(6, "5.1(side)"), "mp3", test::strings({"-c:a", "libmp3lame"}), true},
        {Id::MP3, "mp3", sound(2, "stereo"), "mp3", test::strings({"-c:a", "copy"}), false},
        {Id::Matroska, "truehd", sound(8, "7.1", 24), "mka", test::strings({"-c:a", "copy"}), false},
        // Same codec: copied into the format's container.
        {Id::AAC, "aac", sound(2, "stereo"), "m4a", test::strings({"-c:a", "copy"}), false},
        {Id::Opus, "opus", sound(2, "stereo"), "opus", test::strings({"-c:a", "copy"}), false},
        {Id::FLAC, "flac", sound(2, "stereo", 24), "flac", test::strings({"-c:a", "copy"}), false},
        // Layouts an encoder refuses keep their channels under another name.
        {Id::Opus, "ac3", sound(6, "5.1(side)"), "opus",
         test::strings({"-c:a", "libopus", "-af", "channelmap=channel_layout=5.1", "-ar", "48000", "-b:a", "384k"}),
         true},
        {Id::Opus, "flac", sound(3, "2.1", 16), "opus",
         test::strings({"-c:a", "libopus", "-af", "channelmap=channel_layout=3.0", "-ar", "48000", "-b:a", "192k"}),
         false},
        {Id::Opus, "truehd", sound(8, "7.1", 24), "opus",
         test::strings({"-c:a", "libopus", "-ar", "48000", "-b:a", "510k"}), false},
        {Id::Opus, "pcm_s16le", sound(16, "hexadecagonal"), "opus",
         test::strings({"-c:a", "libopus", "-mapping_family", "255", "-ar", "48000", "-b:a", "510k"}), false},
        {Id::AAC, "ac3", sound(6, "5.1(side)"), "m4a",
         test::strings({"-c:a", "aac", "-af", "channelmap=channel_layout=5.1", "-b:a", "384k"}), true},
        {Id::AAC, "eac3", sound(8, "7.1"), "m4a", test::strings({"-c:a", "aac", "-b:a", "512k"}), true},
        // Unknown channels: the encoder's layout and two channels' bit rate.
        {Id::AAC, "dts", AudioDetails{}, "m4a", test::strings({"-c:a", "aac", "-b:a", "128k"}), true},
        {Id::AAC, "dts", sound(6, "5.1(side)", 24, "DTS-HD MA"), "m4a",
         test::strings({"-c:a", "aac", "-af", "channelmap=channel_layout=5.1", "-b:a", "384k"}), false},
        // Depths: 16 bits for lossy sound, the source's for lossless.
        {Id::FLAC, "aac", sound(2, "stereo"), "flac",
         test::strings({"-c:a", "flac", "-sample_fmt", "s16", "-compression_level", "5"}), false},
        {Id::FLAC, "pcm_s24le", sound(2, ""), "flac",
         test::strings({"-c:a", "flac", "-sample_fmt", "s32", "-compression_level", "5"}), false},
        {Id::FLAC, "alac", sound(2, "stereo", 16), "flac",
         test::strings({"-c:a", "flac", "-sample_fmt", "s16", "-compression_level", "5"}), false},
        {Id::WAV, "pcm_s24le", sound(2, ""), "wav", test::strings({"-c:a", "copy", "-rf64", "auto"}), false},
        {Id::WAV, "flac", sound(2, "stereo", 24), "wav", test::strings({"-c:a", "pcm_s24le", "-rf64", "auto"}), false},
        {Id::WAV, "truehd", sound(8, "7.1", 24), "wav", test::strings({"-c:a", "pcm_s24le", "-rf64", "auto"}), false},
        {Id::WAV, "pcm_s32le", sound(2, ""), "wav", test::strings({"-c:a", "copy", "-rf64", "auto"}), false},
        {Id::WAV, "pcm_f32le", sound(2, ""), "wav", test::strings({"-c:a", "pcm_s32le", "-rf64", "auto"}), false},
        {Id::WAV, "pcm_u8", sound(1, "mono"), "wav", test::strings({"-c:a", "pcm_s16le", "-rf64", "auto"}), false},
        {Id::WAV, "vorbis", sound(2, "stereo"), "wav", test::strings({"-c:a", "pcm_s16le", "-rf64", "auto"}), false},
    };
    for (const Case &c : cases) {
        // The choice carries only the format, and the source's own container is "mkv".
        const TrackConversion conversion = TrackConversion::of(QString::fromUtf8(c.codec), c.details,
                                                               OutputChoice{c.format}, QStringLiteral("mkv"));
        const std::string what = std::string(OutputFormat::of(c.format).name) + " of " + c.codec;
        EXPECT_EQ(conversion.extension, QString::fromUtf8(c.extension)) << what;
        EXPECT_EQ(conversion.arguments, c.arguments) << what;
        // A conversion counts as encoding exactly when the second argument is not "copy".
        EXPECT_EQ(conversion.encodes, c.arguments.value(1) != QStringLiteral("copy")) << what;
        // DTS with no details counts as lossy to lossy, while DTS with the "DTS-HD MA" profile
        // does not.
        EXPECT_EQ(conversion.lossyToLossy, c.lossyToLossy) << what;
    }
}

namespace {

// Builds details with only a title set, for tracks whose title should become a tag.
AudioDetails titled(const QString &title)
{
    AudioDetails details;
    details.title = title;
    return details;
}

} // namespace

// Each output first drops the source's global and stream metadata and asks for bitexact output,
// then writes its own tags. A track with a title uses it for both the file and the stream title,
// for example Dub. A track without one is titled from the base name plus its number, "Film (2) 4".
// The album comes from the input's file name when the source has no title, and track=2/5 uses the
// source's total of 5. The "und" language is not written.
TEST(TrackConversion, TagsOfEachOutput)
{
    const QList<OutputTrack> tracks{
        {QStringLiteral("1"), QStringLiteral("ac3"), 2, QStringLiteral("jpn"), titled(QStringLiteral("Dub"))},
        {QStringLiteral("2"), QStringLiteral("aac"), 4, QStringLiteral("und"), {}},
    };
    // The last field of this OutputChoice is set here and in each layout below, yet the raw copy
    // further down still gets no tags.
    const TrackLayout tagged{OutputChoice{Id::Matroska, std::nullopt, true}, false, false};
    const ConverterArguments run = buildTrackArguments(QStringLiteral("/m/Film.mkv"), QStringLiteral("/o"), tracks,
                                                       tagged, QStringLiteral("Film (2)"), SourceFacts{{}, 5});
    const QStringList dropSource = test::strings(
        {"-map_metadata:g", "-1", "-map_metadata:s", "-1", "-fflags", "+bitexact"});
    EXPECT_EQ(run.arguments,
              test::strings({"-i", "/m/Film.mkv", "-map", "0:1", "-c:a", "copy"}) + dropSource
                  + test::strings({"-metadata", "title=Dub", "-metadata", "album=Film", "-metadata", "track=2/5",
                                   "-metadata:s:a:0", "title=Dub", "-metadata:s:a:0", "language=jpn", "-y",
                                   "/o/Film (2) 2.mka", "-i", "/m/Film.mkv", "-map", "0:2", "-c:a", "copy"})
                  + dropSource
                  + test::strings({"-metadata", "title=Film (2) 4", "-metadata", "album=Film", "-metadata", "track=4/5",
                                   "-metadata:s:a:0", "title=Film (2) 4", "-y", "/o/Film (2) 4.mka"}));

    // MP3 keeps the language among the file's tags; copies into raw streams get none.
    const QStringList mp3 = buildTrackArguments(QStringLiteral("/m/Film.mkv"), QStringLiteral("/o"), tracks.mid(0, 1),
                                                TrackLayout{OutputChoice{Id::MP3, std::nullopt, true}, false, false},
                                                std::nullopt, SourceFacts{QStringLiteral("A Film"), 0})
                                .arguments;
    // The six leading items are -i, the input, -map, its stream, -c:a and the encoder. The next
    // twelve are the drop-source flags and the file tags. A title of "A Film" becomes the album,
    // and a total of 0 gives track=2/2 for track 2.
    EXPECT_EQ(mp3.mid(6, 12),
              dropSource
                  + test::strings({"-metadata", "title=Dub", "-metadata", "album=A Film", "-metadata", "track=2/2"}));
    // MP3 writes the language twice, once among the file's tags and once on the stream.
    EXPECT_EQ(mp3.mid(18, 4), test::strings({"-metadata", "language=jpn", "-metadata:s:a:0", "language=jpn"}));
    const QStringList raw = buildTrackArguments(QStringLiteral("/m/Film.mkv"), QStringLiteral("/o"), tracks.mid(0, 1),
                                                TrackLayout{OutputChoice{Id::Copy, std::nullopt, true}, false, false})
                                .arguments;
    // Copying ac3 with the Copy format gives a raw .ac3 file with no tags, only the drop-source
    // flags.
    EXPECT_EQ(raw,
              test::strings({"-i", "/m/Film.mkv", "-map", "0:1", "-c:a", "copy"}) + dropSource
                  + test::strings({"-y", "/o/Film 2.ac3"}));

    // One reading: the same groups, the input named once.
    TrackLayout single = tagged;
    // With single pass on, one converter reading feeds every output group.
    single.singlePass = true;
    QStringList once = buildTrackArguments(QStringLiteral("/m/Film.mkv"), QStringLiteral("/o"), tracks, single,
                                           QStringLiteral("Film (2)"), SourceFacts{{}, 5})
                           .arguments;
    QStringList each = run.arguments;
    // Searching from index 2 skips the first "-i" at index 0 and finds the second track's input
    // pair, which is removed so both lists can be compared.
    each.remove(each.indexOf(QStringLiteral("-i"), 2), 2);
    EXPECT_EQ(once, each);
}
