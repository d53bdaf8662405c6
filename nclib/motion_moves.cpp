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
    return targetWithinCard(state_) && setSpeed(speed) && IssueArcAboutCentre(state_);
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

bool IssueArcAboutCentre(NCRunState& state) {
    const TMotionRequest& request = state.MotionRequest;
    const PlaneAxisPair axes = planeAxisPair(request.plane);
    const double target[3] = {request.targetX, request.targetY, request.targetZ};
    const std::int32_t programDirection = request.direction == kCardDirG03 ? -1 : +1;
    const double radius =
        GetRadius(state.CurrentPos[static_cast<std::size_t>(axes.a)],
                  state.CurrentPos[static_cast<std::size_t>(axes.b)], target[axes.a],
                  target[axes.b], request.centreA, request.centreB, programDirection);
    // The card takes an arc's radius from the executed block; lend it this arc's radius.
    TSourceLine* node = state.CurrentNode;
    if (node == nullptr) {
        return IssueMotion(state);
    }
    const double blockRadius = node->R;
    node->R = radius;
    const bool accepted = IssueMotion(state);
    node->R = blockRadius;
    return accepted;
}

bool PrepareArcFrom(NCRunState& state, TSourceLine& node, const Position& start,
                    std::uint8_t plane) {
    const Position tool = state.CurrentPos;
    const std::uint8_t modalPlane = state.Plane;
    state.CurrentPos = start;
    state.Plane = plane;
    const bool prepared = PrepareArc(state, node);
    state.CurrentPos = tool;
    state.Plane = modalPlane;
    return prepared;
}

} // namespace palvane
