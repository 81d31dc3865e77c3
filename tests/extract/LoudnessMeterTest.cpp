// The loudness meter against signals whose loudness the measure defines: sines in
// chosen channels, gating of silence and of quiet passages, the loudness range, the
// true peak between samples, and samples cut anywhere between pieces.
#include "extract/LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace tonvale;

namespace {

// A part of a test signal: a sine in some channels for a while.
struct Part {
    double seconds;
    double dbfs;               // the sine's peak; below -200: silence
    std::vector<int> carrying; // the channels it is in
    double frequency = 1000;   // Hz
    double phase = 0;          // radians at the start
    // Seconds of a raised-cosine fade in and out: a sine that starts and stops at
    // once rings past its amplitude between the samples at both ends.
    double fade = 0;
};

// The parts one after another, as interleaved 32-bit floats.
QByteArray signal(int rate, int channels, const std::vector<Part> &parts)
{
    std::vector<float> samples;
    for (const Part &part : parts) {
        const auto frames = std::size_t(part.seconds * rate);
        const double amplitude = part.dbfs < -200 ? 0 : std::pow(10.0, part.dbfs / 20);
        const double fadeFrames = part.fade * rate;
        for (std::size_t i = 0; i < frames; ++i) {
            const double edge = std::min(double(i), double(frames - 1 - i));
            const double envelope = edge < fadeFrames ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fadeFrames)
                                                      : 1.0;
            const double value = envelope * amplitude
                * std::sin(2 * std::numbers::pi * part.frequency * double(i) / rate + part.phase);
            for (int c = 0; c < channels; ++c) {
                const bool carries = std::find(part.carrying.begin(), part.carrying.end(), c) != part.carrying.end();
                samples.push_back(carries ? float(value) : 0.0f);
            }
        }
    }
    return QByteArray(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * sizeof(float)));
}

LoudnessMeter::Measurement measure(int rate, const QString &layout, int channels, const QByteArray &samples)
{
    LoudnessMeter meter(rate, LoudnessMeter::weightsOf(layout, channels));
    meter.feed(samples);
    return meter.finish();
}

} // namespace

