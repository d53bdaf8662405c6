// The machine's bounds of one axis as the PID assistant's jog and test motions check and convert
// with them, and the conversion of the operator's millimetres and seconds into the card's pulses
// and servo cycles.
#pragma once

namespace kelmor {

class Session;

struct PidAxisLimits {
    double K;        // pulses per millimetre
    double VL;       // velocity limit, mm/s
    double AL;       // acceleration limit, mm/s²
    double TL;       // travel limit, mm
    double cycleMin; // the bounds of a test's cycle time, s
    double cycleMax;
    double Ts; // the current card's servo cycle, µs
};

// The bounds of axis 1..4 from the machine parameters, with the current card's servo cycle.
PidAxisLimits pidAxisLimits(const Session& session, int axis);

// mm/s and mm/s² of the axis into pulses per servo cycle and per cycle².
double cardVelocity(double millimetresPerSecond, const PidAxisLimits& limits);
double cardAcceleration(double millimetresPerSecond2, const PidAxisLimits& limits);

} // namespace kelmor
