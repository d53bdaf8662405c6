#include "block_executor.h"

#include "block_handlers.h"
#include "blocks_log.h"
#include "card_waits.h"
#include "compensation_path.h"
#include "cutter_compensation.h"
#include "error_texts.h"
#include "motion_emission.h"
#include "nc_codes.h"
#include "node_line.h"
#include "node_list.h"
#include "qx820.h"
#include "source_line.h"
#include "tool_length.h"

#include "prog.h"

#include <cmath>

namespace palvane {

namespace {

// How far an arc's data may miss a true circle and still run: a centre-form arc's start and
// end radii may differ by this much, and a radius-form arc's chord may exceed the diameter by
// this much (a half circle written in decimals comes out a rounding step long). A chord
// longer by at most this runs as the half circle on it.
constexpr double kRadiusTolerance = 0.01;
constexpr double kNegligible = 1e-12;
// A position rounded half a pulse away is still on its pulse, whatever the last bit says.
constexpr double kRoundingSlack = 1e-9;
// A block ending closer than this to the last end on every axis is a "same point" block.
constexpr double kSamePointDistance = 1.0;

bool given(double word) {
    return word != kAbsentReal;
}
bool given(std::uint16_t word) {
    return word != kAbsentWord;
}

bool failAt(NCRunState& state, std::uint8_t code) {
    setError(state, code, state.LineNo);
    return false;
}

// Round half away from zero to whole pulses of the card axis that carries the table axis; an
// axis without a valid card axis or equivalent keeps the exact value.
double roundToPulses(const NCRunState& state, int tableAxis, double target) {
    const double equivalent = equivalentOf(state, mappedCardAxis(state, tableAxis));
    if (equivalent == 0.0) {
        return target;
    }
    const double pulses = target / equivalent;
    return equivalent * std::trunc(pulses > 0 ? pulses + 0.5 : pulses - 0.5);
}

// Where a block takes one axis: its target and the increment from the previous target.
struct AxisMove {
    double target, increment;
};

// The incremental word (U, V, W) wins over the absolute one (X, Y, Z), which G91 reads as an
// increment too; an axis without either stays where it is. Both are scaled by the zoom.
AxisMove resolveAxis(double absolute, double increment, double zoom, double previous,
                     bool incremental) {
    if (given(increment)) {
        const double step = zoom * increment;
        return {previous + step, step};
    }
    if (given(absolute)) {
        const double word = zoom * absolute;
        return incremental ? AxisMove{previous + word, word} : AxisMove{word, word - previous};
    }
    return {previous, 0.0};
}

// The two axes of the plane: indexes into positions, and the node's centre offsets.
struct PlaneAxes {
    int a, b;
    double offsetA, offsetB;
};

PlaneAxes planeAxes(std::uint8_t plane, const TSourceLine& node) {
    switch (plane) {
    case kPlaneZX: return {kAxisZ, kAxisX, node.K, node.I};
    case kPlaneYZ: return {kAxisY, kAxisZ, node.J, node.K};
    default: return {kAxisX, kAxisY, node.I, node.J};
    }
}

double targetOf(const TSourceLine& node, int axis) {
    switch (axis) {
    case kAxisX: return node.X;
    case kAxisY: return node.Y;
    default: return node.Z;
    }
}

// A line or arc request to the node's target; a coordinate holding the absent value leaves
// the request's previous one.
void requestTo(NCRunState& state, const TSourceLine& node, std::int32_t kind) {
    TMotionRequest& request = state.MotionRequest;
    request.kind = kind;
    if (given(node.X)) {
        request.targetX = node.X;
    }
    if (given(node.Y)) {
        request.targetY = node.Y;
    }
    if (given(node.Z)) {
        request.targetZ = node.Z;
    }
}

// Whether a chord (p, q) is longer than the diameter of radius r by more than the tolerance.
bool chordOverDiameter(double p, double q, double r) {
    return std::hypot(p, q) - 2.0 * std::fabs(r) > kRadiusTolerance;
}

double incrementOf(const TSourceLine& node, int axis) {
    switch (axis) {
    case kAxisX: return node.U;
    case kAxisY: return node.V;
    default: return node.W;
    }
}

// The centre of a radius-form arc as written: the start is where the tool stands, and the end
// the start plus the block's increments, before either was rounded to pulses. A tool that does
// not stand on the programmed start rounded (a move to the reference point came between)
// draws the arc from where it stands to the rounded end.
TArcCentre writtenCentre(const NCRunState& state, const TSourceLine& node, const PlaneAxes& plane,
                         std::int32_t direction) {
    const double startA = state.CurrentPos[static_cast<std::size_t>(plane.a)];
    const double startB = state.CurrentPos[static_cast<std::size_t>(plane.b)];
    const double chordA = incrementOf(node, plane.a);
    const double chordB = incrementOf(node, plane.b);
    const auto programmedStart = [&](int axis) {
        return state.PreviousPos[static_cast<std::size_t>(axis)] - incrementOf(node, axis);
    };
    if (onRoundedPosition(state, plane.a, programmedStart(plane.a), startA) &&
        onRoundedPosition(state, plane.b, programmedStart(plane.b), startB)) {
        return Center(startA, startB, startA + chordA, startB + chordB, node.R, direction);
    }
    return Center(startA, startB, targetOf(node, plane.a), targetOf(node, plane.b), node.R,
                  direction);
}

// A feed move needs a feed: none given in this block or before it cannot be run.
bool haveFeed(NCRunState& state, const TSourceLine& node) {
    return node.F > 0.0 || failAt(state, kOutOfRange);
}

bool executeLine(NCRunState& state, TSourceLine& node, double speed) {
    requestTo(state, node, kMotionLine);
    return targetWithinCard(state) && setPathSpeed(state, speed) && IssueMotion(state);
}

bool executeArc(NCRunState& state, TSourceLine& node, std::int32_t cardDirection) {
    ResolveCoordinates(state, node);
    if (!haveFeed(state, node) || !PrepareArc(state, node)) {
        return false;
    }
    requestTo(state, node, kMotionArc);
    TMotionRequest& request = state.MotionRequest;
    request.plane = state.Plane;
    request.centreA = state.ArcCenter[0];
    request.centreB = state.ArcCenter[1];
    request.direction = cardDirection;
    return targetWithinCard(state) && setPathSpeed(state, node.F) && IssueMotion(state);
}

bool runPlainPath(NCRunState& state, TSourceLine& node) {
    if (!EvaluateModal(state, node)) {
        return false;
    }
    if (state.CurrentG == kNoMotionCode) {
        return true;
    }
    const BlockHandler handler = handlerFor(state.CurrentG);
    return handler == nullptr || handler(state, node, kRoleExecute);
}

// M, S and T of the block; none of them in a simulation.
bool executeMachineWords(NCRunState& state, const TSourceLine& node) {
    if (state.RunMode == kRunSimulation) {
        return true;
    }
    if (!EndProgram(state)) {
        return false;
    }
    if (given(node.S)) {
        StoreSpindleSpeed(state);
    }
    return !(given(node.TOffset) && given(node.TTool)) || ApplyToolWord(state, node);
}

// In a simulation nothing starts the motion before the end of the list: it starts here and
// the list is closed.
bool finishSimulatedList(NCRunState& state) {
    if (!waitWhileCoordinated(state, CrdListEnded) || !startListMotionOnce(state)) {
        return false;
    }
    const TCardResult closed = QX_EndList();
    return closed == crOk || listCommandFailed(state, closed);
}

// The end of a call that did not complete its block: quitting ends the run quietly, anything
// else is an error at the block's line (a real code is always set) that holds the motion.
std::int16_t blockFailed(NCRunState& state) {
    flushBlocksLog(state);
    if (state.QuitRequested) {
        return kRunEnded;
    }
    if (state.ErrorCode == kNoError) {
        setError(state, kCardCallFailed, state.LineNo);
    }
    holdRunMotion();
    return kRunError;
}

} // namespace

bool onRoundedPosition(const NCRunState& state, int tableAxis, double programmed, double tool) {
    const double halfPulse = std::fabs(equivalentOf(state, mappedCardAxis(state, tableAxis))) / 2;
    return std::fabs(tool - programmed) <= halfPulse * (1.0 + kRoundingSlack) || tool == programmed;
}

int SignOf(double value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

bool EvaluateModal(NCRunState& state, TSourceLine& node) {
    state.CurrentG = kNoMotionCode;
    const bool coordinates = given(node.X) || given(node.Y) || given(node.Z) || given(node.U) ||
                             given(node.V) || given(node.W);
    const bool code = given(node.OtherG);
    if (coordinates) {
        if (code && gCodeRule(node.OtherG).modalMotion) {
            state.ModalMotion = node.OtherG;
            if (node.F != 0.0) {
                state.ModalFeed = node.F;
            } else {
                node.F = state.ModalFeed;
            }
        } else if (code) {
            state.ModalMotion = kNoMotionCode;
            state.ModalFeed = 0.0;
        } else {
            if (state.ModalMotion == kNoMotionCode) {
                return failAt(state, kCodeWithoutCoordinates);
            }
            if (node.F == 0.0) {
                node.F = state.ModalFeed;
            } else {
                state.ModalFeed = node.F;
            }
            state.CurrentG = state.ModalMotion;
            return true;
        }
        state.CurrentG = node.OtherG;
        return true;
    }
    if (!code) {
        return true;
    }
    if (!gCodeRule(node.OtherG).standsWithoutCoordinates) {
        return failAt(state, kCodeWithoutCoordinates);
    }
    state.CurrentG = node.OtherG;
    state.ModalMotion = kNoMotionCode;
    return true;
}

void ResolveCoordinates(NCRunState& state, TSourceLine& node) {
    const bool incremental = state.Incremental == 1;
    const AxisMove x = resolveAxis(node.X, node.U, state.CoordZoomFactors[kAxisX],
                                   state.PreviousPos[kAxisX], incremental);
    const AxisMove y = resolveAxis(node.Y, node.V, state.CoordZoomFactors[kAxisY],
                                   state.PreviousPos[kAxisY], incremental);
    const AxisMove z = resolveAxis(node.Z, node.W, state.CoordZoomFactors[kAxisZ],
                                   state.PreviousPos[kAxisZ], incremental);
    const bool near = std::fabs(x.target - state.LastEnd[kAxisX]) < kSamePointDistance &&
                      std::fabs(y.target - state.LastEnd[kAxisY]) < kSamePointDistance &&
                      std::fabs(z.target - state.LastEnd[kAxisZ]) < kSamePointDistance;
    state.SamePoint = near ? 1 : 0;
    state.PreviousPos[kAxisX] = x.target;
    state.PreviousPos[kAxisY] = y.target;
    state.PreviousPos[kAxisZ] = z.target;
    state.LastEnd = state.PreviousPos;
    node.X = roundToPulses(state, kAxisX, x.target);
    node.Y = roundToPulses(state, kAxisY, y.target);
    node.Z = roundToPulses(state, kAxisZ, z.target);
    node.U = x.increment;
    node.V = y.increment;
    node.W = z.increment;
}

bool PrepareArc(NCRunState& state, TSourceLine& node) {
    const PlaneAxes plane = planeAxes(state.Plane, node);
    const double startA = state.CurrentPos[static_cast<std::size_t>(plane.a)];
    const double startB = state.CurrentPos[static_cast<std::size_t>(plane.b)];
    const double endA = targetOf(node, plane.a);
    const double endB = targetOf(node, plane.b);
    const std::int32_t direction = state.CurrentG == kG02ArcClockwise ? 1 : -1;
    const bool offsetsGiven = given(node.I) || given(node.J) || given(node.K);
    if (node.R == 0.0) {
        if (!given(plane.offsetA) || !given(plane.offsetB)) {
            // No radius and not both offsets of the plane: the centre is not defined (an
            // offset not given must not enter with its absent value, which can still leave
            // the end as far from such a centre as the start and draw a near-straight arc).
            return failAt(state, kInvalidArc);
        }
        const double centreA = startA + plane.offsetA;
        const double centreB = startB + plane.offsetB;
        state.ArcCenter[0] = centreA;
        state.ArcCenter[1] = centreB;
        const double startRadius = std::hypot(startA - centreA, startB - centreB);
        const double endRadius = std::hypot(endA - centreA, endB - centreB);
        if (std::fabs(startRadius - endRadius) > kRadiusTolerance) {
            return failAt(state, kInvalidArc);
        }
        node.R = GetRadius(startA, startB, endA, endB, centreA, centreB, direction);
        return true;
    }
    if (node.R == kAbsentReal || offsetsGiven) {
        return true;
    }
    const double r = node.R;
    const double u = node.U, v = node.V, w = node.W;
    if (std::fabs(r) < kNegligible ||
        (std::fabs(u) < kNegligible && std::fabs(v) < kNegligible && std::fabs(w) < kNegligible) ||
        chordOverDiameter(u, v, r) || chordOverDiameter(w, u, r) || chordOverDiameter(v, w, r)) {
        return failAt(state, kInvalidArc);
    }
    // The card puts the centre on the middle normal of the rounded chord at the distance the
    // radius gives. Near a half circle that distance swings far with a chord a pulse shorter
    // or longer, so the card is sent the radius that keeps the written centre (within the
    // rounding) instead of the written radius. A chord longer than the diameter within the
    // tolerance runs as the half circle on it.
    const TArcCentre centre = writtenCentre(state, node, plane, direction);
    state.ArcCenter[0] = centre.a;
    state.ArcCenter[1] = centre.b;
    node.R = GetRadius(startA, startB, endA, endB, centre.a, centre.b, direction);
    return true;
}

bool ExecuteG00(NCRunState& state, TSourceLine& node, std::uint8_t role) {
    if (role != kRoleExecute) {
        return DescribeCompensationSegment(state, node, role);
    }
    ResolveCoordinates(state, node);
    return executeLine(state, node, state.RapidSpeed);
}

bool ExecuteG01(NCRunState& state, TSourceLine& node, std::uint8_t role) {
    if (role != kRoleExecute) {
        return DescribeCompensationSegment(state, node, role);
    }
    ResolveCoordinates(state, node);
    return haveFeed(state, node) && executeLine(state, node, node.F);
}

bool ExecuteG02(NCRunState& state, TSourceLine& node, std::uint8_t role) {
    if (role != kRoleExecute) {
        return DescribeCompensationSegment(state, node, role);
    }
    return executeArc(state, node, kCardDirG02);
}

bool ExecuteG03(NCRunState& state, TSourceLine& node, std::uint8_t role) {
    if (role != kRoleExecute) {
        return DescribeCompensationSegment(state, node, role);
    }
    return executeArc(state, node, kCardDirG03);
}

std::int16_t executeCurrentBlock(NCRunState& state) {
    TSourceLine& node = *state.CurrentNode;
    state.ProgramEnd = 0;
    if (const std::int32_t line = sourceLineNumber(node); line > 0) {
        state.LineNo = line;
    }
    state.ErrorCode = kNoError;
    state.ErrorText = nullptr;
    applyModeWords(state, node);
    const bool executed = takesCompensationPath(state, node) ? runCompensationPath(state, node)
                                                             : runPlainPath(state, node);
    // A turning cycle ends on its last contour node, whose words and line finish the call.
    const TSourceLine& finished = *state.CurrentNode;
    if (!executed || state.QuitRequested || !executeMachineWords(state, finished)) {
        return blockFailed(state);
    }
    if (state.QuitRequested) {
        return blockFailed(state);
    }
    appendBlockLine(state, finished.Text);
    if (!AdvanceNode(state)) {
        if (state.RunMode == kRunSimulation && !finishSimulatedList(state)) {
            return blockFailed(state);
        }
        flushBlocksLog(state);
        return kRunEnded;
    }
    if (state.ProgramEnd != 0) {
        flushBlocksLog(state);
        return kRunEnded;
    }
    return kBlocksRemain;
}

} // namespace palvane
