// The arguments of loudness normalisation: a track's gain first in its filters, no
// copy of a track already in the format's codec, the MP3 mix-down named where it is
// measured too; the measuring run's one reading with a pipe per track; and the job's
// arguments built again with the gains.
#include "extract/LoudnessPass.h"
#include "extract/ExtractionJob.h"
#include "extract/TrackConversion.h"

#include "ExtractTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvale;
using Id = OutputFormat::Id;

namespace {

AudioDetails sound(int channels, const char *layout, int rate = 48000, int bits = 0)
{
    return AudioDetails{{}, channels, QString::fromUtf8(layout), rate, bits, {}};
}

OutputChoice normalised(Id format, double target = -16)
{
    OutputChoice choice{format};
    choice.loudness = target;
    return choice;
}

} // namespace

TEST(LoudnessPass, TheGainComesFirstAndNothingIsCopied)
{
    struct Case {
        const char *name;
        OutputChoice choice;
        const char *codec;
        AudioDetails details;
        std::optional<double> gain;
        QStringList arguments;
    };
    const Case cases[] = {
        {"the same codec is encoded again, its depth kept", normalised(Id::FLAC), "flac", sound(2, "stereo", 48000, 24),
         -3.254,
         test::strings({"-c:a", "flac", "-af", "volume=-3.25dB", "-sample_fmt", "s32", "-compression_level", "5"})},
        {"before the gain is known, no filter", normalised(Id::FLAC), "flac", sound(2, "stereo", 44100, 16),
         std::nullopt, test::strings({"-c:a", "flac", "-sample_fmt", "s16", "-compression_level", "5"})},
        {"PCM at its own depth", normalised(Id::WAV), "pcm_s16le", sound(1, "mono"), 12.5,
         test::strings({"-c:a", "pcm_s16le", "-af", "volume=12.50dB", "-rf64", "auto"})},
        {"the gain before a renamed layout, in one chain", normalised(Id::Opus), "ac3", sound(6, "5.1(side)"), 2,
         test::strings({"-c:a", "libopus", "-af", "volume=2.00dB,channelmap=channel_layout=5.1", "-ar", "48000", "-b:a",
                        "384k"})},
        {"MP3 of 5.1 mixed down by name", normalised(Id::MP3), "ac3", sound(6, "5.1(side)"), -1,
         test::strings({"-c:a", "libmp3lame", "-af", "volume=-1.00dB", "-ac", "2"})},
        {"MP3 of MP3 encoded again", normalised(Id::MP3), "mp3", sound(2, "stereo"), 0.5,
         test::strings({"-c:a", "libmp3lame", "-af", "volume=0.50dB"})},
        {"without a target, the same codec is still copied", OutputChoice{Id::FLAC}, "flac", sound(2, "stereo"),
         std::nullopt, test::strings({"-c:a", "copy"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TrackConversion conversion = TrackConversion::of(QString::fromUtf8(c.codec), c.details, c.choice,
                                                               QStringLiteral("mkv"), TrackConversion::SameCodec::Copy,
                                                               c.gain);
        EXPECT_EQ(conversion.arguments, c.arguments);
    }
}

TEST(LoudnessPass, MeasuresEveryTrackInOneReadingThenBuildsTheGainsIn)
{
    ExtractionSource source{QStringLiteral("/in/Film.mkv"),
                            60,
                            test::strings({"1", "3"}),
                            test::strings({"ac3", "aac"}),
                            test::strings({"eng", ""}),
                            {1, 3},
                            {sound(6, "5.1(side)"), sound(0, "", 0)}};
    const ExtractionJob::Style style{normalised(Id::MP3, -23), false, false};
    const std::optional<ExtractionJob> job = ExtractionJob::Namer(QStringLiteral("/out"), style).next(source);
    ASSERT_TRUE(job && job->loudness);
    const LoudnessPass &pass = *job->loudness;
    EXPECT_EQ(pass.target, -23);
    // The 5.1 track as the MP3 encoder gets it; a track whose rate and channels the
    // sniffer did not name, as stereo at 48 kHz.
    EXPECT_EQ(pass.measuringArguments(),
              test::strings({"-i",    "/in/Film.mkv", "-map",      "0:1",  "-ac",   "2",     "-c:a", "pcm_f32le",
                             "-f",    "f32le",        "pipe:3",    "-map", "0:3",   "-ac",   "2",    "-ar",
                             "48000", "-c:a",         "pcm_f32le", "-f",   "f32le", "pipe:4"}));
    EXPECT_EQ(pass.meters().size(), 2u);
    // The arguments without gains are the job's own; with them, each track's filter.
    const LoudnessGain none{};
    EXPECT_EQ(pass.argumentsWith({none, none}).arguments, job->arguments);
    const ConverterArguments gained = pass.argumentsWith(
        {LoudnessGain{-4.5, LoudnessGain::Limit::Target, -23}, LoudnessGain{3.25, LoudnessGain::Limit::Peak, -25}});
    EXPECT_EQ(gained.outputPaths, job->outputPaths);
    EXPECT_EQ(gained.arguments.filter(QStringLiteral("volume=")), test::strings({"volume=-4.50dB", "volume=3.25dB"}));

    // No target, or one with a format that copies: no measuring pass.
    EXPECT_FALSE(ExtractionJob::Namer(QStringLiteral("/out"), {OutputChoice{Id::MP3}}).next(source)->loudness);
    OutputChoice copy{Id::Copy};
    copy.loudness = -16;
    EXPECT_FALSE(ExtractionJob::Namer(QStringLiteral("/out"), {copy}).next(source)->loudness);
}
