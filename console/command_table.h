// The commands a command file may call: every row names a QX820 function (or the program's own
// QX_Delay), the kinds of the arguments it is written with, a pause after the call and the
// binding that calls the function with the converted arguments.
#pragma once

#include "qx820.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelmor {

constexpr std::size_t kMaxCommandArguments = 10;

// One converted argument: an integer or a real, as the row's kind says.
struct CommandValue {
    std::int32_t integer = 0;
    double real = 0.0;
};
using CommandValues = std::array<CommandValue, kMaxCommandArguments>;

// Calls the card function with the converted arguments; getters get a scratch variable.
using CardCall = TCardResult (*)(const CommandValues& values);

// Argument kinds in CommandEntry::argumentKinds.
constexpr char kIntegerArgument = 'i';
constexpr char kRealArgument = 'r';
constexpr char kTextArgument = 't'; // taken as written, never converted

enum class CommandAction {
    CallCard, // call the bound card function
    Delay,    // the program's own pause of the given milliseconds
};

struct CommandEntry {
    std::string_view name;          // compared exactly, case included
    std::string_view argumentKinds; // one kind letter per argument, in the order written
    std::uint32_t pauseAfterMs;     // pause after the call, whatever its status
    CommandAction action;
    CardCall call; // the binding; nullptr for QX_Delay
};

// The 125 commands in the order they are searched.
std::span<const CommandEntry> CommandTable();
// The row of that name, or nullptr.
const CommandEntry* findCommand(std::string_view name);

} // namespace kelmor
