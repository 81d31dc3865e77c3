// Probe records built as Boost.JSON objects and handed out as JSON values.
#include "probe/ProbeJson.h"

#include "probe/FileProbe.h"
#include "probe/FileRow.h"
#include "tools/FileName.h"

#include <cmath>

namespace tonvale {

namespace {

// Every text value in these records passes through here, so an escaped name byte never reaches a
// JSON string; for example, a path ending in the lone byte 0xE9 holds U+DCE9, which forDisplay
// turns into U+FFFD before the UTF-8 conversion.
boost::json::string utf8(const QString &text)
{
    // JSON text is UTF-8: a name byte that is not shows as U+FFFD.
    return boost::json::string(FileName::forDisplay(text).toStdString());
}

// Keeps the list's order; an empty list gives an empty array, never null.
boost::json::array strings(const QStringList &list)
{
    boost::json::array array;
    for (const QString &text : list)
        array.emplace_back(utf8(text));
    return array;
}

// An absent value is written as JSON null rather than leaving the key out, so every key of a
// record is always present.
template <typename T>
boost::json::value optionalValue(const std::optional<T> &value)
{
    if (!value)
        return nullptr;
    return boost::json::value(*value);
}

// Shared by track(), probe() and row(), so a track has the same nine keys wherever it appears.
boost::json::object trackObject(const TrackInfo &track)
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
    // The stream's report object goes in as it stands, without passing through utf8().
    object["trackDictionary"] = track.trackDictionary.content();
    return object;
}

} // namespace

JSON ProbeJson::track(const TrackInfo &track)
{
    return JSON(boost::json::value(trackObject(track)));
}

// Boost.JSON objects keep insertion order, so the printed keys follow the order of these
// assignments.
JSON ProbeJson::probe(const FileProbe &probe)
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
    // A ratio that is present but not finite is written as null, the same as an absent one, so a
    // reader only has to handle a number or null.
    object["videoRatio"] = ratio && std::isfinite(*ratio) ? boost::json::value(*ratio) : boost::json::value(nullptr);
    object["fileSize"] = optionalValue(probe.fileSize());
    object["fileSizeHuman"] = probe.fileSizeHuman() ? boost::json::value(utf8(*probe.fileSizeHuman())) : nullptr;
    object["fileFullPath"] = probe.fileFullPath() ? boost::json::value(utf8(*probe.fileFullPath())) : nullptr;
    // The URL is written in its percent-encoded form, not its display form.
    object["fileFullURL"] = probe.fileFullURL()
        ? boost::json::value(utf8(QString::fromUtf8(probe.fileFullURL()->toEncoded())))
        : nullptr;
    // Metadata is an array of {"key", "value"} pairs rather than one object, so the order is kept
    // and repeated keys are not merged.
    boost::json::array metadata;
    for (const MetadataEntry &entry : probe.metadata())
        metadata.emplace_back(boost::json::object{{"key", utf8(entry.key)}, {"value", utf8(entry.value)}});
    object["metadata"] = std::move(metadata);
    boost::json::array tracks;
    for (const TrackInfo &info : probe.tracksInfo())
        tracks.emplace_back(trackObject(info));
    object["tracksInfo"] = std::move(tracks);
    // An empty problem text means the report was read, and it is written as null rather than "".
    object["probeProblem"] = probe.probeProblem().isEmpty() ? boost::json::value(nullptr)
                                                            : boost::json::value(utf8(probe.probeProblem()));
    boost::json::array chapters;
    for (const Chapter &chapter : probe.chapters())
        chapters.emplace_back(boost::json::object{
            {"start", chapter.start},
            {"end", chapter.end},
            {"title", chapter.title ? boost::json::value(utf8(*chapter.title)) : boost::json::value(nullptr)}});
    object["chapters"] = std::move(chapters);
    return JSON(boost::json::value(std::move(object)));
}

// Only "tracksInfo" and "snapShot" depend on parts; every other key is always written.
JSON ProbeJson::row(const FileRow &row, RowParts parts)
{
    boost::json::object object;
    object["validMedia"] = utf8(row.validMedia);
    object["filePath"] = utf8(row.filePath);
    object["fileName"] = utf8(row.fileName);
    if (parts.tracksInfo) {
        boost::json::array tracks;
        for (const TrackInfo &info : row.tracksInfo)
            tracks.emplace_back(trackObject(info));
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
    return JSON(boost::json::value(std::move(object)));
}

} // namespace tonvale
