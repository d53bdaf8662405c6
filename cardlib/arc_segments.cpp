// Arcs in the XY, YZ and ZX planes, given by centre and angle or by end point and radius.
// The card takes a positive reciprocal radius as counter-clockwise in the plane with the
// lower axis first (X-Y, Y-Z, X-Z), so arcs of the ZX plane, whose exports take Z first,
// carry the opposite sign.
#include "qx820.h"

#include "command_items.h"
#include "coordinated_motion.h"
#include "library_state.h"
#include "platform/card_protocol.h"

#include <cmath>
#include <utility>

using namespace qx820;

namespace {

constexpr double kFullCircleDegrees = 360.0;
// The card's angle factor: pi taken as 3.1415926, so that end points agree with its own.
constexpr double kRadiansPerDegree = 0.017453292222222222;
constexpr double kQuarterTurn = 1.5707963;
constexpr double kThreeQuarterTurn = 4.7123889;

// The plane's two coordinates in the order its exports take them.
struct PlaneAxes {
    int first;
    int second;
    std::uint16_t header;
    // Sign of the reciprocal radius of a counter-clockwise arc in (first, second) order.
    double counterClockwiseSign;
};

PlaneAxes planeAxes(ArcPlane plane) {
    switch (plane) {
    case ArcPlane::XY: return {0, 1, qxprotocol::coord::kArcHeaderXY, 1.0};
    case ArcPlane::YZ: return {1, 2, qxprotocol::coord::kArcHeaderYZ, 1.0};
    case ArcPlane::ZX: break;
    }
    return {2, 0, qxprotocol::coord::kArcHeaderZX, -1.0};
}

// The arc's start in its plane; 0, or the failed read's result.
std::int16_t planeStart(const PlaneAxes& axes, double& start1, double& start2) {
    CoordinatePoint start{};
    const std::int16_t result = StartPoint(start);
    start1 = start[static_cast<std::size_t>(axes.first)];
    start2 = start[static_cast<std::size_t>(axes.second)];
    return result;
}

double zeroWhenTiny(double value) {
    return std::fabs(value) < kGeometryEpsilon ? 0.0 : value;
}

// Sends the arc's items (header, reciprocal radius, then end and centre of the lower axis and
// of the higher one) and, on 0 in list mode, moves the last point to the end.
std::int16_t sendArc(const PlaneAxes& axes, double reciprocalRadius, double end1, double end2,
                     double centre1, double centre2) {
    struct Coordinate {
        int axis;
        double end;
        double centre;
    };
    Coordinate lower{axes.first, end1, centre1};
    Coordinate higher{axes.second, end2, centre2};
    if (lower.axis > higher.axis) {
        std::swap(lower, higher);
    }
    CommandItems items;
    items.add(axes.header, qxprotocol::coord::kHeaderUnitsPerReal * 5);
    items.addReal(qxprotocol::coord::kReciprocalLength, reciprocalRadius);
    for (const Coordinate& coordinate : {lower, higher}) {
        items.addReal(static_cast<std::uint16_t>(qxprotocol::coord::kEndX + coordinate.axis),
                      coordinate.end);
        items.addReal(static_cast<std::uint16_t>(qxprotocol::coord::kCentreX + coordinate.axis),
                      coordinate.centre);
    }
    const std::int16_t result = items.send();
    LibraryState& state = libraryState();
    if (result == crOk && state.ListMode != 0) {
        state.LastPoint[static_cast<std::size_t>(axes.first)] = end1;
        state.LastPoint[static_cast<std::size_t>(axes.second)] = end2;
    }
    return result;
}

} // namespace

