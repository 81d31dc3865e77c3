// Lowering a thread's priority touches that thread alone, never goes past the lowest
// priority, and never raises a thread that is already lower.
#include "tools/ThreadPriority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace tonvale;

namespace {

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, id_t(::gettid()));
}

// Runs `step` on a thread of its own and returns that thread's nice value before and after.
template <typename Step>
std::pair<int, int> onOwnThread(Step step)
{
    std::pair<int, int> values;
    std::thread([&] {
        values.first = niceOfThisThread();
        step();
        values.second = niceOfThisThread();
    }).join();
    return values;
}

} // namespace

TEST(ThreadPriority, LowersTheCallingThreadOnly)
{
    const int mine = niceOfThisThread();
    const auto [before, after] = onOwnThread([] { ThreadPriority::lowerBy(3); });
    EXPECT_EQ(after, std::min(before + 3, 19));
    EXPECT_EQ(niceOfThisThread(), mine);
}

TEST(ThreadPriority, StopsAtTheLowestPriority)
{
    const auto [before, after] = onOwnThread([] { ThreadPriority::lowerBy(100); });
    EXPECT_EQ(after, 19);
    const auto [unchanged, still] = onOwnThread([] { ThreadPriority::lowerTo(100); });
    EXPECT_EQ(still, 19);
}

TEST(ThreadPriority, LowerToLeavesALowerThreadAlone)
{
    const auto [before, after] = onOwnThread([] {
        ThreadPriority::lowerBy(4);
        ThreadPriority::lowerTo(niceOfThisThread() - 2);
    });
    EXPECT_EQ(after, std::min(before + 4, 19));
    const auto [start, raised] = onOwnThread([] { ThreadPriority::lowerTo(niceOfThisThread() + 2); });
    EXPECT_EQ(raised, std::min(start + 2, 19));
}
