// Runs one line of a command file: parses it, checks the argument count, converts the
// arguments and calls the named card function (or pauses for QX_Delay).
#pragma once

#include "command_line_errors.h"
#include "command_table.h"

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

// Told of every card call of the interpreter that the card accepted, with its row and its
// converted arguments, so that the program's records follow what a command file changed on
// the card (the output image follows QX_ExOpt). nullptr: nobody is told.
using AcceptedCommandHook = void (*)(const CommandEntry& row, const CommandValues& values);
// Installs the hook and returns the one it replaces.
AcceptedCommandHook setAcceptedCommandHook(AcceptedCommandHook hook);

} // namespace kelmor
