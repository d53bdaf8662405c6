// Point-to-point moves with their own velocity and acceleration; they need no start point.
#include "qx820.h"

#include "command_items.h"
#include "coordinated_motion.h"
#include "library_state.h"
#include "platform/card_protocol.h"

#include <cmath>

using namespace qx820;

namespace qx820 {

std::int16_t SendMoveSegment(int axes, const CoordinatePoint& target, double velocity,
                             double acceleration) {
    // Written so that NaN fails the test as well.
    if (!(velocity >= kGeometryEpsilon && acceleration >= kGeometryEpsilon) ||
        !std::isfinite(velocity) || !std::isfinite(acceleration)) {
        // The finite test is needed besides the comparison, since infinity passes the latter. The
        // lower limit also keeps the reciprocal below from dividing by zero.
        return crBadMotion;
    }
    CommandItems items;
    items.addReal(qxprotocol::coord::kPathAcceleration, acceleration);
    items.addReal(qxprotocol::coord::kReciprocalAcceleration, 1.0 / acceleration);
    items.addReal(qxprotocol::coord::kPathVelocity, velocity);
    // Unlike a line's header this counts the end coordinates alone, as no reciprocal length
    // follows: a move over two axes announces two reals.
    items.add(qxprotocol::coord::kMoveHeader, qxprotocol::coord::kHeaderUnitsPerReal * axes);
    for (int axis = 0; axis < axes; ++axis) {
        items.addReal(static_cast<std::uint16_t>(qxprotocol::coord::kEndX + axis),
                      target[static_cast<std::size_t>(axis)]);
    }
    const std::int16_t result = items.send();
    // Stored whatever the list flag says, unlike after a line, so that a line in a list opened
    // after this move can start from its target. A failed send leaves the last point alone.
    if (result == crOk) {
        StoreLastPoint(axes, target);
    }
    return result;
}

} // namespace qx820

extern "C" {

QX_API TCardResult QX_MvXY(double x, double y, double velocity, double acceleration) {
    // The zeros merely fill the array: coordinates beyond the axis count are neither sent nor
    // stored.
    return SendMoveSegment(2, {x, y, 0.0, 0.0}, velocity, acceleration);
}

QX_API TCardResult QX_MvXYZ(double x, double y, double z, double velocity, double acceleration) {
    return SendMoveSegment(3, {x, y, z, 0.0}, velocity, acceleration);
}

QX_API TCardResult QX_MvXYZA(double x, double y, double z, double a, double velocity,
                             double acceleration) {
    return SendMoveSegment(4, {x, y, z, a}, velocity, acceleration);
}

} // extern "C"
