// The reference-point codes G28, G29 and G92, and the thread codes G32 and G33, as handlers of
// the block executor (role is always that of executing the block).
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

// G28: rapid through the via point (when the block gives one) to ReferencePoint, then the
// tool-length offset back to entry 0.
bool ExecuteG28(NCRunState& state, TSourceLine& node, std::uint8_t role);
// G29: rapid through the last G28's via point (when it gave one) to the block's target.
bool ExecuteG29(NCRunState& state, TSourceLine& node, std::uint8_t role);
// G92: the given coordinates become the present position and the reference point, the table
// axes are re-mapped for them (the table does not move) and "Reference Point" is written.
// Error 7 when none of X, Y, Z is given.
bool ExecuteG92(NCRunState& state, TSourceLine& node, std::uint8_t role);
// G32, G33: accepted without motion; the position taken as reached is the target, X shifted
// by Q (an absent Q counts 0).
bool ExecuteG32(NCRunState& state, TSourceLine& node, std::uint8_t role);
bool ExecuteG33(NCRunState& state, TSourceLine& node, std::uint8_t role);

} // namespace palvane
