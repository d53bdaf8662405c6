// What the card's coordinated motion needs of its axes: their positions, the position
// commands that travel in position blocks, and control of the axes that follow the
// coordinates through their maps.
#pragma once

#include <cstdint>
#include <optional>

namespace cardsim {

class CoordinatedAxes {
  public:
    virtual ~CoordinatedAxes() = default;
    // Actual position in pulses of a 0-based axis.
    virtual std::int32_t actualPosition(int axis) const = 0;
    // An axis command that opens a position or limit block (set, synchronise or zero the
    // position, acceleration limit): whether it was carried out, or nullopt when the
    // firmware's axis commands carry it out themselves.
    virtual std::optional<bool> axisCommand(std::uint16_t code, std::int32_t argument) = 0;
    // A map arrived for the axis: from now on it follows the coordinates.
    virtual void enterCoordinatedMode(int axis) = 0;
    // Whether the axis still follows the coordinates (a profile command takes it away).
    virtual bool followsCoordinates(int axis) const = 0;
    // This cycle's commanded position, in pulses, of an axis that follows the coordinates.
    virtual void follow(int axis, double position) = 0;
    // The axis reports an error: a limit switch, a servo alarm or a motion error.
    virtual bool hasError(int axis) const = 0;
};

} // namespace cardsim
