// The S and T words of a block: the spindle speed is accepted, a T word changes the tool-length
// offset in force.
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

// ChangeToolLength: shifts X and Z by the difference of the offsets of the new and the old
// number, re-maps the table axes for the shifted coordinates and moves back to where the tool
// tip was; the new number goes to "XYTable.ini". False when the re-mapping or the move back
// could not be done (the error code is set unless the host quit).
bool ChangeToolLength(NCRunState& state, std::uint16_t offsetNumber);
// ApplyToolWord: ChangeToolLength with the offset part of the block's T word.
bool ApplyToolWord(NCRunState& state, const TSourceLine& node);
// StoreSpindleSpeed: the S word is accepted; no motion depends on it.
void StoreSpindleSpeed(NCRunState& state);

} // namespace palvane
