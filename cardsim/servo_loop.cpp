/*
 * Turns an axis's error into a whole-number output from proportional, integral and derivative
 * terms, feed-forward and a bias. The integrator and last error carry over between update() calls,
 * so restart() seeds them when control begins afresh.
 */
#include "servo_loop.h"

#include "whole_numbers.h"

#include <algorithm>

namespace cardsim {

void ServoLoop::restart(double error) {
    integrator_ = 0.0;
    // Seeding with the present error makes the first change relative to it, so the derivative term
    // does not jump.
    lastError_ = error;
    lastChange_ = 0.0;
    lastOutput_ = 0.0;
    integratorHeld_ = true;
}

bool ServoLoop::isSteady(const ServoGains& gains) const {
    // With a constant error, the integral term can still move the output unless it is off, fed
    // with zero or held at its bound.
    return lastChange_ == 0.0 && (gains.ki == 0 || lastError_ == 0.0 || integratorHeld_);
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
        // Compared before the assignment: an unchanged sum means the bound was reached or the
        // error is zero.
        integratorHeld_ = next == integrator_;
        integrator_ = next;
    }
    const double output =
        gains.kp * error + gains.kd * kDerivativeScale * change + integralTerm(gains) +
        gains.kvff * kVelocityFeedForwardScale * commandedVelocity +
        gains.kaff * kAccelerationFeedForwardScale * commandedAcceleration + gains.bias;
    const double limit = std::min<double>(gains.outputLimit, kLargestOutput);
    // NaN cannot arise: every term is a finite product of words and finite positions.
    lastOutput_ = static_cast<double>(nearestWhole(std::clamp(output, -limit, limit)));
    lastChange_ = change;
    lastError_ = error;
    return lastOutput_;
}

} // namespace cardsim
