#include "card_axes.h"

#include "firmware.h"

#include "platform/card_status_bits.h"

namespace cardsim {
namespace {
// Alarms stay until the host clears them; limit switches count while they are triggered.
constexpr std::uint16_t kAlarmBits = stsServoAlm | stsMtnErr;
} // namespace

void CardAxes::enterCoordinatedMode(int axis) {
    firmware_.axis(axis).enterCoordinatedMode();
}

std::uint8_t CardAxes::followingAxes() const {
    return static_cast<std::uint8_t>(axisBits([this](std::size_t axis) {
        return firmware_.axis(static_cast<int>(axis)).isCoordinated();
    }));
}

std::uint8_t CardAxes::heldAxes() const {
    return static_cast<std::uint8_t>(axisBits(
        [this](std::size_t axis) { return firmware_.axis(static_cast<int>(axis)).isHeld(); }));
}

void CardAxes::follow(int axis, double position) {
    Axis& driven = firmware_.axis(axis);
    // A limit switch holds the axis only towards itself: a path that leads away from the
    // triggered switch takes the axis along again.
    if (driven.isHeld()) {
        const double step = position - driven.commandedPosition();
        const bool positive = driven.limitTriggered(true);
        const bool negative = driven.limitTriggered(false);
        if ((step < 0.0 && positive && !negative) || (step > 0.0 && negative && !positive)) {
            driven.enterCoordinatedMode();
        }
    }
    driven.followCoordinated(position);
}

bool CardAxes::hasError(int axis) const {
    const Axis& driven = firmware_.axis(axis);
    return driven.limitTriggered(true) || driven.limitTriggered(false) ||
           (driven.statusWord() & kAlarmBits) != 0;
}

} // namespace cardsim
