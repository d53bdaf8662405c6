/*
 * Sorts the exception that guardExport caught by its type and records the matching error code.
 */
#include "export_guard.h"

#include "error_texts.h"

#include <new>
#include <stdexcept>

namespace palvane {

void exceptionReachedExport(NCRunState& state, std::int32_t line) noexcept {
    std::uint8_t code = kInternalError;
    try {
        // Needs an exception being handled; without one, this calls std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        code = kOutOfMemory;
    } catch (const std::length_error&) {
        code = kOutOfMemory;
    } catch (...) {
    }
    setError(state, code, line);
}

} // namespace palvane
