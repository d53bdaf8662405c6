// A program's text while it is pre-compiled: one buffer holding the normalised lines, each
// ended by a zero byte so that the block nodes can point at their text directly.
#pragma once

#include "large_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace palvane {

// Bytes the buffer holds after the last line's terminator, so that the parser may read 16
// bytes at once anywhere within a line; the file reader leaves room for them.
inline constexpr std::size_t kProgramTextPadding = 16;

// The ways the text is normalised, each giving the same text: sixteen characters at a time
// with the processor's byte shuffle, eight at a time in a 64-bit word, one at a time. Each
// takes the characters the one before cannot (line ends, a text's last few bytes).
enum class NormalizeTier : std::uint8_t { kByteShuffle, kEightBytes, kByteByByte };

class ProgramText {
public:
    // NormalizeProgram: splits the raw file contents into lines (LF, CR LF or CR), upper-cases
    // the letters a to z and removes every blank (character 32); other characters stay.
    static ProgramText normalize(ProgramBytes raw);
    // The same with no tier faster than `fastest` (nor one the processor does not have), for
    // the tests that hold every tier against the plain reading.
    static ProgramText normalize(ProgramBytes raw, NormalizeTier fastest);

    std::size_t lineCount() const { return lineStarts_.size(); }
    // The line without its terminating zero byte.
    std::string_view line(std::size_t index) const {
        return {buffer_.data() + lineStarts_[index], lineLength(index)};
    }
    // The line as a zero-terminated text inside the buffer, followed by at least
    // kProgramTextPadding readable bytes.
    const char* lineText(std::size_t index) const { return buffer_.data() + lineStarts_[index]; }

    // HasProgramEnd: whether the text contains "M30" or "M02" anywhere.
    bool hasProgramEnd() const;
    // FindLabelLine: the first line containing "N" and the label in decimal (a plain
    // substring test, so label 1 also matches N10), or -1.
    std::int32_t findLabelLine(std::int32_t label) const;

    // Hands the buffer over to the block list, whose nodes point into it.
    ProgramBytes releaseBuffer() { return std::move(buffer_); }

private:
    std::size_t lineLength(std::size_t index) const;
    std::int32_t lineOfOffset(std::size_t offset) const;

    ProgramBytes buffer_;
    std::vector<std::size_t, LargeBufferAllocator<std::size_t>> lineStarts_;
    std::size_t textSize_ = 0; // the lines with their terminators, without the padding
};

} // namespace palvane
