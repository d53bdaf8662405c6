// One axis of the simulated card: its buffered parameters (taking effect on an update), its
// profile generator, on the servo card the PID loop and the motor, on the pulse cards the
// pulse output that the actual position follows, its switches with capture and break
// points, and its status word.
//
// Positions are pulses, velocities pulses per servo cycle, accelerations pulses per cycle².
// Power-on state: axis off, loop closed, limits on, auto-stop on, trapezoid mode, gains
// Kp 20, Ki 0, Kd 60, all limits 32767. While the axis is off its commanded position follows
// the actual one and nothing starts a motion. Stops act at once (they do not wait for an
// update); after a stop an update starts a motion again only once a target, velocity, ratio
// or profile mode has been given anew, so that stopping is never undone by a mere update.
//
// Coordinated motion: a firmware module drives axes that it has put in coordinated mode
// (enterCoordinatedMode(), mode 5 in the mode word) by calling followCoordinated() once per
// servo cycle from its FirmwareModule::beforeAxesCycle(); the axes then run their servo
// cycles on those points. The module reads back commandedPosition(), actualPosition(),
// isMoving(), isHeld(), limitTriggered() and statusWord() (servo alarm, motion error). A
// limit switch holds the axis where it stands in the direction of the switch, whatever the
// mode; a profile command (PrflT, PrflS, PrflV, PrflG) takes the axis out of coordinated
// mode.
#pragma once

#include "platform/card_status_bits.h"
#include "platform/export.h"

#include "axis_switches.h"
#include "motor_model.h"
#include "profile_generator.h"
#include "servo_loop.h"
#include "sim_settings.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace cardsim {

// The parameters that commands set and that an update puts into effect, as the card's words.
struct AxisParameters {
    std::int32_t targetPosition = 0;
    std::int32_t velocity = 0;        // 16.16
    std::int32_t acceleration = 0;    // 16.16
    std::uint32_t jerk = 0;           // 0.32
    std::int32_t maxAcceleration = 0; // 16.16, low 16 bits
    std::int32_t ratio = 0;           // 16.16
    ServoGains gains;
};

enum class BreakMode : std::uint8_t { Off, Positive, Negative, Home, MotionDone };

class QXPLATFORM_API Axis {
public:
    // index 0..3; the servo card runs the PID loop and the motor, the others pulse output;
    // hasIndex is false on the card whose encoder gives no index.
    Axis(int index, bool servoCard, bool hasIndex, const AxisSwitchSettings& switches);

    // Power-on state; the axis stays where it physically is and its counter reads 0 there.
    void reset();

    // A command for this axis: nullopt when the code is not an axis command, otherwise
    // whether it was carried out.
    std::optional<bool> execute(std::uint16_t code, std::int32_t argument);
    // A query about this axis: nullopt when the code is not one.
    std::optional<std::int32_t> query(std::uint16_t code) const;
    // The buffered parameters take effect; a motion starts unless the axis was stopped.
    void update();

    // One servo cycle; masterDelta is how far the gear's master moved in it. Most axes of a
    // card spend most cycles switched off and at rest: those take a short way. The short way
    // is in this header: out of line it cost a simulated run 1.3 % more instructions per
    // block (callgrind, bench_nc_run), as link-time optimisation did not inline it.
    void cycle(double masterDelta) {
        if (restsSwitchedOff()) {
            restingCycle();
        } else {
            activeCycle(masterDelta);
        }
    }
    // Status events (bits 0..7) that came up since the last call, for the interrupts.
    std::uint16_t takeNewEvents() {
        const std::uint16_t bits = newEvents_;
        newEvents_ = 0;
        return bits;
    }
    // True when further cycles would change nothing (the card may skip them in bulk).
    bool atRest() const;

    // Coordinated motion (see above).
    void enterCoordinatedMode() {
        profile_.setMode(ProfileMode::Coordinated);
        stopped_ = false;
    }
    bool isCoordinated() const { return profile_.mode() == ProfileMode::Coordinated; }
    // Ignored while the axis is held (see isHeld()), and for a point that is not finite.
    void followCoordinated(double commandedPosition) {
        if (!stopped_ && std::isfinite(commandedPosition)) {
            profile_.follow(commandedPosition);
        }
    }
    // True after a stop of the axis itself (a stop command, switching off, a limit switch, the
    // following-error alarm): a coordinated axis then stays where it is until the module
    // calls enterCoordinatedMode() again, so that a stop is never overridden by the path.
    bool isHeld() const { return stopped_; }
    double commandedPosition() const { return profile_.position(); }
    double commandedVelocity() const { return profile_.velocity(); }
    double commandedAcceleration() const { return profile_.acceleration(); }
    // The axis's own velocity, pulses per cycle: the motor's on the servo card, the pulse
    // output's on the others.
    double actualVelocity() const { return servoCard_ ? motor_.velocity() : commandedDelta_; }
    std::int64_t actualPosition() const { return actualPosition_; }
    bool isMoving() const { return profile_.isMoving(); }
    bool isOn() const { return axisOn_; }
    // The switch of that direction reads triggered (with the limit sense) and limits are on.
    bool limitTriggered(bool positive) const {
        if (!limitsOn_) {
            return false;
        }
        return positive ? switches_.positiveLimitActive(physicalPosition_) != positiveSense_
                        : switches_.negativeLimitActive(physicalPosition_) != negativeSense_;
    }
    double accelerationLimit() const;
    // Without the selected-axis field (bits 12..13), which is the card's. In this header: the
    // coordinated status reads it of every mapped axis, and out of line it cost a simulated
    // run more instructions per block (callgrind, bench_nc_run).
    std::uint16_t statusWord() const {
        return static_cast<std::uint16_t>(
            events_ | (loopClosed_ ? stsLoopClosed : 0) | (axisOn_ ? stsAxisOn : 0) |
            (profile_.isMoving() ? stsInMtn : 0) | (limitsOn_ ? stsLmtOn : 0) |
            (homeArmed_ ? stsHomeCapt : 0) | (indexArmed_ ? stsIndexCapt : 0));
    }

