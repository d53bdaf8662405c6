// The simulated firmware's axes seen from inside the card: skipping idle cycles, and the
// interface a coordinated-motion module drives the axes through.
#include "cardsim/firmware.h"
#include "platform/card_protocol.h"
#include "platform/card_status_bits.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cardsim;

constexpr std::int32_t kOne16_16 = 65536;

// Selects the axis, switches it on and sets up a trapezoid move to the target.
void startMove(Firmware& firmware, int axis, std::int32_t target) {
    ASSERT_TRUE(firmware.execute(static_cast<std::uint16_t>(qxprotocol::codes::kAxis1 + axis), 0));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kAxisOn, 0));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSetPos, target));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSetVel, 3 * kOne16_16));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSetAcc, kOne16_16 / 10));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kUpdate, 0));
}

TEST(AxisFirmwareTest, SkippingIdleCyclesLeavesTheCardAsRunningThemWould) {
    Firmware stepped(1);
    Firmware skipped(1);
    for (Firmware* firmware : {&stepped, &skipped}) {
        startMove(*firmware, 1, 700);
        // An integrator and a bias that do not move the motor at rest.
        ASSERT_TRUE(firmware->execute(qxprotocol::codes::kSetKi, 5));
        ASSERT_TRUE(firmware->execute(qxprotocol::codes::kSetMtrBias, 4));
        ASSERT_TRUE(firmware->execute(qxprotocol::codes::kUpdate, 0));
    }
    const std::int64_t cycles = 20000;
    for (std::int64_t cycle = 0; cycle < cycles; ++cycle) {
        stepped.servoCycle();
    }
    skipped.runCycles(cycles);
    EXPECT_EQ(skipped.cycleCount(), stepped.cycleCount());
    const std::uint16_t queries[] = {qxprotocol::codes::kGetAtlPos, qxprotocol::codes::kGetAtlErr,
                                     qxprotocol::codes::kGetIntgr,  qxprotocol::codes::kGetMtrCmd,
                                     qxprotocol::codes::kGetAtlVel, qxprotocol::codes::kGetSts};
    for (const std::uint16_t code : queries) {
        EXPECT_EQ(skipped.query(code, 0), stepped.query(code, 0)) << code;
    }
    EXPECT_EQ(skipped.query(qxprotocol::codes::kGetAtlPos, 0), 700);
}

TEST(AxisFirmwareTest, AnIdleHourPassesAndTheTimerStillTicks) {
    Firmware firmware(1);
    startMove(firmware, 0, 100);
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSetIntrTm, 1000));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kTmrIntr, 0));
    const std::int64_t hour = 3600LL * 1000 * 1000 / firmware.sampleTimeMicroseconds();
    firmware.runCycles(hour);
    EXPECT_EQ(firmware.cycleCount(), hour);
    EXPECT_EQ(firmware.query(qxprotocol::codes::kGetAtlPos, 0), 100);
    EXPECT_EQ(firmware.takeInterrupts(), kTimerInterruptBit);
}

// Drives axis 1 along a ramp of 2.5 pulses per cycle, as a coordinated-motion module would.
class RampModule final : public FirmwareModule {
public:
    explicit RampModule(Firmware& firmware) : firmware_(firmware) {}
    void beforeAxesCycle() override {
        Axis& axis = firmware_.axis(0);
        if (axis.isCoordinated()) {
            point_ += 2.5;
            axis.followCoordinated(point_);
        }
    }
    double point() const { return point_; }

private:
    Firmware& firmware_;
    double point_ = 0.0;
};

TEST(AxisFirmwareTest, ACoordinatedModuleDrivesAnAxisBeforeItRuns) {
    Firmware firmware(2);
    auto module = std::make_unique<RampModule>(firmware);
    const RampModule& ramp = *module;
    firmware.addModule(std::move(module));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kAxisOn, 0));
    Axis& axis = firmware.axis(0);
    axis.enterCoordinatedMode();
    EXPECT_EQ(firmware.query(qxprotocol::codes::kGetMode, 0), 5 << 11);

    for (int cycle = 0; cycle < 100; ++cycle) {
        firmware.servoCycle();
    }
    EXPECT_EQ(axis.commandedPosition(), 250.0);
    EXPECT_EQ(axis.actualPosition(), 250);
    EXPECT_TRUE(axis.isMoving());

    // A profile command takes the axis out of coordinated mode; the module lets it go.
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kPrflT, 0));
    firmware.servoCycle();
    EXPECT_FALSE(axis.isCoordinated());
    EXPECT_EQ(axis.actualPosition(), 250);
    EXPECT_FALSE(axis.isMoving());
    EXPECT_EQ(ramp.point(), 250.0);
}

TEST(AxisFirmwareTest, AStopOfTheAxisHoldsItAgainstThePathUntilItIsTakenBack) {
    Firmware firmware(2);
    firmware.addModule(std::make_unique<RampModule>(firmware));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kAxisOn, 0));
    Axis& axis = firmware.axis(0);
    axis.enterCoordinatedMode();
    for (int cycle = 0; cycle < 10; ++cycle) {
        firmware.servoCycle();
    }
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSmthStp, 0));
    EXPECT_TRUE(axis.isHeld());
    for (int cycle = 0; cycle < 10; ++cycle) {
        firmware.servoCycle();
    }
    EXPECT_EQ(axis.actualPosition(), 25);
    EXPECT_FALSE(axis.isMoving());

    axis.enterCoordinatedMode();
    EXPECT_FALSE(axis.isHeld());
    firmware.servoCycle();
    EXPECT_TRUE(axis.isMoving());
}

