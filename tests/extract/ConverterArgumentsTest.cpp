// Converter argument lists, per track and in one pass: the worked example, the codec
// table, output names.
#include "extract/ConverterArguments.h"

#include "ExtractTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvale;

namespace {

// The specified two modes.
const OutputChoice copyMode = OutputChoice::fromMP3Switch(false);
// The switch set to true picks MP3 encoding, except for MP3 input, which is copied. The switch set
// to false copies every stream as it is.
const OutputChoice mp3Mode = OutputChoice::fromMP3Switch(true);

} // namespace

// In copy mode a track of a known codec gets that codec's extension. A codec outside the table,
// here truehd, keeps the input's extension, .mkv. In MP3 mode every output ends in .mp3.
TEST(BuildConverterArguments, WorkedExampleInBothModes)
{
    // Captures what is printed during the test, so the test can check at the end that this
    // function prints nothing.
    test::CapturedOutput output;
    const QString input = QStringLiteral("/Volumes/Media/Trip.mkv");
    const QString folder = QStringLiteral("/Volumes/Out/Extracted Audio Files");
    // The ids are stream indices and become "-map 0:<id>". The outputs are numbered by their
    // position in the list, starting at 1.
    const QStringList ids = test::strings({"1", "2"});
    const QStringList codecs = test::strings({"aac", "truehd"});

    // The per-track form repeats "-i <input>" for every track: eight arguments per track, each
    // ending with the output path after "-y".
    EXPECT_EQ(buildConverterArguments(input, folder, ids, codecs, copyMode).arguments,
              test::strings({"-i", "/Volumes/Media/Trip.mkv", "-map", "0:1", "-c:a", "copy", "-y",
                             "/Volumes/Out/Extracted Audio Files/Trip 1.aac", "-i", "/Volumes/Media/Trip.mkv", "-map",
                             "0:2", "-c:a", "copy", "-y", "/Volumes/Out/Extracted Audio Files/Trip 2.mkv"}));
    EXPECT_EQ(buildConverterArguments(input, folder, ids, codecs, mp3Mode).arguments,
              test::strings({"-i", "/Volumes/Media/Trip.mkv", "-map", "0:1", "-c:a", "libmp3lame", "-y",
                             "/Volumes/Out/Extracted Audio Files/Trip 1.mp3", "-i", "/Volumes/Media/Trip.mkv", "-map",
                             "0:2", "-c:a", "libmp3lame", "-y", "/Volumes/Out/Extracted Audio Files/Trip 2.mp3"}));
    EXPECT_EQ(buildConverterArguments(input, folder, ids, codecs, copyMode).outputPaths,
              test::strings(
                  {"/Volumes/Out/Extracted Audio Files/Trip 1.aac", "/Volumes/Out/Extracted Audio Files/Trip 2.mkv"}));
    // One reading: the input named once, the same outputs.
    EXPECT_EQ(buildSinglePassArguments(input, folder, ids, codecs, copyMode).arguments,
              test::strings({"-i", "/Volumes/Media/Trip.mkv", "-map", "0:1", "-c:a", "copy", "-y",
                             "/Volumes/Out/Extracted Audio Files/Trip 1.aac", "-map", "0:2", "-c:a", "copy", "-y",
                             "/Volumes/Out/Extracted Audio Files/Trip 2.mkv"}));
    EXPECT_EQ(buildSinglePassArguments(input, folder, ids, codecs, mp3Mode).arguments,
              test::strings({"-i", "/Volumes/Media/Trip.mkv", "-map", "0:1", "-c:a", "libmp3lame", "-y",
                             "/Volumes/Out/Extracted Audio Files/Trip 1.mp3", "-map", "0:2", "-c:a", "libmp3lame", "-y",
                             "/Volumes/Out/Extracted Audio Files/Trip 2.mp3"}));
    // The mode trace belongs to the desktop application, not to this function.
    EXPECT_EQ(output.text(), QString());
}

// Each row gives a codec, the extension its copied output gets, and the codec MP3 mode uses for
// it.
TEST(BuildConverterArguments, CodecTable)
{
    struct Row {
        const char *codec;
        const char *copyExtension;
        const char *mp3Codec;
    };
    // Codec names match case-sensitively, so "AAC" and the empty name fall back to the input's own
    // extension, mov. All PCM variants shown go to wav. Only mp3 is copied in MP3 mode.
    const Row rows[] = {
        {"mp3", "mp3", "copy"},
        {"aac", "aac", "libmp3lame"},
        {"ac3", "ac3", "libmp3lame"},
        {"dts", "dts", "libmp3lame"},
        {"eac3", "eac3", "libmp3lame"},
        {"mp2", "mp2", "libmp3lame"},
        {"pcm_s16le", "wav", "libmp3lame"},
        {"pcm_s32le", "wav", "libmp3lame"},
        {"pcm_u8", "wav", "libmp3lame"},
        {"flac", "mov", "libmp3lame"},
        {"AAC", "mov", "libmp3lame"},
        {"", "mov", "libmp3lame"},
    };
    for (const Row &row : rows) {
        const QStringList codecs{QString::fromUtf8(row.codec)};
        const QStringList copy = buildConverterArguments(QStringLiteral("/in/a.mov"), QStringLiteral("/out"),
                                                         {QStringLiteral("0")}, codecs, copyMode)
                                     .arguments;
        const QStringList mp3 = buildConverterArguments(QStringLiteral("/in/a.mov"), QStringLiteral("/out"),
                                                        {QStringLiteral("0")}, codecs, mp3Mode)
                                    .arguments;
        // One track always makes eight arguments: -i, input, -map, 0:id, -c:a, codec, -y, output.
        // Index 5 is the codec and index 7 is the path.
        ASSERT_EQ(copy.size(), 8);
        ASSERT_EQ(mp3.size(), 8);
        EXPECT_EQ(copy.at(5), QStringLiteral("copy")) << row.codec;
        EXPECT_EQ(copy.at(7), QStringLiteral("/out/a 1.") + QString::fromUtf8(row.copyExtension)) << row.codec;
        EXPECT_EQ(mp3.at(5), QString::fromUtf8(row.mp3Codec)) << row.codec;
        EXPECT_EQ(mp3.at(7), QStringLiteral("/out/a 1.mp3")) << row.codec;
    }
}

