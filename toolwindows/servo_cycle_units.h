// Speeds and accelerations in the units of the card's servo cycle: what the manual motions of the
// XY table and the PID assistant's jog and test motions send. A servo cycle lasts the card's
// servo cycle time in microseconds.
#pragma once

namespace kelmor {

// A speed in mm/s as millimetres per servo cycle (the path velocity of a coordinated motion;
// times the axis's pulses per millimetre, the velocity of one axis in pulses per cycle).
double pathVelocity(double speedMillimetresPerSecond, double servoCycleMicroseconds);
// An acceleration in mm/s² as millimetres per servo cycle squared.
double pathAcceleration(double millimetresPerSecond2, double servoCycleMicroseconds);

} // namespace kelmor
