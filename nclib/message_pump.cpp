/*
 * A quit request latches: once a pump reports one, every later call answers true until
 * clearQuitRequest.
 */
#include "message_pump.h"

#include "platform/message_hooks.h"

namespace palvane {

bool pumpHostMessages(NCRunState& state) {
    if (qxplatform::pumpMessages()) {
        state.QuitRequested = true;
    }
    return state.QuitRequested;
}

void clearQuitRequest(NCRunState& state) {
    state.QuitRequested = false;
}

} // namespace palvane
