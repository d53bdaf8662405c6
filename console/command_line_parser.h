// Splits a command-file line into its command name and arguments: comment cut at the first
// ";", spaces removed, one "(" followed by one ")" that ends the line, at most ten
// comma-separated arguments. No card and no conversion is involved.
#pragma once

#include "command_table.h"

#include <array>
#include <string>
#include <string_view>

namespace kelmor {

struct ParsedCommandLine {
    bool holdsCommand = false; // false for an empty, blank or comment-only line
    std::string name;
    std::array<std::string, kMaxCommandArguments> arguments;
    std::size_t argumentCount = 0;
    // The line as the error texts quote it: as written when it has arguments, else without
    // its comment and spaces.
    std::string quotedLine;
};

// Parses one line; raises CommandRangeError ("no such command") for a malformed line or more
// than ten arguments.
ParsedCommandLine parseCommandLine(std::string_view line);

// Raises CommandRangeError when given differs from expected, quoting the line.
void CheckParamCount(const std::string& line, std::size_t given, std::size_t expected);

// Raises the range error of a line that names no command.
[[noreturn]] void raiseNoSuchCommand(const std::string& line);

} // namespace kelmor
