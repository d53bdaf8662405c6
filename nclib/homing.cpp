// Homing one card axis onto its limit switch and encoder index (the export Retract).
#include "axis_mapping.h"
#include "card_ranges.h"
#include "card_stop.h"
#include "card_waits.h"
#include "export_door.h"
#include "export_guard.h"
#include "message_pump.h"
#include "palvane.h"
#include "qx820.h"
#include "run_state.h"

#include "platform/clock.h"
#include "platform/message_hooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace palvane {

namespace {

constexpr const char* kHomingAborted = "回零中止";
constexpr const char* kHomingStoppedByUser = "用户停止，回零中止";
constexpr const char* kIndexNotCaptured = "Index信号捕捉失败，回零中止";
constexpr const char* kLimitsNotEnabled = "Limit switches can not be enabled!!!";
constexpr const char* kHomingComplete = "回零完成";

// The search runs towards a target this far away, so it ends at the switch.
constexpr std::int64_t kSearchDistance = 999999999;
// Pulses backed off from the switch, and searched for the index beyond that.
constexpr std::int64_t kBackOffDistance = 4000;
constexpr std::int64_t kIndexSearchDistance = 10000;
// Search velocity per unit of rapid speed, acceleration as a share of it, and the slower
// back-off and approach velocities.
constexpr double kSearchVelocityFactor = 4000.0 / 8.0;
constexpr double kAccelerationDivisor = 200.0;
constexpr double kBackOffDivisor = 2.0;
constexpr double kApproachDivisor = 6.0;
// The card type that captures no encoder index.
constexpr std::int32_t kCardWithoutIndex = 2;

constexpr std::uint32_t kSettleAfterStartMs = 20;
constexpr std::uint32_t kSettleAfterStopMs = 500;
constexpr std::uint32_t kSettleAfterBackOffStartMs = 5;
constexpr std::uint32_t kSettleBeforeLimitsOnMs = 200;
constexpr std::uint32_t kSettleBeforeMappingMs = 50;

void inform(const char* text) {
    qxplatform::showMessageBox(text, kLibraryCaption,
                               qxplatform::kMbOk | qxplatform::kMbIconInformation);
}

// A position target kept within what the card takes: a target beyond it would be refused and
// leave the axis running to its previous one.
std::int32_t clampedTarget(std::int64_t target) {
    return static_cast<std::int32_t>(
        std::clamp(target, -kLargestCardPosition, kLargestCardPosition));
}

enum class WaitEnd { kDone, kQuit, kNoAnswer, kCardStopped };

// Selects the axis again before every read (a host handler may have selected another one),
// reads its status and lets the host's messages through, until done(status). A servo alarm or
// motion error ends the wait: the card has stopped the axis itself.
template <typename Done>
WaitEnd waitForAxis(NCRunState& state, std::uint16_t axis, std::uint16_t& status, Done done) {
    for (;;) {
        QX_Axis(axis);
        if (QX_GetSts(&status) != crOk) {
            return WaitEnd::kNoAnswer;
        }
        if ((status & (stsServoAlm | stsMtnErr)) != 0) {
            return WaitEnd::kCardStopped;
        }
        if (done(status)) {
            return WaitEnd::kDone;
        }
        if (pumpWhileWaiting(state)) {
            return WaitEnd::kQuit;
        }
    }
}

std::int32_t actualPosition(std::uint16_t axis) {
    AxisPositions positions{};
    ReadAxisPositions(positions);
    return positions[static_cast<std::size_t>(axis - 1)];
}

void startMove(std::int64_t target, double velocity) {
    QX_SetPos(clampedTarget(target));
    QX_SetVel(velocity);
    QX_Update();
}

class Homing {
public:
    Homing(NCRunState& state, std::uint16_t axis, int direction)
        : state_(state), axis_(axis), direction_(direction),
          velocity_(state.RapidSpeed * kSearchVelocityFactor) {}

    // Returns false when the host quit during a wait: nothing more is done, no message.
    bool run() {
        bool success = false;
        const auto outcome = searchSwitch();
        if (outcome == Step::kQuit) {
            return false;
        }
        if (outcome == Step::kDone) {
            const auto homed = homeAtSwitch();
            if (homed == Step::kQuit) {
                return false;
            }
            success = homed == Step::kDone;
        }
        // The axes that were not homed keep the coordinates they read now, wherever jogs or
        // single blocks took them; an axis the card stopped on an alarm was not homed either.
        keepPresentCoordinates(state_);
        if (!stoppedByCard_) {
            zeroTableCoordinate();
        }
        qxplatform::sleepMilliseconds(kSettleBeforeMappingMs);
        MapTableAxes(state_, kMapAtInit);
        if (success) {
            inform(kHomingComplete);
        }
        return true;
    }

private:
    enum class Step { kDone, kFailed, kQuit };

    Step failed(const char* message) {
        inform(message);
        return Step::kFailed;
    }
    Step afterWait(WaitEnd end, std::uint16_t status) {
        switch (end) {
        case WaitEnd::kDone: return Step::kDone;
        case WaitEnd::kQuit: return Step::kQuit;
        case WaitEnd::kCardStopped: return cardStopped(status);
        default:
            QX_SmthStp();
            QX_Update();
            return failed(kHomingAborted);
        }
    }

    // Waits for the homed axis until done(status); the step that follows from how it ended.
    template <typename Done> Step awaitAxis(std::uint16_t& status, Done done) {
        const WaitEnd end = waitForAxis(state_, axis_, status, done);
        return afterWait(end, status);
    }

