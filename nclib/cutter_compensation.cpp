#include "cutter_compensation.h"

#include "block_executor.h"
#include "block_handlers.h"
#include "compensation_path.h"
#include "error_texts.h"
#include "motion_emission.h"
#include "motion_moves.h"
#include "nc_codes.h"
#include "node_line.h"
#include "node_list.h"
#include "source_line.h"
#include "xytable_settings.h"

#include "prog.h"

#include <utility>

namespace palvane {

namespace {

constexpr std::uint16_t kLargestRadiusNumber = 16;
// Compensation starts and is cancelled with G00 or G01 and runs through G00 to G03.
constexpr std::uint16_t kLastStartCode = kG01Line;
constexpr std::uint16_t kLastMotionCode = kG03ArcCounterClockwise;
constexpr std::int32_t kSegmentLine = 1;
constexpr std::int32_t kSegmentArc = 2;
constexpr std::int32_t kProgramDirG02 = +1;
constexpr std::int32_t kProgramDirG03 = -1;
constexpr std::int32_t kPhaseCancel = 0;
constexpr std::int32_t kPhaseStart = 1;
constexpr std::int32_t kPhaseRunning = 2;

bool failAt(NCRunState& state, std::uint8_t code) {
    setError(state, code, state.LineNo);
    return false;
}

bool startsCompensation(const TSourceLine& node) {
    return isCompensationStart(node.CompG);
}

// Resolves the node and copies its target in plane order into a segment's end; an end
// coordinate that still holds the absent value is not copied.
void resolveEnd(NCRunState& state, TSourceLine& node, double& endA, double& endB) {
    ResolveCoordinates(state, node);
    const double target[3] = {node.X, node.Y, node.Z};
    const PlaneAxisPair axes = planeAxisPair(state.Plane);
    for (const auto& [field, value] : {std::pair{&endA, target[axes.a]}, {&endB, target[axes.b]}}) {
        if (value != kAbsentReal) {
            *field = value;
        }
    }
}

// Segment 1: the executed block, resolved for real. Its arc centre is the programmed one,
// prepared from the block's programmed start: the tool stands on the offset path.
bool describeSegmentOne(NCRunState& state, TSourceLine& node) {
    const Position programmedStart = state.PreviousPos;
    TCompInput& input = state.CompInput;
    resolveEnd(state, node, input.endA1, input.endB1);
    if (!isArcCode(state.CurrentG)) {
        const PlaneAxisPair axes = planeAxisPair(state.Plane);
        input.kind1 = kSegmentLine;
        input.startA1 = state.CurrentPos[static_cast<std::size_t>(axes.a)];
        input.startB1 = state.CurrentPos[static_cast<std::size_t>(axes.b)];
        return true;
    }
    if (!PrepareArcFrom(state, node, programmedStart, state.Plane)) {
        return false;
    }
    input.kind1 = kSegmentArc;
    input.centreA1 = state.ArcCenter[0];
    input.centreB1 = state.ArcCenter[1];
    input.dir1 = state.CurrentG == kG02ArcClockwise ? kProgramDirG02 : kProgramDirG03;
    return true;
}

// Segment 2: the looked-at block resolved against the current block's programmed end, with
// the run state and the node restored afterwards, so that the block resolves to the same
// target when it is executed.
bool describeSegmentTwo(NCRunState& state, TSourceLine& node) {
    const TSourceLine untouched = node;
    const Position previous = state.PreviousPos;
    const Position lastEnd = state.LastEnd;
    const std::uint8_t samePoint = state.SamePoint;
    const auto arcCenter = state.ArcCenter;

    TCompInput& input = state.CompInput;
    resolveEnd(state, node, input.endA2, input.endB2);
    bool described = true;
    if (!isArcCode(state.CurrentG)) {
        input.kind2 = kSegmentLine;
    } else if ((described = PrepareArcFrom(state, node, previous, state.Plane))) {
        input.kind2 = kSegmentArc;
        input.centreA2 = state.ArcCenter[0];
        input.centreB2 = state.ArcCenter[1];
        input.dir2 = state.CurrentG == kG02ArcClockwise ? kProgramDirG02 : kProgramDirG03;
    } else if (const std::int32_t line = sourceLineNumber(untouched); line > 0) {
        // An arc that cannot be drawn is the looked-at block's fault: report it at its line.
        state.ErrorLine = line;
    }

    node = untouched;
    state.PreviousPos = previous;
    state.LastEnd = lastEnd;
    state.SamePoint = samePoint;
    state.ArcCenter = arcCenter;
    return described;
}

// The handler of a motion code in role 2 (the look-ahead never executes a block).
bool describeLookedAt(NCRunState& state, TSourceLine& node) {
    const BlockHandler handler = handlerFor(state.CurrentG);
    return handler != nullptr && handler(state, node, kRoleCompensationSegment2);
}

// The speed of compensated moves: the block's feed, also for G00 blocks; a rapid block that
// has no feed yet runs at the rapid speed rather than at none. Taken before the look-ahead,
// which leaves CurrentG at the looked-at block's code.
double compensatedSpeed(const NCRunState& state, const TSourceLine& node) {
    return node.F == 0.0 && state.CurrentG == kG00Rapid ? state.RapidSpeed : node.F;
}

bool offsetAndEmit(NCRunState& state, std::int32_t phase, double speed) {
    TCompInput& input = state.CompInput;
    input.toolRadius = state.ToolRadius;
    input.side = state.CompSide;
    input.phase = phase;
    state.CompResult = TrComp(input);
    return EmitCompSegments(state, speed);
}

// Segment 1 from the block itself, whose code must not lie above the highest one allowed,
// and segment 2 from the next motion block; the speed of the block's offset segments.
bool describeBothSegments(NCRunState& state, TSourceLine& node, std::uint16_t highestCode,
                          double& speed) {
    if (state.CurrentG > highestCode) {
        return failAt(state, kNoMotionWithCompensation);
    }
    speed = compensatedSpeed(state, node);
    return handlerFor(state.CurrentG)(state, node, kRoleCompensationSegment1) &&
           LookAheadNode(state);
}

} // namespace

bool DescribeCompensationSegment(NCRunState& state, TSourceLine& node, std::uint8_t role) {
    return role == kRoleCompensationSegment1 ? describeSegmentOne(state, node)
                                             : describeSegmentTwo(state, node);
}

bool LookAheadNode(NCRunState& state) {
    TSourceLine* current = state.CurrentNode;
    if (current == nullptr || current->Next == nullptr) {
        return failAt(state, kCompensationNotOn);
    }
    const std::uint8_t incremental = state.Incremental;
    const std::uint8_t metric = state.Metric;
    const std::uint8_t perRev = state.PerRev;
    const std::uint8_t errorCode = state.ErrorCode;
    bool described = false;
    for (TSourceLine* next = current->Next;; next = next->Next) {
        applyModeWords(state, *next);
        if (next->CompG == kG40CompensationCancel) {
            if (startsCompensation(*current)) {
                // Compensation cannot be cancelled by the block right after the start.
                return failAt(state, kCompensationNotOn);
            }
            state.CompState = kCompensationCancelling;
            EvaluateModal(state, *next);
            if (state.CurrentG > kLastStartCode) {
                return failAt(state, kNoMotionWithCompensation);
            }
            described = describeLookedAt(state, *next);
            break;
        }
        if (next->Next == nullptr) {
            // The last node of the list (the program end) is never a look-ahead target.
            return failAt(state, kCompensationNotOn);
        }
        EvaluateModal(state, *next);
        if (state.CurrentG == kNoMotionCode) {
            continue;
        }
        if (state.CurrentG > kLastMotionCode) {
            return failAt(state, kNoMotionWithCompensation);
        }
        described = describeLookedAt(state, *next);
        break;
    }
    if (!described) {
        return false;
    }
    // Errors of the looked-at block's own modal evaluation are its own, reported when it runs.
    state.ErrorCode = errorCode;
    state.Incremental = incremental;
    state.Metric = metric;
    state.PerRev = perRev;
    return true;
}

bool EmitCompSegments(NCRunState& state, double speed) {
    const TCompResult& result = state.CompResult;
    if (result.count == 0) {
        return failAt(state, kCompensationNoSegment);
    }
    if (result.count != 1 && result.count != 2) {
        return true;
    }
    const TSourceLine& node = *state.CurrentNode;
    const PlaneAxisPair axes = planeAxisPair(state.Plane);
    for (int index = 0; index < result.count; ++index) {
        const bool first = index == 0;
        TMotionRequest& request = state.MotionRequest;
        request.kind = first ? result.kind1 : result.kind2;
        request.plane = state.Plane;
        request.centreA = first ? result.centreA1 : result.centreA2;
        request.centreB = first ? result.centreB1 : result.centreB2;
        request.direction = first ? result.dir1 : result.dir2;
        // The block's own move along the third axis goes with its offset segments.
        double target[3] = {node.X, node.Y, node.Z};
        target[axes.a] = first ? result.endA1 : result.endA2;
        target[axes.b] = first ? result.endB1 : result.endB2;
        request.targetX = target[kAxisX];
        request.targetY = target[kAxisY];
        request.targetZ = target[kAxisZ];
        const ArcRadiusLoan radius(state);
        if (!targetWithinCard(state) || !setPathSpeed(state, speed) || !IssueMotion(state)) {
            return false;
        }
    }
    return true;
}

bool StartCompensation(NCRunState& state, TSourceLine& node) {
    if (state.CompState != kCompensationOff) {
        return failAt(state, kCompensationAlreadyOn);
    }
    const bool left = node.CompG == kG41CompensationLeft;
    state.CompState = left ? kCompensationStartingLeft : kCompensationStartingRight;
    state.CompSide = left ? +1 : -1;
    if (!EvaluateModal(state, node)) {
        return false;
    }
    double speed = 0.0;
    if (!describeBothSegments(state, node, kLastStartCode, speed)) {
        return false;
    }
    if (node.D < 1 || node.D > kLargestRadiusNumber) {
        return failAt(state, kMalformedNumber);
    }
    state.ToolRadius = readToolRadius(SettingsReader(state.IniFileName), node.D);
    if (!offsetAndEmit(state, kPhaseStart, speed)) {
        return false;
    }
    state.CompState = kCompensationActive;
    return true;
}

bool StepCompensation(NCRunState& state, TSourceLine& node) {
    if (!EvaluateModal(state, node)) {
        return false;
    }
    if (state.CurrentG == kNoMotionCode) {
        // A block of M, S or T words only, which the look-ahead passed over: it moves nothing
        // and compensation goes on after it.
        return true;
    }
    double speed = 0.0;
    if (!describeBothSegments(state, node, kLastMotionCode, speed)) {
        return false;
    }
    if (state.CompState != kCompensationCancelling) {
        return offsetAndEmit(state, kPhaseRunning, speed);
    }
    if (!offsetAndEmit(state, kPhaseCancel, speed)) {
        return false;
    }
    state.CompState = kCompensationOff;
    return true;
}

} // namespace palvane
