// Hand-written compact writer: Boost's own serializer prints doubles in exponent
// form ("2.5E0"), which is valid but hard on people reading the command's output.
#include "probe/ProbeJson.h"

#include "probe/FileProbe.h"
#include "probe/FileRow.h"
#include "tools/FileName.h"

#include <boost/json/serialize.hpp>

#include <charconv>
#include <cmath>

namespace tonvale {

namespace {

boost::json::string utf8(const QString &text)
{
    // JSON text is UTF-8: a name byte that is not shows as U+FFFD.
    return boost::json::string(FileName::forDisplay(text).toStdString());
}

boost::json::array strings(const QStringList &list)
{
    boost::json::array array;
    for (const QString &text : list)
        array.emplace_back(utf8(text));
    return array;
}

template <typename T>
boost::json::value optionalValue(const std::optional<T> &value)
{
    if (!value)
        return nullptr;
    return boost::json::value(*value);
}

void write(std::string &out, const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::double_: {
        const double number = value.get_double();
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
        out.append(buffer, end);
        return;
    }
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const auto &element : value.get_array()) {
            if (!first)
                out += ',';
            first = false;
            write(out, element);
        }
        out += ']';
        return;
    }
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &entry : value.get_object()) {
            if (!first)
                out += ',';
            first = false;
            out += boost::json::serialize(boost::json::string_view(entry.key()));
            out += ':';
            write(out, entry.value());
        }
        out += '}';
        return;
    }
    default:
        out += boost::json::serialize(value);
        return;
    }
}

} // namespace

boost::json::object ProbeJson::track(const TrackInfo &track)
{
    boost::json::object object;
    object["trackType"] = utf8(track.trackType);
    object["trackCodec"] = utf8(track.trackCodec);
    object["trackID"] = utf8(track.trackID);
    object["trackPresentInfile"] = utf8(track.trackPresentInfile);
    object["trackSpecialInfo"] = utf8(track.trackSpecialInfo);
    object["trackDuration"] = track.trackDuration;
    object["trackDurationHuman"] = utf8(track.trackDurationHuman);
    object["trackLanguage"] = utf8(track.trackLanguage);
    object["trackDictionary"] = track.trackDictionary.content();
    return object;
}

boost::json::object ProbeJson::probe(const FileProbe &probe)
{
    boost::json::object object;
    object["hasErrors"] = probe.hasErrors();
    object["isValidMediaFile"] = probe.isValidMediaFile();
    object["isEncrypted"] = probe.isEncrypted();
    object["numberOfStreams"] = probe.numberOfStreams();
    object["hasVideoTrack"] = probe.hasVideoTrack();
    object["hasAudioTrack"] = probe.hasAudioTrack();
    object["hasSubtitleTrack"] = probe.hasSubtitleTrack();
    object["hasAudioTrackWhichHasMoreThanTwoChannels"] = probe.hasAudioTrackWhichHasMoreThanTwoChannels();
    object["duration"] = probe.duration();
    object["bitRate"] = probe.bitRate();
    object["videoWidth"] = optionalValue(probe.videoWidth());
    object["videoHeight"] = optionalValue(probe.videoHeight());
    const std::optional<double> ratio = probe.videoRatio();
    object["videoRatio"] = ratio && std::isfinite(*ratio) ? boost::json::value(*ratio) : boost::json::value(nullptr);
    object["fileSize"] = optionalValue(probe.fileSize());
    object["fileSizeHuman"] = probe.fileSizeHuman() ? boost::json::value(utf8(*probe.fileSizeHuman())) : nullptr;
    object["fileFullPath"] = probe.fileFullPath() ? boost::json::value(utf8(*probe.fileFullPath())) : nullptr;
    object["fileFullURL"] = probe.fileFullURL()
        ? boost::json::value(utf8(QString::fromUtf8(probe.fileFullURL()->toEncoded())))
        : nullptr;
    boost::json::array metadata;
    for (const MetadataEntry &entry : probe.metadata())
        metadata.emplace_back(boost::json::object{{"key", utf8(entry.key)}, {"value", utf8(entry.value)}});
    object["metadata"] = std::move(metadata);
    boost::json::array tracks;
    for (const TrackInfo &info : probe.tracksInfo())
        tracks.emplace_back(track(info));
    object["tracksInfo"] = std::move(tracks);
    object["probeProblem"] = probe.probeProblem().isEmpty() ? boost::json::value(nullptr)
                                                            : boost::json::value(utf8(probe.probeProblem()));
    return object;
}

boost::json::object ProbeJson::row(const FileRow &row, RowParts parts)
{
    boost::json::object object;
    object["validMedia"] = utf8(row.validMedia);
    object["filePath"] = utf8(row.filePath);
    object["fileName"] = utf8(row.fileName);
    if (parts.tracksInfo) {
        boost::json::array tracks;
        for (const TrackInfo &info : row.tracksInfo)
            tracks.emplace_back(track(info));
        object["tracksInfo"] = std::move(tracks);
    }
    if (parts.snapShot)
        object["snapShot"] = boost::json::string(row.snapShot.toBase64().toStdString());
    object["audioCodecs"] = strings(row.audioCodecs);
    object["audioTrackIDs"] = strings(row.audioTrackIDs);
    object["displayString"] = utf8(row.displayString);
    object["fileSize"] = row.fileSize;
    object["fileSizeHuman"] = utf8(row.fileSizeHuman);
    object["duration"] = row.duration;
    object["hasAudioTrack"] = row.hasAudioTrack;
    object["hasAudioTrackWhichHasMoreThanTwoChannels"] = row.hasAudioTrackWhichHasMoreThanTwoChannels;
    return object;
}

std::string ProbeJson::compactText(const boost::json::value &value)
{
    std::string out;
    write(out, value);
    return out;
}

} // namespace tonvale
