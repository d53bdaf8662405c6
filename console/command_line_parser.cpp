/*
 * Works on text alone: the comment goes first, then the spaces, then the parentheses are checked
 * and the text between them is sliced at its commas. Whether the name exists and what an argument
 * means is left to ExecCmdLine, which calls CheckParamCount and raiseNoSuchCommand once it has
 * looked up the row. Nothing is kept between calls.
 */
#include "command_line_parser.h"

#include "command_line_errors.h"

#include <algorithm>

namespace kelmor {
namespace {

constexpr char kCommentMark = ';';
constexpr char kSpace = ' ';

// The texts are the same in both editions; the commas after their first words are full-width.
constexpr std::string_view kNoSuchCommandText = "没有该指令,指令错误:";
constexpr std::string_view kTooManyText = "Too much parameters，Command terminated:";
constexpr std::string_view kTooFewText = "Lack of parameter，Command terminated:";

// Spaces go wherever they stand, also inside a name or number: "QX_Axis( 1 2 )" becomes
// "QX_Axis(12)". Tabs stay.
std::string withoutSpaces(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return c != kSpace; });
    return compact;
}

bool hasOneParenthesisPairAtTheEnd(std::string_view compact) {
    std::string parentheses;
    for (char c : compact) {
        if (c == '(' || c == ')') {
            parentheses += c;
        }
    }
    // The first test also guards back(), which must not be called on an empty string.
    return parentheses == "()" && compact.back() == ')';
}

} // namespace

[[noreturn]] void raiseNoSuchCommand(const std::string& line) {
    throw CommandRangeError(std::string(kNoSuchCommandText) + line);
}

void CheckParamCount(const std::string& line, std::size_t given, std::size_t expected) {
    if (given > expected) {
        throw CommandRangeError(std::string(kTooManyText) + line);
    }
    if (given < expected) {
        throw CommandRangeError(std::string(kTooFewText) + line);
    }
}

ParsedCommandLine parseCommandLine(std::string_view line) {
    ParsedCommandLine parsed;
    if (line.empty() || line.front() == kCommentMark) {
        return parsed;
    }
    const std::string compact = withoutSpaces(line.substr(0, line.find(kCommentMark)));
    if (compact.empty()) {
        return parsed;
    }
    if (!hasOneParenthesisPairAtTheEnd(compact)) {
        raiseNoSuchCommand(std::string());
    }
    const std::size_t open = compact.find('(');
    // For "QX_LnXY(1,2)" open is 7 and the size 12, so 3 characters from index 8 give "1,2".
    const std::string_view argumentText =
        std::string_view(compact).substr(open + 1, compact.size() - open - 2);
    const std::size_t count =
        argumentText.empty() ? 0 : std::count(argumentText.begin(), argumentText.end(), ',') + 1;
    parsed.quotedLine = count >= 1 && count <= kMaxCommandArguments ? std::string(line) : compact;
    if (count > kMaxCommandArguments) {
        raiseNoSuchCommand(parsed.quotedLine);
    }
    parsed.holdsCommand = true;
    parsed.name = compact.substr(0, open);
    parsed.argumentCount = count;
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // After the last comma find gives npos, which min turns into the end of the text. An empty
        // piece still counts: "1," yields "1" and "".
        const std::size_t comma = std::min(argumentText.find(',', start), argumentText.size());
        parsed.arguments[i] = std::string(argumentText.substr(start, comma - start));
        start = comma + 1;
    }
    return parsed;
}

} // namespace kelmor
