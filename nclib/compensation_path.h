// The executor's seam to cutter-radius compensation: a block that starts compensation (G41,
// G42) and every block while it is active take this path instead of the plain one.
#pragma once

#include "run_state.h"

namespace palvane {

// CompState while compensation is active.
inline constexpr std::uint8_t kCompensationActive = 3;

// Whether the current block takes the compensation path.
bool takesCompensationPath(const NCRunState& state, const TSourceLine& node);
// Runs the block through compensation; false with the error code set.
bool runCompensationPath(NCRunState& state, TSourceLine& node);
// Compensation off, as after G40: nothing of an ended run's offset is carried into the next.
void clearCompensation(NCRunState& state);

} // namespace palvane
