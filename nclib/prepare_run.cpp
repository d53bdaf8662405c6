#include "prepare_run.h"

#include "axis_mapping.h"
#include "card_waits.h"
#include "error_texts.h"
#include "qx820.h"
#include "xytable_settings.h"

#include <filesystem>

namespace palvane {

namespace {

// The card's commanded point; false when it cannot be read (the positions stay as they are).
bool positionsFromProfilePoint(NCRunState& state) {
    double point[4] = {state.CurrentPos[0], state.CurrentPos[1], state.CurrentPos[2],
                       state.CurrentPos[3]};
    if (QX_GetPrfPnt(point) != crOk) {
        return false;
    }
    for (std::size_t axis = 0; axis < 4; ++axis) {
        state.CurrentPos[axis] = point[axis];
    }
    state.PreviousPos = state.CurrentPos;
    state.ReferencePoint = state.CurrentPos;
    return true;
}

bool preparationFailed(NCRunState& state) {
    if (state.ErrorCode == kNoError || state.ErrorCode == kCardCallFailed) {
        setError(state, kCardCallFailed, 0);
    }
    return false;
}

} // namespace

bool PrepareRun(NCRunState& state) {
    state.CurrentNode = state.FirstNode;
    state.ListEnd = 0;
    state.SegmentCounter = 0;
    if (!positionsFromProfilePoint(state)) {
        return preparationFailed(state);
    }
    // A library whose initialisation found no settings file makes none here: the file would
    // hold nothing but this point, and a host (or the operator program) would take it for
    // the table's settings.
    if (std::filesystem::exists(state.IniFileName) &&
        !savedOrReported(state, writeReferencePoint(state.IniFileName, 0.0, 0.0, 0.0), 0)) {
        return false;
    }
    if (!MapTableAxes(state, kMapForRun)) {
        return preparationFailed(state);
    }
    state.LineNo = 1;
    state.G28ViaPoint = {0.0, 0.0, 0.0};
    state.Plane = 0;
    state.Incremental = 0;
    state.PerRev = 0;
    state.Metric = 1;
    // The re-mapping may have changed the commanded point.
    if (!positionsFromProfilePoint(state) || QX_StrtList() != crOk) {
        return preparationFailed(state);
    }
    listOpened(state);
    // A move to where the table stands: the card may answer that it has no length.
    const TCardResult moved = QX_MvXYZ(state.CurrentPos[0], state.CurrentPos[1],
                                       state.CurrentPos[2], state.RapidSpeed, state.MotionAcc);
    if (moved != crOk && moved != crZeroLength) {
        return preparationFailed(state);
    }
    return true;
}

} // namespace palvane
