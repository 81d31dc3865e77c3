// FileProbe built from report texts: the flag passes, validity, failures and the
// twelve metadata entries, plus the intake rule that reads them.
#include "ProbeTestSupport.h"

#include "probe/FileProbe.h"
#include "probe/Intake.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvale;

namespace {

// Fixture that probes report text against a real empty file in a temporary directory that lives as
// long as the test; name picks the extension the validity and intake rules look at.
class Report : public ::testing::Test {
protected:
    // The report is read for a real (empty) file of that name, so no size message interferes.
    FileProbe probe(const char *report, const QString &name = QStringLiteral("clip.mkv"))
    {
        // writeFile creates or truncates the file and returns the same path, which becomes the
        // probe's path.
        const QString path = test::writeFile(dir.filePath(name), {});
        return FileProbe::fromReport(path, QByteArray(report));
    }
    QTemporaryDir dir;
};

} // namespace

// A 1920x1080 stream gives ratio 1920/1080 ≈ 1.778; rotate "180" keeps that size and "90" swaps it
// to 1080x1920.
TEST_F(Report, FirstFramedVideoStreamSetsSizeAndRotation)
{
    // mpeg4 is not one of the codecs whose track pass updates the size again.
    const FileProbe upright = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"mpeg4",
        "avg_frame_rate":"25/1","width":1920,"height":1080,"tags":{"rotate":"180"}}]})J");
    EXPECT_TRUE(upright.hasVideoTrack());
    EXPECT_EQ(upright.videoWidth(), 1920);
    EXPECT_EQ(upright.videoHeight(), 1080);
    EXPECT_NEAR(*upright.videoRatio(), 1920.0 / 1080.0, 1e-12);

    const FileProbe turned = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"mpeg4",
        "avg_frame_rate":"25/1","width":1920,"height":1080,"tags":{"rotate":"90"}}]})J");
    EXPECT_EQ(turned.videoWidth(), 1080);
    EXPECT_EQ(turned.videoHeight(), 1920);
    // After the swap the ratio is 1080/1920 = 0.5625.
    EXPECT_DOUBLE_EQ(*turned.videoRatio(), 0.5625);

    // Only the texts "90" and "270" turn the picture; a number does not.
    const FileProbe numeric = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"mpeg4",
        "avg_frame_rate":"25/1","width":1920,"height":1080,"tags":{"rotate":90}}]})J");
    // The same rotate given as the number 90 leaves width 1920, unswapped.
    EXPECT_EQ(numeric.videoWidth(), 1920);

    // Zero or missing height: no ratio, and the file still probes.
    const FileProbe flat = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"mpeg4",
        "avg_frame_rate":"25/1","width":10,"height":0}]})J");
    // A zero height leaves no ratio, which avoids dividing by zero, yet the report is still valid.
    EXPECT_TRUE(flat.isValidMediaFile());
    EXPECT_EQ(flat.videoHeight(), 0);
    EXPECT_FALSE(flat.videoRatio().has_value());
    const FileProbe sizeless = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"mpeg4",
        "avg_frame_rate":"25/1","width":10}]})J");
    EXPECT_EQ(sizeless.videoHeight(), 0) << "the first framed video stream reads a missing side as 0";
    EXPECT_FALSE(sizeless.videoRatio().has_value());
}

// mjpeg with tag [0][0][0][0] and frame rate "0/0" is read as a cover picture: valid file, no
// video track, no width.
TEST_F(Report, CoverPictureAloneIsNoVideoButH264WithoutFrameRateIs)
{
    const FileProbe cover = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"mjpeg",
        "codec_tag_string":"[0][0][0][0]","avg_frame_rate":"0/0","width":600,"height":600}]})J");
    EXPECT_TRUE(cover.isValidMediaFile());
    EXPECT_FALSE(cover.hasVideoTrack());
    EXPECT_FALSE(cover.videoWidth().has_value());

    // h264 with the same "0/0" frame rate still counts as video and sets a 640 width.
    const FileProbe h264 = probe(R"J({"streams":[{"index":0,"codec_type":"video","codec_name":"h264",
        "avg_frame_rate":"0/0","width":640,"height":360}]})J");
    EXPECT_TRUE(h264.hasVideoTrack());
    EXPECT_EQ(h264.videoWidth(), 640);
}

