// Command codes the simulated firmware knows by name.
#pragma once

#include <cstdint>

namespace cardsim::codes {

inline constexpr std::uint16_t kPrflT = 1;
inline constexpr std::uint16_t kPrflS = 2;
inline constexpr std::uint16_t kPrflV = 4;
inline constexpr std::uint16_t kPrflG = 5;
inline constexpr std::uint16_t kReset = 19;
inline constexpr std::uint16_t kSetIntrTm = 38;
inline constexpr std::uint16_t kExOpt = 40;
inline constexpr std::uint16_t kSetSmplTm = 43;
inline constexpr std::uint16_t kLmtSns = 44;
inline constexpr std::uint16_t kEncSns = 45;
inline constexpr std::uint16_t kAxis1 = 48;
inline constexpr std::uint16_t kAxis4 = 51;
inline constexpr std::uint16_t kExInpt = 53;
inline constexpr std::uint16_t kGetSts = 54;
inline constexpr std::uint16_t kGetMode = 55;
inline constexpr std::uint16_t kGetSmplTm = 59;
inline constexpr std::uint16_t kResynchronise = 104;
inline constexpr std::uint16_t kGetVrsn = 151;

} // namespace cardsim::codes
