/*
 * Carries out the codes that travel to or redefine the reference point, and takes thread blocks as
 * already done. The handlers work together through the run state: G28 records its via point there
 * for a later G29, and G92 rewrites the ReferencePoint that the next G28 travels to. Each handler
 * that can fail returns false at the failing step, and what it stored before that step stays.
 */
#include "reference_points.h"

#include "axis_mapping.h"
#include "block_executor.h"
#include "error_texts.h"
#include "motion_moves.h"
#include "source_line.h"
#include "tool_length.h"
#include "xytable_settings.h"

namespace palvane {

namespace {

constexpr std::uint16_t kToolLengthEntryZero = 0;

// Tests for exact equality with the default, so a programmed 0.0 counts as given.
bool given(double word) {
    return word != kAbsentReal;
}

bool ExecuteThread(NCRunState& state, TSourceLine& node) {
    ResolveCoordinates(state, node);
    // Without this an absent Q would add its default of 10000. With X resolved to 20 and Q 1.5,
    // the position becomes 21.5.
    const double shift = given(node.Q) ? node.Q : 0.0;
    state.CurrentPos[kAxisX] = node.X + shift;
    state.CurrentPos[kAxisZ] = node.Z;
    return true;
}

} // namespace

bool ExecuteG28(NCRunState& state, TSourceLine& node, std::uint8_t) {
    const bool viaGiven = given(node.X) || given(node.Y) || given(node.Z) || given(node.U) ||
                          given(node.V) || given(node.W);
    if (viaGiven) {
        ResolveCoordinates(state, node);
        state.G28ViaPoint = {node.X, node.Y, node.Z};
    }
    // Written on every G28, so one without coordinates makes the next G29 skip the old via point,
    // whose values stay stored.
    state.G28ViaPointSet = viaGiven ? 1 : 0;
    MoveSequence moves(state);
    const auto& via = state.G28ViaPoint;
    const Position& reference = state.ReferencePoint;
    if (viaGiven && !moves.lineTo(state.RapidSpeed, via[0], via[1], via[2])) {
        return false;
    }
    // The tool length changes only once the move has succeeded.
    return moves.lineTo(state.RapidSpeed, reference[kAxisX], reference[kAxisY],
                        reference[kAxisZ]) &&
           ChangeToolLength(state, kToolLengthEntryZero);
}

bool ExecuteG29(NCRunState& state, TSourceLine& node, std::uint8_t) {
    ResolveCoordinates(state, node);
    MoveSequence moves(state);
    const auto& via = state.G28ViaPoint;
    // The flag is left set, so a second G29 passes through the same point again.
    if (state.G28ViaPointSet != 0 && !moves.lineTo(state.RapidSpeed, via[0], via[1], via[2])) {
        return false;
    }
    return moves.lineTo(state.RapidSpeed, node.X, node.Y, node.Z);
}

bool ExecuteG92(NCRunState& state, TSourceLine& node, std::uint8_t) {
    if (!given(node.X) && !given(node.Y) && !given(node.Z)) {
        setError(state, kCodeWithoutCoordinates, state.LineNo);
        return false;
    }
    // The words as written: a new origin is not scaled, rounded or taken incrementally. An
    // axis not given stays where the tool is and keeps its programmed position, which later
    // blocks measure from: the tool's position is rounded to pulses, and taking it as the
    // programmed one would let the rounding add up.
    const double words[3] = {node.X, node.Y, node.Z};
    // With the tool at X 12, Y 5, a block giving only X0 yields a reference point of X 0, Y 5, and
    // PreviousPos changes in X alone.
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
        const auto index = static_cast<std::size_t>(axis);
        if (given(words[axis])) {
            state.ReferencePoint[index] = words[axis];
            state.PreviousPos[index] = words[axis];
        } else {
            state.ReferencePoint[index] = state.CurrentPos[index];
        }
    }
    // Must follow the loop, which still reads the old CurrentPos. It also copies A, which the loop
    // leaves alone.
    state.CurrentPos = state.ReferencePoint;
    state.PreviousPos[kAxisA] = state.CurrentPos[kAxisA];
    if (!MapTableAxes(state, kMapInProgram)) {
        return false;
    }
    return savedOrReported(state,
                           writeReferencePoint(state.IniFileName, state.ReferencePoint[kAxisX],
                                               state.ReferencePoint[kAxisY],
                                               state.ReferencePoint[kAxisZ]),
                           state.LineNo);
}

bool ExecuteG32(NCRunState& state, TSourceLine& node, std::uint8_t) {
    return ExecuteThread(state, node);
}

bool ExecuteG33(NCRunState& state, TSourceLine& node, std::uint8_t) {
    return ExecuteThread(state, node);
}

} // namespace palvane
