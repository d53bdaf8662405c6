// Coordinated motion on the simulated card, driven through the card library on the virtual
// clock: lists and immediate segments run to their end point with the status bits the host
// waits on, stops and resumes, and a full segment list refuses the segment that does not fit.
#include "qx820.h"

#include "cardsim/segment_list.h"
#include "platform/card_protocol.h"
#include "platform/clock.h"
#include "support/coordinated_fixture.h"
#include "support/coordinated_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

class CoordinatedMotionTest : public qxtest::CoordinatedTest {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a card that did
    // not open.
    void SetUp() override {
        ASSERT_EQ(QX_Open(), crOk);
        // With the list closed, the next segment runs at once as an immediate one; a test that
        // wants a list opens it with QX_StrtList.
        ASSERT_EQ(QX_EndList(), crOk);
        ASSERT_EQ(QX_SetSynVel(0.5), crOk);
        ASSERT_EQ(QX_SetSynAcc(0.05), crOk);
    }

    // EXPECT is used because the ASSERT macros need a function that returns void; a failed call is
    // reported and the number stays 0.
    std::uint16_t segmentNumber() {
        uint16_t number = 0;
        EXPECT_EQ(QX_GetMtnNm(&number), crOk);
        return number;
    }
    std::uint16_t commandStatus() {
        int16_t word = 0;
        EXPECT_EQ(QX_GetCmdSts(&word), crOk);
        // The word arrives signed. The cast keeps its sixteen bits and stops a set top bit from
        // spreading when a test masks the value.
        return static_cast<std::uint16_t>(word);
    }
};

TEST_F(CoordinatedMotionTest, ASquareOfFourLinesRunsFromTheListToItsEndPoint) {
    ASSERT_EQ(QX_StrtList(), crOk);
    EXPECT_EQ(status() & (CrdListEnded | CrdListStarted), 0);
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    ASSERT_EQ(QX_LnXY(20.0, 0.0), crOk);
    ASSERT_EQ(QX_LnXY(20.0, 20.0), crOk);
    ASSERT_EQ(QX_LnXY(0.0, 20.0), crOk);
    ASSERT_EQ(QX_LnXY(0.0, 0.0), crOk);
    clock().advance(10'000);
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{})) << "nothing runs before the start";
    // Waiting segments do not clear CrdAllDone, so before the start this bit says only that
    // nothing is moving, not that the list has run.
    EXPECT_EQ(status() & CrdAllDone, CrdAllDone);
    ASSERT_EQ(QX_EndList(), crOk);
    EXPECT_EQ(status() & CrdListEnded, CrdListEnded);

    ASSERT_EQ(QX_StrtMtn(), crOk);
    // The start shows in the status before the test moves the clock again, so a wait for
    // CrdAllDone cannot end on the old bit.
    EXPECT_EQ(status() & (CrdAllDone | CrdListStarted), CrdListStarted);
    std::vector<std::uint16_t> numbers;
    bool leftTheSquare = false;
    runUntil(CrdAllDone, [&] {
        const auto point = profilePoint();
        leftTheSquare = leftTheSquare || point[0] < -1e-9 || point[0] > 20.0 + 1e-9 ||
                        point[1] < -1e-9 || point[1] > 20.0 + 1e-9;
        const std::uint16_t number = segmentNumber();
        // A number is stored only when it changes, so a segment sampled over many cycles counts
        // once, while a jump back to an earlier number would be stored again and fail the
        // comparison.
        if (numbers.empty() || numbers.back() != number) {
            numbers.push_back(number);
        }
    });
    EXPECT_FALSE(leftTheSquare);
    // The move goes to (0, 0), where the point already stands, so it has no length and its number
    // 0 is not sampled; the four lines follow as 1 to 4.
    EXPECT_EQ(numbers, (std::vector<std::uint16_t>{1, 2, 3, 4})) << "the move was segment 0";
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{0.0, 0.0, 0.0, 0.0}));
    const std::uint16_t done = status();
    // CrdListStarted stays set after the list has run out. Only together with CrdAllDone does it
    // mean that the started list is finished.
    EXPECT_EQ(done & (CrdAllDone | CrdSegDone | CrdListEnded | CrdListStarted),
              CrdAllDone | CrdSegDone | CrdListEnded | CrdListStarted);
    EXPECT_EQ(done & (CrdCmdErr | CrdImmediate | CrdMtnErr), 0);
}

