#include "compensation_path.h"

#include "error_texts.h"

namespace palvane {

namespace {
constexpr std::uint16_t kStartLeft = 41;
constexpr std::uint16_t kStartRight = 42;
} // namespace

bool takesCompensationPath(const NCRunState& state, const TSourceLine& node) {
    return node.CompG == kStartLeft || node.CompG == kStartRight ||
           state.CompState == kCompensationActive;
}

bool runCompensationPath(NCRunState& state, TSourceLine&) {
    // The offset routine is not part of this build: no offset segment can be produced, and
    // running the block uncompensated would cut the wrong contour.
    setError(state, kCompensationNoSegment, state.LineNo);
    return false;
}

void clearCompensation(NCRunState& state) {
    state.CompState = kCompensationOff;
    state.CompSide = 0;
    state.ToolRadius = 0.0;
    state.CompInput = TCompInput{};
    state.CompResult = TCompResult{};
}

} // namespace palvane
