// Arc blocks run on the simulated card, one program each: half circles by radius whose chord
// comes out longer than the diameter by the rounding of their decimals or of their end to
// pulses run as the half circle in their direction; a chord longer by more, or a centre form
// that lacks an offset of its plane, stops the run at the arc's line with nothing sent for it.
// Arcs whose ends are written finer than the pulse run on their written circle.
#include "nc_card_run.h"

#include "error_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

using nctest::CardSegment;
using nctest::lineTo;

// An arc in the XY plane about (cx, cy).
CardSegment arcXY(double x, double y, double cx, double cy, bool counterClockwise) {
    return CardSegment{true, {x, y, 0.0}, {0, 1}, {cx, cy}, counterClockwise};
}

// An arc in the ZX plane about (cx, cz); its sense as the card reads it, X before Z.
CardSegment arcZX(double x, double z, double cx, double cz, bool counterClockwiseXZ) {
    return CardSegment{true, {x, 0.0, z}, {0, 2}, {cx, cz}, counterClockwiseXZ};
}

constexpr std::int32_t kRunsToTheEnd = 0;

struct ArcCase {
    const char* name;
    const char* program;
    double equivalent; // units per pulse of every axis
    // What the card takes into its list, in order (the moves before the arc alone when the
    // arc is refused).
    std::vector<CardSegment> sent;
    // The line of the arc refused with error 9, or kRunsToTheEnd.
    std::int32_t errorLine;
};