TEST_F(CoordinatedMotionTest, AFullCircleRunsAtOnceOutsideTheListAndEndsAtItsStart) {
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    runUntil(CrdAllDone);
    // The centre is (5, 0) and the point stands at (0, 0), so the radius is 5 and 360 degrees lead
    // back to the start.
    ASSERT_EQ(QX_ArcXY(5.0, 0.0, 360.0), crOk);
    EXPECT_EQ(status() & (CrdAllDone | CrdSegDone | CrdImmediate), CrdImmediate);
    double farthest = 0.0;
    // About 41 cycles are expected: 31.4 for the length at full speed, plus five for each ramp,
    // since ten cycles of speeding up or slowing down cover only about half of what ten full
    // cycles would.
    const int cycles = runUntil(CrdSegDone, [&] {
        const auto point = profilePoint();
        EXPECT_NEAR(std::hypot(point[0] - 5.0, point[1]), 5.0, 1e-6);
        farthest = std::max(farthest, point[0]);
    });
    // The far side of the circle is x = 10, but points are sampled up to 1.0 apart. A sample 0.5
    // along the path from it has x = 5 + 5·cos(0.1), about 9.975, which the tolerance of 0.1
    // admits.
    EXPECT_NEAR(farthest, 10.0, 0.1);
    // 2π·5 long at the move's 1.0 per cycle, plus speeding up and slowing down at its 0.1.
    EXPECT_NEAR(cycles, 2.0 * std::numbers::pi * 5.0 / 1.0 + 10.0, 3.0);
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(status() & (CrdAllDone | CrdSegDone | CrdImmediate), CrdAllDone | CrdSegDone);
}

TEST_F(CoordinatedMotionTest, AMovesVelocityAndAccelerationStayForTheSegmentsAfterIt) {
    // The set-up left the path at 0.5 per cycle and 0.05 per cycle squared; the move's own
    // values travel as the same items and hold for the lines that follow it in the list.
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    ASSERT_EQ(QX_LnXY(100.0, 0.0), crOk);
    ASSERT_EQ(QX_EndList(), crOk);
    ASSERT_EQ(QX_StrtMtn(), crOk);
    std::vector<double> velocities;
    runUntil(CrdAllDone, [&] {
        double velocity = 0.0;
        // The fatal assertion leaves only this callback, not the test, so a failed read shows up
        // as a missing sample as well.
        ASSERT_EQ(QX_GetCrdVel(&velocity), crOk);
        velocities.push_back(velocity);
    });
    // This guards the reads of elements 1 and 2 below, which would otherwise run past a short
    // vector.
    ASSERT_GT(velocities.size(), 20u);
    EXPECT_NEAR(*std::max_element(velocities.begin(), velocities.end()), 1.0, 1e-9);
    // Both samples lie on the ramp, which takes ten cycles to reach 1.0. Had the set-up
    // acceleration stayed in force, the difference would be 0.05.
    EXPECT_NEAR(velocities[2] - velocities[1], 0.1, 1e-9) << "the move's acceleration";
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{100.0, 0.0, 0.0, 0.0}));
}

TEST_F(CoordinatedMotionTest, OneImmediateSegmentAtATime) {
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    runUntil(CrdAllDone);
    ASSERT_EQ(QX_LnXY(50.0, 0.0), crOk);
    // Clearing the log after the accepted line leaves only the refused line's items to be counted.
    log().clear();
    EXPECT_EQ(QX_LnXY(0.0, 50.0), crRefused);
    EXPECT_EQ(qxtest::confirmedItems().size(), 1u) << "refused at its header";
    // The error bit outlasts the refused call and is gone once a later segment has been accepted,
    // as the last check shows.
    EXPECT_EQ(status() & CrdCmdErr, CrdCmdErr);
    runUntil(CrdSegDone);
    EXPECT_EQ(profilePoint()[0], 50.0);
    EXPECT_EQ(QX_LnXY(0.0, 50.0), crOk);
    EXPECT_EQ(status() & CrdCmdErr, 0);
}

