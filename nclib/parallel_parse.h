// Parsing the lines of a long program on several threads before its block list is walked.
// While a program runs straight on (no call, return, contour or end), its k-th block is its
// k-th line, so those lines can be parsed into their nodes in any order and at once.
#pragma once

#include "palvane.h"
#include "program_text.h"
#include "run_state.h"

#include <cstddef>

namespace palvane {

// Programs from this many lines on are parsed on several threads; for shorter ones starting
// the threads costs more than it saves.
inline constexpr std::size_t kParallelParseLines = std::size_t{1} << 16;

// Parses line k into nodes[k] as the list builder does (defaults, source line number, words,
// linked to nodes[k + 1]) for the lines from the first on, on several threads, up to the
// first line whose parse fails or whose node changes the course of the walk. Returns that line's
// index, or the line count when there is none: every line before it is parsed; its node and those
// after it are left unspecified for the caller. The run state is only read.
std::size_t ParseStraightRun(const NCRunState& state, const ProgramText& program,
                             TSourceLine* nodes);

} // namespace palvane
