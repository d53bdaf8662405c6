/*
 * Owns the one run state, built on the first call of runState(), with the small helpers that reset
 * it, record errors and look up card axes, answering zero for numbers out of range.
 */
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
    // The counts are keyed by node address, so a leftover entry could match a new node placed at
    // the same address.
    state.CycleContourCounts.clear();
}

void setError(NCRunState& state, std::uint8_t code, std::int32_t line) {
    setError(state, code, line, nullptr);
}

// A null text drops the one left by an earlier error.
void setError(NCRunState& state, std::uint8_t code, std::int32_t line, const char* text) {
    state.ErrorCode = code;
    state.ErrorLine = line;
    state.ErrorText = text;
}

int mappedCardAxis(const NCRunState& state, int tableAxis) {
    if (tableAxis < 0 || tableAxis >= kTableAxisCount) {
        return 0;
    }
    const int axis = state.TableAxisMap[static_cast<std::size_t>(tableAxis)];
    return axis >= 1 && axis <= kCardAxisCount ? axis : 0;
}

double equivalentOf(const NCRunState& state, int cardAxis) {
    return cardAxis >= 1 && cardAxis <= kCardAxisCount
               ? state.AxisEquivalent[static_cast<std::size_t>(cardAxis - 1)]
               : 0.0;
}

} // namespace palvane