TEST(AxisFirmwareTest, ALimitSwitchHoldsACoordinatedAxis) {
    Firmware firmware(3);
    AxisSwitchSettings switches;
    switches.positiveLimit = 100;
    firmware.setSwitchSettings(0, switches);
    firmware.addModule(std::make_unique<RampModule>(firmware));
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kAxisOn, 0));
    firmware.axis(0).enterCoordinatedMode();
    for (int cycle = 0; cycle < 100; ++cycle) {
        firmware.servoCycle();
    }
    const Axis& axis = firmware.axis(0);
    EXPECT_TRUE(axis.limitTriggered(true));
    EXPECT_FALSE(axis.limitTriggered(false));
    EXPECT_EQ(axis.actualPosition(), 100);
    EXPECT_NE(axis.statusWord() & stsPosLmtTriggered, 0);
}

// An axis switched off and at rest still watches its switches and break point every cycle,
// on every card type: events cleared by the host come up again while their cause stays.
TEST(AxisFirmwareTest, AnAxisAtRestSwitchedOffStillReportsSwitchesAndBreakPoints) {
    for (int cardType = 1; cardType <= 4; ++cardType) {
        SimCardSettings settings;
        settings.present = true;
        settings.cardType = cardType;
        settings.axes[0].positiveLimit = -5; // the axis stands on its positive limit switch
        Firmware firmware(settings);
        ASSERT_TRUE(firmware.execute(qxprotocol::codes::kAxis1, 0));
        ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSetIntrMsk, stsPosLmtTriggered));
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(firmware.execute(qxprotocol::codes::kClrSts, 0));
            firmware.servoCycle();
            EXPECT_NE(firmware.axis(0).statusWord() & stsPosLmtTriggered, 0)
                << "card type " << cardType << ", round " << round;
            EXPECT_EQ(firmware.takeInterrupts(), 1u) << "card type " << cardType;
        }
        ASSERT_TRUE(firmware.execute(qxprotocol::codes::kSetBrkCn, 10));
        ASSERT_TRUE(firmware.execute(qxprotocol::codes::kNegBrk, 0));
        firmware.servoCycle();
        EXPECT_NE(firmware.axis(0).statusWord() & stsBrkReached, 0) << "card type " << cardType;
        EXPECT_EQ(firmware.axis(0).actualPosition(), 0);
        EXPECT_EQ(firmware.axis(0).commandedDelta(), 0.0);
    }
}

// Switched off in the middle of a move, the servo card's motor runs down on its own: the
// commanded position follows it, a cycle behind, until it stands, and only then is the card
// at rest.
TEST(AxisFirmwareTest, AnAxisSwitchedOffWhileMovingFollowsItsMotorToAStandstill) {
    Firmware firmware(1);
    startMove(firmware, 0, 5000);
    for (int cycle = 0; cycle < 60; ++cycle) {
        firmware.servoCycle();
    }
    ASSERT_GT(firmware.axis(0).actualVelocity(), 0.5);
    ASSERT_TRUE(firmware.execute(qxprotocol::codes::kAxisOff, 0));
    int cycles = 0;
    std::int64_t lastPosition = firmware.axis(0).actualPosition();
    bool moved = false;
    while (firmware.axis(0).actualVelocity() != 0.0 && cycles < 10000) {
        firmware.servoCycle();
        ++cycles;
        const Axis& axis = firmware.axis(0);
        EXPECT_EQ(axis.commandedPosition(), static_cast<double>(lastPosition));
        moved = moved || axis.actualPosition() != lastPosition;
        lastPosition = axis.actualPosition();
    }
    EXPECT_TRUE(moved) << "the motor coasts after the drive is off";
    EXPECT_LT(cycles, 10000);
    firmware.servoCycle();
    EXPECT_TRUE(firmware.isQuiescent());
    EXPECT_EQ(firmware.axis(0).commandedPosition(),
              static_cast<double>(firmware.axis(0).actualPosition()));
}

TEST(AxisFirmwareTest, TheAxisPositionQueryReadsAnyAxis) {
    Firmware firmware(2);
    firmware.axis(3).setActualPosition(-1234);
    EXPECT_EQ(firmware.query(qxprotocol::codes::kGetAxisPosition, 3), -1234);
    EXPECT_EQ(firmware.query(qxprotocol::codes::kGetAxisPosition, 0), 0);
}

} // namespace

// Every module of a freshly built card must let an idle card skip its cycles, or an idle
// hour on the real clock would cost seconds of catch-up at the next request.
TEST(AxisFirmwareTest, AFreshCardAtRestIsQuiescentWithAllItsModules) {
    for (int cardType = 1; cardType <= 4; ++cardType) {
        Firmware firmware(cardType);
        firmware.servoCycle();
        EXPECT_TRUE(firmware.isQuiescent()) << "card type " << cardType;
    }
}
