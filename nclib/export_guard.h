// No exception leaves an export: the body of every export that allocates runs here, and an
// exception becomes an error of the library (out of memory, error 20) with the export's
// failure result.
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

// Sets the error of the exception being handled: 20 for out of memory (std::bad_alloc, or a
// container asked for more than it can hold), 21 for anything else.
void exceptionReachedExport(NCRunState& state, std::int32_t line) noexcept;

// Runs body(); when it throws, sets the error at this line, runs cleanup() (which should
// not throw; what it throws is dropped) and returns failure.
template <typename Result, typename Body, typename Cleanup>
Result guardExport(Result failure, std::int32_t line, Body&& body, Cleanup&& cleanup) noexcept {
    try {
        return body();
    } catch (...) {
        exceptionReachedExport(runState(), line);
    }
    try {
        cleanup();
    } catch (...) {
    }
    return failure;
}

// The same for an export without a result.
template <typename Body, typename Cleanup>
void guardExport(std::int32_t line, Body&& body, Cleanup&& cleanup) noexcept {
    guardExport(
        0, line,
        [&body] {
            body();
            return 0;
        },
        cleanup);
}

inline void noCleanup() {}

} // namespace palvane
