#include "prepare_run.h"

#include "axis_mapping.h"
#include "card_waits.h"
#include "qx820.h"
#include "xytable_settings.h"

namespace palvane {

namespace {

// The card's commanded point; a point that cannot be read leaves the positions as they are.
void positionsFromProfilePoint(NCRunState& state) {
    double point[4] = {state.CurrentPos[0], state.CurrentPos[1], state.CurrentPos[2],
                       state.CurrentPos[3]};
    QX_GetPrfPnt(point);
    for (std::size_t axis = 0; axis < 4; ++axis) {
        state.CurrentPos[axis] = point[axis];
    }
    state.PreviousPos = state.CurrentPos;
    state.ReferencePoint = state.CurrentPos;
}

} // namespace

void PrepareRun(NCRunState& state) {
    state.CurrentNode = state.FirstNode;
    state.ListEnd = 0;
    state.SegmentCounter = 0;
    positionsFromProfilePoint(state);
    writeReferencePoint(state.IniFileName, 0.0, 0.0, 0.0);
    MapTableAxes(state, kMapForRun);
    state.LineNo = 1;
    state.G28ViaPoint = {0.0, 0.0, 0.0};
    state.Plane = 0;
    state.Incremental = 0;
    state.PerRev = 0;
    state.Metric = 1;
    // The re-mapping may have changed the commanded point.
    positionsFromProfilePoint(state);
    QX_StrtList();
    listOpened(state);
    QX_MvXYZ(state.CurrentPos[0], state.CurrentPos[1], state.CurrentPos[2], state.RapidSpeed,
             state.MotionAcc);
}

} // namespace palvane
