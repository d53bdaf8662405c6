// The DSP's two memories as the card's address register reaches them.
#pragma once

#include <cstdint>

namespace qx820 {

// Words in each memory: program memory of 24-bit words, data memory of 16-bit words.
inline constexpr std::uint32_t kDspMemoryWords = 0x4000;
// Bit 14 of the address register selects data memory; clear, it selects program memory.
inline constexpr std::uint16_t kDataMemorySelect = 0x4000;
inline constexpr std::uint32_t kProgramWordMask = 0xFFFFFF;
// A program word travels as two accesses: its upper 16 bits, then its low 8 bits.
inline constexpr std::uint32_t kProgramUpperShift = 8;
inline constexpr std::uint32_t kProgramLowerMask = 0xFF;
inline constexpr std::uint32_t kDataWordMask = 0xFFFF;

} // namespace qx820