    // Position counter (the position commands of the axis maps); a motion in progress goes
    // on over the same physical path.
    void setActualPosition(std::int64_t position);
    // The commanded position becomes the actual one; a motion in progress ends.
    void synchronisePosition();

    ProfileMode profileMode() const { return profile_.mode(); }
    std::uint16_t modeWord() const;
    // The gear's master: 1..4 an axis, 5..6 an auxiliary encoder.
    int gearMaster() const { return gearMaster_; }
    // How far the commanded position moved in the last cycle.
    double commandedDelta() const { return commandedDelta_; }
    std::uint16_t interruptMask() const { return interruptMask_; }
    // Two bits of the limit-switch sense word: positive, negative.
    void setLimitSense(bool positive, bool negative);
    // The switch levels: bit 0 positive limit, bit 1 negative limit, bit 2 home.
    std::uint16_t switchLevels() const;
    AxisSwitches& switches() { return switches_; }
    // The probe input fires: captures the position when the probe capture is armed.
    void probe();

private:
    void raise(std::uint16_t bits);
    void stopMotion(bool smooth);
    void markNewMotionParameter() { stopped_ = false; }
    bool setBuffered(std::uint16_t code, std::int32_t argument);
    void driveAxis();
    void blockTowardActiveLimit(double positionBefore);
    // Switched off, standing where the counter reads, the motor at rest: a cycle then leaves
    // every position as it is (the commanded position already follows the actual one, and the
    // motor gets no drive, so the encoder reads as before), so only the switches and the break
    // point can change anything.
    bool restsSwitchedOff() const {
        return !axisOn_ && !profile_.isMoving() &&
               profile_.position() == static_cast<double>(actualPosition_) &&
               motor_.velocity() == 0.0;
    }
    // The cycle of an axis that rests switched off (see restsSwitchedOff()): what
    // activeCycle() would do, less the steps that leave everything as it is. Only a
    // triggered limit switch, the end of the last motion or a break point can raise an event
    // (no following-error check: it concerns only axes that are switched on).
    void restingCycle() {
        commandedDelta_ = 0.0;
        if (servoCard_) {
            output_ = 0.0;
        }
        if (limitTriggered(true) || limitTriggered(false) || movingLastCycle_ ||
            breakMode_ != BreakMode::Off) {
            watchLimitSwitches();
            checkMotionEnd(false);
        }
    }
    void activeCycle(double masterDelta);
    void checkMotionEnd(bool moving);
    void watchLimitSwitches();
    void watchSwitches(std::int64_t physicalBefore);
    void checkBreakPoint(bool motionFinished);
    void checkFollowingError();
    void capture(std::int64_t physicalPosition);
    MotionTargets activeTargets() const;
    double followingError() const {
        return profile_.position() - static_cast<double>(actualPosition_);
    }

    int index_;
    bool servoCard_;
    bool hasIndex_;
    AxisSwitches switches_;
    ProfileGenerator profile_;
    ServoLoop servo_;
    MotorModel motor_;
    AxisParameters pending_;
    AxisParameters active_;

    std::int64_t physicalPosition_ = 0; // pulses since power-on
    std::int64_t counterOffset_ = 0;    // actual position = physical position + offset
    std::int64_t actualPosition_ = 0;
    double output_ = 0.0;
    double commandedDelta_ = 0.0;
    std::uint16_t events_ = 0;
    std::uint16_t newEvents_ = 0;
    bool axisOn_ = false;
    bool loopClosed_ = true;
    bool limitsOn_ = true;
    bool autoStop_ = true;
    bool autoUpdate_ = false;
    bool stopped_ = false;
    bool movingLastCycle_ = false;
    bool homeArmed_ = false;
    bool indexArmed_ = false;
    bool probeArmed_ = false;
    bool positiveSense_ = false;
    bool negativeSense_ = false;
    BreakMode breakMode_ = BreakMode::Off;
    std::int32_t breakPosition_ = 0;
    std::int64_t captured_ = 0;
    std::int16_t motorCommand_ = 0;
    std::int32_t accelerationLimit_ = 0;
    std::uint16_t interruptMask_ = 0;
    int gearMaster_ = 1;
};

} // namespace cardsim
