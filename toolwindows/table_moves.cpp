/*
 * Turns a jog or step request into plain numbers, with no state and no access to the card. One
 * enum value carries both axis and sign, and the same value indexes the limit flags, so the
 * permission check, the target point and the sign all depend on its order.
 */
#include "table_moves.h"

#include <algorithm>
#include <cmath>

namespace kelmor {

namespace {
// The wait allows this many times the move's own duration, and this much more.
constexpr double kWaitDurationFactor = 4.0;
constexpr double kWaitMarginMicroseconds = 2000000.0;
} // namespace

// Past the first test the direction's own flag is clear, so the search can find only other
// switches. With X+ set, an incremental X- move is allowed with auto-stop off and margin 0.01,
// while X+ is refused.
TableMovePlan planTableMove(TableDirection direction, const LimitFlagSet& flags, bool incremental) {
    TableMovePlan plan;
    if (flags[static_cast<std::size_t>(direction)]) {
        return plan;
    }
    plan.allowed = true;
    const bool otherTriggered =
        std::any_of(flags.begin(), flags.end(), [](bool set) { return set; });
    if (otherTriggered) {
        plan.autoStopOn = false;
        plan.margin = incremental ? kAutoStopOffMargin : 0.0;
    }
    return plan;
}

// Directions come in plus/minus pairs per axis: value 3 gives coordinate 1 and sign -1.
int movedCoordinate(TableDirection direction) {
    return static_cast<int>(direction) / 2;
}

double directionSign(TableDirection direction) {
    return static_cast<int>(direction) % 2 == 0 ? 1.0 : -1.0;
}

std::array<double, 3> lineTarget(const std::array<double, 4>& point, TableDirection direction,
                                 double distance) {
    std::array<double, 3> target = {point[0], point[1], point[2]};
    target[static_cast<std::size_t>(movedCoordinate(direction))] +=
        directionSign(direction) * distance;
    return target;
}

// Distance 10 at 0.01 per cycle, acceleration 0.00001 and 200 µs cycles: 1000 + 2000 = 3000
// cycles, so 2.4 s + 2 s = 4.4 s. A zero velocity leaves just the margin.
std::int64_t moveWaitLimitMicroseconds(double distance, double velocityPerCycle,
                                       double accelerationPerCycle, double servoCycleMicroseconds) {
    double cycles = 0.0;
    if (velocityPerCycle > 0.0) {
        cycles += std::fabs(distance) / velocityPerCycle;
    }
    if (accelerationPerCycle > 0.0) {
        // Speeding up and slowing down.
        cycles += 2.0 * velocityPerCycle / accelerationPerCycle;
    }
    const double limit =
        kWaitDurationFactor * cycles * servoCycleMicroseconds + kWaitMarginMicroseconds;
    // The cap keeps a huge quotient within the integer's range before the cast.
    return static_cast<std::int64_t>(std::min(limit, 1e15));
}

} // namespace kelmor
