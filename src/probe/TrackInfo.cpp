// Stream kinds are decided by codec names and tags, not by codec_type alone: cover
// pictures and motion-JPEG thumbnails arrive as "video" streams but are not the video.
#include "probe/TrackInfo.h"

#include "probe/FileProbe.h"

#include <cmath>

namespace tonvale {

namespace {

QString text(const JSON &value)
{
    return QString::fromStdString(value.stringValue());
}

// Only these codecs are trusted to carry the real picture size; their size wins over
// whatever the first framed video stream said.
void updateDimensions(const JSON &stream, VideoGeometry &video)
{
    video.hasVideoTrack = true;
    // A stream without a size cannot give a ratio; one from an earlier stream would be wrong.
    video.takePictureSize(stream, VideoGeometry::MissingSide::Absent);
}

} // namespace

bool TrackInfo::isQuarterTurn(const JSON &stream)
{
    const JSON rotate = stream[{"tags", "rotate"}];
    if (rotate.exists())
        return rotate == JSON("90") || rotate == JSON("270");
    const JSON sideData = stream["side_data_list"];
    for (std::size_t i = 0, n = sideData.count(); i < n; ++i) {
        const std::optional<double> rotation = sideData[{JSONKey(std::int64_t(i)), "rotation"}].double_();
        if (!rotation)
            continue;
        const long turn = std::lround(std::fabs(*rotation)) % 360;
        return turn == 90 || turn == 270;
    }
    return false;
}

QString TrackInfo::classifyStream(const JSON &stream, VideoGeometry &video)
{
    const JSON type = stream["codec_type"];
    const JSON codec = stream["codec_name"];
    const JSON tag = stream["codec_tag_string"];
    const bool isVideo = type == JSON("video");

    if (isVideo && codec == JSON("mjpeg") && tag == JSON("jpeg"))
        return other;
    if (isVideo
        && (codec == JSON("h264") || codec == JSON("theora") || (codec == JSON("wmv3") && tag == JSON("WMV3")))) {
        updateDimensions(stream, video);
        return TrackInfo::video;
    }
    if (isVideo && !(stream["avg_frame_rate"] == JSON("0/0")))
        return TrackInfo::video;
    if (type == JSON("audio"))
        return audio;
    if (type == JSON("subtitle") && !(tag == JSON("text")) && codec.type() != Type::null)
        return subtitle;
    if (isVideo)
        return tag == JSON("[0][0][0][0]") && (codec == JSON("mjpeg") || codec == JSON("png")) ? poster : other;
    return other;
}

TrackInfo TrackInfo::fromStream(const JSON &stream, const QString &probedPath, VideoGeometry &video)
{
    TrackInfo info;
    info.trackCodec = text(stream["codec_name"]);
    info.trackID = text(stream["index"]);
    info.trackPresentInfile = probedPath;
    info.trackDuration = stream["duration"].doubleValue();
    info.trackDurationHuman = FileProbe::durationText(info.trackDuration);
    info.trackLanguage = text(stream[{"tags", "language"}]);
    // Every stream of a report is an object; anything else is kept as an empty one.
    info.trackDictionary = stream.type() == Type::dictionary ? stream : JSON(boost::json::value(boost::json::object()));
    info.trackType = classifyStream(stream, video);

    if (info.trackType == TrackInfo::video) {
        // The size the probe settled on so far, not this stream's own (a second
        // video stream shows the size of the stream that set it).
        if (video.width && video.height)
            info.trackSpecialInfo = QStringLiteral("%1x%2").arg(*video.width).arg(*video.height);
    } else if (info.trackType == audio) {
        info.trackSpecialInfo = text(stream["channel_layout"]);
    } else if (info.trackType == subtitle) {
        info.trackSpecialInfo = info.trackLanguage;
    } else if (info.trackType == poster) {
        info.trackSpecialInfo = text(stream["width"]) + QLatin1Char('x') + text(stream["height"]);
    } else {
        info.trackSpecialInfo = text(stream["codec_tag_string"]);
    }
    return info;
}

} // namespace tonvale
