// The command line's use of TerminationSignals, with real signals raised in the test
// process: the flag is up as soon as the handler ran, before any loop, and the owner's
// loop hears of it without being ended. (The application's response, ending its loop,
// is tested with the app.)
#include "tools/TerminationSignals.h"

#include <QEventLoop>

#include <gtest/gtest.h>

using namespace tonvale;

TEST(TerminationSignals, NotifyRaisesTheFlagAtOnceAndTellsTheLoop)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const TerminationSignals interrupts({SIGINT, SIGTERM}, TerminationSignals::Response::Notify);
        EXPECT_FALSE(interrupts.flag()->load());
        ::raise(signal); // handled, so the test goes on
        EXPECT_TRUE(interrupts.flag()->load()) << "a worker polling the flag sees it without a loop";
        EXPECT_FALSE(interrupts.requested());

        QEventLoop loop;
        QObject::connect(&interrupts, &TerminationSignals::received, &loop, [&loop] { loop.exit(3); });
        EXPECT_EQ(loop.exec(), 3) << "received() comes, and the loop is not ended by anything else";
        EXPECT_TRUE(interrupts.requested());
    }
}
