// What the card's coordinated motion needs of its axes: control of the axes that follow the
// coordinates through their maps, and their errors.
#pragma once

#include "sim_settings.h"

#include <cstddef>
#include <cstdint>

namespace cardsim {

// Bit n set where isSet(n) holds, for the axes 0..3 of a card.
template <typename Predicate> unsigned axisBits(Predicate isSet) {
    unsigned bits = 0;
    for (std::size_t axis = 0; axis < static_cast<std::size_t>(kAxesPerCard); ++axis) {
        if (isSet(axis)) {
            bits |= 1u << axis;
        }
    }
    return bits;
}

class CoordinatedAxes {
public:
    virtual ~CoordinatedAxes() = default;
    // A map arrived for the axis: from now on it follows the coordinates.
    virtual void enterCoordinatedMode(int axis) = 0;
    // The axes that still follow the coordinates (a profile command takes one away), bit n
    // for axis n: one question a cycle for all axes.
    virtual std::uint8_t followingAxes() const = 0;
    // The axes that stopped on their own (stop command, switched off, limit switch, alarm) and
    // no longer take the coordinates' points until they enter coordinated mode again, bit n
    // for axis n.
    virtual std::uint8_t heldAxes() const = 0;
    // This cycle's commanded position, in pulses, of an axis that follows the coordinates.
    virtual void follow(int axis, double position) = 0;
    // The axis reports an error: a limit switch, a servo alarm or a motion error.
    virtual bool hasError(int axis) const = 0;
};

} // namespace cardsim
