/*
 * Simulates one motion axis, from the host's commands to the position it reaches. execute first
 * offers a command to setBuffered, which writes pending_; those values take effect when update
 * copies them to active_ and tries to start the profile. activeCycle then advances the profile,
 * drives the motor model or the pulse output, and checks switches, motion end, break point and
 * following error in that order. Switches work in physicalPosition_, the host in actualPosition_,
 * and the two differ by counterOffset_. What happens is latched in events_ through raise.
 */
#include "axis.h"

#include "whole_numbers.h"

#include "platform/card_protocol.h"
#include "platform/card_status_bits.h"

#include <cmath>
#include <limits>

namespace cardsim {

using namespace qxprotocol;

namespace {

// Raw parameters are fixed-point integers: 98304 in the 16.16 form is 1.5, and a jerk of
// 0x80000000 in the 0.32 form is 0.5.
constexpr double kScale16_16 = 65536.0;
constexpr double kScale0_32 = 4294967296.0;
constexpr int kLargestMaster = 6;
// The acceleration limit after power-on: 16384 in the 16.16 form.
constexpr std::int32_t kDefaultAccelerationLimit = 0x40000000;

std::uint16_t lowWord(std::int32_t argument) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(argument) & 0xFFFFu);
}

// Reads the low 16 bits as a signed number, so 0xFFFF becomes -1; the high word of the argument is
// ignored.
std::int16_t signedWord(std::int32_t argument) {
    return static_cast<std::int16_t>(lowWord(argument));
}

// Rounds and then holds the result within 16 bits: 40000.0 gives 32767. The negated comparison
// also sends a NaN to -32768, so that it does not reach the integer cast.
std::int32_t word16(double value) {
    const double rounded = std::round(value);
    if (!(rounded > -32768.0)) {
        return -32768;
    }
    return rounded >= 32767.0 ? 32767 : static_cast<std::int32_t>(rounded);
}

} // namespace

Axis::Axis(int index, bool servoCard, bool hasIndex, const AxisSwitchSettings& switches)
    : index_(index), servoCard_(servoCard), hasIndex_(hasIndex), switches_(switches) {
    reset();
}

void Axis::reset() {
    pending_ = AxisParameters{};
    active_ = pending_;
    // The motor stays where it physically is and the counter is redefined around it: at physical
    // position 500 the offset becomes -500, which makes the actual position 0.
    counterOffset_ = -physicalPosition_;
    actualPosition_ = 0;
    motor_.reset(static_cast<double>(physicalPosition_));
    profile_.reset(0.0);
    servo_.restart(0.0);
    output_ = 0.0;
    commandedDelta_ = 0.0;
    // Set directly and not through raise, so being idle after a reset does not count as a new
    // event.
    events_ = stsMtnDone;
    newEvents_ = 0;
    axisOn_ = false;
    loopClosed_ = true;
    limitsOn_ = true;
    autoStop_ = true;
    autoUpdate_ = false;
    stopped_ = false;
    movingLastCycle_ = false;
    homeArmed_ = indexArmed_ = probeArmed_ = false;
    positiveSense_ = negativeSense_ = false;
    breakMode_ = BreakMode::Off;
    breakPosition_ = 0;
    captured_ = 0;
    motorCommand_ = 0;
    accelerationLimit_ = kDefaultAccelerationLimit;
    interruptMask_ = 0;
    gearMaster_ = 1;
}

// A bit counts as new only if it was not latched yet, so newEvents_ has to be worked out before
// events_ takes the bits. A condition raised again in later cycles is reported once, until its bit
// in events_ is cleared.
void Axis::raise(std::uint16_t bits) {
    newEvents_ = static_cast<std::uint16_t>(newEvents_ | (bits & ~events_));
    events_ = static_cast<std::uint16_t>(events_ | bits);
}

MotionTargets Axis::activeTargets() const {
    MotionTargets targets;
    targets.targetPosition = active_.targetPosition;
    targets.velocity = active_.velocity / kScale16_16;
    targets.acceleration = active_.acceleration / kScale16_16;
    targets.jerk = active_.jerk / kScale0_32;
    targets.maxAcceleration = active_.maxAcceleration / kScale16_16;
    targets.ratio = active_.ratio / kScale16_16;
    return targets;
}

