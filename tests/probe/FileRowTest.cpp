// The file row: audio summary text and the parallel codec / track id lists.
#include "ProbeTestSupport.h"

#include "probe/FileProbe.h"
#include "probe/FileRow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tonvale;

namespace {

// Tests how FileRow turns track lists and probe reports into the row shown for a file.
// audioSummary is checked against a table of track lists, and fromProbe against one probe built
// from a canned report and a file of known size. The track helper fills the three TrackInfo fields
// the summary reads.
TrackInfo track(const QString &type, const QString &codec, const QString &detail)
{
    TrackInfo info;
    info.trackType = type;
    info.trackCodec = codec;
    info.trackSpecialInfo = detail;
    return info;
}

} // namespace

TEST(FileRow, AudioSummaryTable)
{
    // A is the exact kind word a track must carry to count as audio.
    const QString A = QStringLiteral("Audio");
    const struct {
        const char *name;
        QList<TrackInfo> tracks;
        const char *summary;
    } cases[] = {
        {"one stereo", {track(A, QStringLiteral("aac"), QStringLiteral("stereo"))}, "1 - aac(stereo)"},
        {"side layout shortened",
         {track(A, QStringLiteral("aac"), QStringLiteral("stereo")),
          track(A, QStringLiteral("ac3"), QStringLiteral("5.1(side)"))},
         "2 - aac(stereo), ac3(5.1)"},
        {"no layout", {track(A, QStringLiteral("mp3"), QString())}, "1 - mp3"},
        {"layout that is only (side)", {track(A, QStringLiteral("dts"), QStringLiteral("(side)"))}, "1 - dts"},
        {"(side) in the middle", {track(A, QStringLiteral("x"), QStringLiteral("a (side) b"))}, "1 - x(a  b)"},
        {"no audio",
         {track(QStringLiteral("Video"), QStringLiteral("h264"), QStringLiteral("2x2"))},
         "Audio not present"},
        {"kind word compared exactly",
         {track(QStringLiteral("audio"), QStringLiteral("aac"), QStringLiteral("stereo"))},
         "Audio not present"},
        {"other kinds skipped",
         {track(QStringLiteral("Video"), QStringLiteral("h264"), QStringLiteral("2x2")),
          track(A, QStringLiteral("aac"), QStringLiteral("mono")),
          track(QStringLiteral("Subtitle"), QStringLiteral("ass"), QStringLiteral("eng")),
          track(A, QStringLiteral("opus"), QStringLiteral("stereo")),
          track(A, QStringLiteral("flac"), QStringLiteral("5.1"))},
         "3 - aac(mono), opus(stereo), flac(5.1)"},
    };
    // The summary counts tracks whose kind is exactly Audio and lists codec(layout) for each,
    // joined by comma and space, skipping other kinds. "(side)" is cut from the layout, so
    // 5.1(side) shows as 5.1, a layout left empty drops the parentheses, and the spaces around a
    // cut keep their place: "a (side) b" becomes "a  b". With no Audio track, lowercase audio
    // included, the text is Audio not present.
    for (const auto &c : cases)
        EXPECT_EQ(FileRow::audioSummary(c.tracks).toStdString(), c.summary) << c.name;
}

TEST(FileRow, FromProbeKeepsEveryTrackAndPairsAudioLists)
{
    QTemporaryDir dir;
    // writeFile returns the path it wrote; 2500 bytes of filler give a known size.
    const QString path = test::writeFile(dir.filePath(QStringLiteral("Trip 1.mkv")), QByteArray(2500, 'x'));
    // The probe is built from this report text, which has a subtitle stream between the two audio
    // streams.
    const FileProbe probe = FileProbe::fromReport(path, QByteArray(R"J({"streams":[
        {"index":0,"codec_type":"video","codec_name":"h264","avg_frame_rate":"25/1","width":4,"height":2},
        {"index":1,"codec_type":"audio","codec_name":"aac","channel_layout":"stereo","channels":2},
        {"index":2,"codec_type":"subtitle","codec_name":"subrip"},
        {"index":3,"codec_type":"audio","codec_name":"ac3","channel_layout":"5.1(side)","channels":6}],
        "format":{"duration":"12.5"}})J"));
    const FileRow row = FileRow::fromProbe(probe);
    EXPECT_EQ(row.validMedia, QStringLiteral("YES"));
    EXPECT_EQ(row.filePath, path);
    EXPECT_EQ(row.fileName, QStringLiteral("Trip 1.mkv"));
    // All four streams stay in tracksInfo, the subtitle included.
    EXPECT_EQ(row.tracksInfo.size(), 4);
    // The audio lists are parallel: codec i goes with the track id i taken from the stream index,
    // so ac3 pairs with 3 although stream 2 lies between.
    EXPECT_EQ(row.audioCodecs, (QStringList{QStringLiteral("aac"), QStringLiteral("ac3")}));
    EXPECT_EQ(row.audioTrackIDs, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(row.displayString, QStringLiteral("2 - aac(stereo), ac3(5.1)"));
    EXPECT_EQ(row.fileSize, 2500);
    // 2500 bytes read as 2.5 kB, so the size uses units of 1000 bytes.
    EXPECT_EQ(row.fileSizeHuman, QStringLiteral("2.5 kB"));
    EXPECT_DOUBLE_EQ(row.duration, 12.5);
    EXPECT_TRUE(row.hasAudioTrack);
    // The ac3 track's six channels make this true.
    EXPECT_TRUE(row.hasAudioTrackWhichHasMoreThanTwoChannels);
    EXPECT_TRUE(row.snapShot.isEmpty());
}