// Each row is a streams array; moreThanTwo needs channels above two on any stream kind, and a
// missing or null video codec name marks the file encrypted.
TEST_F(Report, StreamFlagTable)
{
    const struct {
        const char *name;
        const char *streams;
        bool encrypted, audio, moreThanTwo, subtitle;
    } cases[] = {
        {"video without codec name is encrypted", R"J([{"codec_type":"video","avg_frame_rate":"25/1"}])J", true, false,
         false, false},
        {"null codec name too", R"J([{"codec_type":"video","codec_name":null}])J", true, false, false, false},
        {"stereo", R"J([{"codec_type":"audio","codec_name":"aac","channels":2}])J", false, true, false, false},
        {"three channels", R"J([{"codec_type":"audio","codec_name":"aac","channels":3}])J", false, true, true, false},
        {"5.1", R"J([{"codec_type":"audio","codec_name":"ac3","channels":6}])J", false, true, true, false},
        {"channels on a non-audio stream count", R"J([{"codec_type":"data","channels":4}])J", false, false, true,
         false},
        {"channels as text are skipped", R"J([{"codec_type":"audio","channels":"6"}])J", false, true, false, false},
        {"boolean channels count as 1", R"J([{"codec_type":"audio","channels":true}])J", false, true, false, false},
        {"bitmap subtitle", R"J([{"codec_type":"subtitle","codec_name":"hdmv_pgs_subtitle"}])J", false, false, false,
         true},
        {"QuickTime text track", R"J([{"codec_type":"subtitle","codec_name":"mov_text","codec_tag_string":"text"}])J",
         false, false, false, false},
        {"subtitle without codec", R"J([{"codec_type":"subtitle"}])J", false, false, false, false},
        {"kinds compare case-sensitively", R"J([{"codec_type":"Audio","channels":1}])J", false, false, false, false},
    };
    for (const auto &c : cases) {
        // Wraps the row into {"streams":...}, making one report per case.
        const std::string report = std::string(R"J({"streams":)J") + c.streams + "}";
        const FileProbe p = probe(report.c_str());
        // Every row has one stream and the default clip.mkv name, so all are valid and only the
        // flags differ.
        EXPECT_TRUE(p.isValidMediaFile()) << c.name;
        EXPECT_EQ(p.isEncrypted(), c.encrypted) << c.name;
        EXPECT_EQ(p.hasAudioTrack(), c.audio) << c.name;
        EXPECT_EQ(p.hasAudioTrackWhichHasMoreThanTwoChannels(), c.moreThanTwo) << c.name;
        EXPECT_EQ(p.hasSubtitleTrack(), c.subtitle) << c.name;
    }
}

// Duration and bit rate are parsed from format texts: "5025.600000" gives 5025.6 and "1411200"
// gives 1411200.
TEST_F(Report, DurationAndBitRateFromFormatTexts)
{
    const FileProbe p = probe(R"J({"streams":[{"codec_type":"audio"}],
        "format":{"duration":"5025.600000","bit_rate":"1411200"}})J");
    EXPECT_DOUBLE_EQ(p.duration(), 5025.6);
    EXPECT_EQ(p.bitRate(), 1411200);
    EXPECT_EQ(p.numberOfStreams(), 1);

    // With no format object both read as 0.
    const FileProbe bare = probe(R"J({"streams":[{"codec_type":"audio"}]})J");
    EXPECT_EQ(bare.duration(), 0);
    EXPECT_EQ(bare.bitRate(), 0);
}

// A name with no extension is valid; .txt is refused in upper or lower case, yet the stream count
// is still read.
TEST_F(Report, ValidityByStreamsAndExtension)
{
    const char *oneStream = R"J({"streams":[{"codec_type":"audio","codec_name":"aac"}]})J";
    EXPECT_TRUE(probe(oneStream, QStringLiteral("clip")).isValidMediaFile()) << "no extension";
    EXPECT_FALSE(probe(oneStream, QStringLiteral("notes.txt")).isValidMediaFile());
    const FileProbe upper = probe(oneStream, QStringLiteral("NOTES.TXT"));
    EXPECT_FALSE(upper.isValidMediaFile());
    EXPECT_EQ(upper.numberOfStreams(), 1);
    // The invalid .TXT probe keeps its stream count but builds no track list.
    EXPECT_TRUE(upper.tracksInfo().isEmpty());
    EXPECT_EQ(Intake::decide(upper).reason.toStdString(), "not a valid media file (.txt files are never taken)");

    // An empty streams array is invalid without being an error, and the format's "3.0" duration is
    // not read.
    const FileProbe empty = probe(R"J({"streams":[],"format":{"duration":"3.0"}})J");
    EXPECT_FALSE(empty.isValidMediaFile());
    EXPECT_FALSE(empty.hasErrors());
    EXPECT_EQ(empty.duration(), 0) << "nothing is read from an invalid report";
    EXPECT_EQ(Intake::decide(empty).reason.toStdString(), "not a valid media file (no streams found)");
}

