#include "motion_emission.h"

#include "card_ranges.h"
#include "card_waits.h"
#include "error_texts.h"
#include "export_door.h"
#include "motion_moves.h"
#include "nc_codes.h"
#include "palvane.h"
#include "qx820.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace palvane {

namespace {

constexpr std::int16_t kLargestSegmentNumber = 32767;
constexpr std::uint16_t kBusyForCommands = CrdListEnded | CrdImmediate;

void countAcceptedSegment(NCRunState& state) {
    state.SegmentCounter = state.SegmentCounter >= kLargestSegmentNumber
                               ? std::int16_t{1}
                               : static_cast<std::int16_t>(state.SegmentCounter + 1);
}

TCardResult sendToCard(const NCRunState& state, std::int32_t kind) {
    const auto& target = state.CardTarget;
    if (kind == kMotionLine) {
        return QX_LnXYZ(target[0], target[1], target[2]);
    }
    const double radius = arcRadiusForCard(state);
    switch (state.MotionRequest.plane) {
    case kPlaneZX: return QX_ArcZXP(target[2], target[0], radius, state.CardDir);
    case kPlaneYZ: return QX_ArcYZP(target[1], target[2], radius, state.CardDir);
    default: return QX_ArcXYP(target[0], target[1], radius, state.CardDir);
    }
}

enum class Refusal { kBufferFull, kFailed };

// A refused command: is the buffer full (the motion is started and the command tried again),
// or did the card refuse it for good (error 15)? A failed read is error 14.
Refusal examineRefusal(NCRunState& state) {
    std::int16_t commandStatus = 0;
    if (QX_GetCmdSts(&commandStatus) != crOk) {
        cardCallFailed(state);
        return Refusal::kFailed;
    }
    if ((static_cast<std::uint16_t>(commandStatus) & cmdStsBufferFull) == 0) {
        setError(state, kMotionRefused, state.LineNo);
        return Refusal::kFailed;
    }
    return Refusal::kBufferFull;
}

// The buffer is full: the buffered motion is started (once per list) and the caller tries
// again when the card has room.
bool makeRoom(NCRunState& state) {
    if (!waitWhileCoordinated(state, CrdListEnded) || !startListMotionOnce(state)) {
        return false;
    }
    // Room comes only as the card runs: let time pass for it (and the host's messages).
    return !pumpWhileWaiting(state);
}

// A result the card gives for data it cannot draw: the block's data are at fault.
bool rejectedData(NCRunState& state, TCardResult result, std::int32_t kind) {
    const bool arcGeometry =
        kind == kMotionArc && (result == crTooSmall || result == crChordTooLong);
    setError(state, arcGeometry ? kInvalidArc : kOutOfRange, state.LineNo);
    return false;
}

// Where the card puts an axis with this map for a point of the table, in whole pulses.
double cardAxisPosition(const TAxisMapData& map, const Position& point) {
    return std::round(map.x * point[kAxisX] + map.y * point[kAxisY] + map.z * point[kAxisZ] +
                      map.a * point[kAxisA] + map.offset);
}

bool withinCard(const TAxisMapData& map, const Position& point) {
    // Not a number is beyond as well.
    return std::fabs(cardAxisPosition(map, point)) <= static_cast<double>(kLargestCardPosition);
}

double coefficientOf(const TAxisMapData& map, int tableAxis) {
    switch (tableAxis) {
    case kAxisX: return map.x;
    case kAxisY: return map.y;
    case kAxisZ: return map.z;
    default: return map.a;
    }
}

// The arc of the request as the card draws it: from CurrentPos to the target, about the
// centre that the card library puts on the middle normal of the chord for the radius and
// direction it is sent, counter-clockwise in plane order for direction +1.
struct DrawnArc {
    int a, b; // table axes of the plane, in plane order
    double centreA, centreB, radius;
    double startAngle, turn; // the turn is taken in the arc's direction
    std::int32_t direction;
};

constexpr double kGeometryEpsilon = 1e-12;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

// The angle from `from` to `to` in the direction, from 0 up to a full turn.
double turnBetween(double from, double to, std::int32_t direction) {
    const double turn = std::fmod(direction > 0 ? to - from : from - to, kFullTurn);
    return turn < 0.0 ? turn + kFullTurn : turn;
}

// None when the card refuses the arc's data (no arc is drawn then).
std::optional<DrawnArc> drawnArc(const NCRunState& state) {
    const TMotionRequest& request = state.MotionRequest;
    const PlaneAxisPair axes = planeAxisPair(request.plane);
    const double target[3] = {request.targetX, request.targetY, request.targetZ};
    const double startA = state.CurrentPos[static_cast<std::size_t>(axes.a)];
    const double startB = state.CurrentPos[static_cast<std::size_t>(axes.b)];
    const double chordA = target[axes.a] - startA;
    const double chordB = target[axes.b] - startB;
    const double chord = std::hypot(chordA, chordB);
    const double radius = arcRadiusForCard(state);
    const std::int32_t direction = request.direction;
    if (std::fabs(radius) < kGeometryEpsilon || chord < kGeometryEpsilon ||
        chord - 2.0 * std::fabs(radius) > kGeometryEpsilon ||
        (direction != kCardDirG02 && direction != kCardDirG03)) {
        return std::nullopt;
    }
    const double height = std::sqrt(std::fmax(radius * radius - chord * chord / 4.0, 0.0));
    const double side = radius > 0.0 ? direction : -direction;
    const double centreA = (startA + target[axes.a]) / 2.0 - side * height * chordB / chord;
    const double centreB = (startB + target[axes.b]) / 2.0 + side * height * chordA / chord;
    const double startAngle = std::atan2(startB - centreB, startA - centreA);
    const double endAngle = std::atan2(target[axes.b] - centreB, target[axes.a] - centreA);
    return DrawnArc{axes.a,
                    axes.b,
                    centreA,
                    centreB,
                    std::hypot(startA - centreA, startB - centreB),
                    startAngle,
                    turnBetween(startAngle, endAngle, direction),
                    direction};
}

// Whether the card axis of this map stays within the card's positions all along the arc: it
// goes farthest either way where the arc's tangent is square to the axis's direction in the
// plane, wherever the arc passes those points. The ends are checked as targets.
bool arcWithinCard(const NCRunState& state, const DrawnArc& arc, const TAxisMapData& map) {
    const double alongA = coefficientOf(map, arc.a);
    const double alongB = coefficientOf(map, arc.b);
    if (alongA == 0.0 && alongB == 0.0) {
        return true;
    }
    const double farthest = std::atan2(alongB, alongA);
    for (const double angle : {farthest, farthest + std::numbers::pi}) {
        if (turnBetween(arc.startAngle, angle, arc.direction) > arc.turn) {
            continue;
        }
        Position point = state.CurrentPos;
        point[static_cast<std::size_t>(arc.a)] = arc.centreA + arc.radius * std::cos(angle);
        point[static_cast<std::size_t>(arc.b)] = arc.centreB + arc.radius * std::sin(angle);
        if (!withinCard(map, point)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool targetWithinCard(NCRunState& state) {
    const TMotionRequest& request = state.MotionRequest;
    if (request.kind != kMotionLine && request.kind != kMotionArc) {
        return true;
    }
    Position target = state.CurrentPos;
    target[kAxisX] = request.targetX;
    target[kAxisY] = request.targetY;
    target[kAxisZ] = request.targetZ;
    const std::optional<DrawnArc> arc = request.kind == kMotionArc ? drawnArc(state) : std::nullopt;
    for (const std::optional<TAxisMapData>& map : state.CardAxisMaps) {
        if (map && (!withinCard(*map, target) || (arc && !arcWithinCard(state, *arc, *map)))) {
            setError(state, kOutOfRange, state.LineNo);
            return false;
        }
    }
    return true;
}

double arcRadiusForCard(const NCRunState& state) {
    return state.CurrentNode != nullptr ? state.CurrentNode->R : 0.0;
}

void UpdateCurrentPos(NCRunState& state) {
    state.CurrentPos[kAxisX] = state.MotionRequest.targetX;
    state.CurrentPos[kAxisY] = state.MotionRequest.targetY;
    state.CurrentPos[kAxisZ] = state.MotionRequest.targetZ;
}

bool SendMotion(NCRunState& state, std::int32_t kind) {
    for (;;) {
        if (!waitWhileCoordinated(state, kBusyForCommands)) {
            return false;
        }
        const TCardResult result = sendToCard(state, kind);
        switch (result) {
        case crOk: countAcceptedSegment(state); return true;
        case crZeroLength: return true;
        case crRefused:
            if (examineRefusal(state) == Refusal::kFailed || !makeRoom(state)) {
                return false;
            }
            break;
        case crLinkError: return cardCallFailed(state);
        default: return rejectedData(state, result, kind);
        }
    }
}

bool IssueLine(NCRunState& state) {
    const TMotionRequest& request = state.MotionRequest;
    state.CardTarget = {request.targetX, request.targetY, request.targetZ};
    return SendMotion(state, kMotionLine);
}

bool IssueArc(NCRunState& state) {
    const TMotionRequest& request = state.MotionRequest;
    state.CardTarget = {request.targetX, request.targetY, request.targetZ};
    state.CardDir = static_cast<std::int16_t>(request.direction);
    return SendMotion(state, kMotionArc);
}

bool IssueMotion(NCRunState& state) {
    bool accepted = true;
    switch (state.MotionRequest.kind) {
    case kMotionLine: accepted = IssueLine(state); break;
    case kMotionArc: accepted = IssueArc(state); break;
    default: break;
    }
    if (accepted) {
        UpdateCurrentPos(state);
    }
    return accepted;
}

namespace {

bool sendPathSpeed(NCRunState& state, double speed) {
    // The card library sends a velocity down to its zero magnitude, but one that the card
    // receives as 0 is refused only when the first move of it comes.
    if (!(std::fabs(speed) >= kSmallestCardPathValue)) {
        return false;
    }
    for (;;) {
        const TCardResult result = QX_SetSynVel(speed);
        if (result == crOk) {
            return true;
        }
        if (result == crLinkError) {
            return cardCallFailed(state);
        }
        if (result != crRefused) {
            // A velocity the card library does not send (0, negative, out of range).
            return false;
        }
        if (examineRefusal(state) == Refusal::kFailed || !makeRoom(state)) {
            return false;
        }
    }
}

double cappedSpeed(const NCRunState& state, double speed) {
    return state.SamePoint != 0 && speed > kSamePointSpeed ? kSamePointSpeed : speed;
}

} // namespace

bool setPathSpeed(NCRunState& state, double speed) {
    speed = cappedSpeed(state, speed);
    if (speed == state.ListPathSpeed) {
        return true;
    }
    if (!sendPathSpeed(state, speed)) {
        // In a block, a speed the card cannot take stops the run with a code of its own.
        if (state.ErrorCode == kNoError && !state.QuitRequested) {
            setError(state, kOutOfRange, state.LineNo);
        }
        return false;
    }
    state.ListPathSpeed = speed;
    return true;
}

bool EndProgram(NCRunState& state) {
    const TSourceLine* node = state.CurrentNode;
    if (node == nullptr || (node->M != kM02ProgramEnd && node->M != kM30ProgramEnd)) {
        return true;
    }
    if (!waitWhileCoordinated(state, CrdListEnded) || !startListMotionOnce(state)) {
        return false;
    }
    if (const TCardResult closed = QX_EndList(); closed != crOk) {
        return listCommandFailed(state, closed);
    }
    state.ProgramEnd = 1;
    return true;
}

} // namespace palvane

using namespace palvane;

extern "C" {

PALVANE_API bool SetSpeed(double Speed) {
    return throughDoor(false, [Speed] {
        NCRunState& state = runState();
        const double speed = cappedSpeed(state, Speed);
        const bool sent = sendPathSpeed(state, speed);
        state.ListPathSpeed = sent ? speed : -1.0;
        return sent;
    });
}

} // extern "C"
