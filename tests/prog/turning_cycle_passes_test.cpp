// Roughing passes of the turning cycles: levels stepped from the cycle point up to the
// element's start, each cut up to the element.
#include "prog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;

enum class Cycle { G71, G72 };

struct PassCase {
    std::string name;
    Cycle cycle;
    TCycleElement element;
    int count;
    double step;
    std::vector<double> lengths;
};

TCycleElement element(int kind, double cycleZ, double cycleX, double startZ, double startX,
                      double endZ, double endX, double depth, double centreZ = 0.0,
                      double centreX = 0.0) {
    TCycleElement e{};
    e.kind = kind;
    e.cycleZ = cycleZ;
    e.cycleX = cycleX;
    e.startZ = startZ;
    e.startX = startX;
    e.endZ = endZ;
    e.endX = endX;
    e.centreZ = centreZ;
    e.centreX = centreX;
    e.depth = depth;
    return e;
}

const double kRoot84 = std::sqrt(84.0);

std::vector<PassCase> cases() {
    return {
        // A taper from X 40 (Z -40) out to X 50 (Z -50), roughed from X 52 at Z 2 in steps of
        // 2: levels 50 down to 40, each cut to the taper.
        {"TaperAcrossX",
         Cycle::G71,
         element(1, 2, 52, -40, 40, -50, 50, -2.0),
         6,
         -2.0,
         {-52, -50, -48, -46, -44, -42}},
        // A quarter arc from (Z 0, X 20) to (Z -10, X 30) about (Z -10, X 20): level 32 lies
        // beyond it and cuts to its end, the others meet the arc.
        {"QuarterArc",
         Cycle::G71,
         element(2, 2, 36, 0, 20, -10, 30, -4.0, -10, 20),
         4,
         -4.0,
         {-12, -6, -10 + kRoot84 - 2, -2}},
        // Levels stop short of the element's start where the depth does not divide the span.
        {"SpanNotAWholeNumberOfSteps",
         Cycle::G71,
         element(1, 0, 10, -5, 3, -8, 9, -3.0),
         2,
         -3.0,
         {-7, -5.5}},
        // G72: levels along Z, cuts across X.
        {"FaceAlongZ",
         Cycle::G72,
         element(1, 2, 52, -6, 20, 0, 50, -2.0),
         4,
         -2.0,
         {-2, -12, -22, -32}},
        {"EmptyElement", Cycle::G71, element(0, 2, 52, -40, 40, -50, 50, -2.0), 0, -2.0, {}},
        {"ZeroDepth", Cycle::G71, element(1, 2, 52, -40, 40, -50, 50, 0.0), 0, 0.0, {}},
        {"DepthAwayFromTheElement",
         Cycle::G71,
         element(1, 2, 52, -40, 40, -50, 50, 2.0),
         0,
         2.0,
         {}},
        {"CyclePointPastTheStart",
         Cycle::G71,
         element(1, 2, 39, -40, 40, -50, 50, -2.0),
         0,
         -2.0,
         {}},
        {"DepthTooSmallForTheSpan",
         Cycle::G71,
         element(1, 2, 52, -40, 40, -50, 50, -1e-8),
         0,
         -1e-8,
         {}},
    };
}

// A case shows as its name in test listings.
void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class RoughingPasses : public testing::TestWithParam<PassCase> {};

TEST_P(RoughingPasses, FollowTheElement) {
    const PassCase& c = GetParam();
    const TCycleResult result =
        c.cycle == Cycle::G71 ? CycleProcRe(c.element) : CycleProcIm(c.element);
    ASSERT_EQ(result.count, c.count);
    EXPECT_NEAR(result.step, c.step, kTolerance);
    ASSERT_EQ(result.count == 0, result.passes == nullptr);
    for (int i = 0; i < result.count; ++i) {
        EXPECT_NEAR(result.passes[i], c.lengths[static_cast<size_t>(i)], kTolerance)
            << "pass " << i + 1;
    }
    FreeMemory(result.passes);
}

INSTANTIATE_TEST_SUITE_P(Elements, RoughingPasses, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<PassCase>& info) {
                             return info.param.name;
                         });

// Elements roughed from the last to the first, each from where the previous element's passes
// left the tool, cover the span from the cycle point to the contour start level by level.
TEST(RoughingPasses, ElementsContinueWhereTheLastLeftOff) {
    // Contour from (Z 0, X 20) to (Z -20, X 30), then to (Z -40, X 40).
    const TCycleResult last = CycleProcRe(element(1, 2, 44, -20, 30, -40, 40, -2.5));
    ASSERT_EQ(last.count, 5); // levels 41.5 (beyond the end: to Z -40), 39, 36.5, 34, 31.5
    EXPECT_NEAR(last.passes[0], -42.0, kTolerance);
    EXPECT_NEAR(last.passes[1], -40.0, kTolerance);
    EXPECT_NEAR(last.passes[4], -25.0, kTolerance);
    const double toolX = 44 + last.count * last.step;
    FreeMemory(last.passes);
    const TCycleResult first = CycleProcRe(element(1, 2, toolX, 0, 20, -20, 30, -2.5));
    ASSERT_EQ(first.count, 4); // 29, 26.5, 24, 21.5; the rest is left to the finishing contour
    EXPECT_NEAR(first.passes[0], -20.0, kTolerance);
    EXPECT_NEAR(first.passes[3], -5.0, kTolerance);
    FreeMemory(first.passes);
}

TEST(RoughingPasses, AnElementWithoutPassesGivesNoArrayAndFreeMemoryTakesThat) {
    // A host frees every result's array, also the empty one of an element that needs no pass:
    // its cycle point within one depth of the element, a depth of 0, an unknown kind.
    const TCycleElement elements[] = {
        element(1, 2, 21, 0, 20, -20, 30, -2.5),
        element(1, 2, 44, 0, 20, -20, 30, 0.0),
        element(7, 2, 44, 0, 20, -20, 30, -2.5),
    };
    for (const TCycleElement& e : elements) {
        for (const TCycleResult& result : {CycleProcRe(e), CycleProcIm(e)}) {
            EXPECT_EQ(result.count, 0);
            EXPECT_EQ(result.passes, nullptr);
            FreeMemory(result.passes);
        }
    }
}

} // namespace
