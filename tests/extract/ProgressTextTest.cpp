// Regular-expression matches and clock-time reading (ProgressText).
#include "extract/ProgressText.h"

#include "ExtractTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvale;

namespace {
const QString clockPattern = QStringLiteral("([0-9][0-9]):([0-9][0-9]):([0-9][0-9]).([0-9][0-9])");
}

TEST(MatchesForRegex, ReturnsWholeMatchesInOrder)
{
    struct Case {
        QString pattern;
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {clockPattern,
         QStringLiteral("Duration: 00:10:00.00, start\nsize= 1kB time=00:00:01.00 bitrate"),
         {QStringLiteral("00:10:00.00"), QStringLiteral("00:00:01.00")}},
        // The third separator is the any-character.
        {clockPattern,
         QStringLiteral("a 00:00:05,12 b 01:00:00:00"),
         {QStringLiteral("00:00:05,12"), QStringLiteral("01:00:00:00")}},
        {clockPattern, QString(), {}},
        {clockPattern, QStringLiteral("no time here"), {}},
        // Positions are UTF-16 units: text outside the basic plane before a match.
        {clockPattern, QStringLiteral("\U0001F3B5 é time=00:00:02.50"), {QStringLiteral("00:00:02.50")}},
        {QStringLiteral("a*"), QStringLiteral("baab"), {QString(), QStringLiteral("aa"), QString(), QString()}},
        // "." does not cross a line end; case matters.
        {QStringLiteral("x.y"), QStringLiteral("x\ny xzy XzY"), {QStringLiteral("xzy")}},
    };
    for (const Case &c : cases) {
        const QStringList matches = ProgressText::matchesForRegex(c.pattern, c.text);
        EXPECT_EQ(matches, c.expected) << c.text.toStdString();
    }
}

TEST(MatchesForRegex, InvalidPatternIsReportedAndMatchesNothing)
{
    test::CapturedOutput output;
    EXPECT_TRUE(ProgressText::matchesForRegex(QStringLiteral("(unbalanced"), QStringLiteral("(unbalanced")).isEmpty());
    EXPECT_EQ(output.text(), QStringLiteral("invalid regex: U_REGEX_MISMATCHED_PAREN\n"));
}

TEST(SecondsFromTimeText, ReadsClockTimes)
{
    struct Case {
        const char *text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"00:01:23.45", 83.45},
        {"01:02:03.45", 3723.45},
        {"00:00:00.00", 0.0},
        {"10:00:00.00", 36000.0},
        {"123:00:00.00", 442800.0},
        // Hundredths are divided by 100 whatever their length.
        {"00:00:01.5", 1.05},
        {"00:00:01.500", 6.0},
        // strtod syntax, whole field.
        {"+1:-1:1e1.0x10", 3600.0 - 60.0 + 10.16},
        // Unreadable: no dot field, too few clockPattern fields, junk, white space, empty.
        {"01:00:00:00", std::nullopt},
        {"00:00:05,12", std::nullopt},
        {"00:01.00", std::nullopt},
        {"", std::nullopt},
        {"...", std::nullopt},
        {"00:00:0x.00", std::nullopt},
        {"00: 00:01.00", std::nullopt},
        {"00:00:01.00 ", std::nullopt},
        {"00:00:01.4é", std::nullopt},
        {"N/A", std::nullopt},
        // A decimal comma is never read, whatever the locale says.
        {"00:00:01,50.00", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto seconds = ProgressText::secondsFromTimeText(QString::fromUtf8(c.text));
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.text;
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *c.seconds) << c.text;
        }
    }
}
