// How the interpreter signals a line it cannot run. The run tells the two kinds apart: a range
// error (no such command, malformed line, wrong argument count) and a conversion error (an
// argument that is not a number of its kind). The texts are UTF-8.
#pragma once

#include <stdexcept>
#include <string>

namespace kelmor {

class CommandRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kelmor
