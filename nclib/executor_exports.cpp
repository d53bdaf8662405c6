// The exports whose work is the block executor's, the homing routine's and the block log
// reader's: their contracts towards the host are kept here, and each does what can be done
// safely before those parts exist.
#include "palvane.h"
#include "run_state.h"

#include "platform/message_hooks.h"

namespace palvane {

namespace {

constexpr std::int16_t kRunEnded = 0;
constexpr std::int16_t kRunError = -1;
constexpr const char* kHomingAbortedMessage = "回零中止";

} // namespace

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API int16_t ReadCurrent(int16_t Stop) {
    NCRunState& state = runState();
    if (Stop != 0 || state.CurrentNode == nullptr) {
        return kRunEnded;
    }
    // No block is executed yet: the run ends with an error and the node stays current, so
    // the host frees the list as after any failed block.
    state.ErrorLine = state.LineNo;
    return kRunError;
}

PALVANE_API void Retract(int16_t Axis) {
    (void)Axis;
    // Homing is not available yet: nothing moves and the operator is told so.
    qxplatform::showMessageBox(kHomingAbortedMessage, kLibraryCaption,
                               qxplatform::kMbOk | qxplatform::kMbIconInformation);
}

PALVANE_API void GetBlock(unsigned char* Block, int32_t Capacity, double* X, double* Y, double* Z) {
    (void)Capacity;
    if (Block != nullptr) {
        Block[0] = 0;
    }
    for (double* value : {X, Y, Z}) {
        if (value != nullptr) {
            *value = 0.0;
        }
    }
}

} // extern "C"
