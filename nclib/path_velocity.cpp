// The export SetSpeed: the path velocity of the coordinated list, with the
// retry after a full buffer.
#include "error_texts.h"
#include "message_pump.h"
#include "palvane.h"
#include "run_state.h"

#include "qx820.h"

namespace palvane {

namespace {

// Short moves (ending within 1 unit of the last end) run at most at this path
// velocity.
constexpr double kSamePointVelocity = 0.002;
// The command status of a full coordinated buffer (bit 15, a negative 16-bit
// word).
constexpr std::uint16_t kBufferFull = 0x8000;

} // namespace

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API bool SetSpeed(double Speed) {
    NCRunState& state = runState();
    for (;;) {
        if (state.SamePoint && Speed > kSamePointVelocity) {
            Speed = kSamePointVelocity;
        }
        const TCardResult result = QX_SetSynVel(Speed);
        if (result == crOk) {
            return true;
        }
        if (result != crRefused) {
            return false;
        }
        std::int16_t commandStatus = 0;
        if (QX_GetCmdSts(&commandStatus) == crLinkError) {
            setError(state, kCardCallFailed, state.LineNo);
            return false;
        }
        if (!(static_cast<std::uint16_t>(commandStatus) & kBufferFull)) {
            setError(state, kMotionRefused, state.LineNo);
            return false;
        }
        // The buffer is full: start what it holds once the card has taken the list
        // in.
        for (;;) {
            std::uint16_t status = 0;
            QX_GetCrdSts(&status);
            if (!(status & CrdListEnded)) {
                break;
            }
            if (pumpHostMessages(state)) {
                return false;
            }
        }
        QX_StrtMtn();
    }
}

} // extern "C"
