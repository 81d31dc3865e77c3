// The video facts that the stream passes of a probe agree on: whether a usable video
// stream was seen and its display size. Stream classification updates them in place.
#pragma once

#include "json/JSON.h"

#include <QtGlobal>

#include <optional>

namespace tonvale {

struct VideoGeometry {
    bool hasVideoTrack = false;
    std::optional<qint64> width;
    std::optional<qint64> height;
    // width / height as doubles; absent without both sides or with a height of 0.
    std::optional<double> ratio;

    // How a side the stream does not give is read: the first framed video stream of a
    // report gives 0; the codecs trusted with the real size leave it absent.
    enum class MissingSide { Zero, Absent };

    // The picture's size as shown, from one report stream: its "width" and "height",
    // swapped when the stream is turned by a quarter; and the ratio.
    void takePictureSize(const JSON &stream, MissingSide missing);

    // width / height, when both are there and the height is not 0.
    static std::optional<double> ratioOf(std::optional<qint64> width, std::optional<qint64> height);
};

} // namespace tonvale
