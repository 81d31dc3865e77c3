// The time-left estimate on synthetic runs with the clock given by the test: silent
// for the first 3 s and 5% of the run, within 10% of the truth once shown at a steady
// speed (also with jobs side by side), no leap upwards on an uneven report, and the
// rounding people read.
#include "extract/TimeLeft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace tonvale;

namespace {

// A run simulated in steps of a quarter second: `jobs` of `duration` media seconds,
// `atOnce` side by side, each converting `speed` media seconds per second (after
// `slowAfter` seconds, `slowSpeed`). With `stallEvery`, every converter holds its
// reports back for that many steps and then gives them all at once.
struct Timeline {
    int jobs = 4;
    double duration = 30;
    int atOnce = 1;
    double speed = 3;
    double slowAfter = 1e9;
    double slowSpeed = 3;
    int stallEvery = 0;
    bool jobsKnownLate = false; // the last job becomes known only after 10 s
};

struct Reading {
    double at;
    std::optional<double> estimate;
    double truth = 0; // seconds until the run actually ended
};

std::vector<Reading> simulate(const Timeline &timeline)
{
    constexpr double step = 0.25;
    TimeLeftEstimate estimate;
    const int known = timeline.jobsKnownLate ? timeline.jobs - 1 : timeline.jobs;
    for (int k = 0; k < known; ++k)
        estimate.jobKnown(k, timeline.duration);
    if (!timeline.jobsKnownLate)
        estimate.allJobsKnown();

    std::vector<double> fraction(std::size_t(timeline.jobs), 0.0);
    std::vector<bool> started(std::size_t(timeline.jobs), false);
    std::vector<Reading> readings;
    int next = 0;
    int ended = 0;
    double now = 0;
    for (int tick = 0; ended < timeline.jobs; ++tick) {
        if (timeline.jobsKnownLate && now >= 10 && now < 10 + step) {
            estimate.jobKnown(timeline.jobs - 1, timeline.duration);
            estimate.allJobsKnown();
        }
        const int running = next - ended;
        for (int k = running; k < timeline.atOnce && next < timeline.jobs; ++k) {
            started[std::size_t(next)] = true;
            estimate.jobStarted(next++, now);
        }
        now += step;
        const double speed = now > timeline.slowAfter ? timeline.slowSpeed : timeline.speed;
        const bool reports = timeline.stallEvery == 0 || tick % timeline.stallEvery == 0;
        for (int k = 0; k < next; ++k) {
            double &f = fraction[std::size_t(k)];
            if (f >= 1)
                continue;
            f = std::min(1.0, f + speed * step / timeline.duration);
            if (f >= 1) {
                estimate.jobEnded(k, true, now);
                ++ended;
            } else if (reports) {
                estimate.jobMoved(k, f, now);
            }
        }
        readings.push_back({now, estimate.secondsLeft(now)});
    }
    for (Reading &reading : readings)
        reading.truth = now - reading.at;
    return readings;
}

std::optional<double> firstShownAt(const std::vector<Reading> &readings)
{
    for (const Reading &reading : readings) {
        if (reading.estimate)
            return reading.at;
    }
    return std::nullopt;
}

} // namespace