// The copy comes before the check, so gains and limits take effect even on a stopped or
// switched-off axis; only the start of the profile is held back. If the profile refuses its
// targets, active_ keeps the new values, the host command error is raised and the motion-done bit
// stays as it was.
void Axis::update() {
    active_ = pending_;
    if (stopped_ || !axisOn_) {
        return;
    }
    if (!profile_.start(activeTargets())) {
        raise(stsHostCmdErr);
        return;
    }
    events_ = static_cast<std::uint16_t>(events_ & ~stsMtnDone);
}

// Both kinds of stop set stopped_, and while it is set update does not start the profile again.
void Axis::stopMotion(bool smooth) {
    if (smooth) {
        profile_.smoothStop();
    } else {
        profile_.abruptStop();
    }
    stopped_ = true;
}

// Returns false for a code that is not a buffered parameter, which tells execute to go on looking.
// With automatic update on, one parameter is enough to trigger a full update, so the order in
// which the host sends them then matters.
bool Axis::setBuffered(std::uint16_t code, std::int32_t argument) {
    ServoGains& gains = pending_.gains;
    switch (code) {
    case codes::kSetPos:
        pending_.targetPosition = argument;
        markNewMotionParameter();
        break;
    case codes::kSetVel:
        pending_.velocity = argument;
        markNewMotionParameter();
        break;
    case codes::kSetRatio:
        pending_.ratio = argument;
        markNewMotionParameter();
        break;
    case codes::kSetAcc: pending_.acceleration = argument; break;
    case codes::kSetJerk: pending_.jerk = static_cast<std::uint32_t>(argument); break;
    case codes::kSetMAcc: pending_.maxAcceleration = argument; break;
    case codes::kSetMtrLmt: gains.outputLimit = lowWord(argument); break;
    case codes::kSetMtrBias: gains.bias = signedWord(argument); break;
    case codes::kSetKp: gains.kp = lowWord(argument); break;
    case codes::kSetKi: gains.ki = lowWord(argument); break;
    case codes::kSetKd: gains.kd = lowWord(argument); break;
    case codes::kSetKvff: gains.kvff = lowWord(argument); break;
    case codes::kSetKaff: gains.kaff = lowWord(argument); break;
    case codes::kSetILmt: gains.integralLimit = lowWord(argument); break;
    case codes::kSetPosErr: gains.positionErrorLimit = lowWord(argument); break;
    default: return false;
    }
    if (autoUpdate_) {
        update();
    }
    return true;
}

