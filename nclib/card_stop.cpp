#include "card_stop.h"

#include "qx820.h"

namespace palvane {

namespace {

// The first table axis whose status word says why the card stopped, as error 17's text.
const char* stopText(const NCRunState& state, StoppedMotion motion) {
    std::uint16_t selectedLessOne = 0;
    if (QX_GetAxis(&selectedLessOne) != crOk) {
        return coordinatedStopText(motion);
    }
    const auto restore = static_cast<std::uint16_t>(selectedLessOne + 1);
    const char* text = nullptr;
    const int tableAxes = state.TableAxes == 3 ? 3 : 2;
    for (int tableAxis = kAxisX; tableAxis < tableAxes && text == nullptr; ++tableAxis) {
        const int cardAxis = mappedCardAxis(state, tableAxis);
        std::uint16_t status = 0;
        if (cardAxis == 0 || QX_Axis(static_cast<std::uint16_t>(cardAxis)) != crOk ||
            QX_GetSts(&status) != crOk) {
            continue;
        }
        if (const auto reason = axisStopReason(status)) {
            text = cardStopText(tableAxis, cardAxis, *reason, motion);
        }
    }
    QX_Axis(restore);
    return text != nullptr ? text : coordinatedStopText(motion);
}

} // namespace

bool cardStoppedMotion(NCRunState& state, std::uint16_t coordinatedStatus) {
    if (!coordinatedStopShown(coordinatedStatus)) {
        return false;
    }
    setError(state, kCardStoppedMotion, state.LineNo, stopText(state, StoppedMotion::kThisRun));
    return true;
}

bool cardStoppedEarlierMotion(NCRunState& state, std::uint16_t coordinatedStatus) {
    // The path's error bit stays set until the next list is opened, also once the axes are
    // cleared: alone it counts only for a run that nobody has been told about.
    const bool axisInError = (coordinatedStatus & CrdAxisErr) != 0;
    const bool unreportedPathStop =
        state.EndedRunUnchecked && coordinatedStopShown(coordinatedStatus);
    state.EndedRunUnchecked = false;
    if (!axisInError && !unreportedPathStop) {
        return false;
    }
    setError(state, kCardStoppedMotion, 0, stopText(state, StoppedMotion::kPreviousProgram));
    return true;
}

} // namespace palvane