namespace qx820 {

std::int16_t ComputeArcCenter(double start1, double start2, double end1, double end2, double radius,
                              int direction, double& centre1, double& centre2) {
    const double chord1 = end1 - start1;
    const double chord2 = end2 - start2;
    const double chord = std::sqrt(chord1 * chord1 + chord2 * chord2);
    if (std::fabs(radius) < kGeometryEpsilon || chord < kGeometryEpsilon) {
        return crTooSmall;
    }
    if (chord - 2.0 * std::fabs(radius) > kGeometryEpsilon) {
        return crChordTooLong;
    }
    // A chord equal to the diameter within the tolerance leaves a tiny negative square.
    const double heightSquared = radius * radius - chord * chord / 4.0;
    const double height = heightSquared < 0.0 ? 0.0 : std::sqrt(heightSquared);
    const double side = radius > 0.0 ? direction : -direction;
    centre1 = (start1 + end1) / 2.0 - side * height * chord2 / chord;
    centre2 = (start2 + end2) / 2.0 + side * height * chord1 / chord;
    return crOk;
}

std::int16_t SendArcByCenter(ArcPlane plane, double centre1, double centre2, double angle) {
    // Written so that NaN is refused as well.
    if (!(angle >= kGeometryEpsilon && angle <= kFullCircleDegrees)) {
        return crBadArgument;
    }
    const PlaneAxes axes = planeAxes(plane);
    double end1 = 0.0;
    double end2 = 0.0;
    const std::int16_t startResult = planeStart(axes, end1, end2);
    if (startResult != crOk) {
        return startResult;
    }
    const double offset1 = end1 - centre1;
    const double offset2 = end2 - centre2;
    const double radius = std::sqrt(offset1 * offset1 + offset2 * offset2);
    if (radius < kGeometryEpsilon) {
        return crTooSmall;
    }
    if (kFullCircleDegrees - std::fabs(angle) >= kGeometryEpsilon) {
        double startAngle = std::atan2(offset2, offset1);
        if (std::fabs(offset1) < kGeometryEpsilon) {
            startAngle = offset2 > 0.0 ? kQuarterTurn : kThreeQuarterTurn;
        }
        const double endAngle = startAngle + angle * kRadiansPerDegree;
        end1 = zeroWhenTiny(centre1 + radius * std::cos(endAngle));
        end2 = zeroWhenTiny(centre2 + radius * std::sin(endAngle));
    }
    return sendArc(axes, axes.counterClockwiseSign / radius, end1, end2, centre1, centre2);
}

std::int16_t SendArcByEndPoint(ArcPlane plane, double end1, double end2, double radius,
                               std::int16_t direction) {
    if (direction != 1 && direction != -1) {
        return crBadArgument;
    }
    const PlaneAxes axes = planeAxes(plane);
    double start1 = 0.0;
    double start2 = 0.0;
    const std::int16_t startResult = planeStart(axes, start1, start2);
    if (startResult != crOk) {
        return startResult;
    }
    double centre1 = 0.0;
    double centre2 = 0.0;
    const std::int16_t centreResult =
        ComputeArcCenter(start1, start2, end1, end2, radius, direction, centre1, centre2);
    if (centreResult != crOk) {
        return centreResult;
    }
    const double reciprocalRadius = axes.counterClockwiseSign * direction / std::fabs(radius);
    return sendArc(axes, reciprocalRadius, end1, end2, centre1, centre2);
}

} // namespace qx820

extern "C" {

QX_API TCardResult QX_ArcXY(double centreX, double centreY, double angle) {
    return SendArcByCenter(ArcPlane::XY, centreX, centreY, angle);
}

QX_API TCardResult QX_ArcYZ(double centreY, double centreZ, double angle) {
    return SendArcByCenter(ArcPlane::YZ, centreY, centreZ, angle);
}

QX_API TCardResult QX_ArcZX(double centreZ, double centreX, double angle) {
    return SendArcByCenter(ArcPlane::ZX, centreZ, centreX, angle);
}

QX_API TCardResult QX_ArcXYP(double x, double y, double radius, int16_t direction) {
    return SendArcByEndPoint(ArcPlane::XY, x, y, radius, direction);
}

QX_API TCardResult QX_ArcYZP(double y, double z, double radius, int16_t direction) {
    return SendArcByEndPoint(ArcPlane::YZ, y, z, radius, direction);
}

QX_API TCardResult QX_ArcZXP(double z, double x, double radius, int16_t direction) {
    return SendArcByEndPoint(ArcPlane::ZX, z, x, radius, direction);
}

} // extern "C"
