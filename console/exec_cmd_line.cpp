/*
 * Runs one line from text to card call: parse, look up, check the count, convert, call, then
 * pause. Every step that can reject the line comes before the call, so a line with one bad
 * argument reaches the card not at all. The one piece of shared state is the hook, which is told
 * of accepted card calls.
 */
#include "exec_cmd_line.h"

#include "command_line_parser.h"
#include "command_numbers.h"
#include "command_table.h"

#include "platform/clock.h"

#include <algorithm>

namespace kelmor {
namespace {

// Converts the arguments by the row's kinds; all of them before anything is called.
CommandValues convertArguments(const CommandEntry& row, const ParsedCommandLine& parsed) {
    CommandValues values{};
    // Indexing by the row's kinds relies on CheckParamCount having matched the counts first.
    for (std::size_t i = 0; i < row.argumentKinds.size(); ++i) {
        const std::string& text = parsed.arguments[i];
        switch (row.argumentKinds[i]) {
        case kIntegerArgument: {
            const auto value = convertCommandInteger(text);
            if (!value) {
                throw CommandConversionError("'" + text + "' is not a valid integer value");
            }
            values[i].integer = *value;
            break;
        }
        case kRealArgument: {
            const auto value = convertCommandReal(text);
            if (!value) {
                throw CommandConversionError("'" + text + "' is not a valid floating point value");
            }
            values[i].real = *value;
            break;
        }
        default: break; // text arguments are taken as written and not used
        }
    }
    return values;
}

AcceptedCommandHook acceptedCommandHook = nullptr;

void pause(std::int32_t milliseconds) {
    // Zero and negative delays return at once; longer ones are capped at kMaxDelayMs.
    if (milliseconds > 0) {
        qxplatform::sleepMilliseconds(
            static_cast<std::uint32_t>(std::min(milliseconds, kMaxDelayMs)));
    }
}

} // namespace

void ExecCmdLine(std::string_view line, std::int32_t& status) {
    // Cleared first, so a blank line, a delay or a thrown error leaves 0.
    status = 0;
    const ParsedCommandLine parsed = parseCommandLine(line);
    if (!parsed.holdsCommand) {
        return;
    }
    const CommandEntry* row = findCommand(parsed.name);
    if (row == nullptr) {
        raiseNoSuchCommand(parsed.quotedLine);
    }
    CheckParamCount(parsed.quotedLine, parsed.argumentCount, row->argumentKinds.size());
    const CommandValues values = convertArguments(*row, parsed);
    if (row->action == CommandAction::Delay) {
        pause(values[0].integer);
        return;
    }
    status = row->call(values);
    // The hook runs before the pause and is not told of delays or refused calls.
    if (status == crOk && acceptedCommandHook != nullptr) {
        acceptedCommandHook(*row, values);
    }
    pause(static_cast<std::int32_t>(row->pauseAfterMs));
}

AcceptedCommandHook setAcceptedCommandHook(AcceptedCommandHook hook) {
    // Handing back the old hook lets a caller restore it later; nullptr switches reporting off.
    AcceptedCommandHook previous = acceptedCommandHook;
    acceptedCommandHook = hook;
    return previous;
}

} // namespace kelmor
