// Walking the block list as it is executed.
#pragma once

#include "run_state.h"

namespace palvane {

// AdvanceNode: the current node's successor becomes current (true); after the last node the
// list is finished, ListEnd set and its memory freed (false). FirstNode is nil afterwards.
bool AdvanceNode(NCRunState& state);
// SetFlag's work: G90/G91, G94/G95, G20/G21 and the plane word of the node.
void applyModeWords(NCRunState& state, const TSourceLine& node);

} // namespace palvane
