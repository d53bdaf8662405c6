// The firmware image text format, read into the words it puts in each memory. No card access:
// the loader checks a whole image with this before it sends anything.
//
// An image is whitespace-separated tokens of at most 15 characters: the start mark (ESC ESC
// "i"), then sections, each a marker ("@PA" program memory, "@DA" data memory), a
// hexadecimal start address, hexadecimal words and a token beginning with "#"; the end mark
// (ESC ESC "o") or the end of the text closes it. Tokens before the first section, and the
// sections under any other marker, are passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qx820 {

enum class DspMemoryKind { Program, Data };

// Consecutive words from a start address; program words are 24-bit, data words 16-bit.
struct FirmwareSection {
    DspMemoryKind memory = DspMemoryKind::Program;
    std::uint16_t startAddress = 0;
    std::vector<std::uint32_t> words;
};

struct FirmwareImage {
    // In the order of the file; no program section holds address 0.
    std::vector<FirmwareSection> sections;
    // The word for program address 0, where the DSP starts: the loader writes it last.
    std::optional<std::uint32_t> startWord;
};

enum class FirmwareImageError {
    None,
    NoStartMark,       // empty, or the first token is not the start mark
    TokenTooLong,      // a token of more than 15 characters
    BadNumber,         // a start address or word that is not a hexadecimal number
    AddressOutOfRange, // a section that reaches past the end of its memory
};

struct FirmwareImageParse {
    std::optional<FirmwareImage> image; // set when error is None
    FirmwareImageError error = FirmwareImageError::None;
};

inline constexpr std::size_t kLongestImageToken = 15;

// Reads a whole image; an image with any fault gives its error and no words.
FirmwareImageParse ParseFirmwareImage(std::string_view text);

} // namespace qx820
