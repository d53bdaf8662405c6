#include "run_state.h"

namespace palvane {

NCRunState& runState() {
    static NCRunState state;
    return state;
}

void resetRunState() {
    runState() = NCRunState{};
}

void freeBlockList(NCRunState& state) {
    state.FirstNode = nullptr;
    state.CurrentNode = nullptr;
    state.LastNode = nullptr;
    state.Blocks.clear();
    state.CycleContourCounts.clear();
}

void setError(NCRunState& state, std::uint8_t code, std::int32_t line) {
    setError(state, code, line, nullptr);
}

void setError(NCRunState& state, std::uint8_t code, std::int32_t line, const char* text) {
    state.ErrorCode = code;
    state.ErrorLine = line;
    state.ErrorText = text;
}

} // namespace palvane
