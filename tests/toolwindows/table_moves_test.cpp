// The XY table's manual motions as numbers: which motions the limit switches allow and with
// which auto-stop and margin, the line each commands, and the bound of a move's wait.
#include "table_moves.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

LimitFlagSet flagsOf(std::initializer_list<LimitFlagIndex> set) {
    LimitFlagSet flags{};
    for (LimitFlagIndex flag : set) {
        flags[flag] = true;
    }
    return flags;
}

TEST(TableMoves, TheSwitchesDecideWhetherAndHowAMotionRuns) {
    struct Case {
        const char* name;
        TableDirection direction;
        LimitFlagSet flags;
        bool allowed, autoStopOn;
        double incrementalMargin;
    };
    const Case cases[] = {
        {"X- free", kXMinus, {}, true, true, 0.0},
        {"X+ into X+", kXPlus, flagsOf({kXPlus}), false, true, 0.0},
        {"X+ with Y- set", kXPlus, flagsOf({kYMinus}), true, false, kAutoStopOffMargin},
        {"X- away from X+", kXMinus, flagsOf({kXPlus}), true, false, kAutoStopOffMargin},
        {"Z+ away from Z-", kZPlus, flagsOf({kZMinus}), true, false, kAutoStopOffMargin},
        {"Z+ into Z+", kZPlus, flagsOf({kZPlus}), false, true, 0.0},
        // Both Z switches: never towards its own, whatever the other holds.
        {"Z+ with both Z", kZPlus, flagsOf({kZPlus, kZMinus}), false, true, 0.0},
        {"Z- with X+ set", kZMinus, flagsOf({kXPlus}), true, false, kAutoStopOffMargin},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TableMovePlan jog = planTableMove(test.direction, test.flags, false);
        const TableMovePlan step = planTableMove(test.direction, test.flags, true);
        EXPECT_EQ(jog.allowed, test.allowed);
        EXPECT_EQ(step.allowed, test.allowed);
        if (test.allowed) {
            EXPECT_EQ(jog.autoStopOn, test.autoStopOn);
            EXPECT_EQ(step.autoStopOn, test.autoStopOn);
            EXPECT_EQ(jog.margin, 0.0) << "a jog has no margin";
            EXPECT_EQ(step.margin, test.incrementalMargin);
        }
    }
}

TEST(TableMoves, TheLineCarriesOnlyTheMovedCoordinate) {
    const std::array<double, 4> point = {12.0, -3.0, 1.5, 9.0};
    EXPECT_EQ(lineTarget(point, kXMinus, 5.0), (std::array<double, 3>{7.0, -3.0, 1.5}));
    EXPECT_EQ(lineTarget(point, kYPlus, kJogTravel),
              (std::array<double, 3>{12.0, -3.0 + kJogTravel, 1.5}));
    EXPECT_EQ(lineTarget(point, kZPlus, 1.0), (std::array<double, 3>{12.0, -3.0, 2.5}));
    EXPECT_EQ(lineTarget(point, kZMinus, 0.5), (std::array<double, 3>{12.0, -3.0, 1.0}));
}

TEST(TableMoves, ThePathVelocityIsMillimetresPerServoCycle) {
    EXPECT_DOUBLE_EQ(pathVelocity(50.0, 200.0), 0.01);
    EXPECT_DOUBLE_EQ(pathVelocity(1.0, 1000.0), 0.001);
}

TEST(TableMoves, AMovesWaitIsBoundedBeyondItsOwnDuration) {
    // 5 mm at 0.01 mm per cycle: 500 cycles; speeding up and slowing down at 0.00001: 2000.
    const double cycles = 500.0 + 2000.0;
    const std::int64_t limit = moveWaitLimitMicroseconds(5.0, 0.01, 0.00001, 200.0);
    EXPECT_GT(limit, static_cast<std::int64_t>(cycles * 200.0 * 2));
    EXPECT_LT(limit, static_cast<std::int64_t>(cycles * 200.0 * 10 + 10000000));
    // A velocity of zero still gives a finite bound.
    EXPECT_GT(moveWaitLimitMicroseconds(5.0, 0.0, 0.0, 200.0), 0);
}

} // namespace
} // namespace kelmor
