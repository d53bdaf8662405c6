// Straight-line segments from the start point to a target over two, three or four axes.
#include "qx820.h"

#include "command_items.h"
#include "coordinated_motion.h"
#include "library_state.h"
#include "platform/card_protocol.h"

#include <cmath>

using namespace qx820;

namespace qx820 {

std::int16_t SendLineSegment(int axes, const CoordinatePoint& target) {
    CoordinatePoint start{};
    // With the list flag set the start is the library's last point; otherwise it takes eight card
    // queries, and a failed one ends the call before anything of the segment is sent.
    const std::int16_t startResult = StartPoint(start);
    if (startResult != crOk) {
        return startResult;
    }
    double squares = 0.0;
    for (int axis = 0; axis < axes; ++axis) {
        const double difference =
            target[static_cast<std::size_t>(axis)] - start[static_cast<std::size_t>(axis)];
        squares += difference * difference;
    }
    const double length = std::sqrt(squares);
    // Has to come before the reciprocal below, which would divide by zero for a target equal to
    // the start.
    if (length < kGeometryEpsilon) {
        return crZeroLength;
    }
    CommandItems items;
    // The header announces the reals that follow, the reciprocal length and one end coordinate per
    // axis: three axes give kLineHeader2 + 1 and a count of four reals.
    items.add(static_cast<std::uint16_t>(qxprotocol::coord::kLineHeader2 + axes - 2),
              qxprotocol::coord::kHeaderUnitsPerReal * (axes + 1));
    items.addReal(qxprotocol::coord::kReciprocalLength, 1.0 / length);
    for (int axis = 0; axis < axes; ++axis) {
        items.addReal(static_cast<std::uint16_t>(qxprotocol::coord::kEndX + axis),
                      target[static_cast<std::size_t>(axis)]);
    }
    const std::int16_t result = items.send();
    // Without the list flag the next start is read from the card, so the last point is not needed
    // then.
    if (result == crOk && libraryState().ListMode != 0) {
        StoreLastPoint(axes, target);
    }
    return result;
}

} // namespace qx820

extern "C" {

QX_API TCardResult QX_LnXY(double x, double y) {
    return SendLineSegment(2, {x, y, 0.0, 0.0});
}

QX_API TCardResult QX_LnXYZ(double x, double y, double z) {
    return SendLineSegment(3, {x, y, z, 0.0});
}

QX_API TCardResult QX_LnXYZA(double x, double y, double z, double a) {
    return SendLineSegment(4, {x, y, z, a});
}

} // extern "C"