TEST_F(CoordinatedMotionTest, AStopKeepsTheRestOfTheListAndTheStartResumesIt) {
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    ASSERT_EQ(QX_LnXY(100.0, 0.0), crOk);
    ASSERT_EQ(QX_LnXY(100.0, 10.0), crOk);
    ASSERT_EQ(QX_StrtMtn(), crOk);
    // Sixty cycles at no more than 1.0 each cover at most 60 of the first line's 100, so the stop
    // falls inside that line.
    for (int cycle = 0; cycle < 60; ++cycle) {
        clock().advance(kCycleMicroseconds);
        status();
    }
    ASSERT_EQ(QX_StpMtn(), crOk);
    const int stopping = runUntil(CrdAllDone);
    EXPECT_NEAR(stopping, 10, 1) << "from 0.5 down by 0.05";
    const auto stoppedAt = profilePoint();
    EXPECT_GT(stoppedAt[0], 10.0);
    EXPECT_LT(stoppedAt[0], 100.0);
    // A stop clears CrdListStarted, whereas a list that runs out keeps it; the host can tell the
    // two standstills apart by this bit.
    EXPECT_EQ(status() & CrdListStarted, 0);
    double breakPoint[4] = {};
    ASSERT_EQ(QX_GetBrkPnt(breakPoint), crOk);
    // The break point is the exact place of the stop, which is why the start below has no way back
    // to travel.
    EXPECT_EQ(breakPoint[0], stoppedAt[0]);
    clock().advance(100'000);
    EXPECT_EQ(profilePoint(), stoppedAt) << "a stopped list stands";

    // The host keeps adding segments to the open list while the motion stands.
    ASSERT_EQ(QX_AddList(), crOk);
    ASSERT_EQ(QX_LnXY(0.0, 10.0), crOk);
    log().clear();
    ASSERT_EQ(QX_StrtMtn(), crOk);
    // The two items carry one real, here 0x3FFFFFFF with exponent 0. When the point has left the
    // break point, the real is one over the distance back instead, as in the test that starts from
    // 30 away; here that distance is zero.
    EXPECT_EQ(qxtest::confirmedItems(),
              (std::vector<qxtest::Item>{{qxprotocol::coord::kStartMotion, 0x3FFFFFFF},
                                         {qxprotocol::coord::kStartMotion, 0}}));
    ASSERT_EQ(QX_EndList(), crOk);
    runUntil(CrdAllDone);
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{0.0, 10.0, 0.0, 0.0}));
    // The move is 0 and the two lines sent before the stop are 1 and 2, so the line added during
    // the standstill is 3.
    EXPECT_EQ(segmentNumber(), 3);
}

TEST_F(CoordinatedMotionTest, AnEmergencyStopHaltsAtOnceAndANewListWaitsForStandstill) {
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    runUntil(CrdAllDone);
    ASSERT_EQ(QX_LnXY(100.0, 0.0), crOk);
    for (int cycle = 0; cycle < 30; ++cycle) {
        clock().advance(kCycleMicroseconds);
        status();
    }
    EXPECT_EQ(QX_StrtList(), crRefused) << "a new list would drop the path under way";
    ASSERT_EQ(QX_EStpMtn(), crOk);
    const auto haltedAt = profilePoint();
    // No clock time passes between the emergency stop and this check: there is no ramp, and the
    // rest of the immediate line is given up, as the cleared CrdImmediate shows.
    EXPECT_EQ(status() & (CrdAllDone | CrdSegDone | CrdImmediate), CrdAllDone | CrdSegDone);
    clock().advance(100 * kCycleMicroseconds);
    EXPECT_EQ(profilePoint(), haltedAt);
    // The same call was refused while the line was moving; standstill is what makes it acceptable.
    EXPECT_EQ(QX_StrtList(), crOk);
}

TEST_F(CoordinatedMotionTest, AStartAfterTheProfilePointMovedGoesBackToTheBreakPointFirst) {
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    ASSERT_EQ(QX_LnXY(10.0, 0.0), crOk);
    ASSERT_EQ(QX_EndList(), crOk);
    // An immediate line moves the point away from where the list begins.
    ASSERT_EQ(QX_LnXY(0.0, 30.0), crOk);
    runUntil(CrdSegDone);
    double breakPoint[4] = {};
    ASSERT_EQ(QX_GetBrkPnt(breakPoint), crOk);
    // The immediate line ended at y = 30, yet the break point still marks where the waiting list
    // begins.
    EXPECT_EQ(breakPoint[1], 0.0);
    log().clear();
    ASSERT_EQ(QX_StrtMtn(), crOk);
    const auto items = qxtest::confirmedItems();
    ASSERT_EQ(items.size(), 2u);
    // The point stands at (0, 30) and the break point at (0, 0), so the start carries 1/30, the
    // reciprocal of the way back.
    EXPECT_NEAR(qxtest::itemReal(items, 0), 1.0 / 30.0, 1e-9);
    runUntil(CrdAllDone);
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{10.0, 0.0, 0.0, 0.0}));
}

