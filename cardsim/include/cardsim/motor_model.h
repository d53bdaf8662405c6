// The servo card's motor and load of one axis: inertia, viscous friction and a small
// constant load that opposes motion (and holds the motor while the drive's torque is below
// it). Position in pulses, velocity in pulses per servo cycle; the encoder reads the position
// rounded to whole pulses.
#pragma once

namespace cardsim {

class MotorModel {
public:
    // Acceleration (pulses per cycle²) per DAC unit of motor command.
    static constexpr double kAccelerationPerOutput = 0.001;
    // Share of the velocity lost per cycle.
    static constexpr double kViscousFriction = 0.05;
    // Deceleration of the constant load, pulses per cycle².
    static constexpr double kLoad = 0.01;

    void reset(double position) {
        position_ = position;
        velocity_ = 0.0;
    }
    // One servo cycle under this motor command (0 with the drive off).
    void step(double output);

    double position() const { return position_; }
    double velocity() const { return velocity_; }
    // True when the motor stands and this command does not move it.
    bool staysAtRest(double output) const;

private:
    double position_ = 0.0;
    double velocity_ = 0.0;
};

} // namespace cardsim
