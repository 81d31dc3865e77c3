// Stream kinds, their details and the dimension update, on report streams.
#include "probe/TrackInfo.h"
#include "probe/FileProbe.h"

#include <gtest/gtest.h>

using namespace tonvale;

namespace {

// Parses a JSON literal, used both for single streams and for whole reports.
JSON stream(const char *text)
{
    return JSON::parseData(std::string_view(text));
}

} // namespace

// Each case starts from a 640x360 geometry; the MJPG video has no size of its own, so its
// "640x360" comes from that geometry, while poster sizes come from the stream, even the text "7".
TEST(ClassifyStream, KindAndDetailTable)
{
    const struct {
        const char *name;
        const char *stream;
        const char *kind;
        const char *detail;
    } cases[] = {
        {"motion JPEG thumbnail tagged jpeg",
         R"J({"codec_type":"video","codec_name":"mjpeg","codec_tag_string":"jpeg","avg_frame_rate":"25/1"})J", "Other",
         "jpeg"},
        {"motion JPEG video",
         R"J({"codec_type":"video","codec_name":"mjpeg","codec_tag_string":"MJPG","avg_frame_rate":"25/1"})J", "Video",
         "640x360"},
        {"cover picture",
         R"J({"codec_type":"video","codec_name":"mjpeg","codec_tag_string":"[0][0][0][0]","avg_frame_rate":"0/0","width":600,"height":500})J",
         "Poster", "600x500"},
        {"png cover",
         R"J({"codec_type":"video","codec_name":"png","codec_tag_string":"[0][0][0][0]","avg_frame_rate":"0/0","width":"7","height":8})J",
         "Poster", "7x8"},
        {"unframed video of another codec",
         R"J({"codec_type":"video","codec_name":"gif","codec_tag_string":"[0][0][0][0]","avg_frame_rate":"0/0"})J",
         "Other", "[0][0][0][0]"},
        {"audio", R"J({"codec_type":"audio","codec_name":"ac3","channel_layout":"5.1(side)"})J", "Audio", "5.1(side)"},
        {"audio without layout", R"J({"codec_type":"audio","codec_name":"pcm_s16le"})J", "Audio", ""},
        {"subtitle", R"J({"codec_type":"subtitle","codec_name":"subrip","tags":{"language":"fre"}})J", "Subtitle",
         "fre"},
        {"QuickTime text track", R"J({"codec_type":"subtitle","codec_name":"mov_text","codec_tag_string":"text"})J",
         "Other", "text"},
        {"data stream", R"J({"codec_type":"data","codec_tag_string":"tmcd"})J", "Other", "tmcd"},
        {"attachment", R"J({"codec_type":"attachment","codec_name":"ttf"})J", "Other", ""},
        {"capitalised kind word is not a kind", R"J({"codec_type":"Audio","codec_name":"aac"})J", "Other", ""},
    };
    for (const auto &c : cases) {
        VideoGeometry video{true, 640, 360, 640.0 / 360.0};
        const TrackInfo info = TrackInfo::fromStream(stream(c.stream), QStringLiteral("/m/a.mkv"), video);
        EXPECT_EQ(info.trackType.toStdString(), c.kind) << c.name;
        EXPECT_EQ(info.trackSpecialInfo.toStdString(), c.detail) << c.name;
        // No case here uses h264, theora or WMV3, so the starting width stays 640 in every row.
        EXPECT_EQ(video.width, 640) << c.name << ": only h264, theora and WMV3 update the size";
    }
}

// Starting from 10x10 with no video track, only h264, theora and wmv3 tagged "WMV3" set 1280x720
// and mark a video track; lowercase "wmv3" leaves both unchanged.
TEST(ClassifyStream, DimensionUpdateOnlyForTrustedCodecs)
{
    const struct {
        const char *name;
        const char *stream;
        bool updates;
    } cases[] = {
        {"h264 without frame rate",
         R"J({"codec_type":"video","codec_name":"h264","avg_frame_rate":"0/0","width":1280,"height":720})J", true},
        {"theora", R"J({"codec_type":"video","codec_name":"theora","width":1280,"height":720})J", true},
        {"wmv3 tagged WMV3",
         R"J({"codec_type":"video","codec_name":"wmv3","codec_tag_string":"WMV3","width":1280,"height":720})J", true},
        {"wmv3 with another tag",
         R"J({"codec_type":"video","codec_name":"wmv3","codec_tag_string":"wmv3","avg_frame_rate":"25/1","width":1280,"height":720})J",
         false},
    };
    for (const auto &c : cases) {
        VideoGeometry video{false, 10, 10, 1.0};
        const QString kind = TrackInfo::classifyStream(stream(c.stream), video);
        EXPECT_EQ(kind, TrackInfo::video) << c.name;
        EXPECT_EQ(video.hasVideoTrack, c.updates) << c.name;
        EXPECT_EQ(video.width, c.updates ? 1280 : 10) << c.name;
        EXPECT_EQ(video.height, c.updates ? 720 : 10) << c.name;
    }
}

// rotate "270" on h264 swaps 1280x720 to 720x1280, so the ratio is 720/1280 = 0.5625 and the
// detail shows the swapped size.
TEST(ClassifyStream, RotatedH264SwapsSizeAndShowsIt)
{
    VideoGeometry video;
    const TrackInfo info = TrackInfo::fromStream(
        stream(
            R"J({"index":0,"codec_type":"video","codec_name":"h264","width":1280,"height":720,"tags":{"rotate":"270"}})J"),
        QStringLiteral("/m/a.mp4"), video);
    EXPECT_EQ(video.width, 720);
    EXPECT_EQ(video.height, 1280);
    EXPECT_DOUBLE_EQ(*video.ratio, 0.5625);
    EXPECT_EQ(info.trackSpecialInfo, QStringLiteral("720x1280"));
}