TEST(BuildConverterArguments, OutputNames)
{
    struct Case {
        const char *input;
        QStringList ids;
        QStringList codecs;
        std::optional<QString> baseName;
        QStringList outputs;
    };
    // Only the last extension is removed, so "Trip.2020.mkv" gives "Trip.2020". A name with no
    // extension, a trailing dot or only a leading dot keeps its whole name as the base. For a
    // codec outside the table it then gets .mka. A baseName given by the caller replaces the
    // file's own. Codecs beyond the last id are ignored, as in the last case.
    const Case cases[] = {
        // Numbered by position, not by stream index.
        {"/m/Trip.mkv", test::strings({"1", "3"}), test::strings({"aac", "ac3"}), std::nullopt,
         test::strings({"/o/Trip 1.aac", "/o/Trip 2.ac3"})},
        {"/m/Trip.2020.mkv", test::strings({"1"}), test::strings({"aac"}), std::nullopt,
         test::strings({"/o/Trip.2020 1.aac"})},
        // No extension and a codec outside the table: a container that holds anything.
        {"/m/recording", test::strings({"0"}), test::strings({"flac"}), std::nullopt,
         test::strings({"/o/recording 1.mka"})},
        {"/m/recording.", test::strings({"0"}), test::strings({"opus"}), std::nullopt,
         test::strings({"/o/recording 1.mka"})},
        {"/m/.hidden", test::strings({"0"}), test::strings({"flac"}), std::nullopt,
         test::strings({"/o/.hidden 1.mka"})},
        {"/m/Trip.mkv", test::strings({"1", "2"}), test::strings({"aac", "aac"}), QStringLiteral("Trip (2)"),
         test::strings({"/o/Trip (2) 1.aac", "/o/Trip (2) 2.aac"})},
        {"/m/with space/a b.mkv", test::strings({"1"}), test::strings({"aac", "ac3"}), std::nullopt,
         test::strings({"/o/a b 1.aac"})},
    };
    for (const Case &c : cases) {
        const QString input = QString::fromUtf8(c.input);
        const ConverterArguments run = buildConverterArguments(input, QStringLiteral("/o"), c.ids, c.codecs, copyMode,
                                                               c.baseName);
        EXPECT_EQ(run.outputPaths, c.outputs) << c.input;
        // The length follows the number of ids, not the number of codecs.
        ASSERT_EQ(run.arguments.size(), c.ids.size() * 8);
        // For track k the input, the map and the output sit at offsets 8k+1, 8k+3 and 8k+7.
        for (qsizetype k = 0; k < c.ids.size(); ++k) {
            EXPECT_EQ(run.arguments.at(8 * k + 1), input);
            EXPECT_EQ(run.arguments.at(8 * k + 3), QStringLiteral("0:") + c.ids.at(k));
            EXPECT_EQ(run.arguments.at(8 * k + 7), run.outputPaths.value(k));
        }
        // The single-pass form: the same outputs, the input once at the front, then
        // six arguments per track.
        const ConverterArguments once = buildSinglePassArguments(input, QStringLiteral("/o"), c.ids, c.codecs, copyMode,
                                                                 c.baseName);
        EXPECT_EQ(once.outputPaths, c.outputs) << c.input;
        // The single-pass form has "-i input" once, then six arguments per track: -map, 0:id,
        // -c:a, codec, -y, output.
        ASSERT_EQ(once.arguments.size(), 2 + c.ids.size() * 6);
        EXPECT_EQ(once.arguments.mid(0, 2), (QStringList{QStringLiteral("-i"), input}));
        EXPECT_EQ(once.arguments.count(QStringLiteral("-i")), 1) << c.input;
        for (qsizetype k = 0; k < c.ids.size(); ++k) {
            EXPECT_EQ(once.arguments.at(2 + 6 * k + 1), QStringLiteral("0:") + c.ids.at(k));
            EXPECT_EQ(once.arguments.at(2 + 6 * k + 5), once.outputPaths.value(k));
        }
    }
}

// With no ids, neither form writes anything, so a caller can tell from the empty list that there
// is nothing to run.
TEST(BuildConverterArguments, NoAudioGivesNoArguments)
{
    const ConverterArguments run = buildConverterArguments(QStringLiteral("/m/a.mkv"), QStringLiteral("/o"), {}, {},
                                                           mp3Mode);
    EXPECT_TRUE(run.arguments.isEmpty());
    EXPECT_TRUE(run.outputPaths.isEmpty());
    const ConverterArguments once = buildSinglePassArguments(QStringLiteral("/m/a.mkv"), QStringLiteral("/o"), {}, {},
                                                             copyMode);
    EXPECT_TRUE(once.arguments.isEmpty()) << "not even the input";
    EXPECT_TRUE(once.outputPaths.isEmpty());
}
