// Parsing one block: every word letter followed by its number, checked and stored in the
// block node. One pass over the line, no allocation.
#pragma once

#include "palvane.h"
#include "run_state.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace palvane {

// The words of the line into the node, as ParseLine does, leaving the run state untouched
// (it only reads the feed conversion's settings): 0, or the error code for the line. The line
// is followed in memory as ParseLine asks.
std::uint8_t ParseWords(const NCRunState& state, std::string_view line, const char* lineText,
                        TSourceLine& node);

// ParseLine: parses the line (index counts from 0) into the node, which must hold its
// defaults; the node's text is set to lineText, the line's text. The line must be followed in
// memory by its zero terminator and at least 16 readable bytes (ProgramText keeps them): numbers
// are read 8 bytes at a time. False with ErrorCode and ErrorLine set. A zero byte with other
// characters after it is error 5: the node's text would end there and hide them. So is a
// digit, sign or point after skipped characters that follow a number directly (X1<tab>0,
// X10,5), or after an E that follows a number (X1E-05, an exponent): the number would end at
// the first of them and run otherwise than it reads. So is a line whose words contradict each
// other (an axis, offset or R word twice, R with an offset, two G codes of one group), and G20.
bool ParseLine(NCRunState& state, std::int32_t index, std::string_view line, const char* lineText,
               TSourceLine& node);

} // namespace palvane
