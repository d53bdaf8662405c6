// Speeds and accelerations from user units per minute to user units per servo cycle.
#pragma once

#include "run_state.h"

namespace palvane {

// Microseconds per minute.
inline constexpr double kMicrosecondsPerMinute = 60000000.0;

// ServoCycle x speed / 60000000; in a dry run the rapid speed whatever the speed.
double convertSpeed(const NCRunState& state, double speed);
// The plain conversion, whatever the run mode.
double plainSpeed(const NCRunState& state, double speed);
// ServoCycle x acc x ServoCycle / 60000000 (rounded to a double), then / 60000000.
double convertAccel(const NCRunState& state, double acceleration);

} // namespace palvane
