// ReadCurrent, the export that executes the program block by block.
#include "block_executor.h"
#include "palvane.h"
#include "run_state.h"

extern "C" {

PALVANE_API int16_t ReadCurrent(int16_t Stop) {
    palvane::NCRunState& state = palvane::runState();
    if (Stop != 0 || state.CurrentNode == nullptr) {
        return palvane::kRunEnded;
    }
    return palvane::executeCurrentBlock(state);
}

} // extern "C"
