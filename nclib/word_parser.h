// Parsing one block: every word letter followed by its number, checked and stored in the
// block node. One pass over the line, no allocation.
#pragma once

#include "palvane.h"
#include "run_state.h"

#include <cstddef>
#include <string_view>

namespace palvane {

// Where a word's number ends and what went wrong, if anything.
struct ScannedNumber {
    std::size_t length = 0; // characters after the letter
    std::uint8_t error = 0; // 0, 5 (malformed) or 6 (missing)
};

// ScanWordNumber: the number text following the letter at position p (0-based): digits,
// "+", "-" and "."; a sign only first, at most one point.
ScannedNumber ScanWordNumber(std::string_view line, std::size_t p);

// A decimal real ("." as point, optional sign, at least one digit, no exponent); false when
// the text is not one or its value is not finite.
bool ConvertReal(std::string_view text, double &value);
// A decimal integer with an optional sign; false when the text is not one or its magnitude
// exceeds every word's range.
bool ConvertInteger(std::string_view text, std::int32_t &value);

// ParseLine: parses the line (index counts from 0) into the node, which must hold its
// defaults; the node's text is set to lineText. False with ErrorCode and ErrorLine set.
bool ParseLine(NCRunState &state, std::int32_t index, std::string_view line, const char *lineText,
               TSourceLine &node);

} // namespace palvane
