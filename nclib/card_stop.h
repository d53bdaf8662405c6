// The card stopping the motion by itself: a servo alarm, a motion error or a limit switch on
// a table axis shows in the coordinated status's error bits. Every wait of the library on the
// card looks for it, so that a run on a card that stopped ends with an error instead of
// waiting for a list that will never drain.
#pragma once

#include "card_stop_reason.h"
#include "error_texts.h"
#include "run_state.h"

#include <cstdint>

namespace palvane {

// Whether the coordinated status says the card stopped the path on an error. When it does,
// error 17 is set at the running block's line, with the first table axis (X, Y, Z) whose
// status word says why; the selected axis is restored afterwards.
bool cardStoppedMotion(NCRunState& state, std::uint16_t coordinatedStatus);

// Whether the coordinated status of a card at rest shows that the card stopped motion given to
// it before: an axis still in error (a new run could not move), or a path stopped on an error
// after the last run had ended with all its blocks handed over, which no call has reported yet.
// When it does, error 17 is set at line 0 (no line of any program now running) with the text
// of the previous program's motion, and the ended run counts as reported.
bool cardStoppedEarlierMotion(NCRunState& state, std::uint16_t coordinatedStatus);

} // namespace palvane
