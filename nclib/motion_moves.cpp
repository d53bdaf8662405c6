/*
 * Fills in MotionRequest and passes each move through one gate: position check, path speed, then
 * issue, stopping at the first failure. Arcs go through it while the executed block's R holds a
 * radius computed from the request. PrepareArcFrom likewise swaps the start point and plane in the
 * run state around a single call.
 */
#include "motion_moves.h"

#include "block_executor.h"
#include "motion_emission.h"

#include "prog.h"

#include <cmath>

namespace palvane {

PlaneAxisPair planeAxisPair(std::uint8_t plane) {
    switch (plane) {
    case kPlaneZX: return {kAxisZ, kAxisX};
    case kPlaneYZ: return {kAxisY, kAxisZ};
    default: return {kAxisX, kAxisY};
    }
}

bool MoveSequence::lineToXZ(double speed, double x, double z) {
    TMotionRequest& request = state_.MotionRequest;
    request.kind = kMotionLine;
    request.targetX = x;
    request.targetZ = z;
    return issueAt(speed);
}

bool MoveSequence::lineTo(double speed, double x, double y, double z) {
    // Y goes in first, because lineToXZ leaves targetY alone and issues the request at once.
    state_.MotionRequest.targetY = y;
    return lineToXZ(speed, x, z);
}

bool MoveSequence::arcToXZ(double speed, double x, double z, double centreZ, double centreX,
                           std::int32_t direction) {
    TMotionRequest& request = state_.MotionRequest;
    request.kind = kMotionArc;
    request.targetX = x;
    request.targetZ = z;
    request.plane = kPlaneZX;
    request.centreA = centreZ;
    request.centreB = centreX;
    request.direction = direction;
    // The request must be complete by now, as the radius comes from it; the loan lasts until
    // issueAt returns, because the position check and the card command both read R.
    const ArcRadiusLoan radius(state_);
    return issueAt(speed);
}

bool MoveSequence::setSpeed(double speed) {
    // NaN never equals itself: the first move always sets its speed.
    if (speed == speed_) {
        return true;
    }
    if (!setPathSpeed(state_, speed)) {
        return false;
    }
    speed_ = speed;
    return true;
}

bool MoveSequence::issueAt(double speed) {
    return targetWithinCard(state_) && setSpeed(speed) && IssueMotion(state_);
}

ArcRadiusLoan::ArcRadiusLoan(NCRunState& state) : node_(state.CurrentNode) {
    const TMotionRequest& request = state.MotionRequest;
    if (node_ == nullptr || request.kind != kMotionArc) {
        // A null node_ tells the destructor that there is no radius to put back.
        node_ = nullptr;
        return;
    }
    const PlaneAxisPair axes = planeAxisPair(request.plane);
    const double target[3] = {request.targetX, request.targetY, request.targetZ};
    // The sign turns over: the card's +1 for G03 goes to GetRadius as -1.
    const std::int32_t programDirection = request.direction == kCardDirG03 ? -1 : +1;
    blockRadius_ = node_->R;
    node_->R = GetRadius(state.CurrentPos[static_cast<std::size_t>(axes.a)],
                         state.CurrentPos[static_cast<std::size_t>(axes.b)], target[axes.a],
                         target[axes.b], request.centreA, request.centreB, programDirection);
}

ArcRadiusLoan::~ArcRadiusLoan() {
    if (node_ != nullptr) {
        node_->R = blockRadius_;
    }
}

bool PrepareArcFrom(NCRunState& state, TSourceLine& node, const Position& start,
                    std::uint8_t plane) {
    const Position tool = state.CurrentPos;
    const std::uint8_t modalPlane = state.Plane;
    state.CurrentPos = start;
    state.Plane = plane;
    const bool prepared = PrepareArc(state, node);
    // Restored even when PrepareArc fails, so the caller keeps the real tool position and modal
    // plane.
    state.CurrentPos = tool;
    state.Plane = modalPlane;
    return prepared;
}

} // namespace palvane
