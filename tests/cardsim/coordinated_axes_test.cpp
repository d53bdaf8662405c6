// Coordinated motion driving the simulated card's axes through their maps: mapped axes run
// the path in coordinated mode, and the automatic stop ends the path at a limit switch.
#include "qx820.h"

#include "support/coordinated_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace {

constexpr double kPulsesPerUnit = 100.0;

class CoordinatedAxesTest : public qxtest::CoordinatedTest {
protected:
    void SetUp() override {
        // A pulse card: the actual position is the commanded one, so positions compare
        // exactly.
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        settings[0].cardType = 2;
        settings[0].axes[0].positiveLimit = 3000;
        configureCards(settings);
        ASSERT_EQ(QX_Open(), crOk);
        ASSERT_EQ(QX_EndList(), crOk);
        for (uint16_t axis = 1; axis <= 2; ++axis) {
            ASSERT_EQ(QX_Axis(axis), crOk);
            ASSERT_EQ(QX_AxisOn(), crOk);
            double map[5] = {axis == 1 ? kPulsesPerUnit : 0.0, axis == 2 ? kPulsesPerUnit : 0.0,
                             0.0, 0.0, 0.0};
            ASSERT_EQ(QX_MapAxis(static_cast<int16_t>(axis), map), crOk);
        }
        ASSERT_EQ(QX_SetSynVel(0.5), crOk);
        ASSERT_EQ(QX_SetSynAcc(0.05), crOk);
    }

    std::int32_t actualPosition(uint16_t axis) {
        EXPECT_EQ(QX_Axis(axis), crOk);
        int32_t position = 0;
        EXPECT_EQ(QX_GetAtlPos(&position), crOk);
        return position;
    }
};

TEST_F(CoordinatedAxesTest, MappedAxesFollowThePathInCoordinatedMode) {
    ASSERT_EQ(QX_Axis(1), crOk);
    uint16_t mode = 0;
    ASSERT_EQ(QX_GetMode(&mode), crOk);
    EXPECT_EQ((mode & modeFieldMask) >> modeFieldShift, modeCoordinated);

    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_MvXY(0.0, 0.0, 1.0, 0.1), crOk);
    ASSERT_EQ(QX_LnXY(20.0, 0.0), crOk);
    ASSERT_EQ(QX_ArcXY(20.0, 10.0, 180.0), crOk);
    ASSERT_EQ(QX_EndList(), crOk);
    ASSERT_EQ(QX_StrtMtn(), crOk);
    runUntil(CrdAllDone, [&] {
        double point[4] = {};
        ASSERT_EQ(QX_GetPrfPnt(point), crOk);
        // Each axis stands at most one cycle's travel behind its coordinate.
        EXPECT_NEAR(actualPosition(1), point[0] * kPulsesPerUnit, 0.5 * kPulsesPerUnit + 1.0);
        EXPECT_NEAR(actualPosition(2), point[1] * kPulsesPerUnit, 0.5 * kPulsesPerUnit + 1.0);
    });
    clock().advance(10 * kCycleMicroseconds);
    // Half a circle from (20, 0) about (20, 10) ends near (20, 20).
    double point[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(point), crOk);
    EXPECT_NEAR(point[0], 20.0, 1e-5);
    EXPECT_NEAR(point[1], 20.0, 1e-5);
    EXPECT_NEAR(actualPosition(1), std::lround(point[0] * kPulsesPerUnit), 1.0);
    EXPECT_EQ(actualPosition(2), 2000);
}

TEST_F(CoordinatedAxesTest, TheAutomaticStopEndsThePathAtALimitSwitch) {
    ASSERT_EQ(QX_CrdAuStpOn(), crOk);
    ASSERT_EQ(QX_LnXY(50.0, 0.0), crOk);
    runUntil(CrdAllDone);
    const std::uint16_t word = status();
    EXPECT_EQ(word & (CrdAxisErr | CrdMtnErr), CrdAxisErr | CrdMtnErr);
    double point[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(point), crOk);
    EXPECT_GE(point[0], 29.0) << "stopped at the switch at 3000 pulses";
    EXPECT_LT(point[0], 32.0);
    EXPECT_LT(actualPosition(1), 3100);
}

