// The XY table's manual motions as numbers: whether a jog or an incremental move of one axis in
// one direction may run with the limit switches as they are, the line it commands, its path
// velocity, and how long its wait may last. The table window sends what these give.
#pragma once

#include "limit_switches.h"
#include "servo_cycle_units.h"
#include "table_activity.h"

#include <array>
#include <cstdint>

namespace kelmor {

// A direction of the table is named by the limit flag it runs towards: X+ runs towards the X+
// switch, and so on.
using TableDirection = LimitFlagIndex;

// A jog runs this far; the operator's release stops it.
inline constexpr double kJogTravel = 999.999;
// A move made with the coordinated auto-stop off (another switch is triggered) ends this far
// beyond its step.
inline constexpr double kAutoStopOffMargin = 0.01;
// The fixed path acceleration of jogs and moves, in millimetres per servo cycle squared.
inline constexpr double kManualPathAcceleration = 0.00001;

struct TableMovePlan {
    bool allowed = false;   // false: nothing is sent
    bool autoStopOn = true; // QX_CrdAuStpOn, else QX_CrdAuStpOff
    double margin = 0.0;    // mm added to an incremental move's step
};

// A motion towards a triggered switch of its own never runs (Z included, whatever the other Z
// switch holds). With another switch triggered, the motion runs with the coordinated auto-stop
// off, so that the table can leave that switch; an incremental move then adds the margin.
TableMovePlan planTableMove(TableDirection direction, const LimitFlagSet& flags, bool incremental);

// The coordinate (0 X, 1 Y, 2 Z) a direction moves, and its sign.
int movedCoordinate(TableDirection direction);
double directionSign(TableDirection direction);

// The end of the line: the commanded point (X, Y, Z, A) with the moved coordinate carried the
// distance in the direction. X, Y, Z.
std::array<double, 3> lineTarget(const std::array<double, 4>& point, TableDirection direction,
                                 double distance);

// How long an incremental move's wait may last: several times the time the move takes at its
// velocity and acceleration (in servo cycles), plus a margin; a card that never reports the
// segment done does not hold the window for longer.
std::int64_t moveWaitLimitMicroseconds(double distance, double velocityPerCycle,
                                       double accelerationPerCycle, double servoCycleMicroseconds);

} // namespace kelmor
