// The loudness targets the command line takes, and the one gain a measured track gets:
// to the target, held back by its peak below the ceiling less the format's headroom,
// or none when there is nothing to measure.
#include "extract/LoudnessTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tonvale;

// Accepted targets run from -31 to -5 inclusive (-31.1 and -4.9 are refused, and so are 16 and 0).
// The Unicode minus sign is read like a hyphen. Only the lowercase names ebu, podcast and
// streaming are accepted, giving -23, -16 and -14. A unit suffix, exponent form, nan, -inf and a
// leading space are all refused.
TEST(LoudnessTarget, ReadsNumbersInRangeAndTheNames)
{
    struct Case {
        const char *text;
        std::optional<double> target;
    };
    const Case cases[] = {
        {"-16", -16},  {"-23.5", -23.5}, {"\u221214", -14},  {"-31", -31},  {"-5", -5},
        {"ebu", -23},  {"podcast", -16}, {"streaming", -14}, {"-31.1", {}}, {"-4.9", {}},
        {"16", {}},    {"0", {}},        {"", {}},           {"loud", {}},  {"EBU", {}},
        {"-16dB", {}}, {"-1.6e1", {}},   {"nan", {}},        {"-inf", {}},  {" -16", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LoudnessTarget::read(QString::fromUtf8(c.text)), c.target);
    }
}

// Worked cases: at target -16, a track measured at -30 gets +14 and reaches the target. At target
// -14 it would need +16, but a -5 true peak allows only +4 before -1 dBTP, so it stops at -26
// under Limit::Peak. MP3, and AAC in mono, take their headroom off both the gain and the level
// reached. A track measured at -10 with a +2 peak is lowered by 6 to -16, which leaves the peak at
// -4, so the target still governs.
TEST(LoudnessTarget, OneGainToTheTargetUnlessThePeakHoldsItBack)
{
    const OutputFormat &flac = OutputFormat::of(OutputFormat::Id::FLAC);
    const OutputFormat &mp3 = OutputFormat::of(OutputFormat::Id::MP3);
    const OutputFormat &aac = OutputFormat::of(OutputFormat::Id::AAC);
    using Limit = LoudnessGain::Limit;
    // Sets only the integrated level and the true peak; every other field of the measurement keeps
    // its default.
    const auto measured = [](std::optional<double> integrated, double truePeak) {
        LoudnessMeter::Measurement m;
        m.integrated = integrated;
        m.truePeak = truePeak;
        return m;
    };
    struct Case {
        const char *name;
        double target;
        LoudnessMeter::Measurement measured;
        const OutputFormat &format;
        int channels;
        LoudnessGain expected;
    };
    // A true peak of minus infinity means there is no peak to hold the gain back, so a -40 track
    // is raised the full 24 dB.
    const double silent = -std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"quiet dialogue up to the target", -16, measured(-30, -20), flac, 2, {14, Limit::Target, -16}},
        {"loud music down to the target", -23, measured(-9, 0.5), flac, 2, {-14, Limit::Target, -23}},
        {"a peak that stops it at -1 dBTP", -14, measured(-30, -5), flac, 2, {4, Limit::Peak, -26}},
        {"MP3 leaves its headroom below that",
         -14,
         measured(-30, -5),
         mp3,
         2,
         {4 - mp3.peakHeadroom, Limit::Peak, -26 - mp3.peakHeadroom}},
        {"mono AAC leaves more",
         -14,
         measured(-30, -5),
         aac,
         1,
         {4 - aac.monoPeakHeadroom, Limit::Peak, -26 - aac.monoPeakHeadroom}},
        {"a peak that lowers a loud track further", -16, measured(-10, 2), flac, 2, {-6, Limit::Target, -16}},
        {"nothing to measure", -16, measured(std::nullopt, -60), flac, 2, {0, Limit::Unmeasured, std::nullopt}},
        {"no peak at all", -16, measured(-40, silent), flac, 2, {24, Limit::Target, -16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoudnessGain gain = LoudnessTarget::gainFor(c.target, c.measured, c.format, c.channels);
        EXPECT_EQ(gain.limit, c.expected.limit);
        // The gain comes from floating-point sums, so it is compared within a tolerance.
        EXPECT_NEAR(gain.decibels, c.expected.decibels, 1e-9);
        // An ASSERT ends the test on a mismatch, so the dereferences below only run when both
        // sides hold a value.
        ASSERT_EQ(gain.reached.has_value(), c.expected.reached.has_value());
        if (c.expected.reached) {
            EXPECT_NEAR(*gain.reached, *c.expected.reached, 1e-9);
        }
    }
}

// Levels are rounded to one decimal and written with U+2212 as the minus. -0.04 rounds to zero and
// is shown unsigned, as 0.0.
TEST(LoudnessTarget, LevelsAreWrittenWithTheMinusSign)
{
    EXPECT_EQ(LoudnessTarget::levelText(-22.74), QStringLiteral("\u221222.7 LUFS"));
    EXPECT_EQ(LoudnessTarget::levelText(-5), QStringLiteral("\u22125.0 LUFS"));
    EXPECT_EQ(LoudnessTarget::levelText(-0.04), QStringLiteral("0.0 LUFS"));
}
