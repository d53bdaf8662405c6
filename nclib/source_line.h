// The block node's defaults: a field still holding its default counts as absent.
#pragma once

#include "palvane.h"

#include <cstdint>

namespace palvane {

inline constexpr std::uint16_t kAbsentWord = 10000;
inline constexpr double kAbsentReal = 10000.0;
inline constexpr std::int32_t kAbsentLabel = 100000;

// Sets every field of the node to its default (the text empty, no successor).
void InitSourceLine(TSourceLine& node);

} // namespace palvane