// A case shows as its name in test listings.
void PrintTo(const ArcCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ArcCase> cases() {
    return {
        {"HalfCircleByNegativeRadiusInDecimals",
         "G90G01X-9.92Y-15.99F3000\nG02X-9.92Y-21.17R-2.59\nM30\n",
         0.001,
         {lineTo(-9.92, -15.99), arcXY(-9.92, -21.17, -9.92, -18.58, false)},
         kRunsToTheEnd},
        // The end rounds to Y -21.171 on a pulse of 0.003: the chord is 5.181 over a diameter
        // of 5.18, and the half circle on it runs.
        {"HalfCircleLongerAfterRoundingToPulses",
         "G90G01X-9.92Y-15.99F3000\nG02X-9.92Y-21.17R-2.59\nM30\n",
         0.003,
         {lineTo(-9.921, -15.99), arcXY(-9.921, -21.171, -9.921, -18.5805, false)},
         kRunsToTheEnd},
        {"SmallHalfCircleCounterClockwise",
         "G90G01X0Y0.1F3000\nG03X0Y0.4R0.15\nM30\n",
         0.001,
         {lineTo(0, 0.1), arcXY(0, 0.4, 0, 0.25, true)},
         kRunsToTheEnd},
        {"HalfCircleInWholeNumbers",
         "G90G00X5Y5\nG01X0Y0F3000\nG02X10Y0R5\nM30\n",
         0.001,
         {lineTo(5, 5), lineTo(0, 0), arcXY(10, 0, 5, 0, false)},
         kRunsToTheEnd},
        {"HalfCircleInTheZXPlaneInDecimals",
         "G90G01X0Y0Z0.1F3000\nG18G02Z0.4X0R0.15\nM30\n",
         0.001,
         {lineTo(0, 0, 0.1), arcZX(0, 0.4, 0, 0.25, true)},
         kRunsToTheEnd},
        // The end rounds to X 100 while R stays 50.002: the card is sent the radius 50 that
        // keeps the written centre, not one that lifts the centre off the chord by 0.447.
        {"HalfCircleWrittenFinerThanThePulse",
         "G90G02X100.004Y0R50.002F3000\nM30\n",
         0.01,
         {arcXY(100, 0, 50, 0, false)},
         kRunsToTheEnd},
        {"ChordLongerWithinTheTolerance",
         "G90G01X0Y0.1F3000\nG03X0Y0.409R0.15\nM30\n",
         0.001,
         {lineTo(0, 0.1), arcXY(0, 0.409, 0, 0.2545, true)},
         kRunsToTheEnd},
        {"ChordLongerBeyondTheTolerance",
         "G90G01X0Y0.1F3000\nG03X0Y0.411R0.15\nM30\n",
         0.001,
         {lineTo(0, 0.1)},
         2},
        // The absent J would put the centre 10000 above (5, 0), as far from the end as from
        // the start: a near-straight arc of radius 10000.
        {"CentreWithoutJ", "G90G01X10Y0F3000\nG02X0Y0I-5\nM30\n", 0.001, {lineTo(10, 0)}, 2},
        {"CentreWithoutJFromTheOrigin",
         "G90G00X1Y1\nG01X0Y0F3000\nG02X5Y5I5\nM30\n",
         0.001,
         {lineTo(1, 1), lineTo(0, 0)},
         3},
        {"CentreWithoutIInTheZXPlane",
         "G90G01X1Y0Z0F3000\nG18G02Z10X1K5\nM30\n",
         0.001,
         {lineTo(1, 0, 0)},
         2},
        {"CentreWithoutKInTheYZPlane",
         "G90G01X0Y1Z0F3000\nG19G03Y11Z0J5\nM30\n",
         0.001,
         {lineTo(0, 1, 0)},
         2},
        // Under cutter compensation the arc is looked at while the block before it runs.
        {"CentreWithoutJLookedAtUnderCompensation",
         "G90G00X20Y-10\nG41G01X10Y0D1F6000\nG03X-10Y0I-10\nG03X10Y0I10J0\nG40G01X10Y-10\nM30\n",
         0.001,
         {lineTo(20, -10)},
         3},
        // The contour is read after the approach to the cycle's start (X 21, Z 2.5).
        {"CentreWithoutIInATurningContour",
         "G18\nG01X20Z2F6000\nG71O10P11U1W0.5R-10Q2F3000\nM30\nN10G01X10Z0\n"
         "N11G03X10Z-10K-5\n",
         0.001,
         {lineTo(20, 0, 2), lineTo(21, 0, 2.5)},
         6},
    };
}

class ArcBlockRun : public nctest::NcRunTest, public testing::WithParamInterface<ArcCase> {};

TEST_P(ArcBlockRun, RunsAsTheHalfCircleOrStopsAtItsLine) {
    const ArcCase& c = GetParam();
    state().AxisEquivalent = {c.equivalent, c.equivalent, c.equivalent, c.equivalent};
    load(c.program);
    if (c.errorLine == kRunsToTheEnd) {
        ASSERT_EQ(run(), palvane::kRunEnded)
            << int(state().ErrorCode) << " at line " << state().ErrorLine;
        nctest::expectSegments(nctest::cardSegments(), c.sent);
        runCardToRest();
        const auto end = profilePoint();
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(end[axis], c.sent.back().end[axis], 1e-6) << "axis " << axis;
        }
        return;
    }
    EXPECT_EQ(run(), palvane::kRunError);
    EXPECT_EQ(state().ErrorCode, palvane::kInvalidArc);
    EXPECT_EQ(state().ErrorLine, c.errorLine);
    nctest::expectSegments(nctest::cardSegments(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcBlockRun, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ArcCase>& info) {
                             return info.param.name;
                         });

constexpr double kPulse = 0.01;

struct CircleCase {
    const char* name;
    const char* program; // on a pulse of kPulse, from the origin
    // The written circle in the plane's axes, the lower axis first.
    std::array<double, 2> centre;
    double radius;
    bool counterClockwise;
};

void PrintTo(const CircleCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<CircleCase> circleCases() {
    return {
        {"HalfCircleWhoseEndRoundsInward",
         "G90G02X100.004Y0R50.002F3000\nM30\n",
         {50.002, 0},
         50.002,
         false},
        {"SmallHalfCircleWhoseEndRoundsInward",
         "G90G02X20.004Y0R10.002F3000\nM30\n",
         {10.002, 0},
         10.002,
         false},
        {"HalfCircleWhoseEndRoundsOutward",
         "G90G03X99.996Y0R49.998F3000\nM30\n",
         {49.998, 0},
         49.998,
         true},
        {"StartAndEndRoundInward",
         "G90G01X-0.004Y0F3000\nG02X99.994Y0R50\nM30\n",
         {49.995, -std::sqrt(50.0 * 50.0 - 49.999 * 49.999)},
         50.0,
         false},
        {"MoreThanAHalfCircle",
         "G90G03X99.996Y0R-50.002F3000\nM30\n",
         {49.998, -std::sqrt(50.002 * 50.002 - 49.998 * 49.998)},
         50.002,
         true},
        // Z first in the plane: the card reads the sense with X first.
        {"HalfCircleInTheZXPlane",
         "G90G18G02Z100.004X0R50.002F3000\nM30\n",
         {0, 50.002},
         50.002,
         true},
    };
}

class ArcCircleRun : public nctest::NcRunTest, public testing::WithParamInterface<CircleCase> {};

// Arcs written finer than the pulse: the card draws each on a circle within a pulse of the
// written one (centre and radius together), whether rounding to pulses makes the chord shorter
// or longer, in the written sense, and runs it to its end.
TEST_P(ArcCircleRun, KeepsTheWrittenCircleWithinAPulse) {
    const CircleCase& c = GetParam();
    state().AxisEquivalent = {kPulse, kPulse, kPulse, kPulse};
    load(c.program);
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    const std::vector<CardSegment> sent = nctest::cardSegments();
    ASSERT_FALSE(sent.empty());
    const CardSegment& arc = sent.back();
    ASSERT_TRUE(arc.arc);
    EXPECT_EQ(arc.counterClockwise, c.counterClockwise);
    const auto [first, second] = arc.planeAxes;
    const double radius = std::hypot(arc.end[static_cast<std::size_t>(first)] - arc.centre[0],
                                     arc.end[static_cast<std::size_t>(second)] - arc.centre[1]);
    const double offCircle = std::hypot(arc.centre[0] - c.centre[0], arc.centre[1] - c.centre[1]) +
                             std::fabs(radius - c.radius);
    EXPECT_LE(offCircle, kPulse) << testing::PrintToString(arc);
    runCardToRest();
    const auto end = profilePoint();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(end[axis], arc.end[axis], 1e-6) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcCircleRun, testing::ValuesIn(circleCases()),
                         [](const testing::TestParamInfo<CircleCase>& info) {
                             return info.param.name;
                         });

} // namespace
