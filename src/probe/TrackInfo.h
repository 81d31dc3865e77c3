// One stream of a probed file as the rest of Tonvale sees it: kind, codec, id,
// duration, language, a kind-specific detail and the stream's own report object.
#pragma once

#include "probe/VideoGeometry.h"
#include "json/JSON.h"

#include <QString>

namespace tonvale {

struct TrackInfo {
    // The five kinds a stream can be given.
    static inline const QString video = QStringLiteral("Video");
    static inline const QString audio = QStringLiteral("Audio");
    static inline const QString subtitle = QStringLiteral("Subtitle");
    static inline const QString poster = QStringLiteral("Poster");
    static inline const QString other = QStringLiteral("Other");

    QString trackType;          // one of the five kinds above
    QString trackCodec;         // "codec_name", "" when missing
    QString trackID;            // "index" as decimal text
    QString trackPresentInfile; // the probed path (same text as FileProbe::fileFullPath)
    QString
        trackSpecialInfo; // size for Video/Poster, channel layout for Audio, language for Subtitle, codec tag for Other
    double trackDuration = 0;   // "duration" in seconds, 0 when missing
    QString trackDurationHuman; // FileProbe::durationText(trackDuration)
    QString trackLanguage;      // "tags"/"language", "" when missing
    JSON trackDictionary;       // the stream's report object; shares storage with the report, no deep copy

    // Decides the kind of one report stream. The h264, theora and WMV3 branches first
    // update `video` from the stream (size, rotation, ratio, hasVideoTrack).
    static QString classifyStream(const JSON &stream, VideoGeometry &video);

    // Whether the stream is shown turned by a quarter (90 or 270 degrees), so that its
    // width and height swap. The "rotate" tag says so as the text "90" or "270"; probes
    // that no longer write that tag give the turn as a number in the stream's display
    // matrix side data instead, which counts when the tag is absent.
    static bool isQuarterTurn(const JSON &stream);

    // Builds the track info of one report stream; classification may update `video`,
    // and a "Video" detail is taken from `video` as it stands afterwards.
    static TrackInfo fromStream(const JSON &stream, const QString &probedPath, VideoGeometry &video);
};

} // namespace tonvale
