// The position and acceleration-limit commands of the active axis. For a mapped axis they
// carry the coordinate point (or limits) that the axes stand for after the change, so that
// the card's coordinates stay in step with its axes.
#include "qx820.h"

#include "axis_map.h"
#include "library_state.h"
#include "map_solver.h"
#include "platform/card_protocol.h"

#include <cmath>

using namespace qx820;

namespace {

constexpr double kSmallestAccLimit = 1e-12;
constexpr double kAccLimitScale = 65536.0;

// How the active axis's own position after the command is found.
enum class OwnPosition { Given, Read };

TCardResult setAxisPosition(std::uint16_t code, std::int32_t value, OwnPosition own) {
    LibraryState& state = libraryState();
    const auto active = static_cast<std::size_t>(state.ActiveAxis);
    CommandItems items;
    items.add(code, value);
    if (state.AxisMapped[active] != 1) {
        items.add(qxprotocol::coord::kBlockEnd, 0);
        return items.send();
    }
    for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
        std::int32_t position = value;
        if (axis != active || own == OwnPosition::Read) {
            if (ReadAxisPosition(static_cast<int>(axis), position) != crOk) {
                return crLinkError;
            }
        }
        state.AxisMap[axis].rhs = position - state.AxisMap[axis].offset;
    }
    std::array<double, 4> point{};
    if (SolveAxisMap(point) != 0) {
        return crMapUnsolvable;
    }
    AddCoordinates(items, qxprotocol::coord::kPointX, point);
    items.add(qxprotocol::coord::kBlockEnd, 0);
    const TCardResult result = items.send();
    if (result == crOk && state.ListMode == 1) {
        state.LastPoint = point;
    }
    return result;
}

} // namespace

extern "C" {

QX_API TCardResult QX_SetAtlPos(int32_t position) {
    return setAxisPosition(qxprotocol::coord::kSetActualPosition, position, OwnPosition::Given);
}

// Synchronising keeps the axis where it stands, so its own position is read like the others'.
QX_API TCardResult QX_SynchPos(void) {
    return setAxisPosition(qxprotocol::coord::kSynchronisePosition, 0, OwnPosition::Read);
}

QX_API TCardResult QX_ZeroPos(void) {
    return setAxisPosition(qxprotocol::coord::kZeroPosition, 0, OwnPosition::Given);
}

QX_API TCardResult QX_SetAccLmt(double limit) {
    // Written so that NaN is refused as well.
    if (!(limit >= kSmallestAccLimit && limit <= kDefaultAxisAccLimit)) {
        return crBadMotion;
    }
    LibraryState& state = libraryState();
    const auto active = static_cast<std::size_t>(state.ActiveAxis);
    state.AxisAccLimit[active] = limit;
    CommandItems items;
    items.add(qxprotocol::coord::kSetAccelerationLimit,
              static_cast<std::int32_t>(std::trunc(limit * kAccLimitScale)));
    if (state.AxisMapped[active] == 1) {
        std::array<double, 4> limits{};
        if (SolveCoordinateLimits(limits) != crOk) {
            return crMapUnsolvable;
        }
        AddCoordinates(items, qxprotocol::coord::kLimitX, limits);
    }
    items.add(qxprotocol::coord::kBlockEnd, 0);
    return items.send();
}

} // extern "C"
