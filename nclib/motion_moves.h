// Moves that the compensation, reference-point and cycle handlers build themselves: lines to
// given coordinates, arcs whose radius follows from their own start, end and centre, and
// arcs prepared from a programmed start other than the tool position.
#pragma once

#include "motion_emission.h"
#include "run_state.h"

#include <cstdint>
#include <limits>

namespace palvane {

// The table axes of a plane in plane order: XY (X, Y), ZX (Z, X), YZ (Y, Z).
struct PlaneAxisPair {
    int a, b;
};
PlaneAxisPair planeAxisPair(std::uint8_t plane);

// Lines in sequence, the path velocity set before a move only when it differs from the one
// set before the last move of the sequence.
class MoveSequence {
public:
    explicit MoveSequence(NCRunState& state) : state_(state) {}

    // A line to X and Z; Y keeps the previous request's value. False when the speed or the
    // line was not taken (the error code set unless the host quit).
    bool lineToXZ(double speed, double x, double z);
    // A line to X, Y and Z.
    bool lineTo(double speed, double x, double y, double z);
    // An arc in the ZX plane to X and Z about a centre (Z, X) in the card's direction, with
    // the radius its own geometry gives.
    bool arcToXZ(double speed, double x, double z, double centreZ, double centreX,
                 std::int32_t direction);

private:
    bool setSpeed(double speed);
    bool issueAt(double speed);

    NCRunState& state_;
    double speed_ = std::numeric_limits<double>::quiet_NaN();
};

// For as long as it lives, lends the executed block the signed radius with which the card
// draws the arc of MotionRequest from CurrentPos about the request's centre: the card takes an
// arc's radius from the block, whose own R fits only the programmed arc. Taken before the arc
// is held to the card's positions, which then sees the arc the card will draw. A line request
// lends nothing.
class ArcRadiusLoan {
public:
    explicit ArcRadiusLoan(NCRunState& state);
    ~ArcRadiusLoan();
    ArcRadiusLoan(const ArcRadiusLoan&) = delete;
    ArcRadiusLoan& operator=(const ArcRadiusLoan&) = delete;

private:
    TSourceLine* node_;
    double blockRadius_ = 0.0;
};

// PrepareArc with the arc starting at a programmed point instead of the tool position (under
// compensation and in a cycle's contour the tool stands elsewhere); CurrentPos is kept.
bool PrepareArcFrom(NCRunState& state, TSourceLine& node, const Position& start,
                    std::uint8_t plane);

} // namespace palvane
