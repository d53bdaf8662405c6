/*
 * Picks one axis's bounds out of the per-axis machine parameters and converts speeds and
 * accelerations in millimetres and seconds for the card. A caller fetches the bounds once and
 * passes them to both conversions, so both work with the same scale K and servo cycle Ts.
 */
#include "pid_axis_limits.h"

#include "servo_cycle_units.h"
#include "session.h"

#include <cstddef>

namespace kelmor {

PidAxisLimits pidAxisLimits(const Session& session, int axis) {
    const TMachineParams& m = session.MachineParams;
    const double ks[] = {m.K1, m.K2, m.K3, m.K4};
    const double vls[] = {m.VelocityLimit1, m.VelocityLimit2, m.VelocityLimit3, m.VelocityLimit4};
    const double als[] = {m.AccelerationLimit1, m.AccelerationLimit2, m.AccelerationLimit3,
                          m.AccelerationLimit4};
    const double tls[] = {m.TravelLimit1, m.TravelLimit2, m.TravelLimit3, m.TravelLimit4};
    // The index is used unchecked, so axis must be 1..4: axis 3 reads entry 2.
    const auto i = static_cast<std::size_t>(axis - 1);
    return {ks[i],
            vls[i],
            als[i],
            tls[i],
            m.PIDTuningTestCycleTimeMin,
            m.PIDTuningTestCycleTimeLimit,
            session.CardConfig[session.CurrentCardNo].SampleTime};
}

double cardVelocity(double millimetresPerSecond, const PidAxisLimits& limits) {
    return pathVelocity(millimetresPerSecond, limits.Ts) * limits.K;
}

double cardAcceleration(double millimetresPerSecond2, const PidAxisLimits& limits) {
    return pathAcceleration(millimetresPerSecond2, limits.Ts) * limits.K;
}

} // namespace kelmor
