#include "card_waits.h"

#include "blocks_log.h"
#include "card_calls.h"
#include "error_texts.h"
#include "message_pump.h"

namespace palvane {

bool cardCallFailed(NCRunState& state) {
    setError(state, kCardCallFailed, state.LineNo);
    return false;
}

bool readCoordinatedStatus(NCRunState& state, std::uint16_t& status) {
    return QX_GetCrdSts(&status) == crOk || cardCallFailed(state);
}

bool readAxisStatus(NCRunState& state, std::uint16_t& status) {
    return QX_GetSts(&status) == crOk || cardCallFailed(state);
}

bool pumpWhileWaiting(NCRunState& state) {
    flushBlocksLog(state);
    return pumpHostMessages(state);
}

namespace {

// The status is read first, so that a card with room goes on without a pause; only a real
// wait brings the log up to date and lets messages through.
template <typename Done> bool waitForCoordinated(NCRunState& state, Done done) {
    for (;;) {
        if (state.QuitRequested) {
            return false;
        }
        std::uint16_t status = 0;
        if (!readCoordinatedStatus(state, status)) {
            return false;
        }
        if (done(status)) {
            return true;
        }
        if (pumpWhileWaiting(state)) {
            return false;
        }
    }
}

} // namespace

bool waitWhileCoordinated(NCRunState& state, std::uint16_t mask) {
    return waitForCoordinated(state, [mask](std::uint16_t status) { return (status & mask) == 0; });
}

bool waitUntilCoordinated(NCRunState& state, std::uint16_t mask) {
    return waitForCoordinated(state,
                              [mask](std::uint16_t status) { return (status & mask) == mask; });
}

void startListMotionOnce(NCRunState& state) {
    if (!state.ListMotionStarted) {
        QX_StrtMtn();
        state.ListMotionStarted = true;
    }
}

void listOpened(NCRunState& state) {
    state.ListMotionStarted = false;
}

} // namespace palvane
