// Preparing the run of a pre-compiled program on the card.
#pragma once

#include "run_state.h"

namespace palvane {

// PrepareRun: the list's first node current, positions from the card's profile point, the
// reference point cleared in "XYTable.ini", the table axes re-mapped, the modal state reset
// and the card's coordinated list opened with a move to the present point. False, with
// error 14 at line 0, when a card call failed: the run must not start on a card prepared
// only in part.
bool PrepareRun(NCRunState& state);

} // namespace palvane
