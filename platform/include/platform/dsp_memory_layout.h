// The card DSP's two memories as the card's address and data registers reach them, and the
// data log the firmware keeps in program memory: its addresses, its flag bits and what the
// signal spy samples into it. The card library and the simulated card both take them from
// here, so that the two sides cannot drift apart.
#pragma once

#include <cstdint>

namespace qxprotocol {

namespace dsp {

// Words in each memory: program memory of 24-bit words, data memory of 16-bit words.
inline constexpr std::uint32_t kMemoryWords = 0x4000;
// Bit 14 of the address register selects data memory; clear, it selects program memory.
inline constexpr std::uint16_t kDataMemorySelect = 0x4000;
inline constexpr std::uint32_t kProgramWordMask = 0xFFFFFF;
inline constexpr std::uint32_t kDataWordMask = 0xFFFF;
// A program word travels as two accesses of the data register: its upper 16 bits, then its
// low 8 bits. The firmware keeps its 16-bit values in the upper part.
inline constexpr std::uint32_t kProgramUpperShift = 8;
inline constexpr std::uint32_t kProgramLowerMask = 0xFF;

} // namespace dsp

// The double-buffered data log in program memory. The firmware fills the buffer the flag word
// names while the log is on; a full buffer is marked ready and filling goes on in the other
// one once the host has taken that. The host takes a ready buffer, zeroes its count and clears
// its ready bit.
namespace data_log {

inline constexpr std::uint16_t kFlagAddress = 0x28FF;
// Each buffer is a word count followed by its words.
inline constexpr std::uint16_t kBufferACount = 0x2900;
inline constexpr std::uint16_t kBufferBCount = 0x3480;
// Words that fit in each buffer after its count word; buffer B ends with program memory.
inline constexpr std::uint16_t kBufferCapacity = kBufferBCount - kBufferACount - 1;
static_assert(kBufferBCount + 1 + kBufferCapacity == dsp::kMemoryWords);

// Bits of the flag word.
inline constexpr std::uint16_t kLogOn = 0x0001;
inline constexpr std::uint16_t kFillingA = 0x0002;
inline constexpr std::uint16_t kFillingB = 0x0004;
inline constexpr std::uint16_t kReadyA = 0x0008;
inline constexpr std::uint16_t kReadyB = 0x0010;

// One buffer of the log: where its count word is, and its bits in the flag word.
struct Buffer {
    std::uint16_t countAddress; // its word count; its words follow
    std::uint16_t fillingBit;   // the firmware is filling it
    std::uint16_t readyBit;     // full and ready to be taken
};
inline constexpr Buffer kBufferA{kBufferACount, kFillingA, kReadyA};
inline constexpr Buffer kBufferB{kBufferBCount, kFillingB, kReadyB};

// The signal spy's channel base (the low half of the spy-items argument) names the axis it
// samples into the log: axis 1 at the first base, each further axis one stride on.
inline constexpr std::uint16_t kSpyFirstChannelBase = 0x500;
inline constexpr std::uint16_t kSpyChannelStride = 0x100;

} // namespace data_log

} // namespace qxprotocol