    // The card stopped the axis on an alarm: no position found, none set. The error of the
    // library says so as well, for a host that reads it.
    Step cardStopped(std::uint16_t status) {
        QX_SmthStp();
        QX_Update();
        const CardStopReason reason = axisStopReason(status).value_or(CardStopReason::kMotionError);
        setError(state_, kCardStoppedMotion, 0);
        const std::string message = std::string(kHomingAborted) + "：" + std::to_string(axis_) +
                                    "号轴" + stopReasonText(reason) + "！";
        inform(message.c_str());
        stoppedByCard_ = true;
        return Step::kFailed;
    }

    std::uint16_t limitBitOfSearch() const {
        return direction_ < 0 ? stsNegLmtTriggered : stsPosLmtTriggered;
    }

    Step searchSwitch() {
        QX_Axis(axis_);
        const std::int64_t target = direction_ * kSearchDistance + actualPosition(axis_);
        QX_PrflT();
        std::int32_t discarded = 0;
        QX_GetCapt(&discarded);
        QX_ClrSts();
        QX_SetPos(clampedTarget(target));
        QX_SetVel(velocity_);
        QX_SetAcc(velocity_ / kAccelerationDivisor);
        QX_Update();
        qxplatform::sleepMilliseconds(kSettleAfterStartMs);
        std::uint16_t status = 0;
        const std::uint16_t limit = limitBitOfSearch();
        const Step waited = awaitAxis(status, [limit](std::uint16_t s) {
            return (s & (stsCaptured | limit)) != 0 || (s & stsInMtn) == 0;
        });
        if (waited != Step::kDone) {
            return waited;
        }
        const std::uint16_t eitherLimit = stsPosLmtTriggered | stsNegLmtTriggered;
        if ((status & stsInMtn) == 0 && (status & eitherLimit) == 0) {
            return failed(kHomingStoppedByUser);
        }
        return Step::kDone;
    }

    Step homeAtSwitch() {
        QX_Axis(axis_);
        QX_SmthStp();
        QX_Update();
        qxplatform::sleepMilliseconds(kSettleAfterStopMs);
        if (state_.CardType != kCardWithoutIndex) {
            const Step index = findIndex();
            if (index != Step::kDone) {
                return index;
            }
        }
        std::uint16_t status = 0;
        const Step ended = awaitAxis(status, [](std::uint16_t s) { return (s & stsInMtn) == 0; });
        if (ended != Step::kDone) {
            return ended;
        }
        qxplatform::sleepMilliseconds(kSettleBeforeLimitsOnMs);
        QX_Axis(axis_);
        const bool limitsOn = QX_LmtsOn() == crOk;
        QX_ZeroPos();
        if (!limitsOn) {
            // The axis is homed, but runs without its limit switches: not a complete homing.
            return failed(kLimitsNotEnabled);
        }
        return Step::kDone;
    }

    Step findIndex() {
        // Back off the switch.
        QX_ClrSts();
        startMove(actualPosition(axis_) - direction_ * kBackOffDistance,
                  velocity_ / kBackOffDivisor);
        qxplatform::sleepMilliseconds(kSettleAfterBackOffStartMs);
        std::uint16_t status = 0;
        Step waited = awaitAxis(
            status, [](std::uint16_t s) { return (s & stsMtnDone) != 0 || (s & stsInMtn) == 0; });
        if (waited != Step::kDone) {
            return waited;
        }
        // Search the encoder index further away from the switch.
        QX_Axis(axis_);
        QX_ClrSts();
        QX_CaptIndex();
        startMove(actualPosition(axis_) - direction_ * kIndexSearchDistance,
                  velocity_ / kBackOffDivisor);
        waited = awaitAxis(
            status, [](std::uint16_t s) { return (s & stsInMtn) == 0 || (s & stsCaptured) != 0; });
        if (waited != Step::kDone) {
            return waited;
        }
        if ((status & stsCaptured) == 0) {
            return failed(kIndexNotCaptured);
        }
        // Approach the captured index slowly; the switch may still be active there.
        QX_SmthStp();
        QX_Update();
        qxplatform::sleepMilliseconds(kSettleAfterStartMs);
        std::int32_t captured = 0;
        QX_GetCapt(&captured);
        QX_SetPos(captured);
        QX_SetVel(velocity_ / kApproachDivisor);
        QX_LmtsOff();
        QX_Update();
        return Step::kDone;
    }

    void zeroTableCoordinate() {
        for (int tableAxis = 0; tableAxis < kTableAxisCount; ++tableAxis) {
            if (state_.TableAxisMap[static_cast<std::size_t>(tableAxis)] == axis_) {
                state_.CurrentPos[static_cast<std::size_t>(tableAxis)] = 0.0;
                return;
            }
        }
    }

    NCRunState& state_;
    std::uint16_t axis_;
    int direction_;
    double velocity_;
    bool stoppedByCard_ = false;
};

} // namespace

void homeAxis(NCRunState& state, std::int16_t axisCode) {
    if (axisCode == 0 || axisCode > kCardAxisCount || axisCode < -kCardAxisCount) {
        inform(kHomingAborted);
        return;
    }
    const int direction = axisCode < 0 ? -1 : 1;
    const auto axis = static_cast<std::uint16_t>(std::abs(axisCode));
    clearQuitRequest(state);
    Homing(state, axis, direction).run();
}

} // namespace palvane

extern "C" {

PALVANE_API void Retract(int16_t Axis) {
    palvane::throughDoor([Axis] {
        palvane::guardExport(
            0, [Axis] { palvane::homeAxis(palvane::runState(), Axis); }, palvane::noCleanup);
    });
}

} // extern "C"
