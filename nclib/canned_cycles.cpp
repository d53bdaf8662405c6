/*
 * Runs two kinds of turning cycle, roughing along a contour and pecking over a grid, by turning
 * one cycle node into a chain of line and arc moves. Both kinds are written once in terms of
 * "across" and "along", and a CycleFrame maps these onto X and Z. Roughing reads the contour nodes
 * that follow the cycle node, gets the passes for each element from the last to the first, then
 * follows the contour once and returns to the start. The moves build on state.CurrentPos, so their
 * order matters. A failed step returns false and ends the cycle where it stands.
 */
#include "canned_cycles.h"

#include "block_executor.h"
#include "error_texts.h"
#include "motion_emission.h"
#include "motion_moves.h"
#include "nc_codes.h"
#include "node_line.h"
#include "node_list.h"
#include "source_line.h"

#include <cmath>
#include <vector>

namespace palvane {

namespace {

// More levels or pecks than this are a mistake in the block (a step near zero), not a cycle.
constexpr double kMostCycleSteps = 100000.0;

// An absent word holds the marker kAbsentReal, so a programmed 0 still counts as given.
bool given(double word) {
    return word != kAbsentReal;
}

// Returns false in every case, so that a caller can report the error and leave in one statement.
bool failAt(NCRunState& state, std::uint8_t code) {
    setError(state, code, state.LineNo);
    return false;
}

// A cycle's two axes: the roughing passes (or levels) step across one and cut (or peck) along
// the other. G71 and G74 cut along Z, G72 and G75 along X.
struct CycleFrame {
    bool cutsAlongZ;

