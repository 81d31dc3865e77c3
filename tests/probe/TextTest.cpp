// Size and duration texts: the clock format's truncation/rounding split and the
// two size operations with their failure lines.
#include "ProbeTestSupport.h"

#include "probe/FileProbe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tonvale;
using tonvale::test::CapturedOutput;

// Each row is seconds in and text out; hours are not capped, so 360000 s prints 100 hours.
TEST(DurationText, ClockTextTable)
{
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {5025.6, "01:23:45.60"},
        {0, "00:00:00.00"},
        {36000, "10:00:00.00"},
        {360000, "100:00:00.00"},
        // Whole seconds are cut while the hundredths are rounded, independently.
        {59.999, "00:00:59.00"},
        {61.5, "00:01:01.50"},
        {3599.994, "00:59:59.99"},
        {2.032, "00:00:02.03"},
        // Never given by a report; a zero clock rather than garbage.
        {-5, "00:00:00.00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00.00"},
        {std::numeric_limits<double>::infinity(), "00:00:00.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileProbe::durationText(c.seconds).toStdString(), c.text) << "seconds " << c.seconds;
}

// Sizes show in 1000-based units: 1234567 bytes gives "1.2 MB" and 1500 gives "1.5 kB"; an empty
// file gets a real text, not the fallback, and nothing is written to diagnostics.
TEST(FileSize, ReadsBytesAndDecimalTextWithoutMessages)
{
    QTemporaryDir dir;
    const QString empty = test::writeFile(dir.filePath(QStringLiteral("empty.mkv")), {});
    const QString big = test::writeFile(dir.filePath(QStringLiteral("big.bin")), QByteArray(1234567, 'x'));
    const QString small = test::writeFile(dir.filePath(QStringLiteral("small.bin")), QByteArray(1500, 'x'));

    CapturedOutput diagnostics;
    EXPECT_EQ(FileProbe::fileSizeInBytes(empty), 0u);
    EXPECT_EQ(FileProbe::fileSizeInBytes(big), 1234567u);
    EXPECT_EQ(FileProbe::fileSizeText(big), QStringLiteral("1.2 MB"));
    EXPECT_EQ(FileProbe::fileSizeText(small), QStringLiteral("1.5 kB"));
    EXPECT_NE(FileProbe::fileSizeText(empty), QStringLiteral("Unknown File Size"));
    EXPECT_EQ(diagnostics.bytes(), "");
}

// A missing path gives 0 bytes and "Unknown File Size", and each of the two calls writes the same
// failure line once.
TEST(FileSize, MissingPathGivesFallbacksAndOneLineFromEach)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.mkv"));
    CapturedOutput diagnostics;
    EXPECT_EQ(FileProbe::fileSizeInBytes(missing), 0u);
    EXPECT_EQ(FileProbe::fileSizeText(missing), QStringLiteral("Unknown File Size"));
    const std::string line = "Failed to get file attributes for local path: " + missing.toStdString()
        + " with error: No such file or directory\n";
    EXPECT_EQ(diagnostics.bytes(), line + line);
}
