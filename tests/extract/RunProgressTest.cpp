// The run's one bar: slices filled by their own jobs side by side, passed-over
// slices, and a value that never goes back.
#include "extract/RunProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tonvale;

TEST(RunProgress, SlicesFillSideBySideAndNeverGoBack)
{
    struct Step {
        const char *what;
        std::function<void(RunProgress &)> act;
        double expected;
    };
    // Four slices, each worth 25 percent of the bar. One bar is reused, so every step sees the
    // state left by the steps before it.
    RunProgress bar(4);
    // Traced: half of slice 0 is 12.5, and a quarter of slice 2 adds 6.25 for 18.75. Slice 2's 7.0
    // is held at 1, giving 12.5 + 25 = 37.5. Ending job 0 fills slice 0 and lets the passed slice
    // 1 count, so 25 × 3 = 75.
    const Step steps[] = {
        {"nothing yet", [](RunProgress &) {}, 0.0},
        {"first job half way",
         [](RunProgress &p) {
             p.jobHandedOver(0);
             p.jobMoved(0, 0.5);
         },
         12.5},
        {"third file's job comes: the refused second is passed but not yet reached",
         [](RunProgress &p) { p.jobHandedOver(2); }, 12.5},
        {"third job a quarter", [](RunProgress &p) { p.jobMoved(2, 0.25); }, 18.75},
        {"a stale position moves nothing back", [](RunProgress &p) { p.jobMoved(0, 0.1); }, 18.75},
        {"positions past the end are held", [](RunProgress &p) { p.jobMoved(2, 7.0); }, 37.5},
        {"not a number moves nothing", [](RunProgress &p) { p.jobMoved(0, std::nan("")); }, 37.5},
        {"first job ends: the passed second counts", [](RunProgress &p) { p.jobEnded(0); }, 75.0},
        {"no more jobs: the fourth is passed", [](RunProgress &p) { p.noMoreJobs(); }, 100.0},
        {"slices out of range change nothing",
         [](RunProgress &p) {
             p.jobMoved(9, 1.0);
             p.jobHandedOver(-1);
         },
         100.0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act(bar);
        EXPECT_DOUBLE_EQ(bar.value(), step.expected);
    }
}

TEST(RunProgress, WholeSlicesGiveTheSliceStartsOfOneJobAfterAnother)
{
    // One job after another meets the next job's start exactly, as the bar always did.
    for (const int count : {3, 5, 7}) {
        RunProgress bar(count);
        for (int k = 0; k < count; ++k) {
            bar.jobHandedOver(k);
            // EXPECT_EQ, not a tolerance: for count 3 and k 1 the bar must give exactly (1.0 /
            // 3.0) × 100, computed in that order.
            EXPECT_EQ(bar.value(), (double(k) / double(count)) * 100.0) << k << " of " << count;
            bar.jobEnded(k);
        }
        EXPECT_EQ(bar.value(), 100.0);
    }
}
