// How one track is written in a chosen format: the output's extension, whether it is
// copied or encoded, and the converter options that say how, tags included.
#pragma once

#include "extract/AudioDetails.h"
#include "extract/OutputFormat.h"

#include <QString>
#include <QStringList>

namespace tonvale {

// The values a tagged output carries.
struct TrackTags {
    QString title;       // the track's own title, else "<base> <k>"
    QString album;       // the source's title tag, else its base name
    QString trackNumber; // "<k>/<n>": its number among the file's n audio tracks
    QString language;    // the track's tag; "" when untagged or "und"
};

struct TrackConversion {
    QString extension;     // of the output, without the dot
    QStringList arguments; // from "-c:a" on: the codec or "copy", then the encoder's and container's options
    bool encodes = false;
    bool lossyToLossy = false; // encoded from one lossy codec to another, losing sound twice

    // Whether a track already in the format's codec is copied or encoded all the same.
    enum class SameCodec { Copy, Encode };

    // A track of `codec` in the chosen format. A track already in the format's codec
    // (and, for WAV, at its depth) is copied, never encoded again, unless `sameCodec`
    // asks for it (cut at chapters, where a copy keeps the whole track's header).
    // Layouts an encoder refuses are renamed to one with the same channels; Opus is
    // written at 48 kHz.
    static TrackConversion of(const QString &codec, const AudioDetails &details, const OutputChoice &choice,
                              const QString &sourceExtension, SameCodec sameCodec = SameCodec::Copy);

    // Whether an output with this extension holds tags, in the chosen format.
    static bool holdsTags(const OutputFormat &format, const QString &extension);

    // The options that give an output exactly these tags and none of the source's
    // (its global tags, its encoder, the film's title); for a container that holds
    // no tags, only those that keep the source's out.
    static QStringList tagArguments(const TrackTags &tags, const QString &extension, bool holdsTags);
};

} // namespace tonvale