TEST(LoudnessMeter, SinesMeasureAsTheMeasureDefines)
{
    // A 1 kHz sine: the K-weighting lifts it by 0.69 dB, which the measure's -0.691
    // takes back, so a stereo sine at -23 dBFS is -23 LUFS and a mono one 3 dB less;
    // a side channel counts 1.5 dB more, the low-frequency effects not at all.
    struct Case {
        const char *name;
        int rate;
        const char *layout;
        int channels;
        std::vector<int> carrying;
        double dbfs;
        std::optional<double> integrated;
    };
    const Case cases[] = {
        {"stereo at 48 kHz", 48000, "stereo", 2, {0, 1}, -23, -23.0},
        {"mono at 44.1 kHz", 44100, "mono", 1, {0}, -20, -23.0},
        {"stereo at 96 kHz", 96000, "stereo", 2, {0, 1}, -23, -23.0},
        {"one side channel of 5.1(side)", 48000, "5.1(side)", 6, {4}, -20, -21.5},
        {"the centre of 5.1(side)", 48000, "5.1(side)", 6, {2}, -20, -23.0},
        {"the low-frequency effects alone", 48000, "5.1(side)", 6, {3}, -20, std::nullopt},
        {"a layout not known: every channel counts once", 48000, "", 3, {0, 1, 2}, -20, -23.0 + 10 * std::log10(3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto measured = measure(c.rate, QString::fromLatin1(c.layout), c.channels,
                                      signal(c.rate, c.channels, {{6, c.dbfs, c.carrying}}));
        ASSERT_EQ(measured.integrated.has_value(), c.integrated.has_value());
        if (c.integrated) {
            EXPECT_NEAR(*measured.integrated, *c.integrated, 0.1);
        }
        EXPECT_NEAR(measured.truePeak, c.dbfs, 0.05);
        EXPECT_NEAR(measured.range, 0, 0.1);
    }
}

TEST(LoudnessMeter, GatesLeaveOutSilenceAndQuietPassages)
{
    const int rate = 48000;
    // Silence falls below the absolute gate; a passage 25 dB under the rest below
    // the relative one; neither lowers the integrated loudness.
    const auto silence = measure(rate, QStringLiteral("mono"), 1, signal(rate, 1, {{8, -20, {0}}, {8, -999, {0}}}));
    ASSERT_TRUE(silence.integrated);
    EXPECT_NEAR(*silence.integrated, -23.0, 0.1);
    const auto quiet = measure(rate, QStringLiteral("mono"), 1, signal(rate, 1, {{8, -20, {0}}, {8, -45, {0}}}));
    ASSERT_TRUE(quiet.integrated);
    EXPECT_NEAR(*quiet.integrated, -23.0, 0.2);
    EXPECT_NEAR(quiet.threshold, -23.0 - 3.0 - 10.0, 0.3);

    // Two passages 10 dB apart span a range of 10 LU.
    const auto two = measure(rate, QStringLiteral("mono"), 1, signal(rate, 1, {{10, -20, {0}}, {10, -30, {0}}}));
    EXPECT_NEAR(two.range, 10, 0.5);

    // Nothing at all: nothing to measure, and no peak.
    const auto nothing = measure(rate, QStringLiteral("stereo"), 2, signal(rate, 2, {{2, -999, {}}}));
    EXPECT_FALSE(nothing.integrated);
    EXPECT_TRUE(std::isinf(nothing.truePeak) && nothing.truePeak < 0);
    // Shorter than one 400 ms block.
    EXPECT_FALSE(measure(rate, QStringLiteral("mono"), 1, signal(rate, 1, {{0.3, -20, {0}}})).integrated);
}

TEST(LoudnessMeter, TruePeakIsFoundBetweenTheSamples)
{
    // A sine at a quarter of the rate, sampled 45 degrees off its crests: every sample
    // is 3 dB below the peak the reconstruction reaches between them.
    for (const int rate : {44100, 48000, 96000}) {
        SCOPED_TRACE(rate);
        const QByteArray samples = signal(rate, 1, {{2, -6, {0}, rate / 4.0, std::numbers::pi / 4, 0.05}});
        const auto measured = measure(rate, QStringLiteral("mono"), 1, samples);
        EXPECT_NEAR(measured.truePeak, -6.0, 0.1);
    }
}

TEST(LoudnessMeter, PiecesMayCutSamplesAnywhere)
{
    const int rate = 44100;
    const QByteArray samples = signal(
        rate, 2, {{3, -12, {0, 1}, 440}, {1, -999, {}}, {3, -3, {1}, 5000, 0.3}, {2, -30, {0}, 12000, 0.7}});
    const auto whole = measure(rate, QStringLiteral("stereo"), 2, samples);

    LoudnessMeter meter(rate, LoudnessMeter::weightsOf(QStringLiteral("stereo"), 2));
    // Pieces of odd lengths, none a whole number of samples or frames.
    qsizetype at = 0;
    for (qsizetype length = 1; at < samples.size(); length = length * 7 % 65521 + 3) {
        meter.feed(samples.mid(at, length));
        at += length;
    }
    const auto pieces = meter.finish();
    ASSERT_TRUE(whole.integrated && pieces.integrated);
    EXPECT_NEAR(*pieces.integrated, *whole.integrated, 1e-9);
    EXPECT_NEAR(pieces.range, whole.range, 1e-9);
    EXPECT_EQ(pieces.truePeak, whole.truePeak);
    EXPECT_EQ(pieces.frames, whole.frames);
}

TEST(LoudnessMeter, ChannelWeightsFollowTheLayout)
{
    using Weights = std::vector<double>;
    EXPECT_EQ(LoudnessMeter::weightsOf(QStringLiteral("5.1(side)"), 6), (Weights{1, 1, 1, 0, 1.41, 1.41}));
    EXPECT_EQ(LoudnessMeter::weightsOf(QStringLiteral("5.1"), 6), (Weights{1, 1, 1, 0, 1.41, 1.41}));
    EXPECT_EQ(LoudnessMeter::weightsOf(QStringLiteral("7.1"), 8), (Weights{1, 1, 1, 0, 1.41, 1.41, 1.41, 1.41}));
    EXPECT_EQ(LoudnessMeter::weightsOf(QStringLiteral("mono"), 1), (Weights{1}));
    EXPECT_EQ(LoudnessMeter::weightsOf(QStringLiteral("FL+FR+LFE"), 3), (Weights{1, 1, 0}));
    // Not known, or not of this many channels: every channel counts once.
    EXPECT_EQ(LoudnessMeter::weightsOf(QString(), 2), (Weights{1, 1}));
    EXPECT_EQ(LoudnessMeter::weightsOf(QStringLiteral("5.1"), 2), (Weights{1, 1}));
}
