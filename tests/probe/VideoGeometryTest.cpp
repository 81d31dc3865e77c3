// The picture size both stream passes take: sides, the quarter turn, and a ratio only
// for a size that has one (zero or missing height included), in either reading.
#include "probe/VideoGeometry.h"

#include <gtest/gtest.h>

using namespace tonvale;

// Each row gives one stream's JSON to takePictureSize under one reading of a missing side, then
// checks both sides and whether there is a ratio. In the quarter-turn row, for example, 1920 by
// 1080 with rotate 90 comes back 1080 wide and 1920 high, so the ratio is 1080 / 1920 = 0.5625.
TEST(VideoGeometry, PictureSizeAndRatioTable)
{
    using Missing = VideoGeometry::MissingSide;
    // With Missing::Zero an absent side is read as 0. With Missing::Absent it stays unset, as the
    // two "missing height" rows show.
    struct Case {
        const char *what;
        const char *stream;
        Missing missing;
        std::optional<qint64> width;
        std::optional<qint64> height;
        std::optional<double> ratio;
    };
    // A zero width still has a ratio (0 / 10 = 0), but a zero height has none under either
    // reading. In the 270 row the given height becomes the width, and the absent width leaves the
    // height unset.
    const Case cases[] = {
        {"upright", R"J({"width":1920,"height":1080})J", Missing::Absent, 1920, 1080, 1920.0 / 1080.0},
        {"turned by a quarter", R"J({"width":1920,"height":1080,"tags":{"rotate":"90"}})J", Missing::Zero, 1080, 1920,
         0.5625},
        {"zero height", R"J({"width":10,"height":0})J", Missing::Zero, 10, 0, std::nullopt},
        {"zero height, strict", R"J({"width":10,"height":0})J", Missing::Absent, 10, 0, std::nullopt},
        {"zero width", R"J({"width":0,"height":10})J", Missing::Absent, 0, 10, 0.0},
        {"missing height read as 0", R"J({"width":10})J", Missing::Zero, 10, 0, std::nullopt},
        {"missing height left absent", R"J({"width":10})J", Missing::Absent, 10, std::nullopt, std::nullopt},
        {"height not a number", R"J({"width":10,"height":"tall"})J", Missing::Absent, 10, std::nullopt, std::nullopt},
        {"turned, the side that becomes the height missing", R"J({"height":10,"tags":{"rotate":"270"}})J",
         Missing::Absent, 10, std::nullopt, std::nullopt},
        {"no size at all", R"J({})J", Missing::Zero, 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at 1 by 1 with ratio 1.0 proves that a row expecting no height or no ratio
        // really clears these values.
        VideoGeometry video{true, 1, 1, 1.0}; // an earlier stream's size never lingers
        video.takePictureSize(JSON::parseData(std::string_view(c.stream)), c.missing);
        EXPECT_EQ(video.width, c.width);
        EXPECT_EQ(video.height, c.height);
        // Presence is compared first. The value is compared only when both sides have one, and
        // EXPECT_DOUBLE_EQ absorbs the rounding of a quotient such as 1920.0 / 1080.0.
        EXPECT_EQ(video.ratio.has_value(), c.ratio.has_value());
        if (video.ratio && c.ratio) {
            EXPECT_DOUBLE_EQ(*video.ratio, *c.ratio);
        }
    }
}
