// The servo card's position loop of one axis: PID on the position error with integral,
// output and position-error limits, bias, and velocity and acceleration feed-forward. The
// output is the motor command in DAC units (±32767 for ±10 V).
#pragma once

#include <cstdint>

namespace cardsim {

// The loop's settings as the card's 16-bit words hold them.
struct ServoGains {
    std::uint16_t kp = 20;
    std::uint16_t ki = 0;
    std::uint16_t kd = 60;
    std::uint16_t kvff = 0;
    std::uint16_t kaff = 0;
    std::uint16_t integralLimit = 32767;
    std::uint16_t positionErrorLimit = 32767;
    std::uint16_t outputLimit = 32767;
    std::int16_t bias = 0;
};

class ServoLoop {
public:
    // Scales of the terms, chosen with the motor model so that Kp 20 and Kd 60 give a well
    // damped loop with a following error of a few pulses.
    static constexpr double kDerivativeScale = 3.0;
    static constexpr double kIntegralScale = 1.0 / 256.0;
    static constexpr double kVelocityFeedForwardScale = 1.0;
    static constexpr double kAccelerationFeedForwardScale = 1.0;

    static constexpr double kLargestOutput = 32767.0;

    // Integrator and error history cleared; the next cycle starts from this error.
    void restart(double error);
    // One cycle: the motor command for this error and the commanded velocity and
    // acceleration (pulses per cycle, per cycle²).
    double update(const ServoGains& gains, double error, double commandedVelocity,
                  double commandedAcceleration);

    double lastError() const { return lastError_; }
    double lastOutput() const { return lastOutput_; }
    // The integral term in DAC units.
    double integralTerm(const ServoGains& gains) const {
        return gains.ki * kIntegralScale * integrator_;
    }
    // True when another cycle with the same error, at rest, gives the same output.
    bool isSteady(const ServoGains& gains) const;

private:
    double integrator_ = 0.0;
    double lastError_ = 0.0;
    double lastChange_ = 0.0;
    double lastOutput_ = 0.0;
    bool integratorHeld_ = true;
};

} // namespace cardsim