    double across(const Position& p) const { return cutsAlongZ ? p[kAxisX] : p[kAxisZ]; }
    double along(const Position& p) const { return cutsAlongZ ? p[kAxisZ] : p[kAxisX]; }
    // A line to a point given across and along.
    bool lineTo(MoveSequence& moves, double speed, double across, double along) const {
        // lineToXZ takes X before Z, so the pair is swapped when the cycle cuts along X.
        return cutsAlongZ ? moves.lineToXZ(speed, across, along)
                          : moves.lineToXZ(speed, along, across);
    }
};

constexpr CycleFrame kAlongZ{true};
constexpr CycleFrame kAlongX{false};

// One contour element; an empty one (a block without motion) ends where the one before it
// did.
struct ContourElement {
    std::int32_t kind = 0; // 1 line, 2 arc, 0 empty
    // Ends and centres already include the allowances once readContour has filled them in.
    double endZ = 0.0, endX = 0.0;
    double centreZ = 0.0, centreX = 0.0;
    std::int32_t direction = 0; // card convention: -1 G02, +1 G03
};

// The contour length this cycle node was built with, when that many nodes follow it; 0 when
// the contour is missing or runs past the end of the list.
std::int32_t contourLength(const NCRunState& state, const TSourceLine& node) {
    // The count is found by the node's address, so it belongs to this very node and not to a copy
    // of it.
    const auto known = state.CycleContourCounts.find(&node);
    if (known == state.CycleContourCounts.end() || known->second < 1) {
        return 0;
    }
    const TSourceLine* contour = node.Next;
    for (std::int32_t i = 0; i < known->second; ++i, contour = contour->Next) {
        if (contour == nullptr) {
            return 0;
        }
    }
    return known->second;
}

// CurrentNode is used without a null check, which relies on contourLength having walked the same
// number of nodes first. A node without a positive line number leaves LineNo as it was, so an
// error then names the last known line.
void enterContourNode(NCRunState& state) {
    AdvanceNode(state);
    if (const std::int32_t line = sourceLineNumber(*state.CurrentNode); line > 0) {
        state.LineNo = line;
    }
}

// Reads the contour nodes into elements; the last contour node stays current. The contour
// blocks resolve from the contour start (PreviousPos), and their ends and centres are shifted
// by the allowances (a across X, c along Z).
bool readContour(NCRunState& state, std::int32_t length, double a, double c,
                 std::vector<ContourElement>& elements) {
    // A first block without motion ends at the contour start itself.
    double lastEndZ = state.PreviousPos[kAxisZ];
    double lastEndX = state.PreviousPos[kAxisX];
    for (std::int32_t i = 0; i < length; ++i) {
        enterContourNode(state);
        TSourceLine& contour = *state.CurrentNode;
        // Copied before ResolveCoordinates runs, so that an arc is prepared from the point its
        // block starts at.
        const Position programmedStart = state.PreviousPos;
        ResolveCoordinates(state, contour);
        EvaluateModal(state, contour);
        ContourElement& element = elements[static_cast<std::size_t>(i)];
        element.endZ = contour.Z + c;
        element.endX = contour.X + a;
        switch (state.CurrentG) {
        // A rapid block in the contour is treated as a line, so the finishing pass cuts it at the
        // cycle's feed.
        case kG00Rapid:
        case kG01Line: element.kind = 1; break;
        case kG02ArcClockwise:
        case kG03ArcCounterClockwise:
            if (!PrepareArcFrom(state, contour, programmedStart, kPlaneZX)) {
                return false;
            }
            element.kind = 2;
            // In the ZX plane ArcCenter holds Z first and X second, so c goes with index 0 and a
            // with index 1.
            element.centreZ = state.ArcCenter[0] + c;
            element.centreX = state.ArcCenter[1] + a;
            element.direction = state.CurrentG == kG02ArcClockwise ? kCardDirG02 : kCardDirG03;
            break;
        case kNoMotionCode:
            element.endZ = lastEndZ;
            element.endX = lastEndX;
            break;
        default: return failAt(state, kNoMotionWithCompensation);
        }
        // Kept for empty elements too, so several blocks without motion in a row all end at the
        // last real end point.
        lastEndZ = element.endZ;
        lastEndX = element.endX;
    }
    return true;
}

// Cuts the passes one step further across each time. With step -2, length -30 and a start at
// across 50, along 2: feed to 48, cut to along -28, rapid off to 49 and -27, rapid back to along
// 2, feed to 48. The next pass starts there and steps to 46.
bool roughPasses(NCRunState& state, const TCycleResult& passes, double feed,
                 const CycleFrame& frame) {
    if (passes.count == 0) {
        return true;
    }
    MoveSequence moves(state);
    const double s = passes.step;
    bool moved = true;
    for (int k = 0; moved && k < passes.count; ++k) {
        const double pAcross = frame.across(state.CurrentPos);
        const double pAlong = frame.along(state.CurrentPos);
        const double length = passes.passes[k];
        const double clearance = SignOf(length) * std::fabs(s) / 2.0;
        moved =
            frame.lineTo(moves, feed, pAcross + s, pAlong) &&
            frame.lineTo(moves, feed, pAcross + s, pAlong + length) &&
            frame.lineTo(moves, state.RapidSpeed, pAcross + s / 2.0, pAlong + length - clearance) &&
            frame.lineTo(moves, state.RapidSpeed, pAcross + s / 2.0, pAlong) &&
            frame.lineTo(moves, feed, pAcross + s, pAlong);
    }
    // The pass array is released here even when a move failed, so the caller must not use it after
    // this call.
    FreeMemory(passes.passes);
    return moved;
}

bool executeRoughingCycle(NCRunState& state, TSourceLine& node, const CycleFrame& frame) {
    const std::int32_t length = contourLength(state, node);
    if (length == 0) {
        return failAt(state, kContourLabelNotFound);
    }
    const double a = given(node.U) ? node.U : 0.0;
    const double c = given(node.W) ? node.W : 0.0;
    const double r = node.R;
    // Q gives the size of the step and R its side: Q 2 with R -20 gives a depth of -2.
    const double depth = std::fabs(node.Q) * SignOf(r);
    const double feed = node.F;
    const double startX = state.CurrentPos[kAxisX];
    const double startZ = state.CurrentPos[kAxisZ];

    MoveSequence moves(state);
    if (!moves.lineToXZ(feed, startX + a, startZ + c)) {
        return false;
    }
    // The contour starts R across from where the approach ended.
    const double contourX = state.CurrentPos[kAxisX] + (frame.cutsAlongZ ? r : 0.0);
    const double contourZ = state.CurrentPos[kAxisZ] + (frame.cutsAlongZ ? 0.0 : r);
    // Must be set before readContour, which resolves the first contour block from PreviousPos.
    state.PreviousPos[kAxisX] = contourX;
    state.PreviousPos[kAxisZ] = contourZ;

    std::vector<ContourElement> elements(static_cast<std::size_t>(length));
    if (!readContour(state, length, a, c, elements)) {
        return false;
    }

    // Runs from the last element down to the first; the test before the decrement lets the
    // unsigned index stop after 0.
    for (std::size_t i = elements.size(); i-- > 0;) {
        const ContourElement& element = elements[i];
        TCycleElement record{};
        record.kind = element.kind;
        // Read anew for each element, because the passes of the one before have moved the tool.
        record.cycleZ = state.CurrentPos[kAxisZ];
        record.cycleX = state.CurrentPos[kAxisX];
        // An element starts where its predecessor ends, and the first one at the contour start.
        record.startZ = i == 0 ? contourZ : elements[i - 1].endZ;
        record.startX = i == 0 ? contourX : elements[i - 1].endX;
        record.endZ = element.endZ;
        record.endX = element.endX;
        record.centreZ = element.kind == 2 ? element.centreZ : 0.0;
        record.centreX = element.kind == 2 ? element.centreX : 0.0;
        record.depth = depth;
        const bool roughed = frame.cutsAlongZ ? RoughPassesG71(state, CycleProcRe(record), feed)
                                              : RoughPassesG72(state, CycleProcIm(record), feed);
        if (!roughed) {
            return false;
        }
    }

    // The finishing contour starts at the contour start, where the last pass stopped short.
    MoveSequence finish(state);
    if (!finish.lineToXZ(feed, contourX, contourZ)) {
        return false;
    }
    // The shifted ends are used here as well, so the finishing pass leaves the allowances U and W
    // on the part. Empty elements make no move and count as done.
    for (const ContourElement& element : elements) {
        const bool moved = element.kind == 1 ? finish.lineToXZ(feed, element.endX, element.endZ)
                           : element.kind == 2
                               ? finish.arcToXZ(feed, element.endX, element.endZ, element.centreZ,
                                                element.centreX, element.direction)
                               : true;
        if (!moved) {
            return false;
        }
    }
    return finish.lineToXZ(state.RapidSpeed, startX, startZ);
}

// G74 and G75: levels step across the peck axis by e, pecks step along it by d.
bool executePeckCycle(NCRunState& state, TSourceLine& node, const CycleFrame& frame) {
    ResolveCoordinates(state, node);
    // L and R are divisors below, so zero is refused before the counts are worked out.
    if (node.L == 0.0 || node.R == 0.0 || !given(node.Q)) {
        return failAt(state, kOutOfRange);
    }
    const double acrossSpan = frame.cutsAlongZ ? node.U : node.W;
    const double alongSpan = frame.cutsAlongZ ? node.W : node.U;
    const double levels = CycleCount(acrossSpan / node.L);
    const double pecks = CycleCount(alongSpan / node.R);
    if (std::fabs(levels) > kMostCycleSteps || std::fabs(pecks) > kMostCycleSteps) {
        return failAt(state, kOutOfRange);
    }
    // The step is recomputed from the whole count so that the last one lands on the end of the
    // span: a span of 10 with L 4 gives 2.5, so 3 levels of 3.333.
    const double e = levels > 0 ? acrossSpan / levels : 0.0;
    const double d = pecks > 0 ? alongSpan / pecks : 0.0;
    const double retract = std::fabs(node.Q);
    const double back = SignOf(d) * retract;
    const double startX = state.CurrentPos[kAxisX];
    const double startZ = state.CurrentPos[kAxisZ];
    const double feed = node.F;

    MoveSequence moves(state);
    // These read the position at the moment of the call. In the chains below && runs each move
    // before the arguments of the next are worked out, so every move starts from where the last
    // one ended.
    const auto across = [&] { return frame.across(state.CurrentPos); };
    const auto along = [&] { return frame.along(state.CurrentPos); };
    // A count of zero or less skips the loop, leaving just the rapid move back to the start. The
    // step comes before the pecks, so the first level lies at e and not at the starting point.
    for (double level = 1; level <= levels; ++level) {
        if (!frame.lineTo(moves, feed, across() + e, along())) {
            return false;
        }
        const double pAcross = across();
        const double pAlong = along();
        for (double peck = 1; peck <= pecks; ++peck) {
            bool moved = frame.lineTo(moves, feed, across(), along() + d);
            // Between pecks the tool backs off by Q and returns to the same depth, so the next
            // peck advances a full d.
            if (peck < pecks) {
                moved = moved && frame.lineTo(moves, feed, across(), along() - back) &&
                        frame.lineTo(moves, feed, across(), along() + back);
            } else {
                // After the last peck the tool leaves the bottom at a slant. With e 4 and d -5 it
                // moves 2 back across and 2 up, then runs to the level's starting height and
                // across to its start, from which the next level steps.
                moved = moved &&
                        frame.lineTo(moves, state.RapidSpeed, across() - e / 2.0,
                                     along() - SignOf(d) * std::fabs(e / 2.0)) &&
                        frame.lineTo(moves, state.RapidSpeed, across(), pAlong) &&
                        frame.lineTo(moves, feed, pAcross, pAlong);
            }
            if (!moved) {
                return false;
            }
        }
    }
    return moves.lineToXZ(state.RapidSpeed, startX, startZ);
}

} // namespace

// Rounds a fractional count up so that no step exceeds the programmed one: 2.5 gives 3, while 3
// stays 3. A span and step of opposite signs give zero or a negative count, which executePeckCycle
// takes as no steps.
double CycleCount(double quotient) {
    return quotient == std::trunc(quotient) ? quotient : std::trunc(quotient + 1.0);
}

// Steps across X and cuts along Z; takes over the pass array as roughPasses does.
bool RoughPassesG71(NCRunState& state, const TCycleResult& passes, double feed) {
    return roughPasses(state, passes, feed, kAlongZ);
}

bool RoughPassesG72(NCRunState& state, const TCycleResult& passes, double feed) {
    return roughPasses(state, passes, feed, kAlongX);
}

bool ExecuteG71(NCRunState& state, TSourceLine& node, std::uint8_t) {
    return executeRoughingCycle(state, node, kAlongZ);
}

bool ExecuteG72(NCRunState& state, TSourceLine& node, std::uint8_t) {
    return executeRoughingCycle(state, node, kAlongX);
}

// Levels divide U by L across X, and pecks divide W by R along Z.
bool ExecuteG74(NCRunState& state, TSourceLine& node, std::uint8_t) {
    return executePeckCycle(state, node, kAlongZ);
}

// The spans change places here: levels divide W by L across Z, and pecks divide U by R along X.
bool ExecuteG75(NCRunState& state, TSourceLine& node, std::uint8_t) {
    return executePeckCycle(state, node, kAlongX);
}

} // namespace palvane
