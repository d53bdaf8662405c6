/*
 * Runs the waits on the card through one loop, pollUntil, to which each public wait gives its own
 * test of the status word. A false result comes with the error already set, except when the host
 * is quitting. The list functions share ListMotionStarted: listOpened clears it and a successful
 * start sets it, so listOpened has to run for each new list, or startListMotionOnce would return
 * true without starting it.
 */
#include "card_waits.h"

#include "card_stop.h"
#include "error_texts.h"
#include "message_pump.h"
#include "qx820.h"

namespace palvane {

bool cardCallFailed(NCRunState& state) {
    setError(state, kCardCallFailed, state.LineNo);
    return false;
}

bool readCoordinatedStatus(NCRunState& state, std::uint16_t& status) {
    return QX_GetCrdSts(&status) == crOk || cardCallFailed(state);
}

bool pumpWhileWaiting(NCRunState& state) {
    return pumpHostMessages(state);
}

namespace {

// pollCoordinated for a known test: the waits of every block run through here without a call
// through std::function.
template <typename Done> bool pollUntil(NCRunState& state, const Done& done) {
    for (;;) {
        if (state.QuitRequested) {
            return false;
        }
        std::uint16_t status = 0;
        // Tested before done, so a status showing both the awaited bits and a stop on an error
        // counts as a stop.
        if (!readCoordinatedStatus(state, status) || cardStoppedMotion(state, status)) {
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

bool pollCoordinated(NCRunState& state, const std::function<bool(std::uint16_t)>& done) {
    return pollUntil(state, done);
}

bool waitWhileCoordinated(NCRunState& state, std::uint16_t mask) {
    return pollUntil(state, [mask](std::uint16_t status) { return (status & mask) == 0; });
}

bool waitUntilCoordinated(NCRunState& state, std::uint16_t mask) {
    // With kCrdAllDone | kCrdListEnded (3), a status of 1 gives 1 & 3 = 1 and the wait goes on.
    return pollUntil(state, [mask](std::uint16_t status) { return (status & mask) == mask; });
}

bool startListMotionOnce(NCRunState& state) {
    if (state.ListMotionStarted) {
        return true;
    }
    const TCardResult result = QX_StrtMtn();
    if (result != crOk) {
        return listCommandFailed(state, result);
    }
    state.ListMotionStarted = true;
    return true;
}

bool listCommandFailed(NCRunState& state, TCardResult result) {
    setError(state, result == crRefused ? kMotionRefused : kCardCallFailed, state.LineNo);
    return false;
}

void holdRunMotion() {
    QX_StpMtn();
}

void listOpened(NCRunState& state) {
    state.ListMotionStarted = false;
    state.ListPathSpeed = -1.0;
}

} // namespace palvane