// Returns true when the command was carried out, false when its argument was refused and nullopt
// when the code is unknown here. Cases that break instead of returning are the profile commands;
// they share the code after the switch.
std::optional<bool> Axis::execute(std::uint16_t code, std::int32_t argument) {
    if (setBuffered(code, argument)) {
        return true;
    }
    switch (code) {
    case codes::kPrflT: profile_.setMode(ProfileMode::Trapezoid); break;
    case codes::kPrflS: profile_.setMode(ProfileMode::SCurve); break;
    case codes::kPrflV: profile_.setMode(ProfileMode::Velocity); break;
    case codes::kPrflG:
        // Masters are numbered from 1 while index_ starts at 0, so the axis with index 2 refuses
        // master 3, which is itself. A refused command leaves mode and master unchanged.
        if (argument < 1 || argument > kLargestMaster || argument == index_ + 1) {
            return false;
        }
        gearMaster_ = argument;
        profile_.setMode(ProfileMode::Gear);
        break;
    case codes::kClrSts: events_ = static_cast<std::uint16_t>(events_ & ~stsEvents); return true;
    case codes::kRstSts:
        // A 0 bit in the argument clears its event and a 1 bit keeps it. Bits outside stsEvents
        // survive whatever the argument says, and an argument of 0 does the same as kClrSts.
        events_ = static_cast<std::uint16_t>(events_ & (lowWord(argument) | ~stsEvents));
        return true;
    case codes::kCaptIndex: indexArmed_ = true; return true;
    case codes::kCaptHome: homeArmed_ = true; return true;
    case codes::kCaptProb: probeArmed_ = true; return true;
    case codes::kAxisOn:
        // Repeating the command on an axis that is on does nothing, so a motion under way is not
        // disturbed. Otherwise the profile starts from the actual position with a servo error of
        // 0, which avoids a jump.
        if (!axisOn_) {
            profile_.holdAt(static_cast<double>(actualPosition_));
            servo_.restart(0.0);
            axisOn_ = true;
        }
        return true;
    case codes::kAxisOff:
        axisOn_ = false;
        stopMotion(false);
        return true;
    case codes::kCloseLp:
        if (!loopClosed_) {
            // The loop starts from the error that has built up while it was open, not from 0 as
            // when the axis is switched on.
            servo_.restart(followingError());
            loopClosed_ = true;
        }
        return true;
    case codes::kOpenLp: loopClosed_ = false; return true;
    case codes::kLmtsOn: limitsOn_ = true; return true;
    case codes::kLmtsOff: limitsOn_ = false; return true;
    case codes::kAuStpOn: autoStop_ = true; return true;
    case codes::kAuStpOff: autoStop_ = false; return true;
    case codes::kAuUpdtOn: autoUpdate_ = true; return true;
    case codes::kAuUpdtOff: autoUpdate_ = false; return true;
    case codes::kSmthStp: stopMotion(true); return true;
    case codes::kAbptStp: stopMotion(false); return true;
    case codes::kUpdate: update(); return true;
    // Clears the servo alarm alone; a motion error raised along with it stays latched until a
    // status command clears it.
    case codes::kDrvRst: events_ = static_cast<std::uint16_t>(events_ & ~stsServoAlm); return true;
    case codes::kBrkOff: breakMode_ = BreakMode::Off; return true;
    case codes::kPosBrk: breakMode_ = BreakMode::Positive; return true;
    case codes::kNegBrk: breakMode_ = BreakMode::Negative; return true;
    case codes::kExtBrk: breakMode_ = BreakMode::Home; return true;
    case codes::kMtnBrk: breakMode_ = BreakMode::MotionDone; return true;
    case codes::kSetBrkCn: breakPosition_ = argument; return true;
    case codes::kSetMtrCmd: motorCommand_ = signedWord(argument); return true;
    case codes::kSetIntrMsk: interruptMask_ = lowWord(argument); return true;
    case codes::kSetAccLmt: accelerationLimit_ = argument; return true;
    case codes::kSetAtlPos: setActualPosition(argument); return true;
    case codes::kZeroPos: setActualPosition(0); return true;
    case codes::kSynchPos: synchronisePosition(); return true;
    // Settings of the pulse output, the encoder, the data spy and homing that the simulated
    // motion does not depend on; the firmware keeps their arguments.
    case codes::kStepMode:
    case codes::kEncoder:
    case codes::kSetSpyItem:
    case codes::kSetTime:
    case codes::kCtrlMode:
    case codes::kHome:
    case codes::kIndex: return true;
    default: return std::nullopt;
    }
    // A profile command: the axis is at rest in its new mode until the next update.
    markNewMotionParameter();
    return true;
}

// Parameters are read from pending_, so the host gets back what it last wrote even before an
// update. Measured values and the integral term come from the running state instead.
std::optional<std::int32_t> Axis::query(std::uint16_t code) const {
    const ServoGains& gains = pending_.gains;
    switch (code) {
    case codes::kGetIntrMsk: return interruptMask_;
    case codes::kGetCapt: return register32(captured_);
    case codes::kGetBrkCn: return breakPosition_;
    case codes::kGetPos: return pending_.targetPosition;
    case codes::kGetVel: return pending_.velocity;
    case codes::kGetAcc: return pending_.acceleration;
    case codes::kGetJerk: return static_cast<std::int32_t>(pending_.jerk);
    case codes::kGetRatio: return pending_.ratio;
    case codes::kGetMAcc: return pending_.maxAcceleration;
    case codes::kGetMtrCmd: return word16(output_);
    case codes::kGetMtrLmt: return gains.outputLimit;
    case codes::kGetMtrBias: return gains.bias;
    case codes::kGetKp: return gains.kp;
    case codes::kGetKi: return gains.ki;
    case codes::kGetKd: return gains.kd;
    case codes::kGetKvff: return gains.kvff;
    case codes::kGetKaff: return gains.kaff;
    case codes::kGetILmt: return gains.integralLimit;
    case codes::kGetPosErr: return gains.positionErrorLimit;
    case codes::kGetAccLmt: return accelerationLimit_;
    case codes::kGetAtlPos: return register32(actualPosition_);
    case codes::kGetAtlErr:
        // The error the loop worked on in the last cycle, as the card's register holds it.
        if (!servoCard_) {
            return 0;
        }
        // servo_ is updated only while the axis is on with its loop closed; at other times its
        // last error would be out of date, so the present one is used.
        return word16(axisOn_ && loopClosed_ ? servo_.lastError() : followingError());
    case codes::kGetAtlVel: return fixed16_16(servoCard_ ? motor_.velocity() : profile_.velocity());
    case codes::kGetIntgr: return word16(servo_.integralTerm(active_.gains));
    default: return std::nullopt;
    }
}