TEST_F(CoordinatedAxesTest, AfterALimitStopAPathAwayFromTheSwitchTakesTheAxisAlong) {
    ASSERT_EQ(QX_CrdAuStpOn(), crOk);
    ASSERT_EQ(QX_LnXY(50.0, 0.0), crOk);
    runUntil(CrdAllDone);
    ASSERT_EQ(status() & CrdAxisErr, CrdAxisErr);

    // What the table does to jog away from a triggered switch.
    ASSERT_EQ(QX_CrdAuStpOff(), crOk);
    ASSERT_EQ(QX_LnXY(10.0, 0.0), crOk);
    runUntil(CrdAllDone | CrdSegDone);
    EXPECT_EQ(actualPosition(1), 1000);
    EXPECT_EQ(status() & CrdAxisErr, 0) << "off the switch again";
}

TEST_F(CoordinatedAxesTest, AnAxisStoppedOnItsOwnTakesTheNextSegmentOnly) {
    ASSERT_EQ(QX_LnXY(10.0, 0.0), crOk);
    for (int cycle = 0; cycle < 5; ++cycle) {
        clock().advance(kCycleMicroseconds);
        status();
    }
    ASSERT_EQ(QX_Axis(1), crOk);
    ASSERT_EQ(QX_AbptStp(), crOk);
    const std::int32_t stoppedAt = actualPosition(1);
    runUntil(CrdAllDone | CrdSegDone);
    EXPECT_EQ(actualPosition(1), stoppedAt) << "the path does not override the axis's stop";

    ASSERT_EQ(QX_LnXY(20.0, 0.0), crOk);
    runUntil(CrdAllDone | CrdSegDone);
    EXPECT_EQ(actualPosition(1), 2000);
}

TEST_F(CoordinatedAxesTest, APathAccelerationAboveAnAxisLimitRaisesTheAlarm) {
    // 1 pulse per cycle² on an axis of 100 pulses per unit: 0.01 units per cycle² in X.
    ASSERT_EQ(QX_Axis(1), crOk);
    ASSERT_EQ(QX_SetAccLmt(1.0), crOk);
    ASSERT_EQ(QX_LnXY(0.0, 10.0), crOk);
    EXPECT_EQ(status() & CrdAccAlarm, 0) << "a line along Y does not load X";
    runUntil(CrdSegDone);
    ASSERT_EQ(QX_LnXY(10.0, 10.0), crOk);
    EXPECT_EQ(status() & CrdAccAlarm, CrdAccAlarm);
    runUntil(CrdSegDone);
    ASSERT_EQ(QX_StrtList(), crOk);
    EXPECT_EQ(status() & CrdAccAlarm, 0) << "a new list starts without the alarm";
    ASSERT_EQ(QX_EndList(), crOk);
}

TEST_F(CoordinatedAxesTest, AnAxisTurnedRoundIsHeldToItsLimitsMagnitude) {
    // The library hands the card X's limit solved through the map, negative for an axis that
    // a negative coefficient turns round; the path (0.05 units per cycle² along X) is alarmed
    // only when it exceeds the limit's magnitude, whichever way the axis turns.
    const struct {
        double coefficient;
        double axisLimit; // pulses per cycle²: over 100 pulses per unit, a tenth of it in X
        bool alarm;
    } cases[] = {
        {kPulsesPerUnit, 1.0, true},
        {-kPulsesPerUnit, 1.0, true},
        {kPulsesPerUnit, 10.0, false},
        {-kPulsesPerUnit, 10.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.coefficient << " pulses per unit, axis limit " << c.axisLimit);
        ASSERT_EQ(QX_Axis(1), crOk);
        ASSERT_EQ(QX_SetAccLmt(c.axisLimit), crOk);
        double map[5] = {c.coefficient, 0.0, 0.0, 0.0, 0.0};
        ASSERT_EQ(QX_MapAxis(1, map), crOk);
        ASSERT_EQ(QX_StrtList(), crOk);
        ASSERT_EQ(QX_EndList(), crOk);
        double from[4] = {};
        ASSERT_EQ(QX_GetPrfPnt(from), crOk);
        ASSERT_EQ(QX_LnXY(from[0] + 10.0, from[1]), crOk);
        EXPECT_EQ((status() & CrdAccAlarm) != 0, c.alarm);
        runUntil(CrdSegDone);
    }
}

TEST_F(CoordinatedAxesTest, AProfileCommandTakesTheAxisOutOfThePath) {
    ASSERT_EQ(QX_Axis(2), crOk);
    ASSERT_EQ(QX_PrflT(), crOk);
    ASSERT_EQ(QX_LnXY(10.0, 10.0), crOk);
    runUntil(CrdAllDone | CrdSegDone);
    EXPECT_EQ(actualPosition(1), 1000);
    EXPECT_EQ(actualPosition(2), 0);
}

} // namespace
