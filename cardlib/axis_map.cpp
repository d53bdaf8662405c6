// QX_MapAxis: ties an axis to the coordinates and tells the card the coordinate point and
// limits that the mapped axes stand for.
#include "qx820.h"

#include "axis_map.h"
#include "coordinated_motion.h"
#include "library_state.h"
#include "map_solver.h"
#include "platform/card_protocol.h"
#include "transport.h"

#include <cmath>
#include <limits>

using namespace qx820;

namespace {

// A map is four coefficients, one per coordinate, followed by the offset at index 4.
constexpr int kMapValues = 5;
constexpr int kOffsetIndex = 4;

// Half away from zero, as the card keeps offsets in whole pulses.
double roundOffset(double offset) {
    // Adding 0.5 to the magnitude and restoring the sign afterwards turns 2.5 into 3 and -2.5 into
    // -3.
    const double sign = offset < 0.0 ? -1.0 : 1.0;
    return sign * std::trunc(std::fabs(offset) + 0.5);
}

// The card takes the offset as one 32-bit item; coefficients must be finite reals.
bool isSendableMap(const double* map) {
    for (int value = 0; value < kMapValues; ++value) {
        if (!std::isfinite(map[value])) {
            return false;
        }
    }
    // The range is tested after rounding, since the rounded value is the one sent: 2147483647.6
    // becomes 2147483648 and is refused.
    const double offset = roundOffset(map[kOffsetIndex]);
    return offset >= std::numeric_limits<std::int32_t>::min() &&
           offset <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

namespace qx820 {

std::int16_t ReadAxisPosition(int axis, std::int32_t& position) {
    if (QueryCommand(qxprotocol::coord::kQueryAxisPosition, axis, 1, 2) != 0) {
        return crLinkError;
    }
    position = lastReply();
    return crOk;
}

// Solves the map with the acceleration limit of each mapped axis as its right-hand side. This
// overwrites the positions held in rhs, so a caller that also needs the coordinate point must
// solve for that first, as QX_MapAxis does.
std::int16_t SolveCoordinateLimits(std::array<double, 4>& limits) {
    LibraryState& state = libraryState();
    for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
        if (state.AxisMapped[axis] == 1) {
            state.AxisMap[axis].rhs = state.AxisAccLimit[axis];
        }
    }
    if (SolveAxisMap(limits) != 0) {
        return crMapUnsolvable;
    }
    // A coordinate whose solved limit is practically zero gets the default instead, so no zero
    // limit is passed on.
    for (double& limit : limits) {
        if (std::fabs(limit) < kGeometryEpsilon) {
            limit = kDefaultAxisAccLimit;
        }
    }
    return crOk;
}

// Relies on the codes of the four coordinates being consecutive from firstCode on.
void AddCoordinates(CommandItems& items, std::uint16_t firstCode,
                    const std::array<double, 4>& values) {
    for (std::size_t coordinate = 0; coordinate < values.size(); ++coordinate) {
        items.addReal(static_cast<std::uint16_t>(firstCode + coordinate), values[coordinate]);
    }
}

} // namespace qx820

extern "C" {

QX_API TCardResult QX_MapAxis(int16_t axis, double map[5]) {
    // The unsigned cast turns a negative axis into a large number, -1 into 65535, so the upper
    // bound refuses it.
    const auto axisNumber = static_cast<std::uint16_t>(axis);
    if (axisNumber < 1 || axisNumber > kAxisCount || !isSendableMap(map)) {
        return crBadArgument;
    }
    const auto index = static_cast<std::size_t>(axisNumber - 1);
    LibraryState& state = libraryState();
    state.AxisMapped[index] = 1;
    const double offset = roundOffset(map[kOffsetIndex]);
    // The caller's array gets the rounded offset back, so it must be writable; it changes even
    // when a later step fails.
    map[kOffsetIndex] = offset;

    std::int32_t position = 0;
    if (ReadAxisPosition(static_cast<int>(index), position) != crOk) {
        return crLinkError;
    }
    TAxisMapRec& record = state.AxisMap[index];
    record.coef = {map[0], map[1], map[2], map[3]};
    record.offset = offset;
    record.rhs = position - offset;

    // Mapped axes are read afresh because an earlier SolveCoordinateLimits left acceleration
    // limits in their rhs. With position 1500 and offset 500, rhs becomes 1000.
    for (std::size_t other = 0; other < kAxisCount; ++other) {
        if (state.AxisMapped[other] != 1) {
            continue;
        }
        if (ReadAxisPosition(static_cast<int>(other), position) != crOk) {
            return crLinkError;
        }
        state.AxisMap[other].rhs = position - state.AxisMap[other].offset;
    }
    std::array<double, 4> point{};
    if (SolveAxisMap(point) != 0) {
        return crMapUnsolvable;
    }
    std::array<double, 4> limits{};
    if (SolveCoordinateLimits(limits) != crOk) {
        return crMapUnsolvable;
    }

    CommandItems items;
    // The axis goes out counted from 0, so axis 1 is sent as 0.
    items.add(qxprotocol::coord::kMapAxis, static_cast<std::int32_t>(index));
    AddCoordinates(items, qxprotocol::coord::kMapCoefX, record.coef);
    items.add(qxprotocol::coord::kMapOffset, static_cast<std::int32_t>(offset));
    AddCoordinates(items, qxprotocol::coord::kPointX, point);
    AddCoordinates(items, qxprotocol::coord::kLimitX, limits);
    items.add(qxprotocol::coord::kBlockEnd, 0);
    const std::int16_t result = items.send();
    if (result == crOk) {
        // The last point moves only once the send has succeeded; after a failure it keeps its old
        // value.
        state.LastPoint = point;
    } else if (result == crLinkError) {
        // Closes the block the card may hold half of.
        SendCommand(qxprotocol::coord::kBlockEnd, 0);
    }
    return result;
}

} // extern "C"
