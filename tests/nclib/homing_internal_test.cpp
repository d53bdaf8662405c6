// Homing on the simulated card: the search finds the limit switch in the direction asked for,
// the encoder index beyond the back-off, and the axis ends at 0 there with the table
// coordinate zeroed; a missing index, a stop by the operator and an invalid axis give their
// messages, and a host that quits ends the homing at once.
#include "qx820.h"

#include "error_texts.h"
#include "table_run_fixture.h"

#include "cardsim/simulator.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr std::int32_t kLimit = 20000;
constexpr std::int32_t kIndexSpacing = 2000;
constexpr std::uint16_t kSetPosCode = qxprotocol::codes::kSetPos;
constexpr std::uint16_t kLmtsOffCode = qxprotocol::codes::kLmtsOff;
constexpr double kHomingRapidSpeed = 0.1; // a search velocity of 50 pulses per cycle

const char* const kComplete = "回零完成";

class Homing : public nctest::TableRunTest {
protected:
    void SetUp() override {
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        for (auto& axis : settings[0].axes) {
            axis.positiveLimit = kLimit;
            axis.negativeLimit = -kLimit;
            axis.indexSpacing = kIndexSpacing;
            axis.indexOffset = 0;
        }
        configureCards(settings);
        TableRunTest::SetUp();
        state().RapidSpeed = kHomingRapidSpeed;
    }

    std::int32_t actualPosition(std::uint16_t axis) {
        QX_Axis(axis);
        std::int32_t position = 0;
        EXPECT_EQ(QX_GetAtlPos(&position), crOk);
        return position;
    }

    // The target of the approach to the index: the last position set before the limit
    // switches were turned off.
    std::optional<std::int32_t> approachTarget() {
        std::optional<std::int32_t> target;
        for (const auto& entry : log().commands()) {
            if (entry.code == kSetPosCode) {
                target = entry.argument;
            } else if (entry.code == kLmtsOffCode) {
                return target;
            }
        }
        return std::nullopt;
    }
};

TEST_F(Homing, AServoTripDuringTheSearchAbortsTheHomingWithTheReason) {
    // Axis 2 trips at a following error of more than one pulse: at once, on the search.
    QX_Axis(2);
    ASSERT_EQ(QX_SetPosErr(1), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    // What the card reads for the table; the library's own record may lag behind it (jogs and
    // single blocks go around the library).
    double before[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(before), crOk);
    state().CurrentPos = {7, 8, 9, 10};
    int pumps = 0;
    qxplatform::installMessagePumpHook([&] {
        clock().advance(kServoCycleMicroseconds);
        return ++pumps > 1000000; // a wait that never ends makes the host quit
    });
    Retract(-2);
    EXPECT_LT(pumps, 1000000);
    EXPECT_EQ(boxes, std::vector<std::string>{"回零中止：2号轴伺服报警！"});
    EXPECT_EQ(state().ErrorCode, palvane::kCardStoppedMotion);
    // Not homed: the table coordinate stays as the card read it, and the axis stands.
    EXPECT_EQ(state().CurrentPos[1], before[1]);
    QX_Axis(2);
    std::uint16_t status = 0;
    ASSERT_EQ(QX_GetSts(&status), crOk);
    EXPECT_EQ(status & stsInMtn, 0);
}

TEST_F(Homing, EachAxisFindsItsSwitchAndIndexInEitherDirection) {
    for (std::int16_t code : {1, -2, 3, -4}) {
        SCOPED_TRACE(code);
        const auto axis = static_cast<std::uint16_t>(code < 0 ? -code : code);
        boxes.clear();
        log().clear();
        state().CurrentPos = {7, 8, 9, 10};
        Retract(code);
        EXPECT_EQ(boxes, std::vector<std::string>{kComplete});
        const auto target = approachTarget();
        ASSERT_TRUE(target.has_value()) << "the index search ran";
        EXPECT_EQ(*target % kIndexSpacing, 0) << "the axis stops on an index mark";
        const std::int32_t fromSwitch = code < 0 ? *target + kLimit : kLimit - *target;
        EXPECT_GE(fromSwitch, 4000) << "at or beyond the back-off";
        EXPECT_LE(fromSwitch, 4000 + 10000 + kIndexSpacing);
        EXPECT_EQ(actualPosition(axis), 0);
        EXPECT_EQ(state().CurrentPos[axis - 1], 0.0) << "the table coordinate of the axis is 0";
    }
}

TEST_F(Homing, AMissingIndexIsReportedAndTheCoordinateStillZeroed) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].axes[0].positiveLimit = kLimit;
    settings[0].axes[0].indexSpacing = 1000000000;
    settings[0].axes[0].indexOffset = 500000000;
    configureCards(settings);
    TableRunTest::SetUp();
    state().RapidSpeed = kHomingRapidSpeed;
    state().CurrentPos[0] = 5.0;
    Retract(1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Index信号捕捉失败，回零中止"});
    EXPECT_EQ(state().CurrentPos[0], 0.0);
}

TEST_F(Homing, AnOperatorStopEndsTheSearch) {
    int pumps = 0;
    qxplatform::installMessagePumpHook([this, &pumps] {
        clock().advance(kServoCycleMicroseconds);
        if (++pumps == 50) {
            QX_Axis(2);
            QX_SmthStp();
            QX_Update();
            QX_Axis(4); // a handler may leave another axis selected
        }
        return false;
    });
    Retract(2);
    EXPECT_EQ(boxes, std::vector<std::string>{"用户停止，回零中止"});
    EXPECT_EQ(state().CurrentPos[1], 0.0);
}

TEST_F(Homing, TheSearchTargetStaysWithinThePositionRange) {
    QX_Axis(1);
    ASSERT_EQ(QX_SetAtlPos(1000000000), crOk);
    log().clear();
    qxplatform::installMessagePumpHook([this] {
        clock().advance(kServoCycleMicroseconds);
        return true; // quit once the search runs
    });
    Retract(1);
    std::optional<std::int32_t> searchTarget;
    for (const auto& entry : log().commands()) {
        if (entry.code == kSetPosCode) {
            searchTarget = entry.argument;
            break;
        }
    }
    ASSERT_TRUE(searchTarget.has_value());
    EXPECT_EQ(*searchTarget, 0x3FFFFFFF) << "the largest target the card takes";
}

TEST_F(Homing, AnInvalidAxisMovesNothing) {
    for (std::int16_t code : {0, 5, -5}) {
        boxes.clear();
        log().clear();
        Retract(code);
        EXPECT_EQ(boxes, std::vector<std::string>{"回零中止"});
        EXPECT_TRUE(log().commands().empty());
    }
}

TEST_F(Homing, AGiveUpThatEndedTheRunBeforeDoesNotEndTheHoming) {
    // A stop during a run made the host's pump ask the run's wait to give up; the homing the
    // operator starts afterwards runs to its end, and never leaves the axis searching.
    state().QuitRequested = true;
    Retract(1);
    EXPECT_EQ(boxes, std::vector<std::string>{kComplete});
    EXPECT_EQ(actualPosition(1), 0);
    QX_Axis(1);
    std::uint16_t status = 0;
    ASSERT_EQ(QX_GetSts(&status), crOk);
    EXPECT_EQ(status & stsInMtn, 0);
}

TEST_F(Homing, AQuitWhileSearchingEndsWithoutMessageOrMapping) {
    qxplatform::installMessagePumpHook([this] {
        clock().advance(kServoCycleMicroseconds);
        return true;
    });
    state().CurrentPos[0] = 5.0;
    Retract(1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(state().CurrentPos[0], 5.0);
}

} // namespace
