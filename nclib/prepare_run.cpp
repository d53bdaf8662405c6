#include "prepare_run.h"

#include "axis_mapping.h"
#include "xytable_settings.h"

#include "qx820.h"

namespace palvane {

namespace {

// Positions from the card's profile point (X, Y, Z, A).
void takeProfilePoint(NCRunState& state) {
    double point[kTableAxisCount] = {};
    QX_GetPrfPnt(point);
    for (std::size_t k = 0; k < kTableAxisCount; ++k) {
        state.CurrentPos[k] = point[k];
    }
    state.PreviousPos = state.CurrentPos;
    state.ReferencePoint = state.CurrentPos;
}

} // namespace

void PrepareRun(NCRunState& state) {
    state.CurrentNode = state.FirstNode;
    state.ListEnd = 0;
    state.SegmentCounter = 0;
    takeProfilePoint(state);
    writeReferencePoint(state.IniFileName, 0.0, 0.0, 0.0);
    MapTableAxes(state, kMapForRun);
    state.LineNo = 1;
    state.G28ViaPoint = {0.0, 0.0, 0.0};
    state.Plane = 0;
    state.Incremental = 0;
    state.PerRev = 0;
    state.Metric = 1;
    // The re-mapping may have moved the profile point.
    takeProfilePoint(state);
    QX_StrtList();
    QX_MvXYZ(state.CurrentPos[kAxisX], state.CurrentPos[kAxisY], state.CurrentPos[kAxisZ],
             state.RapidSpeed, state.MotionAcc);
}

} // namespace palvane
