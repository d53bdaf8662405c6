// The exports that walk, apply and free the block list.
#include "node_list.h"

#include "export_guard.h"

#include "blocks_log.h"
#include "compensation_path.h"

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
    case 90: state.Incremental = 0; break;
    case 91: state.Incremental = 1; break;
    default: break;
    }
    switch (node.FeedModeG) {
    case 94: state.PerRev = 0; break;
    case 95: state.PerRev = 1; break;
    default: break;
    }
    switch (node.UnitG) {
    case 20: state.Metric = 0; break;
    case 21: state.Metric = 1; break;
    default: break;
    }
    switch (node.PlaneG) {
    case 17: state.Plane = 0; break;
    case 18: state.Plane = 1; break;
    case 19: state.Plane = 2; break;
    default: break;
    }
}

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API void FreeNodes(void) {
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
    return runState().FirstNode;
}

PALVANE_API void SetFlag(PSourceLine Node) {
    if (Node != nullptr) {
        applyModeWords(runState(), *Node);
    }
}

} // extern "C"
