// Motion on the simulated card through the axis command set, on the virtual clock: profiles,
// stops, limit switches, capture, break points and the servo loop's response.
#include "qx820.h"

#include "support/sim_card_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Runs moves on the simulated card by advancing a virtual clock in sample cycles and reading
// status and position back through the library. Velocities are in pulses per cycle and
// accelerations in pulses per cycle², so the expected times and distances can be worked out by
// hand. Profile parameters and gains are buffered and take effect on an update, a break point or
// automatic update. Calls without an axis argument act on the axis chosen last by QX_Axis, so the
// order of selections matters. The servo tests build on the same fixture and measure how the
// position follows a step or a steady velocity.
constexpr std::int64_t kCycleMicroseconds = 200; // the card's sample time after power-on

class AxisMotionTest : public qxtest::SimCardTest {
protected:
    // Changes card 0 only and configures the cards anew. The tests that use it call it first,
    // before setting switches or preparing an axis.
    void useCardType(int type) {
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        settings[0].cardType = type;
        configureCards(settings);
    }
    // Converts cycles to clock time, so 10 cycles are 2000 microseconds. This holds as long as a
    // test leaves the sample time at its power-on value.
    void runCycles(std::int64_t cycles) { clock().advance(cycles * kCycleMicroseconds); }
    // Selects the axis and switches it on.
    void prepare(std::uint16_t axis) {
        ASSERT_EQ(QX_Axis(axis), crOk);
        ASSERT_EQ(QX_AxisOn(), crOk);
    }
    // Uses EXPECT because the fatal ASSERT macros need a function that returns void. A failed read
    // is recorded and the test goes on.
    static std::uint16_t status() {
        std::uint16_t word = 0;
        EXPECT_EQ(QX_GetSts(&word), crOk);
        return word;
    }
    static std::int32_t actual() {
        std::int32_t position = 0;
        EXPECT_EQ(QX_GetAtlPos(&position), crOk);
        return position;
    }
    // The update comes last, since it puts the buffered mode, target and speeds into effect
    // together, along with gains set beforehand. The helper returns without waiting for the move.
    // A failing ASSERT leaves only this helper, not the calling test.
    static void trapezoidMove(std::int32_t target, double velocity, double acceleration) {
        ASSERT_EQ(QX_PrflT(), crOk);
        ASSERT_EQ(QX_SetPos(target), crOk);
        ASSERT_EQ(QX_SetVel(velocity), crOk);
        ASSERT_EQ(QX_SetAcc(acceleration), crOk);
        ASSERT_EQ(QX_Update(), crOk);
    }
    // Waits in steps until the selected axis is no longer in motion; the cycles it took, or
    // -1 when it still moves after the budget.
    std::int64_t waitForRest(std::int64_t budget, std::int64_t step = 10) {
        // The status is read before time advances, so an axis already at rest gives 0. The result
        // is a multiple of the step: a stop after 13 cycles is reported as 20 with the default
        // step. Running out of a budget of 2000 means 201 checks and 2010 cycles of clock time.
        for (std::int64_t waited = 0; waited <= budget; waited += step) {
            if ((status() & stsInMtn) == 0) {
                return waited;
            }
            runCycles(step);
        }
        return -1;
    }
    // The simulator counts axes from 0, the library from 1: index 0 here is the axis prepared with
    // prepare(1).
    void setSwitches(int axis, const cardsim::AxisSwitchSettings& switches) {
        card().firmware().setSwitchSettings(axis, switches);
    }
};

// The parameter is the card type given to useCardType, so the same move is checked on types 1 to
// 4.
class TrapezoidOnEveryCardTest : public AxisMotionTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(TrapezoidOnEveryCardTest, ATrapezoidMoveReachesItsTargetAndSetsMotionDone) {
    useCardType(GetParam());
    prepare(2);
    trapezoidMove(5000, 5.0, 0.05);
    // The ramp to 5 takes 5 / 0.05 = 100 cycles and 250 pulses, so cycle 300 lies in the cruise at
    // about 250 + 200 × 5 = 1250. The whole move takes about 1100 cycles.
    runCycles(300);
    const std::uint16_t moving = status();
    EXPECT_NE(moving & stsInMtn, 0);
    EXPECT_EQ(moving & stsMtnDone, 0);
    const std::int32_t halfway = actual();
    EXPECT_GT(halfway, 500);
    EXPECT_LT(halfway, 4500);