// A report with an "error" object has errors, no streams, tracks or metadata, and its string is
// repeated in probeProblem and in the intake reason.
TEST_F(Report, ErrorReportSetsErrorsAndKeepsItsMessage)
{
    const FileProbe p = probe(
        R"J({"error":{"code":-1094995529,"string":"Invalid data found when processing input"}})J");
    EXPECT_TRUE(p.hasErrors());
    EXPECT_FALSE(p.isValidMediaFile());
    EXPECT_EQ(p.numberOfStreams(), 0);
    EXPECT_TRUE(p.tracksInfo().isEmpty());
    EXPECT_TRUE(p.metadata().isEmpty());
    EXPECT_EQ(p.probeProblem(), QStringLiteral("report error: Invalid data found when processing input"));
    const Intake::Decision decision = Intake::decide(p);
    EXPECT_FALSE(decision.taken);
    EXPECT_EQ(decision.reason.toStdString(), "the probe reported an error: Invalid data found when processing input");

    // Any value under "error" counts, even alongside streams.
    EXPECT_TRUE(probe(R"J({"error":null,"streams":[{"codec_type":"audio"}]})J").hasErrors());
}

// foundNoMedia is true for the invalid-data error code, an empty streams array and a .txt name,
// and false for the permission error, an error without a code, real media and text that is not
// JSON.
TEST_F(Report, FoundNoMediaOnlyWhenTheSnifferReadTheFile)
{
    const struct {
        const char *what;
        const char *report;
        const char *name;
        bool noMedia;
    } cases[] = {
        {"data in no known format", R"J({"error":{"code":-1094995529,"string":"Invalid data found"}})J", "a.mkv", true},
        {"no streams", R"J({"streams":[],"format":{}})J", "a.mkv", true},
        {"a text with streams", R"J({"streams":[{"codec_type":"data"}]})J", "a.txt", true},
        {"no permission", R"J({"error":{"code":-13,"string":"Permission denied"}})J", "a.mkv", false},
        {"an error without its code", R"J({"error":{"string":"Invalid data found"}})J", "a.mkv", false},
        {"media", R"J({"streams":[{"codec_type":"video","codec_name":"h264"}]})J", "a.mkv", false},
        {"no report", "not json", "a.mkv", false},
    };
    for (const auto &c : cases) {
        // Collects the diagnostic lines written while each case is probed, such as the parser
        // message for the non-JSON case.
        test::CapturedOutput diagnostics;
        EXPECT_EQ(probe(c.report, QString::fromUtf8(c.name)).foundNoMedia(), c.noMedia) << c.what;
    }
}

// Empty text, plain text, a cut-off object and a cut-off array all fail to parse.
TEST_F(Report, OutputThatIsNotJsonLeavesOnlyTheFileFacts)
{
    for (const char *output : {"", "not json", R"J({"streams":[{"codec_type":)J", "[1,2"}) {
        test::CapturedOutput diagnostics;
        const FileProbe p = probe(output);
        EXPECT_FALSE(p.hasErrors()) << output;
        EXPECT_FALSE(p.isValidMediaFile()) << output;
        EXPECT_TRUE(p.probeProblem().startsWith(QStringLiteral("report did not parse: "))) << output;
        // Each failed parse writes one line, so exactly one newline is expected.
        EXPECT_EQ(diagnostics.countOf("\n"), 1) << "one line with the parser's message: " << diagnostics.bytes();
        // The file facts are still read: size 0 of the empty file, its path, and a file-scheme
        // URL.
        EXPECT_EQ(p.fileSize(), 0u);
        EXPECT_TRUE(p.fileFullPath().has_value());
        EXPECT_EQ(p.fileFullURL()->scheme(), QStringLiteral("file"));
    }
}

