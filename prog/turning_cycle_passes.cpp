// Roughing passes of the turning cycles, one contour element at a time.
//
// The tool stands at the cycle point. Each pass steps one depth of cut further across
// (G71: across X; G72: across Z) and cuts along the other axis from the cycle point up to the
// element; pass levels continue until they reach the level of the element's start, where the
// previous element (roughed next, as elements are taken from the last to the first) takes
// over. A level that does not meet the element cuts along it up to its end. The
// element's direction is not in the record, so an arc is taken to lie between its end points
// along the cutting axis, which the quarter and smaller arcs of a turned profile do.
#include "plane_geometry.h"
#include "prog.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using prog::kLengthTolerance;

constexpr int32_t kLineKind = 1;
constexpr int32_t kArcKind = 2;
// A depth of cut so small against the span that it would give more passes than this is taken
// as a mistake in the program: such an element is not roughed.
constexpr double kMostPasses = 100000.0;

// An element in cycle coordinates: "across" is the axis the passes step along, "along" the
// axis they cut along.
struct CycleAxes {
    double across, along;
};

struct CycleElement {
    int32_t kind;
    CycleAxes cycle, start, end, centre;
    double depth;
};

// Where a cut at a level across meets the element, along the cutting axis.
double alongAtLevel(const CycleElement& element, double level) {
    const double low = std::min(element.start.across, element.end.across);
    const double high = std::max(element.start.across, element.end.across);
    if (level < low - kLengthTolerance || level > high + kLengthTolerance) {
        // The cut does not meet the element: it runs along the element up to its end, where
        // the next element takes over.
        return element.end.along;
    }
    const double rise = element.end.across - element.start.across;
    if (element.kind != kArcKind) {
        if (std::fabs(rise) < kLengthTolerance) {
            // An element along the cutting axis: the cut at its level skims it to its end.
            return element.end.along;
        }
        const double share = (level - element.start.across) / rise;
        return element.start.along + share * (element.end.along - element.start.along);
    }
    const double radius = std::hypot(element.start.across - element.centre.across,
                                     element.start.along - element.centre.along);
    const double offAcross = level - element.centre.across;
    const double half = std::sqrt(std::max(0.0, radius * radius - offAcross * offAcross));
    const double lowAlong = std::min(element.start.along, element.end.along) - kLengthTolerance;
    const double highAlong = std::max(element.start.along, element.end.along) + kLengthTolerance;
    double best = element.end.along;
    bool found = false;
    for (const double candidate : {element.centre.along - half, element.centre.along + half}) {
        if (candidate < lowAlong || candidate > highAlong) {
            continue;
        }
        // Of two points on the element, the cut meets the one nearer the cycle point first.
        if (!found ||
            std::fabs(candidate - element.cycle.along) < std::fabs(best - element.cycle.along)) {
            best = candidate;
            found = true;
        }
    }
    return best;
}

TCycleResult roughingPasses(const CycleElement& element) {
    TCycleResult result{};
    result.step = element.depth;
    if ((element.kind != kLineKind && element.kind != kArcKind) ||
        std::fabs(element.depth) < kLengthTolerance) {
        return result;
    }
    const double steps = (element.start.across - element.cycle.across) / element.depth;
    if (!(steps >= 1.0 - kLengthTolerance) || steps > kMostPasses) {
        return result;
    }
    const int count = static_cast<int>(std::floor(steps + kLengthTolerance));
    double* passes = new (std::nothrow) double[static_cast<size_t>(count)];
    if (passes == nullptr) {
        return result;
    }
    for (int pass = 1; pass <= count; ++pass) {
        const double level = element.cycle.across + pass * element.depth;
        passes[pass - 1] = alongAtLevel(element, level) - element.cycle.along;
    }
    result.count = count;
    result.passes = passes;
    return result;
}

// X is across for G71 (the passes step across X and cut along Z), Z for G72.
CycleElement inCycleAxes(const TCycleElement& element, bool acrossIsX) {
    const auto pair = [acrossIsX](double z, double x) {
        return acrossIsX ? CycleAxes{x, z} : CycleAxes{z, x};
    };
    return CycleElement{element.kind,
                        pair(element.cycleZ, element.cycleX),
                        pair(element.startZ, element.startX),
                        pair(element.endZ, element.endX),
                        pair(element.centreZ, element.centreX),
                        element.depth};
}

} // namespace

extern "C" {

PROG_API TCycleResult CycleProcRe(TCycleElement Element) {
    return roughingPasses(inCycleAxes(Element, true));
}

PROG_API TCycleResult CycleProcIm(TCycleElement Element) {
    return roughingPasses(inCycleAxes(Element, false));
}

PROG_API void FreeMemory(double* Passes) {
    delete[] Passes;
}

} // extern "C"