std::uint16_t Axis::modeWord() const {
    return static_cast<std::uint16_t>(static_cast<unsigned>(profile_.mode()) << modeFieldShift);
}

double Axis::accelerationLimit() const {
    return accelerationLimit_ / kScale16_16;
}

void Axis::setLimitSense(bool positive, bool negative) {
    positiveSense_ = positive;
    negativeSense_ = negative;
}

// Bit 0 is the positive limit, bit 1 the negative limit and bit 2 home, so positive limit and home
// together give 5. The physical position is used because redefining the counter must not move the
// switches.
std::uint16_t Axis::switchLevels() const {
    return static_cast<std::uint16_t>((switches_.positiveLimitActive(physicalPosition_) ? 1u : 0u) |
                                      (switches_.negativeLimitActive(physicalPosition_) ? 2u : 0u) |
                                      (switches_.homeActive(physicalPosition_) ? 4u : 0u));
}

// Renames the present position without moving the axis. Offset, actual position and profile shift
// by the same amount, so the following error is kept. At physical position 1000 with offset 0,
// setting 0 gives a shift and an offset of -1000.
void Axis::setActualPosition(std::int64_t position) {
    const std::int64_t shift = position - actualPosition_;
    counterOffset_ += shift;
    actualPosition_ = position;
    profile_.shift(static_cast<double>(shift));
}

// Gives up the remaining following error by moving the commanded position to the actual one, and
// ends any motion. setActualPosition, by contrast, keeps the error and changes the counter.
void Axis::synchronisePosition() {
    profile_.holdAt(static_cast<double>(actualPosition_));
    servo_.restart(0.0);
    stopped_ = true;
}

// Arming lasts for one capture, so further probe signals leave captured_ alone until the host arms
// it again.
void Axis::probe() {
    if (probeArmed_) {
        probeArmed_ = false;
        captured_ = actualPosition_;
        raise(stsCaptured);
    }
}

// Switch marks are physical positions and the host reads counter positions: a mark at 4000 with an
// offset of -1000 is captured as 3000.
void Axis::capture(std::int64_t physicalPosition) {
    captured_ = physicalPosition + counterOffset_;
    raise(stsCaptured);
}

// The order matters: the limit check must be able to take back the profile's step before the axis
// is driven, and the switch, break point and error checks need the position reached in this cycle.
// Both starting positions are saved first because the later steps compare against them.
void Axis::activeCycle(double masterDelta) {
    const double positionBefore = profile_.position();
    const std::int64_t physicalBefore = physicalPosition_;
    if (!axisOn_) {
        // The commanded position follows the axis so that switching on does not jump.
        if (profile_.isMoving() || positionBefore != static_cast<double>(actualPosition_)) {
            profile_.holdAt(static_cast<double>(actualPosition_));
        }
    } else {
        profile_.step(masterDelta);
        blockTowardActiveLimit(positionBefore);
    }
    // Taken after the limit check, so a step that was blocked counts as 0.
    commandedDelta_ = profile_.position() - positionBefore;
    driveAxis();
    watchSwitches(physicalBefore);
    checkMotionEnd(profile_.isMoving());
    checkFollowingError();
}

// Motion end is the change from moving to not moving, so it is raised once per motion. It must
// come before the break point check: a break point may start the next motion, whose update clears
// the motion-done bit, and raising it afterwards would mark the new motion as finished.
void Axis::checkMotionEnd(bool moving) {
    const bool motionFinished = movingLastCycle_ && !moving;
    movingLastCycle_ = moving;
    if (motionFinished) {
        raise(stsMtnDone);
    }
    checkBreakPoint(motionFinished);
}

// Undoes a step towards a triggered limit and stops the profile there; a step away from the switch
// passes, so the axis can be driven off it. A step of 0 is left alone.
void Axis::blockTowardActiveLimit(double positionBefore) {
    const double step = profile_.position() - positionBefore;
    if ((step > 0.0 && limitTriggered(true)) || (step < 0.0 && limitTriggered(false))) {
        profile_.holdAt(positionBefore);
        stopped_ = true;
    }
}

