// Letting the host's messages through while the library waits for the card.
#pragma once

#include "run_state.h"

namespace palvane {

// Dispatches the waiting messages of the calling thread; a pump that answers true (the host
// is quitting, or the operator stopped what the library waits for) sets QuitRequested.
// True when the wait must give up.
bool pumpHostMessages(NCRunState& state);

// A new run or homing begins: the give-up asked for during the last one has ended that one.
void clearQuitRequest(NCRunState& state);

} // namespace palvane
