// The ranges within which the card carries out what the library sends it, and the pulses per
// user unit the library works with. QXInit holds the values of "XYTable.ini" to them and the
// executor holds every move's target to the card's positions.
#pragma once

#include "platform/card_protocol.h"

#include <cstdint>

namespace palvane {

// The largest position, in pulses, the card takes either way: its largest command argument.
inline constexpr std::int64_t kLargestCardPosition = qxprotocol::kLargestArgument;

// The servo cycles, in whole microseconds, the card's sample time can be set to.
inline constexpr int kShortestServoCycle = static_cast<int>(qxprotocol::kShortestSampleTime);
inline constexpr int kLongestServoCycle = static_cast<int>(qxprotocol::kLongestSampleTime);

// The smallest path velocity (user units per servo cycle) or path acceleration (per servo
// cycle squared) the card takes: one of the card's zero magnitude or less reaches it as 0,
// which it refuses, and it receives a real with the mantissa cut to 31 bits, by up to 2^-30
// of the real less.
inline constexpr double kSmallestCardPathValue = qxprotocol::kDspRealZero / (1.0 - 0x1p-30);

// Pulses per user unit of a table axis on its card axis, either way. Fewer make a move of
// several units no pulse at all; more leave the card's positions too few units to move in
// (at the most, about 107 units either way of where the card counts 0).
inline constexpr double kFewestPulsesPerUnit = 0.1;
inline constexpr double kMostPulsesPerUnit = 10000000.0;
// The user units per pulse ("Equivalent") that these make.
inline constexpr double kSmallestEquivalent = 1.0 / kMostPulsesPerUnit;
inline constexpr double kLargestEquivalent = 1.0 / kFewestPulsesPerUnit;

} // namespace palvane
