#include "axis_switches.h"

namespace cardsim {
namespace {

// The largest multiple of step (plus offset) at or below value.
std::int64_t markAtOrBelow(std::int64_t value, std::int64_t step, std::int64_t offset) {
    const std::int64_t shifted = value - offset;
    std::int64_t quotient = shifted / step;
    if (shifted % step != 0 && shifted < 0) {
        --quotient;
    }
    return quotient * step + offset;
}

} // namespace

std::optional<std::int64_t> AxisSwitches::indexPassed(std::int64_t from, std::int64_t to) const {
    if (from == to) {
        return std::nullopt;
    }
    const std::int64_t spacing = settings_.indexSpacing;
    const std::int64_t offset = settings_.indexOffset;
    if (to > from) {
        const std::int64_t mark = markAtOrBelow(from, spacing, offset) + spacing;
        return mark <= to ? std::optional<std::int64_t>(mark) : std::nullopt;
    }
    std::int64_t mark = markAtOrBelow(from, spacing, offset);
    if (mark == from) {
        mark -= spacing;
    }
    return mark >= to ? std::optional<std::int64_t>(mark) : std::nullopt;
}

std::optional<std::int64_t> AxisSwitches::homeEntered(std::int64_t from, std::int64_t to) const {
    if (homeActive(from) || !homeActive(to)) {
        // Only the way into the switch counts; a jump across it is not seen.
        return std::nullopt;
    }
    const std::int64_t lowEdge = settings_.homePosition;
    const std::int64_t highEdge = lowEdge + settings_.homeWidth - 1;
    return to > from ? lowEdge : highEdge;
}

} // namespace cardsim