TEST(TimeLeft, SteadySpeedIsWithinTenPercentOnceShownAndSilentBefore)
{
    struct Case {
        const char *name;
        Timeline timeline;
        double shownFrom; // the later of 3 s and 5% of the run
    };
    const Case cases[] = {
        // 120 media seconds at 3x: 5% is through after 2 s, so the 3 s decide.
        {"one at a time", {4, 30, 1, 3}, 3},
        // 6 × 20 s, two converters at 2x each: the speeds add up; 5% after 1.5 s.
        {"side by side", {6, 20, 2, 2}, 3},
        // 1000 s at 10x: 5% takes 5 s, later than 3 s.
        {"long run", {1, 1000, 1, 10}, 5},
        // Four side by side on eight files of different phases.
        {"four at once", {8, 45, 4, 1.5}, 3},
        // The total is known only at 10 s: nothing before, however much moved.
        {"jobs known late", {4, 30, 1, 3, 1e9, 3, 0, true}, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Reading> readings = simulate(c.timeline);
        const std::optional<double> shown = firstShownAt(readings);
        ASSERT_TRUE(shown.has_value());
        EXPECT_GE(*shown, c.shownFrom);
        EXPECT_LE(*shown, c.shownFrom + 0.5);
        for (const Reading &reading : readings) {
            if (!reading.estimate || reading.truth < 3)
                continue;
            EXPECT_NEAR(*reading.estimate, reading.truth, 0.1 * reading.truth) << "at " << reading.at;
        }
    }
}

TEST(TimeLeft, UnevenReportsNeverMakeItLeapUpwards)
{
    // Reports held back for 2 s and then given at once, at a steady speed underneath:
    // each pause looks like a stall. The estimate stays near the truth and never
    // rises by more than a little within a second.
    Timeline timeline{6, 40, 2, 2};
    timeline.stallEvery = 8;
    const std::vector<Reading> readings = simulate(timeline);
    for (std::size_t k = 4; k < readings.size(); ++k) {
        const Reading &now = readings[k];
        const Reading &secondAgo = readings[k - 4];
        if (!now.estimate || !secondAgo.estimate)
            continue;
        EXPECT_LE(*now.estimate, *secondAgo.estimate + 0.05 * *secondAgo.estimate) << "at " << now.at;
        if (now.truth >= 5) {
            EXPECT_NEAR(*now.estimate, now.truth, 0.2 * now.truth) << "at " << now.at;
        }
    }
}

TEST(TimeLeft, FollowsARealSlowdownGradually)
{
    // At 20 s the converters get four times slower for good: the estimate climbs
    // towards the new truth without a leap, and is within 10% of it 40 s later (the
    // speed is measured over 20 s, and an estimate climbs more slowly than it falls).
    Timeline timeline{4, 100, 2, 4};
    timeline.slowAfter = 20;
    timeline.slowSpeed = 1;
    const std::vector<Reading> readings = simulate(timeline);
    for (std::size_t k = 4; k < readings.size(); ++k) {
        const Reading &now = readings[k];
        const Reading &secondAgo = readings[k - 4];
        if (now.estimate && secondAgo.estimate) {
            EXPECT_LE(*now.estimate, *secondAgo.estimate * 1.25 + 1) << "at " << now.at;
        }
        if (now.estimate && now.at >= 60 && now.truth >= 5) {
            EXPECT_NEAR(*now.estimate, now.truth, 0.1 * now.truth) << "at " << now.at;
        }
    }
}

TEST(TimeLeft, FailedJobsLeaveNothingToGo)
{
    TimeLeftEstimate estimate;
    estimate.jobKnown(0, 100);
    estimate.jobKnown(1, 100);
    estimate.allJobsKnown();
    estimate.jobStarted(0, 0);
    for (int t = 1; t <= 10; ++t)
        estimate.jobMoved(0, t * 0.02, t); // 2 media seconds a second
    const std::optional<double> before = estimate.secondsLeft(10);
    ASSERT_TRUE(before.has_value());
    EXPECT_NEAR(*before, 180.0 / 2, 1);
    // The first job fails at 20% and the second starts: only its 100 s are left.
    estimate.jobEnded(0, false, 10);
    estimate.jobStarted(1, 10);
    double last = 0;
    for (int t = 11; t <= 40; ++t) {
        estimate.jobMoved(1, (t - 10) * 0.02, t);
        last = estimate.secondsLeft(t).value_or(-1);
    }
    EXPECT_NEAR(last, 40.0 / 2, 2); // 40 media seconds to go at 2 a second
}

TEST(TimeLeft, SpokenTheWayPeopleSayIt)
{
    using Unit = SpokenTime::Unit;
    struct Case {
        double seconds;
        SpokenTime spoken;
        const char *words;
        const char *abbreviated;
    };
    const Case cases[] = {
        {0, {Unit::Seconds, 5, 0}, "about 5 seconds", "about 5 s"},
        {12.4, {Unit::Seconds, 10, 0}, "about 10 seconds", "about 10 s"},
        {38, {Unit::Seconds, 40, 0}, "about 40 seconds", "about 40 s"},
        {54, {Unit::Seconds, 50, 0}, "about 50 seconds", "about 50 s"},
        {56, {Unit::Minutes, 1, 0}, "about 1 minute", "about 1 min"},
        {100, {Unit::Minutes, 2, 0}, "about 2 minutes", "about 2 min"},
        {59 * 60 + 20, {Unit::Minutes, 59, 0}, "about 59 minutes", "about 59 min"},
        {3600, {Unit::Hours, 1, 0}, "about 1 hour", "about 1 h"},
        {2 * 3600 + 23 * 60, {Unit::Hours, 2, 20}, "about 2 hours 20 minutes", "about 2 h 20 min"},
        {-3, {Unit::Seconds, 5, 0}, "about 5 seconds", "about 5 s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        const SpokenTime spoken = SpokenTime::of(c.seconds);
        EXPECT_EQ(spoken, c.spoken);
        EXPECT_EQ(spoken.english().toStdString(), c.words);
        EXPECT_EQ(spoken.english(true).toStdString(), c.abbreviated);
    }
}