    EXPECT_GE(waitForRest(2000), 0);
    const std::uint16_t done = status();
    EXPECT_NE(done & stsMtnDone, 0);
    EXPECT_EQ(done & (stsMtnErr | stsServoAlm | stsHostCmdErr), 0);
    // The axis field of the status word counts from 0, so axis 2 reads as 1.
    EXPECT_EQ((done & stsAxisField) >> stsAxisFieldShift, 1);
    runCycles(200); // the servo card settles
    // Type 1 may rest one pulse off its target; the other types must hit it exactly.
    EXPECT_NEAR(actual(), 5000, GetParam() == 1 ? 1 : 0);
    std::int32_t target = 0;
    EXPECT_EQ(QX_GetPos(&target), crOk);
    EXPECT_EQ(target, 5000);
    std::uint16_t mode = 99;
    EXPECT_EQ(QX_GetMode(&mode), crOk);
    EXPECT_EQ((mode & modeFieldMask) >> modeFieldShift, modePrflT);
}

INSTANTIATE_TEST_SUITE_P(CardTypes, TrapezoidOnEveryCardTest, ::testing::Values(1, 2, 3, 4));

TEST_F(AxisMotionTest, TheModeWordShowsTheProfileMode) {
    prepare(1);
    const struct {
        TCardResult (*select)();
        int field;
    } cases[] = {{QX_PrflV, modePrflV}, {QX_PrflS, modePrflS}, {QX_PrflT, modePrflT}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.select(), crOk);
        std::uint16_t mode = 0;
        ASSERT_EQ(QX_GetMode(&mode), crOk);
        EXPECT_EQ((mode & modeFieldMask) >> modeFieldShift, c.field);
    }
    // The argument is the master's axis number, here axis 3 for the selected axis 1.
    ASSERT_EQ(QX_PrflG(3), crOk);
    std::uint16_t mode = 0;
    ASSERT_EQ(QX_GetMode(&mode), crOk);
    EXPECT_EQ((mode & modeFieldMask) >> modeFieldShift, modePrflG);
    // An axis is not its own master.
    EXPECT_EQ(QX_PrflG(1), crRefused);
}

TEST_F(AxisMotionTest, ParametersTakeEffectOnlyWithAnUpdate) {
    useCardType(3);
    prepare(1);
    ASSERT_EQ(QX_PrflT(), crOk);
    ASSERT_EQ(QX_SetPos(1000), crOk);
    ASSERT_EQ(QX_SetVel(10.0), crOk);
    ASSERT_EQ(QX_SetAcc(1.0), crOk);
    // The move would need about 110 cycles, so 500 without motion show that the parameters are
    // still waiting.
    runCycles(500);
    EXPECT_EQ(actual(), 0);

    // Axes 1 and 2 start together from one multi-axis update.
    prepare(2);
    trapezoidMove(-1000, 10.0, 1.0);
    // The mask has one bit per axis, with bit 0 for axis 1. Axis 2 had its update inside
    // trapezoidMove, so what this call releases is the profile that axis 1 has buffered since the
    // start.
    ASSERT_EQ(QX_MltiUpdt(0x3), crOk);
    runCycles(500);
    EXPECT_EQ(actual(), -1000);
    ASSERT_EQ(QX_Axis(1), crOk);
    EXPECT_EQ(actual(), 1000);

    // With automatic update every parameter takes effect at once.
    ASSERT_EQ(QX_AuUpdtOn(), crOk);
    ASSERT_EQ(QX_SetPos(3000), crOk);
    runCycles(500);
    EXPECT_EQ(actual(), 3000);
}

// The first move is a valid profile on an axis that is still off, the second a profile with
// velocity 0 on an axis that is on. Neither may move a pulse, but only the second has to raise the
// command error.
TEST_F(AxisMotionTest, MotionNeedsTheAxisOnAndAValidProfile) {
    useCardType(2);
    ASSERT_EQ(QX_Axis(1), crOk);
    trapezoidMove(1000, 10.0, 1.0);
    runCycles(500);
    EXPECT_EQ(actual(), 0);
    EXPECT_EQ(status() & stsAxisOn, 0);

    // An update whose profile cannot move reports a host command error.
    ASSERT_EQ(QX_AxisOn(), crOk);
    trapezoidMove(1000, 0.0, 1.0);
    runCycles(10);
    EXPECT_NE(status() & stsHostCmdErr, 0);
    EXPECT_EQ(actual(), 0);
}

