// What the map, position and limit commands share: reading axis positions, re-solving the
// coordinate point or limits, and the blocks that carry them to the card.
#pragma once

#include "command_items.h"

#include <array>
#include <cstdint>

namespace qx820 {

// Axis position in pulses (query 148, 0-based axis); 0 or -1.
std::int16_t ReadAxisPosition(int axis, std::int32_t& position);
// Coordinate limits from the mapped axes' acceleration limits; limits that come out as 0
// (coordinates no axis limits) are the largest the card takes. 0 or 6.
std::int16_t SolveCoordinateLimits(std::array<double, 4>& limits);
// Four reals with codes first, first + 1, ... into the block.
void AddCoordinates(CommandItems& items, std::uint16_t firstCode,
                    const std::array<double, 4>& values);

} // namespace qx820
