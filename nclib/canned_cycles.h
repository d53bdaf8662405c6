// The turning cycles of a lathe in the ZX plane (Z along the spindle, X across it): the
// roughing cycles G71 (passes along Z) and G72 (passes along X) over the contour blocks that
// follow the cycle block, and the peck cycles G74 (pecks along Z) and G75 (pecks along X).
#pragma once

#include "run_state.h"

#include "prog.h"

#include <cstdint>

namespace palvane {

// G71 / G72: approach by the allowances, rough every contour element from the last to the
// first, run the finishing contour, and return to the start. The contour nodes are consumed;
// the last one stays current. Error 16 when the cycle's contour is missing or runs past the
// list, 12 for a contour block with a code other than G00 to G03, 9 for an invalid arc.
bool ExecuteG71(NCRunState& state, TSourceLine& node, std::uint8_t role);
bool ExecuteG72(NCRunState& state, TSourceLine& node, std::uint8_t role);
// The passes of one element at feed F, five moves each; the pass array is handed back. False
// when a move was not taken (the passes stop there).
bool RoughPassesG71(NCRunState& state, const TCycleResult& passes, double feed);
bool RoughPassesG72(NCRunState& state, const TCycleResult& passes, double feed);

// G74 / G75: levels of pecks from the present position over the block's increments, then the
// return to the start. Error 8 when L or R is 0, Q is not given, or the counts are absurd.
bool ExecuteG74(NCRunState& state, TSourceLine& node, std::uint8_t role);
bool ExecuteG75(NCRunState& state, TSourceLine& node, std::uint8_t role);

// A quotient rounded up as the cycles count: a whole quotient stays, any other becomes the
// integer part of q + 1 (2.2 -> 3, 3.0 -> 3, -2.5 -> -1).
double CycleCount(double quotient);

} // namespace palvane