// For h264, a text width and a missing height clear width, height and ratio, and the detail is
// left empty.
TEST(ClassifyStream, H264WithoutSizeLeavesNoRatioAndNoDetail)
{
    VideoGeometry video{true, 640, 360, 640.0 / 360.0};
    const TrackInfo info = TrackInfo::fromStream(
        stream(R"J({"codec_type":"video","codec_name":"h264","width":"wide"})J"), QStringLiteral("/m/a.mp4"), video);
    EXPECT_FALSE(video.width.has_value());
    EXPECT_FALSE(video.height.has_value());
    EXPECT_FALSE(video.ratio.has_value());
    EXPECT_EQ(info.trackSpecialInfo, QString());
}

// The track id comes from the integer index 3 as the text "3", and the duration text "5025.600000"
// also gives the clock text "01:23:45.60".
TEST(TrackInfo, NineFieldsFromTheStream)
{
    const JSON report = stream(R"J({"streams":[{"index":3,"codec_type":"audio","codec_name":"aac",
        "channel_layout":"stereo","duration":"5025.600000","tags":{"language":"eng"}}]})J");
    // Indexes through the path streams, then 0, to reach the first stream object.
    const JSON audio = report[{"streams", 0}];
    VideoGeometry video;
    const TrackInfo info = TrackInfo::fromStream(audio, QStringLiteral("/m/My Film.mkv"), video);
    EXPECT_EQ(info.trackType, QStringLiteral("Audio"));
    EXPECT_EQ(info.trackCodec, QStringLiteral("aac"));
    EXPECT_EQ(info.trackID, QStringLiteral("3"));
    EXPECT_EQ(info.trackPresentInfile, QStringLiteral("/m/My Film.mkv"));
    EXPECT_EQ(info.trackSpecialInfo, QStringLiteral("stereo"));
    EXPECT_DOUBLE_EQ(info.trackDuration, 5025.6);
    EXPECT_EQ(info.trackDurationHuman, QStringLiteral("01:23:45.60"));
    EXPECT_EQ(info.trackLanguage, QStringLiteral("eng"));
    // The stream's own object from the report, shared rather than copied.
    EXPECT_EQ(&info.trackDictionary.content(), &audio.content());
    EXPECT_EQ(info.trackDictionary["channel_layout"], JSON("stereo"));
}

// The second h264 size sets the geometry once, so the vp9 stream shows 1920x1080 instead of its
// own 640x480, while the poster shows its own 300x300; tracks are still built for a path in a
// directory that does not exist.
TEST(TrackInfo, SecondVideoStreamShowsTheSizeThatWasSet)
{
    const FileProbe probe = FileProbe::fromReport(QStringLiteral("/nonexistent/dir/x.mp4"), QByteArray(R"J({"streams":[
        {"index":0,"codec_type":"video","codec_name":"h264","avg_frame_rate":"25/1","width":1920,"height":1080},
        {"index":1,"codec_type":"audio","codec_name":"aac","channel_layout":"stereo"},
        {"index":2,"codec_type":"video","codec_name":"mjpeg","codec_tag_string":"[0][0][0][0]","avg_frame_rate":"0/0","width":300,"height":300},
        {"index":3,"codec_type":"video","codec_name":"vp9","avg_frame_rate":"30/1","width":640,"height":480}]})J"));
    ASSERT_EQ(probe.tracksInfo().size(), 4);
    const QStringList expected = {QStringLiteral("Video 1920x1080"), QStringLiteral("Audio stereo"),
                                  QStringLiteral("Poster 300x300"), QStringLiteral("Video 1920x1080")};
    for (qsizetype i = 0; i < 4; ++i) {
        const TrackInfo &info = probe.tracksInfo()[i];
        EXPECT_EQ(info.trackType + QLatin1Char(' ') + info.trackSpecialInfo, expected[i]);
        EXPECT_EQ(info.trackID, QString::number(i));
    }
    EXPECT_EQ(probe.videoWidth(), 1920);
}

// A quarter turn comes from rotate texts "90" or "270", or else from a side-data rotation of ±90
// or 270 given as a number, even one in an entry with no type; a rotate tag, when present, decides
// alone.
TEST(ClassifyStream, QuarterTurnFromTagOrDisplayMatrix)
{
    const struct {
        const char *stream;
        bool turned;
    } cases[] = {
        {R"J({"tags":{"rotate":"90"}})J", true},
        {R"J({"tags":{"rotate":"270"}})J", true},
        {R"J({"tags":{"rotate":"180"}})J", false},
        {R"J({"tags":{"rotate":90}})J", false}, // a numeric tag is not the probe's text
        {R"J({"side_data_list":[{"side_data_type":"Display Matrix","rotation":-90}]})J", true},
        {R"J({"side_data_list":[{"side_data_type":"Display Matrix","rotation":270}]})J", true},
        {R"J({"side_data_list":[{"side_data_type":"Display Matrix","rotation":180}]})J", false},
        {R"J({"side_data_list":[{"side_data_type":"CPB properties"},{"rotation":-270.0}]})J", true},
        // The tag, when present, decides alone.
        {R"J({"tags":{"rotate":"0"},"side_data_list":[{"rotation":90}]})J", false},
        {R"J({})J", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackInfo::isQuarterTurn(stream(c.stream)), c.turned) << c.stream;
}
