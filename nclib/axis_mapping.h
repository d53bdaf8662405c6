// The table axes X, Y (and Z) carried by card axes through the card's axis maps, and the
// actual positions of the four card axes.
#pragma once

#include "run_state.h"

#include <array>
#include <cstdint>
#include <optional>

namespace palvane {

using AxisPositions = std::array<std::int32_t, kCardAxisCount>; // indexed by card axis - 1

// MapTableAxes modes.
enum MapMode : std::uint8_t {
    kMapAtInit = 1,    // QXInit and after homing
    kMapForRun = 2,    // PrepareRun
    kMapInProgram = 3, // G92 and tool-length changes: the coordinated list is drained first
};

// ReadAxisPositions: actual positions of card axes 1 to 4 in pulses, the selected axis
// restored afterwards. 0 when every call succeeded, 1 otherwise (all are read in any case).
std::int16_t ReadAxisPositions(AxisPositions& positions);
// SetAxesIndependent: card axes 1 to 4 to the trapezoid mode, which clears their maps.
void SetAxesIndependent();
// BuildAxisMap: the map of card axis m that keeps the present coordinate of the table axis
// at the axis's present actual position. The axis and its equivalent must be valid.
TAxisMapData BuildAxisMap(NCRunState& state, int tableAxis, int cardAxis);
// The same from actual positions read already.
TAxisMapData axisMapAt(NCRunState& state, int tableAxis, int cardAxis,
                       const AxisPositions& positions);
// The table's present coordinates X, Y, Z, A as the card reports them through its maps (its
// profile point). None when the card holds no map since it was reset (its point then stands
// for nothing) or the card cannot be read.
std::optional<Position> presentCoordinates();
// CurrentPos X, Y, Z := the present coordinates, so that a re-mapping keeps every axis's reading
// where it is; jogs, incremental moves and single blocks move the table without the library.
// False (CurrentPos unchanged) when the card reports none.
bool keepPresentCoordinates(NCRunState& state);
// MapTableAxes: maps X, Y (and Z with three table axes) onto their card axes; in mode 3 the
// coordinated list is run out first and opened again afterwards. False when that drain
// ended early (the host quit, error 14 or 17; nothing is mapped), or when an axis could not
// be mapped (a box for each, the others mapped all the same; error 14 unless one is set).
bool MapTableAxes(NCRunState& state, std::uint8_t mode);

// Retract's work: homes card axis |axisCode| towards the sign's side onto its limit switch
// and (unless the card captures none) its encoder index, then zeroes it and re-maps.
void homeAxis(NCRunState& state, std::int16_t axisCode);

// Whether a table axis has a card axis in 1..4 with a pulse equivalent other than 0.
bool tableAxisUsable(const NCRunState& state, int tableAxis);

} // namespace palvane
