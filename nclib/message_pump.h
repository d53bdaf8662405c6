// Letting the host's messages through while the library waits for the card.
#pragma once

#include "run_state.h"

namespace palvane {

// Dispatches the waiting messages of the calling thread; a quit message sets QuitRequested.
// True when the wait must give up (the host is quitting).
bool pumpHostMessages(NCRunState& state);

} // namespace palvane
