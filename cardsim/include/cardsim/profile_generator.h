// The profile generator of one simulated axis: per servo cycle it moves the commanded
// position along a trapezoid (T), an S curve (S), a velocity ramp (V), an electronic gear on
// a master (G) or the points a coordinated-motion module hands over. Units are pulses and
// servo cycles: a velocity is pulses per cycle, an acceleration pulses per cycle².
#pragma once

#include "platform/export.h"

#include <cstdint>
#include <vector>

namespace cardsim {

// The values of the mode word's profile field.
enum class ProfileMode : std::uint8_t {
    Trapezoid = 0,
    Velocity = 1,
    SCurve = 2,
    Gear = 3,
    Coordinated = 5,
};

// What an update hands the generator, already converted from the card's fixed-point words.
struct MotionTargets {
    double targetPosition = 0.0;
    double velocity = 0.0;
    double acceleration = 0.0;
    double jerk = 0.0;
    double maxAcceleration = 0.0;
    double ratio = 0.0;
};

class QXPLATFORM_API ProfileGenerator {
public:
    // Longest smoothing of the S curve, in cycles.
    static constexpr int kMaxSmoothingCycles = 4096;

    // At rest at this position, trapezoid mode.
    void reset(double position);

    ProfileMode mode() const { return mode_; }
    // A new mode; a motion in progress ends at once where it stands.
    void setMode(ProfileMode mode);
    // Starts the motion the targets describe in the present mode, from the present position
    // and velocity; false (nothing changes) when they describe no motion the mode can run:
    // a velocity or acceleration that is not positive (T), a maximum acceleration or jerk
    // that is not positive (S), a negative acceleration (V).
    bool start(const MotionTargets& targets);
    // Slows to rest with the mode's acceleration (at once when it has none).
    void smoothStop();
    // Rest where the commanded position stands now.
    void abruptStop() { holdAt(position_); }
    // Rest at this position (a position reset, a blocked step, an axis switched off).
    void holdAt(double position);
    // Moves every position by the same amount (the position counter was set).
    void shift(double offset);

    // Coordinated mode: the commanded position of the coming cycle.
    void follow(double position);
    // One servo cycle; masterDelta is how far the gear's master moved in it.
    void step(double masterDelta);

    double position() const { return position_; }
    double velocity() const { return velocity_; }
    double acceleration() const { return acceleration_; }
    bool isMoving() const { return phase_ != Phase::Idle; }

private:
    enum class Phase : std::uint8_t { Idle, Moving, Stopping };

    // One cycle of the planner (trapezoid, velocity ramp, gear or stop) on plannerVelocity_.
    void stepPlanner(double masterDelta);
    void stepTowardTarget();
    void stepTowardVelocity(double velocity, double acceleration);
    // The S curve's moving average over the planner's velocities.
    double smoothedVelocity(double plannerVelocity);
    void clearSmoothing();
    bool smoothingDrained() const { return smoothingNonZero_ == 0; }

    ProfileMode mode_ = ProfileMode::Trapezoid;
    Phase phase_ = Phase::Idle;
    MotionTargets targets_;
    double plannerPosition_ = 0.0;
    double plannerVelocity_ = 0.0;
    double position_ = 0.0;
    double velocity_ = 0.0;
    double acceleration_ = 0.0;
    double stopAcceleration_ = 0.0;
    bool gearEngaged_ = false;
    bool followPending_ = false;
    double followPosition_ = 0.0;
    // The S curve's window: the last smoothingLength_ planner velocities.
    std::vector<double> smoothingWindow_;
    int smoothingLength_ = 1;
    int smoothingIndex_ = 0;
    int smoothingNonZero_ = 0;
    double smoothingSum_ = 0.0;
};

} // namespace cardsim
