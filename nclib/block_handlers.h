// Which handler a block's G code runs. The plain motion codes are the executor's own; the
// reference points, threads, canned cycles and G92 come from their own units.
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

using BlockHandler = bool (*)(NCRunState& state, TSourceLine& node, std::uint8_t role);

// The handler of a G code, or nullptr when the code moves nothing (4, 17 to 21, 70, ...).
BlockHandler handlerFor(std::uint16_t code);

} // namespace palvane