void Axis::driveAxis() {
    if (servoCard_) {
        output_ = 0.0;
        if (axisOn_) {
            output_ = loopClosed_ ? servo_.update(active_.gains, followingError(),
                                                  profile_.velocity(), profile_.acceleration())
                                  : static_cast<double>(motorCommand_);
        }
        // The motor model also steps with an output of 0, so a servo axis that is switched off can
        // still move, and its position is still followed.
        motor_.step(output_);
        physicalPosition_ = nearestWhole(motor_.position());
    } else if (axisOn_) {
        // Pulse output: the axis goes where the pulses send it.
        physicalPosition_ = nearestWhole(profile_.position()) - counterOffset_;
    }
    actualPosition_ = physicalPosition_ + counterOffset_;
}

void Axis::watchLimitSwitches() {
    if (limitTriggered(true)) {
        raise(stsPosLmtTriggered);
    }
    if (limitTriggered(false)) {
        raise(stsNegLmtTriggered);
    }
}

void Axis::watchSwitches(std::int64_t physicalBefore) {
    // Limits are checked before the early return, so they are reported for an axis standing still
    // on a switch. Index and home captures need a distance travelled in this cycle.
    watchLimitSwitches();
    if (physicalBefore == physicalPosition_) {
        return;
    }
    // The capture stays armed until a mark is passed. If index and home are both met in one cycle,
    // captured_ ends up with the home edge, as that is handled second.
    if (indexArmed_ && hasIndex_) {
        if (const auto mark = switches_.indexPassed(physicalBefore, physicalPosition_)) {
            indexArmed_ = false;
            capture(*mark);
        }
    }
    if (homeArmed_) {
        if (const auto edge = switches_.homeEntered(physicalBefore, physicalPosition_)) {
            homeArmed_ = false;
            capture(*edge);
        }
    }
}

// Positions are compared with the counter value and include equality, so a break at 100 going up
// fires at 100 or beyond. Home is judged by the physical position.
void Axis::checkBreakPoint(bool motionFinished) {
    bool reached = false;
    switch (breakMode_) {
    case BreakMode::Off: return;
    case BreakMode::Positive: reached = actualPosition_ >= breakPosition_; break;
    case BreakMode::Negative: reached = actualPosition_ <= breakPosition_; break;
    case BreakMode::Home: reached = switches_.homeActive(physicalPosition_); break;
    case BreakMode::MotionDone: reached = motionFinished; break;
    }
    if (reached) {
        // A break point fires once and puts the buffered parameters into effect.
        breakMode_ = BreakMode::Off;
        raise(stsBrkReached);
        update();
    }
}

void Axis::checkFollowingError() {
    if (!servoCard_ || !axisOn_ || !loopClosed_) {
        return;
    }
    // A limit of 0 switches the check off, as on servo cards of this kind: a loop always
    // follows with some error, so a limit of 0 could only ever trip at once.
    const std::uint16_t limit = active_.gains.positionErrorLimit;
    // The error must exceed the limit: with a limit of 100, an error of 100 passes and 101 raises
    // both bits. Without automatic stop the axis stays on and only the events tell the host.
    if (limit != 0 && std::fabs(servo_.lastError()) > limit) {
        raise(stsMtnErr | stsServoAlm);
        if (autoStop_) {
            axisOn_ = false;
            stopMotion(false);
        }
    }
}

// True when nothing is left in progress: the profile is at a complete standstill, a switched-off
// axis has its commanded position on the actual one, and on a servo card the motor and a closed
// loop have settled too. The comparisons with 0.0 are exact, so a tiny remaining speed still
// counts as motion.
bool Axis::atRest() const {
    if (profile_.isMoving() || profile_.velocity() != 0.0 || profile_.acceleration() != 0.0) {
        return false;
    }
    if (!axisOn_ && profile_.position() != static_cast<double>(actualPosition_)) {
        return false;
    }
    if (!servoCard_) {
        return true;
    }
    if (!motor_.staysAtRest(output_)) {
        return false;
    }
    return !axisOn_ || !loopClosed_ || servo_.isSteady(active_.gains);
}

} // namespace cardsim
