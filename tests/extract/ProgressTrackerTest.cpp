// Progress values from the converter's standard error, on chunks as the converter
// writes them (a listing with the input's duration, then "\r"-ended position lines).
#include "extract/ProgressTracker.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvale;

namespace {

// Header text the converter writes before any position line. It holds a Duration line but no
// "time=", so on its own it gives no value. Its ten minutes agree with the 600 s the cases pass to
// the tracker.
const QByteArray listing = "Input #0, matroska,webm, from '/media/long.mkv':\n"
                           "  Metadata:\n    ENCODER         : Lavf59.27.100\n"
                           "  Duration: 00:10:00.00, start: 0.000000, bitrate: 105 kb/s\n"
                           "  Stream #0:0: Audio: flac, 48000 Hz, mono, s16\n"
                           "      DURATION        : 00:10:00.000000000\n"
                           "Stream mapping:\n  Stream #0:0 -> #0:0 (copy)\n"
                           "Press [q] to stop, [?] for help\n";

// Builds one position line ended by "\r" and no newline, as the converter writes it when it
// rewrites a single status line. The clock text goes after "time=" unchanged.
QByteArray position(const char *clock)
{
    return QByteArray("size=       1kB time=") + clock + " bitrate=   7.6kbits/s speed=1.13x    \r";
}

} // namespace

TEST(ProgressTracker, ChunksAsTheConverterWritesThem)
{
    struct Case {
        const char *what;
        // index and count choose the job's slice. Each of count jobs owns 100/count percent, and
        // the slice starts at index times that width.
        int index;
        int count;
        double duration;
        QByteArray chunk;
        // The expected percentage of the whole run, or nullopt when the chunk gives this tracker
        // no usable position.
        std::optional<double> value;
    };
    // Worked example: 100 s of 200 is half the job. With 4 jobs a slice is 25 wide and slice 2
    // starts at 50, so 50 + 0.5 × 25 = 62.5. Likewise the latest of two positions, 4 s of 10 in
    // slice 1 of 2, gives 50 + 0.4 × 50 = 70.
    const Case cases[] = {
        {"worked example", 2, 4, 200, position("00:01:40.00"), 62.5},
        {"one job is the plain percentage", 0, 1, 600, position("00:01:00.00"), 10.0},
        {"listing alone", 0, 1, 600, listing, std::nullopt},
        {"empty chunk", 0, 1, 600, QByteArray(), std::nullopt},
        // The input's total duration comes first; the position is what follows "time=".
        {"listing and first position together", 0, 1, 600, listing + position("00:00:01.00"), 100.0 / 600.0},
        {"two positions: the latest", 1, 2, 10, position("00:00:02.00") + position("00:00:04.00"), 70.0},
        {"a whole short job at once", 0, 1, 2,
         listing + position("00:00:00.02") + position("00:00:02.00") + "\nvideo:0kB audio:17kB subtitle:0kB\n", 100.0},
        {"time=N/A", 0, 1, 600, "size=N/A time=N/A bitrate=N/A speed=N/A    \r", std::nullopt},
        {"negative start time", 0, 1, 600, "size=0kB time=-00:00:00.02 bitrate=N/A\r", std::nullopt},
        {"line cut before the clock", 0, 1, 600, "size=   1kB time=00:0", std::nullopt},
        {"rest of a cut line", 0, 1, 600, "0:01.00 bitrate=  7.6kbits/s\r", std::nullopt},
        {"cut inside a multi-byte character", 0, 1, 600, position("00:01:00.00") + QByteArray("caf\xc3", 4),
         std::nullopt},
        {"valid UTF-8 around it", 0, 1, 600, "'caf\xc3\xa9.mkv' " + position("00:01:00.00"), 10.0},
        // Beyond the duration stays inside the job's slice.
        {"past the end of the last job", 3, 4, 100, position("00:02:00.00"), 100.0},
        {"past the end of a middle job", 1, 4, 100, position("00:02:00.00"), 50.0},
        {"unknown duration", 1, 2, 0, position("00:00:10.00"), std::nullopt},
        {"negative duration", 1, 2, -5, position("00:00:10.00"), std::nullopt},
        {"non-finite duration", 1, 2, std::nan(""), position("00:00:10.00"), std::nullopt},
    };
    for (const Case &c : cases) {
        // Each case gets a new tracker. So "rest of a cut line" gives nothing, because its first
        // half never reached this tracker.
        const auto value = ProgressTracker(c.index, c.count, c.duration).handleConverterOutput(c.chunk);
        // ASSERT ends the test when presence differs, so the dereferences below run only when both
        // sides hold a value.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.what;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.what;
            EXPECT_TRUE(std::isfinite(*value)) << c.what;
        }
    }
}

TEST(ProgressTracker, SliceStart)
{
    EXPECT_DOUBLE_EQ(ProgressTracker(0, 3, 10).sliceStart(), 0.0);
    // There are four slices of 25 each, so slice 2 starts at 2 × 25 = 50.
    EXPECT_DOUBLE_EQ(ProgressTracker(2, 4, 10).sliceStart(), 50.0);
    // A zero job count is treated as one rather than dividing by zero.
    EXPECT_DOUBLE_EQ(ProgressTracker(0, 0, 10).sliceStart(), 0.0);
}
