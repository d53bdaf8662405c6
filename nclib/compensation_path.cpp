/*
 * Picks the compensation routine for a block from its CompG word and CompState, and resets the
 * state those routines share.
 */
#include "compensation_path.h"

#include "cutter_compensation.h"
#include "nc_codes.h"

namespace palvane {

bool takesCompensationPath(const NCRunState& state, const TSourceLine& node) {
    return isCompensationStart(node.CompG) || state.CompState == kCompensationActive;
}

bool runCompensationPath(NCRunState& state, TSourceLine& node) {
    // A start code met while compensation is active also goes to StartCompensation, which rejects
    // it with kCompensationAlreadyOn.
    return isCompensationStart(node.CompG) ? StartCompensation(state, node)
                                           : StepCompensation(state, node);
}

void clearCompensation(NCRunState& state) {
    state.CompState = kCompensationOff;
    state.CompSide = 0;
    state.ToolRadius = 0.0;
    state.CompInput = TCompInput{};
    state.CompResult = TCompResult{};
}

} // namespace palvane