// The twelve entries keep a fixed order; the number 2019 is shown as "2019", hd_video "1" as "Yes"
// and media_type "9" as "Movie".
TEST_F(Report, MetadataHasTwelveEntriesInOrder)
{
    const FileProbe tagged = probe(R"J({"streams":[{"codec_type":"audio"}],"format":{"tags":{
        "title":"T","description":"D","synopsis":"S","date":2019,"genre":"G","hd_video":"1",
        "media_type":"9","composer":"C","iTunEXTC":"R","encoder":"E","copyright":"(c)","comment":"M"}}})J");
    const QList<MetadataEntry> expected = {
        {QStringLiteral("Title"), QStringLiteral("T")},
        {QStringLiteral("Tagline"), QStringLiteral("D")},
        {QStringLiteral("Synopsis"), QStringLiteral("S")},
        {QStringLiteral("Release Date"), QStringLiteral("2019")},
        {QStringLiteral("Genre"), QStringLiteral("G")},
        {QStringLiteral("HD"), QStringLiteral("Yes")},
        {QStringLiteral("Media Kind"), QStringLiteral("Movie")},
        {QStringLiteral("Composer"), QStringLiteral("C")},
        {QStringLiteral("Rating"), QStringLiteral("R")},
        {QStringLiteral("Encoder"), QStringLiteral("E")},
        {QStringLiteral("Copyright"), QStringLiteral("(c)")},
        {QStringLiteral("Comment"), QStringLiteral("M")},
    };
    EXPECT_EQ(tagged.metadata(), expected);

    // Tag keys match case-sensitively, so "Title" is ignored; hd_video "2" reads as "No" and
    // media_type "10" as empty, giving eleven empty values plus HD.
    const FileProbe bare = probe(R"J({"streams":[{"codec_type":"audio"}],"format":{"tags":{
        "Title":"capital T is another tag","hd_video":"2","media_type":"10"}}})J");
    ASSERT_EQ(bare.metadata().size(), 12);
    for (const MetadataEntry &entry : bare.metadata())
        EXPECT_EQ(entry.value, entry.key == QStringLiteral("HD") ? QStringLiteral("No") : QString())
            << entry.key.toStdString();

    const FileProbe noHd = probe(R"J({"streams":[{"codec_type":"audio"}],"format":{"tags":{"hd_video":"0"}}})J");
    // Index 5 is the HD entry in the fixed order, and "0" also reads as "No".
    EXPECT_EQ(noHd.metadata()[5].value, QStringLiteral("No"));
}

// .vob and .m4p are refused in any letter case, and the reason repeats the extension as written;
// only the last suffix counts, so "vob" and "movie.vob.mkv" are taken.
TEST_F(Report, IntakeRuleTable)
{
    const char *good
        = R"J({"streams":[{"codec_type":"video","codec_name":"h264","avg_frame_rate":"25/1","width":2,"height":2}]})J";
    // A video stream without a codec name marks the file encrypted, which intake refuses.
    const char *encrypted = R"J({"streams":[{"codec_type":"video","avg_frame_rate":"25/1"}]})J";
    const struct {
        const char *name;
        const char *report;
        bool taken;
        const char *reason;
    } cases[] = {
        {"movie.mkv", good, true, ""},
        {"movie.vob", good, false, "files with the extension .vob are not accepted"},
        {"movie.VOB", good, false, "files with the extension .VOB are not accepted"},
        {"song.m4p", good, false, "files with the extension .m4p are not accepted"},
        {"song.M4p", good, false, "files with the extension .M4p are not accepted"},
        {"vob", good, true, ""},
        {"movie.vob.mkv", good, true, ""},
        {"locked.mp4", encrypted, false, "the content is encrypted"},
    };
    for (const auto &c : cases) {
        const Intake::Decision decision = Intake::decide(probe(c.report, QString::fromUtf8(c.name)));
        EXPECT_EQ(decision.taken, c.taken) << c.name;
        EXPECT_EQ(decision.reason.toStdString(), c.reason) << c.name;
    }
}

// Chapter 1 gives 250 × 1/1000 = 0.25 to 2.0; chapter 2 gives 2000000000 × 1e-9 = 2.0 to 4.5;
// chapter 3 has no base and uses its texts; chapter 4 has start "N/A" and is dropped.
TEST_F(Report, ChaptersWithTheirTimesTitlesAndTheStartOfTheContainer)
{
    // Times from the integer and its base (exact), else from the decimal text; a
    // chapter with no usable time is left out; the title may be empty or missing.
    const FileProbe chaptered = probe(R"J({"streams":[{"index":0,"codec_type":"audio","codec_name":"aac"}],
        "format":{"start_time":"0.021000","duration":"8.0"},
        "chapters":[
          {"id":1,"time_base":"1/1000","start":250,"start_time":"0.250000","end":2000,"end_time":"2.000000",
           "tags":{"title":"Act/Two"}},
          {"id":2,"time_base":"1/1000000000","start":2000000000,"end":4500000000,"tags":{"title":""}},
          {"id":3,"start_time":"4.5","end_time":"6.25"},
          {"id":4,"time_base":"1/1000","start_time":"N/A","end_time":"7.0"}]})J");
    EXPECT_EQ(
        chaptered.chapters(),
        (QList<Chapter>{{0.25, 2.0, QStringLiteral("Act/Two")}, {2.0, 4.5, QString()}, {4.5, 6.25, std::nullopt}}));
    EXPECT_DOUBLE_EQ(chaptered.startTime(), 0.021);

    // With no chapters and no format start_time, the list is empty and startTime reads 0.
    const FileProbe plain = probe(R"J({"streams":[{"index":0,"codec_type":"audio","codec_name":"aac"}]})J");
    EXPECT_TRUE(plain.chapters().isEmpty());
    EXPECT_EQ(plain.startTime(), 0);
}
