/*
 * Checks that a scoped virtual clock replaces the real one, moves only forward when slept on or
 * advanced, and gives way to the real clock when its scope ends.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

using namespace qxplatform;

TEST(ClockTest, SleepingOnTheVirtualClockMovesItAtOnce) {
    ScopedVirtualClock virtualClock;
    const std::int64_t start = nowMicroseconds();
    sleepMilliseconds(1500);
    EXPECT_EQ(nowMicroseconds() - start, 1'500'000);
    // Compared without a start value, so the virtual clock must begin at tick 0.
    EXPECT_EQ(tickCountMilliseconds(), 1500u);
    virtualClock.get().advance(250);
    EXPECT_EQ(nowMicroseconds() - start, 1'500'250);
    virtualClock.get().advance(-10); // time never goes back
    EXPECT_EQ(nowMicroseconds() - start, 1'500'250);
}

TEST(ClockTest, TheRealClockIsBackAfterTheScope) {
    {
        ScopedVirtualClock virtualClock;
        EXPECT_EQ(&qxplatform::clock(), &virtualClock.get());
    }
    const std::int64_t first = nowMicroseconds();
    sleepMilliseconds(2);
    EXPECT_GE(nowMicroseconds() - first, 2000);
}

} // namespace