TEST_F(AxisMotionTest, StopsActAtOnceAndAnUpdateAloneDoesNotUndoThem) {
    useCardType(2);
    prepare(1);
    ASSERT_EQ(QX_PrflV(), crOk);
    ASSERT_EQ(QX_SetVel(4.0), crOk);
    ASSERT_EQ(QX_SetAcc(0.25), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(100);
    const std::int32_t beforeSmoothStop = actual();
    ASSERT_EQ(QX_SmthStp(), crOk);
    EXPECT_GE(waitForRest(100, 1), 0);
    // From 4 pulses per cycle at 0.25 per cycle²: 16 cycles and about 30 pulses.
    EXPECT_NEAR(actual() - beforeSmoothStop, 30, 4);
    EXPECT_NE(status() & stsMtnDone, 0);

    // The old velocity of 4 was set before the stop. This update must not bring it back; motion
    // resumes only once a new velocity is set and updated.
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(100);
    const std::int32_t stopped = actual();
    EXPECT_EQ(status() & stsInMtn, 0);

    ASSERT_EQ(QX_SetVel(-4.0), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(100);
    EXPECT_LT(actual(), stopped);
    // At 4 pulses per cycle even one more cycle of motion would show, so the position read right
    // after the stop must still hold 50 cycles later.
    ASSERT_EQ(QX_AbptStp(), crOk);
    const std::int32_t atAbruptStop = actual();
    runCycles(50);
    EXPECT_EQ(actual(), atAbruptStop);
    EXPECT_EQ(status() & stsInMtn, 0);
}

TEST_F(AxisMotionTest, AVelocityMoveStopsOnTheLimitSwitchWithItsBitLatched) {
    cardsim::AxisSwitchSettings switches;
    switches.positiveLimit = 3000;
    setSwitches(0, switches);
    prepare(1);
    ASSERT_EQ(QX_PrflV(), crOk);
    ASSERT_EQ(QX_SetVel(8.0), crOk);
    ASSERT_EQ(QX_SetAcc(0.5), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    EXPECT_GE(waitForRest(2000), 0);
    runCycles(200);
    const std::int32_t stoppedAt = actual();
    EXPECT_GE(stoppedAt, 3000);
    EXPECT_LT(stoppedAt, 3100);
    std::uint16_t word = status();
    EXPECT_NE(word & stsPosLmtTriggered, 0);
    EXPECT_EQ(word & stsNegLmtTriggered, 0);
    EXPECT_NE(word & stsMtnDone, 0);
    std::uint16_t switchWord = 0;
    ASSERT_EQ(QX_GetLmtSwt(&switchWord), crOk);
    // Bit 0 is the positive and bit 1 the negative switch of axis 1. Only the positive one is
    // active.
    EXPECT_EQ(switchWord & 0x3, 0x1);

    // Reset while the switch is still active, the bit comes back in the next cycle.
    ASSERT_EQ(QX_RstSts(0xFFDF), crOk);
    // In the word given to QX_RstSts a 0 bit clears and a 1 bit keeps: 0xFFDF has only bit 5 at 0.
    // The status is read before any cycle runs, so the still active switch has not set the bit
    // again.
    EXPECT_EQ(status() & stsPosLmtTriggered, 0);
    runCycles(1);
    EXPECT_NE(status() & stsPosLmtTriggered, 0);

    // Toward the switch nothing moves; away from it the axis goes.
    ASSERT_EQ(QX_SetVel(2.0), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(100);
    EXPECT_NEAR(actual(), stoppedAt, 1);
    ASSERT_EQ(QX_SetVel(-2.0), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    // Going back at 2 pulses per cycle covers nearly 400 pulses, enough to leave the switch from
    // any stop below 3100. Only then does clearing the status last, because the latch returns
    // while the switch is active.
    runCycles(200);
    ASSERT_EQ(QX_SmthStp(), crOk);
    EXPECT_LT(actual(), 3000);
    ASSERT_EQ(QX_ClrSts(), crOk);
    runCycles(10);
    EXPECT_EQ(status() & stsPosLmtTriggered, 0);
}

TEST_F(AxisMotionTest, WithLimitsOffOrTheSenseInvertedTheSwitchesActDifferently) {
    useCardType(2);
    cardsim::AxisSwitchSettings switches;
    switches.negativeLimit = -500;
    setSwitches(0, switches);
    prepare(1);
    ASSERT_EQ(QX_LmtsOff(), crOk);
    EXPECT_EQ(status() & stsLmtOn, 0);
    trapezoidMove(-1000, 10.0, 1.0);
    runCycles(300);
    // The target lies 500 pulses beyond the switch at -500. Reaching it without the latch bit
    // shows that disabled limits neither stop the axis nor record a trigger.
    EXPECT_EQ(actual(), -1000);
    EXPECT_EQ(status() & stsNegLmtTriggered, 0);

    // Limits on again while standing on the switch: triggered, and the way back is free.
    ASSERT_EQ(QX_LmtsOn(), crOk);
    runCycles(1);
    EXPECT_NE(status() & stsNegLmtTriggered, 0);
    trapezoidMove(0, 10.0, 1.0);
    runCycles(300);
    EXPECT_EQ(actual(), 0);

    // An inverted sense reads the idle switch as triggered.
    ASSERT_EQ(QX_ClrSts(), crOk);
    ASSERT_EQ(QX_LmtSns(0x2), crOk);
    // Bit 1 of the sense mask is the negative switch of axis 1. The axis stands at 0, away from
    // the switch, so the trigger comes from the inverted sense alone. The switches are evaluated
    // in a cycle, hence the one that is run here.
    runCycles(1);
    EXPECT_NE(status() & stsNegLmtTriggered, 0);
}

// The homing sequence the NC library runs: onto the limit switch, back off, find the index,
// go to it with the limits off.
TEST_F(AxisMotionTest, HomingOntoTheLimitAndTheIndexEndsOnTheIndex) {
    cardsim::AxisSwitchSettings switches;
    switches.positiveLimit = 20000;
    switches.indexSpacing = 2000;
    switches.indexOffset = 500;
    setSwitches(0, switches);
    prepare(1);
    const double velocity = 5.0;
    // The target is far out of reach, so the move lasts until the switch stops it. Reaching 20000
    // takes about 4100 cycles at this speed.
    trapezoidMove(999999999 + actual(), velocity, velocity / 200);
    ASSERT_EQ(QX_ClrSts(), crOk);
    std::int64_t waited = 0;
    // Ends on a capture, on the limit, when the axis stops by itself, or after 20000 cycles. The
    // bound keeps a missed switch from looping forever, and the check after the loop then fails.
    while ((status() & (stsCaptured | stsPosLmtTriggered)) == 0 && (status() & stsInMtn) != 0 &&
           waited < 20000) {
        runCycles(10);
        waited += 10;
    }
    ASSERT_NE(status() & stsPosLmtTriggered, 0);
    ASSERT_EQ(QX_SmthStp(), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(2500);

    ASSERT_EQ(QX_ClrSts(), crOk);
    // Backs off at half speed by 4000 pulses, twice the index spacing. The axis must end below the
    // switch, so that the search starts with the limit released.
    ASSERT_EQ(QX_SetPos(actual() - 4000), crOk);
    ASSERT_EQ(QX_SetVel(velocity / 2), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    EXPECT_GE(waitForRest(10000), 0);
    EXPECT_LT(actual(), 20000);

    ASSERT_EQ(QX_ClrSts(), crOk);
    ASSERT_EQ(QX_CaptIndex(), crOk);
    // The capture is armed before the move starts, so a mark just below the starting point is not
    // missed. The 10000 pulses span five index spacings.
    ASSERT_EQ(QX_SetPos(actual() - 10000), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    waited = 0;
    // Polls in single cycles so that the stop follows close on the capture.
    while ((status() & stsInMtn) != 0 && (status() & stsCaptured) == 0 && waited < 10000) {
        runCycles(1);
        ++waited;
    }
    ASSERT_NE(status() & stsCaptured, 0);
    ASSERT_EQ(QX_SmthStp(), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    // Slowing from 2.5 at 2.5 / 100 = 0.025 per cycle takes 100 cycles.
    runCycles(100);
    std::int32_t index = 0;
    ASSERT_EQ(QX_GetCapt(&index), crOk);
    // Marks lie at 500 + k × 2000, and 14500 is k = 7. The mark at 16500 would have been caught
    // first had the back-off ended above it.
    EXPECT_EQ(index, 14500);
    ASSERT_EQ(QX_SetPos(index), crOk);
    ASSERT_EQ(QX_SetVel(velocity / 6), crOk);
    // Set before the update, so that the final approach already runs with the limits off.
    ASSERT_EQ(QX_LmtsOff(), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    EXPECT_GE(waitForRest(10000), 0);
    runCycles(1000);
    ASSERT_EQ(QX_LmtsOn(), crOk);
    EXPECT_NEAR(actual(), index, 1);
    EXPECT_EQ(status() & (stsMtnErr | stsServoAlm), 0);
}

TEST_F(AxisMotionTest, IndexCaptureLatchesTheIndexPosition) {
    cardsim::AxisSwitchSettings switches;
    switches.indexSpacing = 1000;
    switches.indexOffset = 250;
    setSwitches(2, switches);
    prepare(3);
    card().firmware().axis(2).setActualPosition(10000); // the position commands are the maps'
    std::int32_t captured = 0;
    ASSERT_EQ(QX_GetCapt(&captured), crOk);
    ASSERT_EQ(QX_CaptIndex(), crOk);
    EXPECT_NE(status() & stsIndexCapt, 0);
    // The travel passes two marks, at counter values 10250 and 11250. The capture is disarmed by
    // the first, so the second must not replace it.
    trapezoidMove(12000, 4.0, 0.1);
    EXPECT_GE(waitForRest(3000), 0);
    const std::uint16_t word = status();
    EXPECT_NE(word & stsCaptured, 0);
    EXPECT_EQ(word & stsIndexCapt, 0);
    ASSERT_EQ(QX_GetCapt(&captured), crOk);
    // The first mark after power-on position 0 is at 250; the counter was set to 10000 there.
    EXPECT_EQ(captured, 10250);
}

TEST_F(AxisMotionTest, HomeCaptureLatchesTheSwitchEdgeAndTheCardWithoutIndexCapturesNone) {
    useCardType(2);
    cardsim::AxisSwitchSettings switches;
    switches.homePosition = -700;
    switches.homeWidth = 100;
    switches.indexSpacing = 100;
    setSwitches(0, switches);
    prepare(1);
    ASSERT_EQ(QX_CaptHome(), crOk);
    EXPECT_NE(status() & stsHomeCapt, 0);
    trapezoidMove(-1000, 3.0, 0.5);
    EXPECT_GE(waitForRest(2000), 0);
    std::int32_t captured = 0;
    ASSERT_EQ(QX_GetCapt(&captured), crOk);
    // The switch covers the 100 positions from -700 to -601, and a move downwards meets -601
    // first.
    EXPECT_EQ(captured, -601); // entered from above: its upper edge
    EXPECT_NE(status() & stsCaptured, 0);

    ASSERT_EQ(QX_ClrSts(), crOk);
    ASSERT_EQ(QX_CaptIndex(), crOk);
    trapezoidMove(0, 3.0, 0.5);
    EXPECT_GE(waitForRest(2000), 0);
    // The way back crosses many marks at a spacing of 100, yet this card type captures none, and
    // the request stays armed.
    EXPECT_EQ(status() & stsCaptured, 0);
    EXPECT_NE(status() & stsIndexCapt, 0);
}

TEST_F(AxisMotionTest, ABreakPointFiresOnceAndPutsTheBufferedParametersIntoEffect) {
    useCardType(4);
    prepare(1);
    ASSERT_EQ(QX_PrflV(), crOk);
    ASSERT_EQ(QX_SetVel(2.0), crOk);
    ASSERT_EQ(QX_SetAcc(1.0), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    ASSERT_EQ(QX_SetBrkCn(400), crOk);
    ASSERT_EQ(QX_PosBrk(), crOk);
    ASSERT_EQ(QX_SetVel(6.0), crOk); // waits for the break point
    // At 2 pulses per cycle the axis is near 300 after 150 cycles and passes 400 shortly after
    // cycle 200. The next 60 cycles therefore cover the break point and the four cycles needed to
    // go from 2 to 6.
    runCycles(150);
    EXPECT_EQ(status() & stsBrkReached, 0);
    runCycles(60);
    EXPECT_NE(status() & stsBrkReached, 0);
    double velocity = 0;
    // A velocity of 6 shows that the break point acted as the update, since none was sent after
    // QX_SetVel.
    ASSERT_EQ(QX_GetAtlVel(&velocity), crOk);
    EXPECT_EQ(velocity, 6.0);
    ASSERT_EQ(QX_SmthStp(), crOk);
}

TEST_F(AxisMotionTest, AnSCurveStartsWithItsJerkAndEndsOnTheTarget) {
    useCardType(3);
    prepare(1);
    ASSERT_EQ(QX_PrflS(), crOk);
    ASSERT_EQ(QX_SetPos(20000), crOk);
    ASSERT_EQ(QX_SetVel(8.0), crOk);
    ASSERT_EQ(QX_SetMAcc(0.1), crOk);
    ASSERT_EQ(QX_SetJerk(0.005), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(10);
    double early = 0;
    ASSERT_EQ(QX_GetAtlVel(&early), crOk);
    // Ten cycles of a 0.005 jerk give about a quarter of a pulse per cycle, far below what
    // the full acceleration of 0.1 would give.
    EXPECT_GT(early, 0.15);
    EXPECT_LT(early, 0.4);
    // The move takes about 20000 / 8 + 8 / 0.1 + 0.1 / 0.005 = 2600 cycles, well within the
    // budget.
    EXPECT_GE(waitForRest(5000), 0);
    EXPECT_EQ(actual(), 20000);
    EXPECT_NE(status() & stsMtnDone, 0);
}

TEST_F(AxisMotionTest, AGearedAxisFollowsItsMasterByTheRatio) {
    useCardType(2);
    prepare(2);
    ASSERT_EQ(QX_PrflG(1), crOk);
    ASSERT_EQ(QX_SetRatio(-1.5), crOk);
    // The gear is engaged before the master starts, so the follower sees the whole travel: 2000 ×
    // -1.5 = -3000.
    ASSERT_EQ(QX_Update(), crOk);
    prepare(1);
    trapezoidMove(2000, 8.0, 0.5);
    ASSERT_GE(waitForRest(2000), 0);
    // The wait above looked at the master; the follower must be selected before its position and
    // status are read.
    ASSERT_EQ(QX_Axis(2), crOk);
    EXPECT_EQ(actual(), -3000);
    EXPECT_NE(status() & stsInMtn, 0); // the gear stays engaged
    ASSERT_EQ(QX_SmthStp(), crOk);
    runCycles(10);
    EXPECT_EQ(status() & stsInMtn, 0);
}

// The servo card's response to a step of 100 pulses: the largest position seen and the
// cycles after which it stays within a pulse of the target (-1 when it never does).
struct StepResponse {
    std::int32_t peak = 0;
    std::int32_t settledAfter = -1;
};

class ServoResponseTest : public AxisMotionTest {
protected:
    // Each call configures the cards anew, so an earlier run's position or gains cannot affect the
    // result. A velocity and acceleration of 100 make the 100-pulse profile almost a jump, and its
    // update also activates the gains set just before.
    StepResponse stepResponse(std::uint16_t kp, std::uint16_t kd) {
        configureCards(cardsim::defaultSimSettings());
        prepare(1);
        EXPECT_EQ(QX_SetKp(kp), crOk);
        EXPECT_EQ(QX_SetKd(kd), crOk);
        trapezoidMove(100, 100.0, 100.0);
        StepResponse response;
        for (std::int32_t cycle = 1; cycle <= 600; ++cycle) {
            runCycles(1);
            const std::int32_t position = actual();
            response.peak = std::max(response.peak, position);
            // Leaving the band of one pulse discards the settling time found so far. An axis
            // inside at cycle 20, outside at 25 and back for good at 40 gives 40. So -1 at the end
            // means that the last of the 600 cycles was still outside.
            if (std::abs(position - 100) > 1) {
                response.settledAfter = -1;
            } else if (response.settledAfter < 0) {
                response.settledAfter = cycle;
            }
        }
        return response;
    }
};

// The gains are compared with one another rather than with exact curves; only the defaults have
// fixed bounds, at most 15 pulses of overshoot and settling in under 100 cycles.
TEST_F(ServoResponseTest, DefaultGainsSettleAndAHigherKpOrNoKdOvershootsMore) {
    const StepResponse defaults = stepResponse(20, 60);
    EXPECT_GE(defaults.settledAfter, 0);
    EXPECT_LT(defaults.settledAfter, 100);
    EXPECT_LE(defaults.peak, 115);

    const StepResponse stiffer = stepResponse(80, 60);
    EXPECT_GE(stiffer.settledAfter, 0);
    EXPECT_GT(stiffer.peak, defaults.peak + 10);

    const StepResponse undamped = stepResponse(20, 0);
    EXPECT_GT(undamped.peak, stiffer.peak);
    EXPECT_GT(undamped.settledAfter, defaults.settledAfter);
}

TEST_F(ServoResponseTest, AHigherKpTightensTheFollowingError) {
    const auto followingError = [this](std::uint16_t kp) {
        configureCards(cardsim::defaultSimSettings());
        prepare(1);
        EXPECT_EQ(QX_SetKp(kp), crOk);
        EXPECT_EQ(QX_PrflV(), crOk);
        EXPECT_EQ(QX_SetVel(2.0), crOk);
        EXPECT_EQ(QX_SetAcc(0.05), crOk);
        EXPECT_EQ(QX_Update(), crOk);
        // The ramp to velocity 2 takes 40 cycles, so after 1000 the start-up transient has faded
        // and the error is the steady one.
        runCycles(1000);
        // The mean over some cycles, since the encoder's whole pulses make the error jitter.
        double sum = 0;
        for (int sample = 0; sample < 50; ++sample) {
            runCycles(1);
            std::uint16_t error = 0;
            EXPECT_EQ(QX_GetAtlErr(&error), crOk);
            // The error arrives as an unsigned word holding a signed value: 0xFFFF means -1.
            // Without the cast, one small negative sample would add 65535 to the sum.
            sum += static_cast<std::int16_t>(error);
        }
        return sum / 50;
    };
    const double defaultError = followingError(20);
    const double stifferError = followingError(80);
    EXPECT_GE(defaultError, 3.0);
    EXPECT_LT(stifferError, defaultError / 2);
    EXPECT_GT(stifferError, 0.0);
}

TEST_F(ServoResponseTest, AHugeKpGoesUnstableAndTheErrorLimitSwitchesTheAxisOff) {
    const StepResponse unstable = stepResponse(30000, 60);
    EXPECT_EQ(unstable.settledAfter, -1);
    EXPECT_GT(unstable.peak, 150);

    // A step well inside the error limit: the default gains follow it, the huge Kp does not.
    configureCards(cardsim::defaultSimSettings());
    prepare(1);
    // Both steps are 40 pulses, from 0 to 40 and from 40 to 80, so the profile alone stays inside
    // the limit of 60. Only the changed gain can push the error past it.
    ASSERT_EQ(QX_SetPosErr(60), crOk);
    trapezoidMove(40, 100.0, 100.0);
    runCycles(300);
    EXPECT_EQ(status() & (stsMtnErr | stsServoAlm), 0);

    ASSERT_EQ(QX_SetKp(30000), crOk);
    trapezoidMove(80, 100.0, 100.0);
    runCycles(300);
    const std::uint16_t word = status();
    EXPECT_NE(word & stsMtnErr, 0);
    EXPECT_NE(word & stsServoAlm, 0);
    EXPECT_EQ(word & stsAxisOn, 0);
    // Starts at 1 so that the 0 must come from the card.
    std::uint16_t output = 1;
    ASSERT_EQ(QX_GetMtrCmd(&output), crOk);
    EXPECT_EQ(output, 0);

    // The driver reset clears the alarm; the axis can be switched on again.
    ASSERT_EQ(QX_DrvRst(), crOk);
    // The alarm is cleared before the axis is switched on again; the reset itself does not switch
    // it on.
    EXPECT_EQ(status() & stsServoAlm, 0);
    ASSERT_EQ(QX_AxisOn(), crOk);
    EXPECT_NE(status() & stsAxisOn, 0);
}

TEST_F(ServoResponseTest, NewGainsActOnlyFromTheUpdate) {
    prepare(1);
    ASSERT_EQ(QX_SetPosErr(60), crOk);
    trapezoidMove(40, 100.0, 100.0);
    runCycles(300);
    ASSERT_EQ(QX_SetKp(30000), crOk);
    ASSERT_EQ(QX_SetPos(80), crOk);
    runCycles(300);
    EXPECT_EQ(status() & stsMtnErr, 0);
    // Neither the new target nor the new gain has acted yet: the axis rests at 40 although both
    // were set 300 cycles ago.
    EXPECT_NEAR(actual(), 40, 1);
    std::uint16_t kp = 0;
    ASSERT_EQ(QX_GetKp(&kp), crOk);
    EXPECT_EQ(kp, 30000); // the getter reads what was set

    // This one update activates gain and target together, and the resulting step of 40 pulses
    // drives the axis into its error limit.
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(300);
    EXPECT_NE(status() & stsMtnErr, 0);
}

TEST_F(AxisMotionTest, OutputsLatchInputsAndAnalogueChannelsReadWhatIsSet) {
    EXPECT_EQ(card().firmware().digitalOutputs(), 0xFFFF);
    ASSERT_EQ(QX_ExOpt(0xA5C3), crOk);
    EXPECT_EQ(card().firmware().digitalOutputs(), 0xA5C3);
    card().firmware().setDigitalInputs(0x0F0F);
    std::uint16_t inputs = 0;
    ASSERT_EQ(QX_ExInpt(&inputs), crOk);
    EXPECT_EQ(inputs, 0x0F0F);
    // The simulator counts analogue channels from 0 and the library from 1, so index 2 is read as
    // channel 3.
    card().firmware().io().setAnalogueInput(2, 1234);
    std::uint16_t adc = 0;
    ASSERT_EQ(QX_GetAdc(3, &adc), crOk);
    EXPECT_EQ(adc, 1234);
}

TEST_F(AxisMotionTest, EnabledStatusEventsAndTheTimerRaiseInterrupts) {
    useCardType(2);
    prepare(3);
    ASSERT_EQ(QX_SetIntrMsk(stsMtnDone), crOk);
    ASSERT_EQ(QX_ClrSts(), crOk);
    trapezoidMove(100, 10.0, 1.0);
    runCycles(100);
    std::uint16_t word = 0;
    ASSERT_EQ(QX_GetIntr(&word), crOk);
    // The interrupt word has one bit per axis: axis 3 is bit 2. Reading it also clears it, so the
    // second read gives 0.
    EXPECT_EQ(word, 0x0004);
    ASSERT_EQ(QX_GetIntr(&word), crOk);
    EXPECT_EQ(word, 0);

    ASSERT_EQ(QX_SetIntrTm(50), crOk);
    ASSERT_EQ(QX_TmrIntr(), crOk);
    // One cycle short of the programmed 50 there must be no interrupt. The next cycle raises the
    // timer's own bit, 0x8000, apart from the axis bits.
    runCycles(49);
    ASSERT_EQ(QX_GetIntr(&word), crOk);
    EXPECT_EQ(word, 0);
    runCycles(1);
    ASSERT_EQ(QX_GetIntr(&word), crOk);
    EXPECT_EQ(word, 0x8000);
}

TEST_F(AxisMotionTest, TheResetHandshakeStopsTheAxesAndZeroesTheirCounters) {
    useCardType(3);
    prepare(1);
    ASSERT_EQ(QX_PrflV(), crOk);
    ASSERT_EQ(QX_SetVel(5.0), crOk);
    ASSERT_EQ(QX_SetAcc(1.0), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    runCycles(100);
    EXPECT_GT(actual(), 0);
    ASSERT_EQ(QX_Reset(), crOk);
    // The cycles after the reset would reveal a profile that is still running; the counter has to
    // stay at 0 through them.
    runCycles(100);
    EXPECT_EQ(actual(), 0);
    EXPECT_EQ(status() & (stsInMtn | stsAxisOn), 0);
}

} // namespace
