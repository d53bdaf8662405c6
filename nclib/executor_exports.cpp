// ReadCurrent, the export that executes the program block by block.
#include "block_executor.h"
#include "card_waits.h"
#include "export_guard.h"
#include "palvane.h"
#include "run_state.h"

extern "C" {

PALVANE_API int16_t ReadCurrent(int16_t Stop) {
    palvane::NCRunState& state = palvane::runState();
    if (Stop != 0 || state.CurrentNode == nullptr) {
        return palvane::kRunEnded;
    }
    // Out of memory ends the run as any error does: the motion is held.
    return palvane::guardExport(
        palvane::kRunError, state.LineNo, [&state] { return palvane::executeCurrentBlock(state); },
        [&state] {
            state.BlocksFileFree = 1;
            palvane::holdRunMotion();
        });
}

} // extern "C"
