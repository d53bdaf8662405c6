// Eight bytes of program text taken as one 64-bit word, so that the text's normalisation and
// the word parser's number scan test all eight at once. Byte k of the text is bits 8k to 8k+7
// of the word (the processors the library runs on are little-endian).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace palvane {

static_assert(std::endian::native == std::endian::little);

// The word with every byte set to `value`.
constexpr std::uint64_t everyByte(std::uint8_t value) {
    return 0x0101010101010101ULL * value;
}
inline constexpr std::uint64_t kHighBitOfEveryByte = everyByte(0x80);

inline std::uint64_t load8(const char* at) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, at, sizeof chunk);
    return chunk;
}

inline void store8(char* at, std::uint64_t chunk) {
    std::memcpy(at, &chunk, sizeof chunk);
}

// The high bit of every byte that equals the character, and no other bit. The sums stay
// within each byte, so one byte never changes the answer for another.
inline std::uint64_t bytesEqualTo(std::uint64_t chunk, char c) {
    const std::uint64_t differences = chunk ^ everyByte(static_cast<std::uint8_t>(c));
    return ~(((differences & ~kHighBitOfEveryByte) + ~kHighBitOfEveryByte) | differences) &
           kHighBitOfEveryByte;
}

// Where the first byte that is no decimal digit stands among the 8 (8 when all are digits).
// A byte is a digit when it differs from '0' by less than 10.
inline std::size_t firstNonDigit(std::uint64_t chunk) {
    const std::uint64_t offsets = chunk ^ everyByte('0');
    const std::uint64_t nonDigits =
        (((offsets | kHighBitOfEveryByte) - everyByte(10)) | offsets) & kHighBitOfEveryByte;
    return static_cast<std::size_t>(nonDigits == 0 ? 8 : std::countr_zero(nonDigits) / 8);
}

} // namespace palvane