TEST_F(CoordinatedMotionTest, TheDrainOfAnOpenListEndsOnceTheStartedListHasRunOut) {
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    ASSERT_EQ(QX_LnXY(5.0, 5.0), crOk);
    // The NC library's drain before it maps the axes anew.
    int turns = 0;
    // In turn 0 the list is open and not started, so the loop starts it and lets one cycle pass;
    // turn 1 sees CrdListStarted and breaks with turns at 1. A list already ended would only be
    // waited for, not started.
    for (; turns < kCycleLimit; ++turns) {
        const std::uint16_t word = status();
        if ((word & CrdListStarted) != 0) {
            break;
        }
        if ((word & CrdListEnded) == 0) {
            ASSERT_EQ(QX_StrtMtn(), crOk);
        }
        clock().advance(kCycleMicroseconds);
    }
    EXPECT_LT(turns, 2);
    ASSERT_EQ(QX_EndList(), crOk);
    runUntil(CrdAllDone);
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{5.0, 5.0, 0.0, 0.0}));
    ASSERT_EQ(QX_AddList(), crOk);
    EXPECT_EQ(status() & CrdListStarted, 0) << "a reopened list waits for its start";
}

TEST_F(CoordinatedMotionTest, AFullListRefusesTheNextSegmentAtItsFirstItem) {
    ASSERT_EQ(QX_StrtList(), crOk);
    for (std::size_t segment = 0; segment < cardsim::SegmentList::kCapacity; ++segment) {
        // The ends alternate between x = 1 and x = 0, so each segment has a length of 1 and takes
        // a place of its own.
        ASSERT_EQ(QX_LnXY(segment % 2 == 0 ? 1.0 : 0.0, 0.0), crOk) << segment;
    }
    // Taking the last place does not set the bit; it appears only once a segment has been refused
    // for lack of room.
    EXPECT_EQ(commandStatus() & cmdStsBufferFull, 0);
    log().clear();
    EXPECT_EQ(QX_LnXY(1.0, 0.0), crRefused);
    const auto items = qxtest::confirmedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, qxprotocol::coord::kLineHeader2);
    // A zero in the low sixteen bits of the reply means the item was refused. The library stops
    // there, so no half-sent segment is left on the card.
    EXPECT_EQ(log().commands().back().reply & 0xFFFF, 0) << "the header was refused";
    EXPECT_EQ(commandStatus() & cmdStsBufferFull, cmdStsBufferFull);
    // Velocity changes travel through the list in order with the segments, so they need a free
    // place too.
    EXPECT_EQ(QX_SetSynVel(0.25), crRefused) << "nor is there room for a new velocity";
    EXPECT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crRefused);

    // What the NC library does: start the motion and send the same segment again.
    ASSERT_EQ(QX_StrtMtn(), crOk);
    clock().advance(kCycleMicroseconds * 10);
    EXPECT_EQ(QX_LnXY(1.0, 0.0), crOk);
    EXPECT_EQ(commandStatus() & cmdStsBufferFull, 0);
    ASSERT_EQ(QX_EndList(), crOk);
    runUntil(CrdAllDone);
    // Numbers start at 0, so kCapacity segments end at kCapacity - 1 and the one sent again after
    // the refusal gets kCapacity.
    EXPECT_EQ(segmentNumber(), cardsim::SegmentList::kCapacity)
        << "every segment ran once, the refused one as number " << cardsim::SegmentList::kCapacity;
    EXPECT_EQ(profilePoint()[0], 1.0);
}

TEST_F(CoordinatedMotionTest, MapsAndTheAutomaticStopShowInTheStatus) {
    ASSERT_EQ(QX_Reset(), crOk);
    EXPECT_EQ(status() & (CrdNoMap | CrdAuStpOn), CrdNoMap);
    // The first four values weigh the coordinates and the fifth is the offset. With the axis at 0,
    // 1·x - 25 = 0 gives x = 25, the profile point expected below.
    double map[5] = {1.0, 0.0, 0.0, 0.0, -25.0};
    ASSERT_EQ(QX_MapAxis(1, map), crOk);
    EXPECT_EQ(status() & CrdNoMap, 0);
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{25.0, 0.0, 0.0, 0.0}));
    ASSERT_EQ(QX_CrdAuStpOn(), crOk);
    EXPECT_EQ(status() & CrdAuStpOn, CrdAuStpOn);
    ASSERT_EQ(QX_CrdAuStpOff(), crOk);
    EXPECT_EQ(status() & CrdAuStpOn, 0);
}

} // namespace
