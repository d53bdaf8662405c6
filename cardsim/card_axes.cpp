#include "card_axes.h"

#include "coordinated_codes.h"
#include "firmware.h"

#include <cmath>

namespace cardsim {
namespace {
std::size_t slot(int axis) {
    return static_cast<std::size_t>(axis & 3);
}
} // namespace

std::int32_t CardAxes::actualPosition(int axis) const {
    return static_cast<std::int32_t>(std::lround(positions_[slot(axis)]));
}

std::optional<bool> CardAxes::axisCommand(std::uint16_t code, std::int32_t argument) {
    const std::size_t axis = slot(firmware_.selectedAxis());
    if (code == coord::kSetActualPosition) {
        positions_[axis] = argument;
    } else if (code == coord::kZeroPosition) {
        positions_[axis] = 0.0;
    }
    return true;
}

void CardAxes::enterCoordinatedMode(int axis) {
    following_[slot(axis)] = true;
}

bool CardAxes::followsCoordinates(int axis) const {
    return following_[slot(axis)];
}

void CardAxes::follow(int axis, double position) {
    positions_[slot(axis)] = position;
}

bool CardAxes::hasError(int /*axis*/) const {
    return false;
}

} // namespace cardsim
