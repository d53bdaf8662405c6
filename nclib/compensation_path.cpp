#include "compensation_path.h"

#include "cutter_compensation.h"

namespace palvane {

namespace {
constexpr std::uint16_t kStartLeft = 41;
constexpr std::uint16_t kStartRight = 42;
} // namespace

bool takesCompensationPath(const NCRunState& state, const TSourceLine& node) {
    return node.CompG == kStartLeft || node.CompG == kStartRight ||
           state.CompState == kCompensationActive;
}

bool runCompensationPath(NCRunState& state, TSourceLine& node) {
    return node.CompG == kStartLeft || node.CompG == kStartRight ? StartCompensation(state, node)
                                                                 : StepCompensation(state, node);
}

void clearCompensation(NCRunState& state) {
    state.CompState = kCompensationOff;
    state.CompSide = 0;
    state.ToolRadius = 0.0;
    state.CompInput = TCompInput{};
    state.CompResult = TCompResult{};
}

} // namespace palvane
