#include "card_stop.h"

#include "qx820.h"

namespace palvane {

namespace {

// The coordinated status bits with which the card reports that an axis error stopped, or
// would stop, the path.
constexpr std::uint16_t kCoordinatedStopBits = CrdAxisErr | CrdMtnErr;
// Where the selected axis (less 1) stands in the axis status word.
constexpr int kSelectedAxisShift = 12;

// The first table axis whose status word says why the card stopped, as error 17's text.
const char* stopText(const NCRunState& state, StoppedMotion motion) {
    std::uint16_t selected = 0;
    if (QX_GetSts(&selected) != crOk) {
        return coordinatedStopText(motion);
    }
    const auto restore =
        static_cast<std::uint16_t>(((selected & stsAxisField) >> kSelectedAxisShift) + 1);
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

std::optional<CardStopReason> axisStopReason(std::uint16_t axisStatus) {
    if ((axisStatus & stsServoAlm) != 0) {
        return CardStopReason::kServoAlarm;
    }
    if ((axisStatus & stsMtnErr) != 0) {
        return CardStopReason::kMotionError;
    }
    if ((axisStatus & stsPosLmtTriggered) != 0) {
        return CardStopReason::kPositiveLimit;
    }
    if ((axisStatus & stsNegLmtTriggered) != 0) {
        return CardStopReason::kNegativeLimit;
    }
    return std::nullopt;
}

bool cardStoppedMotion(NCRunState& state, std::uint16_t coordinatedStatus) {
    if ((coordinatedStatus & kCoordinatedStopBits) == 0) {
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
        state.EndedRunUnchecked && (coordinatedStatus & kCoordinatedStopBits) != 0;
    state.EndedRunUnchecked = false;
    if (!axisInError && !unreportedPathStop) {
        return false;
    }
    setError(state, kCardStoppedMotion, 0, stopText(state, StoppedMotion::kPreviousProgram));
    return true;
}

} // namespace palvane
