// Parsing one block: every word letter followed by its number, checked and stored in the
// block node. One pass over the line, no allocation.
#pragma once

#include "palvane.h"
#include "run_state.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace palvane {

// The number text following a word letter, and its digits collected on the way.
struct ScannedNumber {
    std::size_t length = 0; // characters after the letter
    std::uint8_t error = 0; // 0, 5 (malformed) or 6 (missing)
    bool negative = false;
    bool hasPoint = false;
    std::size_t digits = 0;
    std::size_t fractionDigits = 0;
    std::uint64_t mantissa = 0; // the digits' value while there are at most 19 of them
    bool exact = true;          // false when there are more
};

// ScanWordNumber: the number text following the letter at position p (0-based): digits,
// "+", "-" and "."; a sign only first, at most one point. The line must be followed in memory
// by its zero terminator and at least 16 readable bytes (ProgramText keeps them).
ScannedNumber ScanWordNumber(std::string_view line, std::size_t p);

// The scanned text as a decimal real ("." as point, optional sign, at least one digit, no
// exponent); false when it has no digit or its value is not finite.
bool ConvertReal(std::string_view text, const ScannedNumber& scanned, double& value);
// The scanned text as a decimal integer with an optional sign; false with a point, without a
// digit, or beyond every integer word's range.
bool ConvertInteger(std::string_view text, const ScannedNumber& scanned, std::int32_t& value);

// The words of the line into the node, as ParseLine does, leaving the run state untouched
// (it only reads the feed conversion's settings): 0, or the error code for the line.
std::uint8_t ParseWords(const NCRunState& state, std::string_view line, const char* lineText,
                        TSourceLine& node);

// ParseLine: parses the line (index counts from 0) into the node, which must hold its
// defaults; the node's text is set to lineText (the line's text with its terminator and
// padding, as for ScanWordNumber). False with ErrorCode and ErrorLine set.
bool ParseLine(NCRunState& state, std::int32_t index, std::string_view line, const char* lineText,
               TSourceLine& node);

} // namespace palvane
