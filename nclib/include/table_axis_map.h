// Which card axis carries each table axis: "Map Axes" of "XYTable.ini" read once, by the rule
// the NC library maps the table with, for the library (QXInit, the maps, homing) and for the
// operator program (which names the table axis of a card axis that stopped). Header-only,
// beside xytable_keys.h: the layers above see the library's public headers, not its own.
#pragma once

#include "xytable_keys.h"

#include <array>

namespace xytable_ini {

// The card axis of a table axis whose key is missing or not a whole number: none (QXInit
// refuses such a table with error 23).
inline constexpr int kNoCardAxis = 0;

// The card axes (1 to 4 for a usable table) of X, Y, Z and A. Settings reads an integer key
// by the file's rules: settings.readInteger(section, key, default).
template <typename Settings>
std::array<int, kAxisKeys.size()> tableCardAxes(const Settings& settings) {
    std::array<int, kAxisKeys.size()> cardAxes{};
    for (std::size_t axis = 0; axis < kAxisKeys.size(); ++axis) {
        cardAxes[axis] = settings.readInteger(kMapAxes, kAxisKeys[axis], kNoCardAxis);
    }
    return cardAxes;
}

} // namespace xytable_ini
