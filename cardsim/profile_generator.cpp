/*
 * Computes an axis's commanded position, velocity and acceleration, one cycle per step() call.
 * start() checks and stores the targets, then step() lets a planner advance; in S-curve mode the
 * planner's velocity also runs through a moving average, so the output trails the planner until
 * the window has emptied. The phase decides whether a step rests, follows the targets or ramps
 * down, while coordinated mode bypasses the planner and takes positions from follow(). Velocities
 * are distances per cycle and are added to positions without a time factor.
 */
#include "profile_generator.h"

#include <algorithm>
#include <cmath>

namespace cardsim {
namespace {

// Velocity toward the target from which a ramp down with this acceleration, one step per
// cycle, stops within the distance: the root of v²/2a + v/2 = distance.
double stoppableVelocity(double distance, double acceleration) {
    // For distance 6 and acceleration 2 this gives sqrt(1 + 24) - 1 = 4, and the steps 4, 2, 0 add
    // up to 6.
    return std::sqrt(acceleration * acceleration / 4.0 + 2.0 * acceleration * distance) -
           acceleration / 2.0;
}

double signOf(double value) {
    return value < 0.0 ? -1.0 : 1.0;
}

} // namespace

void ProfileGenerator::reset(double position) {
    mode_ = ProfileMode::Trapezoid;
    // Cleared before holdAt(), which writes the held position into the targets; the other way
    // round it would be lost.
    targets_ = MotionTargets{};
    holdAt(position);
}

void ProfileGenerator::setMode(ProfileMode mode) {
    if (mode == mode_) {
        return;
    }
    // Motion ends at the output position, not at the planner's, which may be ahead of it in
    // S-curve mode. Setting the mode already in force leaves a running motion alone.
    holdAt(position_);
    mode_ = mode;
}

bool ProfileGenerator::start(const MotionTargets& targets) {
    switch (mode_) {
    case ProfileMode::Trapezoid:
        // Written as a negated comparison so that NaN is refused too. The checks come before the
        // targets are stored, so a refused start leaves the present motion as it was.
        if (!(targets.velocity > 0.0 && targets.acceleration > 0.0)) {
            return false;
        }
        break;
    case ProfileMode::SCurve:
        if (!(targets.velocity > 0.0 && targets.maxAcceleration > 0.0 && targets.jerk > 0.0)) {
            return false;
        }
        break;
    case ProfileMode::Velocity:
        // Velocity is not checked here because its sign gives the direction and zero is a request
        // to ramp down.
        if (!(targets.acceleration > 0.0)) {
            return false;
        }
        break;
    case ProfileMode::Gear: break;
    case ProfileMode::Coordinated: return true;
    }
    targets_ = targets;
    if (mode_ == ProfileMode::SCurve && smoothingDrained()) {
        // The moving average over maxAcceleration / jerk cycles turns the trapezoid's
        // acceleration steps into ramps of that jerk; a window already filling keeps its
        // length so that the path stays continuous.
        const double cycles = std::round(targets.maxAcceleration / targets.jerk);
        // With maxAcceleration 10 and jerk 4 the ratio 2.5 rounds to 3 cycles. Clamping while
        // still a double keeps a huge ratio from overflowing the conversion to int.
        smoothingLength_ =
            static_cast<int>(std::clamp(cycles, 1.0, static_cast<double>(kMaxSmoothingCycles)));
        smoothingWindow_.assign(static_cast<std::size_t>(smoothingLength_), 0.0);
        smoothingIndex_ = 0;
        smoothingSum_ = 0.0;
    }
    gearEngaged_ = mode_ == ProfileMode::Gear;
    phase_ = Phase::Moving;
    return true;
}

void ProfileGenerator::smoothStop() {
    if (phase_ == Phase::Idle) {
        return;
    }
    gearEngaged_ = false;
    stopAcceleration_ =
        mode_ == ProfileMode::SCurve ? targets_.maxAcceleration : targets_.acceleration;
    // Gear mode starts without an acceleration check, so a gear motion given none cannot ramp and
    // ends at once.
    if (mode_ == ProfileMode::Coordinated || !(stopAcceleration_ > 0.0)) {
        abruptStop();
        return;
    }
    phase_ = Phase::Stopping;
}

// Brings output, planner and target to the same position and empties the window, so no leftover
// distance or velocity can move the axis later. The window keeps its length.
void ProfileGenerator::holdAt(double position) {
    position_ = position;
    plannerPosition_ = position;
    velocity_ = 0.0;
    plannerVelocity_ = 0.0;
    acceleration_ = 0.0;
    targets_.targetPosition = position;
    gearEngaged_ = false;
    followPending_ = false;
    phase_ = Phase::Idle;
    clearSmoothing();
}

void ProfileGenerator::follow(double position) {
    if (mode_ == ProfileMode::Coordinated) {
        // Only noted here; the next step() moves there, and a second call before that step
        // replaces the first.
        followPosition_ = position;
        followPending_ = true;
    }
}

// Moves the origin, not the axis: every stored position gets the same offset, so the remaining
// distance, the lag behind the planner and the velocity stay as they are.
void ProfileGenerator::shift(double offset) {
    position_ += offset;
    plannerPosition_ += offset;
    targets_.targetPosition += offset;
    followPosition_ += offset;
}

void ProfileGenerator::clearSmoothing() {
    std::fill(smoothingWindow_.begin(), smoothingWindow_.end(), 0.0);
    smoothingIndex_ = 0;
    smoothingNonZero_ = 0;
    smoothingSum_ = 0.0;
}

double ProfileGenerator::smoothedVelocity(double plannerVelocity) {
    if (smoothingLength_ <= 1 || smoothingWindow_.empty()) {
        return plannerVelocity;
    }
    // The index wraps around the window, so this slot holds the oldest value, which the new one
    // replaces in the running sum. With length 4, a constant 8 entering an empty window comes out
    // as 2, 4, 6, 8.
    double& slot = smoothingWindow_[static_cast<std::size_t>(smoothingIndex_)];
    smoothingNonZero_ += (plannerVelocity != 0.0 ? 1 : 0) - (slot != 0.0 ? 1 : 0);
    smoothingSum_ += plannerVelocity - slot;
    slot = plannerVelocity;
    smoothingIndex_ = (smoothingIndex_ + 1) % smoothingLength_;
    if (smoothingNonZero_ == 0) {
        smoothingSum_ = 0.0; // no rounding left over once the window is empty
    }
    return smoothingSum_ / smoothingLength_;
}

void ProfileGenerator::step(double masterDelta) {
    if (mode_ == ProfileMode::Coordinated) {
        // A cycle without a new position holds the old one, which gives velocity zero and the Idle
        // phase.
        const double next = followPending_ ? followPosition_ : position_;
        followPending_ = false;
        const double velocity = next - position_;
        acceleration_ = velocity - velocity_;
        velocity_ = velocity;
        position_ = next;
        // The planner is kept level with the output although this mode does not use it.
        plannerPosition_ = next;
        plannerVelocity_ = velocity;
        phase_ = velocity != 0.0 ? Phase::Moving : Phase::Idle;
        return;
    }
    if (phase_ == Phase::Idle) {
        velocity_ = 0.0;
        acceleration_ = 0.0;
        return;
    }
    stepPlanner(masterDelta);
    const double velocity =
        mode_ == ProfileMode::SCurve ? smoothedVelocity(plannerVelocity_) : plannerVelocity_;
    // Needs the previous cycle's velocity, so it comes before velocity_ is overwritten.
    acceleration_ = velocity - velocity_;
    velocity_ = velocity;
    position_ += velocity;
    if (phase_ == Phase::Idle) {
        // The planner has arrived but the output has not; staying out of Idle makes later steps
        // feed zeros into the window until the remaining distance is out.
        if (mode_ == ProfileMode::SCurve && !smoothingDrained()) {
            phase_ = Phase::Stopping; // the window is still emptying
            return;
        }
        // Removes the rounding that the averaged velocities have added up in the output position.
        position_ = plannerPosition_;
    }
}

void ProfileGenerator::stepPlanner(double masterDelta) {
    const bool sCurve = mode_ == ProfileMode::SCurve;
    if (phase_ == Phase::Stopping) {
        stepTowardVelocity(0.0, stopAcceleration_);
        if (plannerVelocity_ == 0.0 && (!sCurve || smoothingDrained())) {
            // The abandoned target is replaced by the place where the ramp ended.
            targets_.targetPosition = plannerPosition_;
            phase_ = Phase::Idle;
        }
        return;
    }
    switch (mode_) {
    case ProfileMode::Trapezoid:
    case ProfileMode::SCurve: stepTowardTarget(); break;
    case ProfileMode::Velocity:
        stepTowardVelocity(targets_.velocity, targets_.acceleration);
        // Both must be zero: a reversal may pass through velocity zero without ending the motion.
        if (plannerVelocity_ == 0.0 && targets_.velocity == 0.0) {
            phase_ = Phase::Idle;
        }
        break;
    case ProfileMode::Gear:
        // The axis copies the master without an acceleration limit: ratio 0.5 and a master step of
        // 10 give 5.
        plannerVelocity_ = gearEngaged_ ? targets_.ratio * masterDelta : 0.0;
        plannerPosition_ += plannerVelocity_;
        break;
    case ProfileMode::Coordinated: break;
    }
}

void ProfileGenerator::stepTowardTarget() {
    const double acceleration =
        mode_ == ProfileMode::SCurve ? targets_.maxAcceleration : targets_.acceleration;
    const double offset = targets_.targetPosition - plannerPosition_;
    if (offset == 0.0 && plannerVelocity_ == 0.0) {
        phase_ = Phase::Idle;
        return;
    }
    // Work along the direction toward the target; on it, a velocity away is negative.
    const double direction = offset != 0.0 ? signOf(offset) : -signOf(plannerVelocity_);
    // Positive means approaching the target, so the code below serves both directions.
    const double along = plannerVelocity_ * direction;
    const double distance = std::fabs(offset);
    const double faster = along + acceleration;
    // Only near the target is the stopping velocity needed: from faster, the ramp down
    // covers faster²/2a + faster/2.
    const double limit = faster * faster / (2.0 * acceleration) + faster / 2.0 < distance
                             ? faster
                             : stoppableVelocity(distance, acceleration);
    // The velocity changes by at most one acceleration per cycle, even when the target velocity
    // was lowered or the axis is moving away. At distance 6, velocity 2 and acceleration 2, with a
    // high enough target velocity, the next steps are 4 and 2, ending on the target.
    double next = std::clamp(std::min(targets_.velocity, limit), along - acceleration, faster);
    // A step is cut to the remaining distance only if that velocity is within one acceleration;
    // otherwise the planner passes the target and works back from the other side.
    if (next >= distance && along - acceleration <= distance) {
        // The last step lands exactly on the target; the next cycle finds it there.
        plannerVelocity_ = distance * direction;
        plannerPosition_ = targets_.targetPosition;
        return;
    }
    plannerVelocity_ = next * direction;
    plannerPosition_ += plannerVelocity_;
}

void ProfileGenerator::stepTowardVelocity(double velocity, double acceleration) {
    const double difference = velocity - plannerVelocity_;
    // The last change is shortened to hit the velocity exactly: from 5 to 0 with acceleration 2
    // the values are 3, 1, 0.
    if (std::fabs(difference) <= acceleration) {
        plannerVelocity_ = velocity;
    } else {
        plannerVelocity_ += acceleration * signOf(difference);
    }
    plannerPosition_ += plannerVelocity_;
}

} // namespace cardsim
