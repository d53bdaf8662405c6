#include "servo_loop.h"

#include <algorithm>
#include <cmath>

namespace cardsim {
namespace {

// Scales of the terms, chosen with the motor model so that Kp 20 and Kd 60 give a well
// damped loop with a following error of a few pulses.
constexpr double kDerivativeScale = 3.0;
constexpr double kIntegralScale = 1.0 / 256.0;
constexpr double kVelocityFeedForwardScale = 1.0;
constexpr double kAccelerationFeedForwardScale = 1.0;

} // namespace

void ServoLoop::restart(double error) {
    integrator_ = 0.0;
    lastError_ = error;
    lastChange_ = 0.0;
    lastOutput_ = 0.0;
    integratorHeld_ = true;
}

double ServoLoop::integralTerm(const ServoGains& gains) const {
    return gains.ki * kIntegralScale * integrator_;
}

double ServoLoop::update(const ServoGains& gains, double error, double commandedVelocity,
                         double commandedAcceleration) {
    const double change = error - lastError_;
    // The integrator stops where its term reaches the integral limit.
    integratorHeld_ = true;
    if (gains.ki == 0) {
        integrator_ = 0.0;
    } else {
        const double bound = gains.integralLimit / (gains.ki * kIntegralScale);
        const double next = std::clamp(integrator_ + error, -bound, bound);
        integratorHeld_ = next == integrator_;
        integrator_ = next;
    }
    const double output =
        gains.kp * error + gains.kd * kDerivativeScale * change + integralTerm(gains) +
        gains.kvff * kVelocityFeedForwardScale * commandedVelocity +
        gains.kaff * kAccelerationFeedForwardScale * commandedAcceleration + gains.bias;
    const double limit = std::min<double>(gains.outputLimit, kLargestOutput);
    lastOutput_ = std::round(std::clamp(output, -limit, limit));
    lastChange_ = change;
    lastError_ = error;
    return lastOutput_;
}

bool ServoLoop::isSteady(const ServoGains& gains) const {
    return lastChange_ == 0.0 && (gains.ki == 0 || lastError_ == 0.0 || integratorHeld_);
}

} // namespace cardsim
