// ReadCurrent, the export that executes the program block by block.
#include "block_executor.h"
#include "card_stop.h"
#include "card_waits.h"
#include "export_door.h"
#include "export_guard.h"
#include "palvane.h"
#include "run_state.h"

#include "qx820.h"

namespace palvane {

namespace {

// ReadCurrent once the run has ended: the card may since have stopped the motion of the blocks
// handed over on an error (a servo trip near the end of the path). A caller that asks again
// once the card is at rest hears of it, once, rather than another 0.
std::int16_t afterRunEnded(NCRunState& state) {
    std::uint16_t status = 0;
    if (!state.EndedRunUnchecked || QX_GetCrdSts(&status) != crOk || (status & CrdAllDone) == 0) {
        return kRunEnded;
    }
    return cardStoppedEarlierMotion(state, status) ? kRunError : kRunEnded;
}

std::int16_t readCurrent(NCRunState& state) {
    if (state.CurrentNode == nullptr) {
        return afterRunEnded(state);
    }
    const std::int16_t result = executeCurrentBlock(state);
    state.EndedRunUnchecked = result == kRunEnded;
    return result;
}

} // namespace

} // namespace palvane

extern "C" {

PALVANE_API int16_t ReadCurrent(int16_t Stop) {
    return palvane::throughDoor(palvane::kRunError, [Stop] {
        palvane::NCRunState& state = palvane::runState();
        if (Stop != 0) {
            return palvane::kRunEnded;
        }
        // Out of memory ends the run as any error does: the motion is held.
        return palvane::guardExport(
            palvane::kRunError, state.LineNo, [&state] { return palvane::readCurrent(state); },
            [&state] {
                state.BlocksFileFree = 1;
                palvane::holdRunMotion();
            });
    });
}

} // extern "C"
