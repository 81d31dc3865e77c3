// One reading of a stream's picture size, for both passes that set it.
#include "probe/VideoGeometry.h"

#include "probe/TrackInfo.h"

namespace tonvale {

namespace {

std::optional<qint64> side(const JSON &value, VideoGeometry::MissingSide missing)
{
    if (missing == VideoGeometry::MissingSide::Zero)
        return value.intValue();
    return value.int_();
}

} // namespace

void VideoGeometry::takePictureSize(const JSON &stream, MissingSide missing)
{
    const bool turned = TrackInfo::isQuarterTurn(stream);
    width = side(stream[turned ? "height" : "width"], missing);
    height = side(stream[turned ? "width" : "height"], missing);
    ratio = ratioOf(width, height);
}

std::optional<double> VideoGeometry::ratioOf(std::optional<qint64> width, std::optional<qint64> height)
{
    // A picture without a height has no shape; a division by 0 would give infinity or
    // not-a-number, which JSON cannot carry and nothing can compare.
    if (!width || !height || *height == 0)
        return std::nullopt;
    return double(*width) / double(*height);
}

} // namespace tonvale
