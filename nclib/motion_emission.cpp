#include "motion_emission.h"

#include "card_ranges.h"
#include "card_waits.h"
#include "error_texts.h"
#include "export_door.h"
#include "nc_codes.h"
#include "palvane.h"
#include "qx820.h"

#include <cmath>
#include <cstdint>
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
double cardAxisPosition(const TAxisMapData& map, double x, double y, double z, double a) {
    return std::round(map.x * x + map.y * y + map.z * z + map.a * a + map.offset);
}

} // namespace

bool targetWithinCard(NCRunState& state) {
    const TMotionRequest& request = state.MotionRequest;
    if (request.kind != kMotionLine && request.kind != kMotionArc) {
        return true;
    }
    for (const std::optional<TAxisMapData>& map : state.CardAxisMaps) {
        if (!map) {
            continue;
        }
        const double position = cardAxisPosition(*map, request.targetX, request.targetY,
                                                 request.targetZ, state.CurrentPos[kAxisA]);
        // Not a number is beyond as well.
        if (!(std::fabs(position) <= static_cast<double>(kLargestCardPosition))) {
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
