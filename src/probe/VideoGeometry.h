// The video facts that the stream passes of a probe agree on: whether a usable video
// stream was seen and its display size. Stream classification updates them in place.
#pragma once

#include <QtGlobal>

#include <optional>

namespace tonvale {

struct VideoGeometry {
    bool hasVideoTrack = false;
    std::optional<qint64> width;
    std::optional<qint64> height;
    // width / height as doubles; a height of 0 gives the infinity or NaN the division yields.
    std::optional<double> ratio;
};

} // namespace tonvale
