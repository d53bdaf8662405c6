// Runs one line of a command file: parses it, checks the argument count, converts the
// arguments and calls the named card function (or pauses for QX_Delay).
#pragma once

#include "command_line_errors.h"

#include <cstdint>
#include <string_view>

namespace kelmor {

// The longest pause QX_Delay makes; a longer one is cut to it, a negative one pauses not at
// all, so that a mistyped number cannot hold the program for ever.
constexpr std::int32_t kMaxDelayMs = 60 * 60 * 1000;

// Runs one line (UTF-8). status := 0 for a line without a command and for QX_Delay, else the
// card function's status sign-extended. Raises CommandRangeError for a line that names no
// command, is malformed or has the wrong argument count, and CommandConversionError for an
// argument that does not convert; then nothing has reached the card. Shows no message.
void ExecCmdLine(std::string_view line, std::int32_t& status);

} // namespace kelmor
