// The exports that walk, apply and free the block list.
#include "node_list.h"

#include "export_door.h"
#include "export_guard.h"

#include "blocks_log.h"
#include "compensation_path.h"
#include "motion_emission.h"
#include "nc_codes.h"

#include "palvane.h"
#include "run_state.h"

namespace palvane {

bool AdvanceNode(NCRunState& state) {
    state.FirstNode = nullptr;
    if (state.CurrentNode != nullptr && state.CurrentNode->Next != nullptr) {
        state.CurrentNode = state.CurrentNode->Next;
        state.ListEnd = 0;
        return true;
    }
    // The last node is gone: the whole store goes with it.
    state.ListEnd = 1;
    freeBlockList(state);
    return false;
}

void applyModeWords(NCRunState& state, const TSourceLine& node) {
    switch (node.DistanceG) {
    case kG90Absolute: state.Incremental = 0; break;
    case kG91Incremental: state.Incremental = 1; break;
    default: break;
    }
    switch (node.FeedModeG) {
    case kG94FeedPerMinute: state.PerRev = 0; break;
    case kG95FeedPerRevolution: state.PerRev = 1; break;
    default: break;
    }
    switch (node.UnitG) {
    case kG20Inch: state.Metric = 0; break;
    case kG21Metric: state.Metric = 1; break;
    default: break;
    }
    switch (node.PlaneG) {
    case kG17PlaneXY: state.Plane = kPlaneXY; break;
    case kG18PlaneZX: state.Plane = kPlaneZX; break;
    case kG19PlaneYZ: state.Plane = kPlaneYZ; break;
    default: break;
    }
}

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API void FreeNodes(void) {
    // Turned away, the list stays for the thread that keeps it.
    const ExportDoor door;
    if (!door.entered()) {
        return;
    }
    NCRunState& state = runState();
    if (state.CurrentNode != nullptr) {
        state.ListEnd = 1;
        // The run ended before its last block: no offset of it may carry into the next run.
        clearCompensation(state);
    }
    // The list goes even when the log cannot be written for want of memory.
    guardExport(
        state.LineNo, [&state] { flushBlocksLog(state); },
        [&state] {
            state.BlocksLogPending.clear();
            state.BlocksFileFree = 1;
        });
    freeBlockList(state);
}

PALVANE_API PSourceLine PChain(void) {
    // Turned away: no list (the other thread's nodes are its own).
    return throughDoor(static_cast<PSourceLine>(nullptr), [] { return runState().FirstNode; });
}

PALVANE_API void SetFlag(PSourceLine Node) {
    throughDoor([Node] {
        if (Node != nullptr) {
            applyModeWords(runState(), *Node);
        }
    });
}

} // extern "C"
