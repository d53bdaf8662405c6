// Rounding to whole pulses and DAC units in the servo cycle. The library's floor and round
// are calls on the baseline x86-64 target; these are a few instructions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cardsim {

// Beyond this magnitude the library's rounding is used (no simulated axis gets there).
inline constexpr double kFastRoundingRange = 1e15;
// The largest magnitude a rounded value takes, well inside the 64-bit range.
inline constexpr double kLargestWhole = 9e18;

// The nearest whole number, halves upward: floor(value + 0.5).
inline std::int64_t nearestWhole(double value) {
    const double shifted = value + 0.5;
    if (!(std::fabs(shifted) < kFastRoundingRange)) {
        // Far out or not a number: saturated, never an undefined conversion.
        if (std::isnan(shifted)) {
            return 0;
        }
        return static_cast<std::int64_t>(
            std::clamp(std::floor(shifted), -kLargestWhole, kLargestWhole));
    }
    // Truncation goes toward zero; below zero one less where it rounded up (no branch, so
    // that the alternating signs of a settling loop cost nothing).
    const auto truncated = static_cast<std::int64_t>(shifted);
    return truncated - static_cast<std::int64_t>(static_cast<double>(truncated) > shifted);
}

// A 64-bit count as the card's 32-bit registers show it: it wraps.
inline std::int32_t register32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// A real in the 16.16 form of the card's replies, truncated and saturated at the 32-bit range.
inline std::int32_t fixed16_16(double value) {
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    const double scaled = std::trunc(value * 65536.0);
    if (!(scaled > kLowest)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return scaled < kHighest ? static_cast<std::int32_t>(scaled)
                             : std::numeric_limits<std::int32_t>::max();
}

} // namespace cardsim
