/*
 * Turns per-second speeds and accelerations into per-servo-cycle ones, scaling a speed by the
 * cycle time once and an acceleration twice.
 */
#include "servo_cycle_units.h"

namespace kelmor {

namespace {
constexpr double kMicro = 1e-6;
constexpr double kMicrosecondsPerSecond = 1000000.0;
} // namespace

double pathVelocity(double speedMillimetresPerSecond, double servoCycleMicroseconds) {
    // 50 mm/s with a 200 µs cycle gives 0.01 mm per cycle.
    return speedMillimetresPerSecond * servoCycleMicroseconds / kMicrosecondsPerSecond;
}

double pathAcceleration(double millimetresPerSecond2, double servoCycleMicroseconds) {
    return millimetresPerSecond2 * servoCycleMicroseconds * servoCycleMicroseconds * kMicro *
           kMicro;
}

} // namespace kelmor
