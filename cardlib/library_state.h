// The library's process-wide state beside the link: the axis the library believes selected,
// the segment-list flag, the last commanded point and the axis maps. No locks: calls come
// from one thread at a time.
#pragma once

#include <array>
#include <cstdint>

namespace qx820 {

inline constexpr int kAxisCount = 4;
inline constexpr double kDefaultAxisAccLimit = 16384.0;

// One axis's map: coefficients of X, Y, Z, A, the right-hand side of its row in the last
// solve, and its offset in pulses.
struct TAxisMapRec {
    std::array<double, 4> coef{};
    double rhs = 0.0;
    double offset = 0.0;
};

struct LibraryState {
    // 0-based; axis 2 until the first successful QX_Axis.
    std::int16_t ActiveAxis = 1;
    std::int16_t ListMode = 0;
    std::array<double, 4> LastPoint{};
    std::array<TAxisMapRec, kAxisCount> AxisMap{};
    std::array<std::int16_t, kAxisCount> AxisMapped{};
    std::array<std::int16_t, kAxisCount> MapColumns{};
    std::array<double, kAxisCount> AxisAccLimit{kDefaultAxisAccLimit, kDefaultAxisAccLimit,
                                                kDefaultAxisAccLimit, kDefaultAxisAccLimit};
};

LibraryState& libraryState();

// Back to the map state after load: maps, flags and columns zero, limits 16384.
void ClearMapState();

} // namespace qx820
