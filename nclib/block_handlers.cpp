#include "block_handlers.h"

#include "block_executor.h"
#include "error_texts.h"

namespace palvane {

namespace {

// Codes whose handlers belong to the reference-point and cycle units. Until those exist a
// block with one of them is refused rather than run as something else.
bool refuseUnavailableCode(NCRunState& state, TSourceLine&, std::uint8_t) {
    setError(state, kCodeWithoutCoordinates, state.LineNo);
    return false;
}

} // namespace

BlockHandler handlerFor(std::uint16_t code) {
    switch (code) {
    case 0: return ExecuteG00;
    case 1: return ExecuteG01;
    case 2: return ExecuteG02;
    case 3: return ExecuteG03;
    case 28:
    case 29:
    case 32:
    case 33:
    case 71:
    case 72:
    case 74:
    case 75:
    case 92: return refuseUnavailableCode;
    default: return nullptr;
    }
}

} // namespace palvane
