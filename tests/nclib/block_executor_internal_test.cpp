// The executor's evaluation of a block without the card: modal codes and feeds, coordinates
// with G90/G91, increments, zoom and rounding to pulses, and the preparation of arcs.
#include "block_executor.h"
#include "error_texts.h"
#include "run_state.h"
#include "source_line.h"

#include "prog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace palvane;

// Every test gets a fresh fixture, so the run state below starts clean in each test but carries
// over from block to block inside one: modal code, modal feed, last target and error. Tests that
// evaluate several blocks in a row rely on that order.
class ExecutorLogic : public ::testing::Test {
protected:
    ExecutorLogic() {
        state.TableAxisMap = {1, 2, 3, 4};
        // One pulse is 0.001 on each axis, so the short decimals most tests program are already
        // whole pulses and rounding stays out of their results. Tests about rounding set a coarser
        // pulse.
        state.AxisEquivalent = {0.001, 0.001, 0.001, 0.001};
    }
    // Builds a block as the parser would leave it with just these words present. The defaults are
    // the absent marks and not zero, because a 0.0 is a programmed coordinate while an absent axis
    // keeps its place. Further words (F, U, I, J, R, Z) are set by the test afterwards.
    TSourceLine node(double x = kAbsentReal, double y = kAbsentReal,
                     std::uint16_t g = kAbsentWord) {
        TSourceLine line;
        InitSourceLine(line);
        line.X = x;
        line.Y = y;
        line.OtherG = g;
        return line;
    }
    NCRunState state;
};

// One row of the table below: what the block holds and the modal code planted beforehand, then the
// verdict and both codes expected after it. In `code`, kAbsentWord means the block has no G word.
struct ModalCase {
    const char* name;
    bool coordinates;
    std::uint16_t code;
    std::uint16_t modalBefore;
    bool accepted;
    std::uint16_t currentG;
    std::uint16_t modalAfter;
};

// With coordinates, a block's own code becomes current; 1 and 74 also stay modal, while 92 clears
// the modal code. Without a code the modal one is used, and lacking that the block is refused.
// Without coordinates, 4 and 28 pass and clear the modal code, whereas 29 and 1 are refused and
// leave it as it was.
TEST_F(ExecutorLogic, ModalEvaluationFollowsTheTableOfCodesAndCoordinates) {
    const ModalCase cases[] = {
        {"motion code with coordinates", true, 1, kNoMotionCode, true, 1, 1},
        {"cycle code with coordinates", true, 74, kNoMotionCode, true, 74, 74},
        {"other code with coordinates", true, 92, 1, true, 92, kNoMotionCode},
        {"coordinates under a modal code", true, kAbsentWord, 2, true, 2, 2},
        {"coordinates without any code", true, kAbsentWord, kNoMotionCode, false, kNoMotionCode,
         kNoMotionCode},
        {"dwell alone", false, 4, 1, true, 4, kNoMotionCode},
        {"G28 alone", false, 28, 1, true, 28, kNoMotionCode},
        {"G29 alone", false, 29, 1, false, kNoMotionCode, 1},
        {"G01 alone", false, 1, 1, false, kNoMotionCode, 1},
        {"nothing at all", false, kAbsentWord, 3, true, kNoMotionCode, 3},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one state, so the inputs are set again for each; otherwise a refusal in
        // one row could show up as the error of the next. CurrentG is deliberately not reset: G29
        // after G28 must itself bring it from 28 back to kNoMotionCode.
        state.ModalMotion = c.modalBefore;
        state.ErrorCode = 0;
        TSourceLine line = node(c.coordinates ? 10.0 : kAbsentReal, kAbsentReal, c.code);
        EXPECT_EQ(EvaluateModal(state, line), c.accepted);
        EXPECT_EQ(state.CurrentG, c.currentG);
        EXPECT_EQ(state.ModalMotion, c.modalAfter);
        EXPECT_EQ(state.ErrorCode, c.accepted ? 0 : kCodeWithoutCoordinates);
    }
}

TEST_F(ExecutorLogic, FeedIsModalAndANonMotionCodeForgetsIt) {
    TSourceLine first = node(1.0, kAbsentReal, 1);
    first.F = 0.05;
    ASSERT_TRUE(EvaluateModal(state, first));
    TSourceLine second = node(2.0);
    ASSERT_TRUE(EvaluateModal(state, second));
    EXPECT_EQ(second.F, 0.05) << "the block takes the modal feed";
    TSourceLine third = node(3.0);
    third.F = 0.02;
    ASSERT_TRUE(EvaluateModal(state, third));
    EXPECT_EQ(state.ModalFeed, 0.02);
    // G92 comes with a coordinate, so it is accepted, but as a code other than a motion it drops
    // the modal feed from 0.02 to 0.
    TSourceLine other = node(4.0, kAbsentReal, 92);
    ASSERT_TRUE(EvaluateModal(state, other));
    EXPECT_EQ(state.ModalFeed, 0.0);
}

// The blocks form one chain, each starting from the target of the one before: X goes 0, 5, 10, 15,
// 20, 2, 6. Reordering or removing a step changes the later expectations.
TEST_F(ExecutorLogic, AbsoluteIncrementalAndIncrementWordsGiveTheSameTargets) {
    state.Incremental = 1;
    TSourceLine a = node(5.0), b = node(5.0);
    ResolveCoordinates(state, a);
    ResolveCoordinates(state, b);
    EXPECT_DOUBLE_EQ(a.X, 5.0);
    EXPECT_DOUBLE_EQ(b.X, 10.0);
    EXPECT_DOUBLE_EQ(b.U, 5.0);

    // The U word adds to the last target even under G90: 10 + 5 = 15, then 15 + 5 = 20.
    state.Incremental = 0;
    TSourceLine c = node(), d = node();
    c.U = 5.0;
    d.U = 5.0;
    ResolveCoordinates(state, c);
    ResolveCoordinates(state, d);
    EXPECT_DOUBLE_EQ(c.X, 15.0);
    EXPECT_DOUBLE_EQ(d.X, 20.0);
    EXPECT_DOUBLE_EQ(d.Y, 0.0) << "an axis without a word stays where it was";

    TSourceLine e = node(2.0);
    ResolveCoordinates(state, e);
    EXPECT_DOUBLE_EQ(e.U, -18.0) << "under G90 the increment is the distance travelled";
    // The zoom multiplies the programmed X, 3 * 2 = 6; the other two axes keep a factor of 1.
    state.CoordZoomFactors = {2.0, 1.0, 1.0};
    TSourceLine f = node(3.0);
    ResolveCoordinates(state, f);
    EXPECT_DOUBLE_EQ(f.X, 6.0);
}

TEST_F(ExecutorLogic, TargetsRoundHalfAwayFromZeroToWholePulsesWithoutAccumulating) {
    state.AxisEquivalent = {0.003, 0.003, 0.003, 0.003};
    const struct {
        // On a pulse of 0.003, 1.0 is 333.33 pulses and goes down to 333 (0.999), 1.0015 is 333.83
        // and goes up to 334 (1.002), and 0.0015 is exactly half a pulse and goes up to one
        // (0.003).
        double programmed, sent;
    } cases[] = {{1.0, 0.999}, {-1.0, -0.999}, {1.0015, 1.002}, {0.0015, 0.003}};
    for (const auto& c : cases) {
        TSourceLine line = node(c.programmed);
        ResolveCoordinates(state, line);
        EXPECT_NEAR(line.X, c.sent, 1e-12) << c.programmed;
        // The next increment starts from this position. Were the rounded 0.999 kept instead of
        // 1.0, a run of incremental blocks would drift by 0.001 with each step.
        EXPECT_DOUBLE_EQ(state.PreviousPos[kAxisX], c.programmed) << "the exact target is kept";
    }
}

TEST_F(ExecutorLogic, SamePointMeansWithinOneUnitOnEveryAxis) {
    TSourceLine near = node(0.5, 0.9);
    ResolveCoordinates(state, near);
    EXPECT_EQ(state.SamePoint, 1);
    // The last target is X 0.5, so X 1.5 is exactly 1.0 away; Y has no word and does not move. The
    // limit itself is therefore outside the range.
    TSourceLine away = node(1.5);
    ResolveCoordinates(state, away);
    EXPECT_EQ(state.SamePoint, 0) << "exactly 1.0 away is not the same point";
}

TEST_F(ExecutorLogic, CentreFormArcGetsTheCardsSignedRadius) {
    // CurrentG is set by hand because these tests skip EvaluateModal, which otherwise sets it. The
    // block is then resolved before PrepareArc, since the arc is prepared for the resolved end.
    state.CurrentG = 2;
    TSourceLine arc = node(5.0, 5.0, 2);
    arc.I = 5.0;
    arc.J = 0.0;
    ResolveCoordinates(state, arc);
    ASSERT_TRUE(PrepareArc(state, arc));
    EXPECT_DOUBLE_EQ(state.ArcCenter[0], 5.0);
    EXPECT_DOUBLE_EQ(state.ArcCenter[1], 0.0);
    EXPECT_DOUBLE_EQ(std::fabs(arc.R), 5.0);
}

TEST_F(ExecutorLogic, ArcsThatCannotBeDrawnAreErrorNine) {
    struct ArcCase {
        const char* name;
        double x, y, i, j, r;
        bool accepted;
    };
    // Every arc starts at the origin. In the second row start and end are equally far from the
    // false centre, so comparing radii alone would let it through. In the third the centre (4, 0)
    // is 4 from the start and 6 from the end. For the radius rows the diameter is 10: a chord of
    // 10.009 is still taken as a half circle, 10.011 is not.
    const ArcCase cases[] = {
        {"J missing puts the centre 10000 away", 5, 5, 5, kAbsentReal, 0, false},
        {"J missing, the end as far from that centre as the start", -10, 0, -5, kAbsentReal, 0,
         false},
        {"radii differ by more than 0.01", 10, 0, 4, 0, 0, false},
        {"half circle by radius", 0, 10, kAbsentReal, kAbsentReal, 5, true},
        {"chord longer than the diameter", 0, 20, kAbsentReal, kAbsentReal, 5, false},
        {"chord longer than the diameter within 0.01", 0, 10.009, kAbsentReal, kAbsentReal, 5,
         true},
        {"chord longer than the diameter by over 0.01", 0, 10.011, kAbsentReal, kAbsentReal, 5,
         false},
        {"arc without length", 0, 0, kAbsentReal, kAbsentReal, 5, false},
        {"neither centre nor radius", 5, 5, kAbsentReal, kAbsentReal, 0, false},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A state per row keeps the start at the origin and the error clear; a shared one would
        // start each arc at the end of the previous one.
        NCRunState fresh;
        fresh.TableAxisMap = state.TableAxisMap;
        fresh.AxisEquivalent = state.AxisEquivalent;
        fresh.CurrentG = 2;
        // An arbitrary number that a refusal has to copy into ErrorLine.
        fresh.LineNo = 7;
        TSourceLine arc = node(c.x, c.y, 2);
        arc.I = c.i;
        arc.J = c.j;
        arc.R = c.r;
        ResolveCoordinates(fresh, arc);
        EXPECT_EQ(PrepareArc(fresh, arc), c.accepted);
        EXPECT_EQ(fresh.ErrorCode, c.accepted ? 0 : kInvalidArc);
        if (!c.accepted) {
            EXPECT_EQ(fresh.ErrorLine, 7);
        }
    }
}

TEST_F(ExecutorLogic, RadiusFormArcCentreIsStoredInPlaneOrder) {
    state.Plane = 1; // ZX: Z first
    state.CurrentG = 3;
    TSourceLine arc = node(10.0);
    arc.OtherG = 3;
    arc.Z = 10.0;
    // The chord is about 14.14, shorter than the diameter of 20, so two centres fit and the check
    // below takes either.
    arc.R = 10.0;
    ResolveCoordinates(state, arc);
    ASSERT_TRUE(PrepareArc(state, arc));
    // From (Z 0, X 0) to (Z 10, X 10) with radius 10: the centre is one of (10, 0), (0, 10).
    const bool onCorner =
        (std::fabs(state.ArcCenter[0] - 10) < 1e-9 && std::fabs(state.ArcCenter[1]) < 1e-9) ||
        (std::fabs(state.ArcCenter[0]) < 1e-9 && std::fabs(state.ArcCenter[1] - 10) < 1e-9);
    EXPECT_TRUE(onCorner) << state.ArcCenter[0] << ", " << state.ArcCenter[1];
}

// Half circles by radius from the origin whose ends lie on a 0.001 grid, on a pulse of 0.01:
// rounding the end moves it up to half a pulse along the chord. The card puts the centre on
// the rounded chord's middle normal at the distance the radius it is sent gives; that circle
// stays within a pulse of the written one, both ways round.
TEST_F(ExecutorLogic, RadiusFormHalfCirclesOnAFinerGridKeepTheirWrittenCircle) {
    constexpr double kPulse = 0.01;
    // Steps of 0.001 from X 100.000 to 100.810, so each position of an end within a pulse comes up
    // many times.
    constexpr int kEnds = 811;
    for (const std::uint16_t code : {std::uint16_t{2}, std::uint16_t{3}}) {
        for (int step = 0; step < kEnds; ++step) {
            const double x = 100.0 + step * 0.001;
            NCRunState fresh;
            fresh.TableAxisMap = state.TableAxisMap;
            fresh.AxisEquivalent = {kPulse, kPulse, kPulse, kPulse};
            fresh.CurrentG = code;
            TSourceLine arc = node(x, 0.0, code);
            // The written centre is thus (x / 2, 0). For X 100.003 the end rounds to 100 while R
            // is 50.0015; sending that R unchanged would lift the centre off the chord by about
            // 0.387, far more than a pulse.
            arc.R = x / 2;
            ResolveCoordinates(fresh, arc);
            ASSERT_TRUE(PrepareArc(fresh, arc)) << "X" << x;
            const std::int32_t direction = code == 2 ? 1 : -1;
            const TArcCentre drawn = Center(0.0, 0.0, arc.X, arc.Y, arc.R, direction);
            // Adds the shift of the centre to the change of radius, which bounds how far any point
            // of the drawn circle lies from the written one. R is signed, hence the inner fabs.
            // With a radius of 50 sent for X 100.003 the sum is 0.0015 + 0.0015 = 0.003.
            const double offCircle =
                std::hypot(drawn.a - x / 2, drawn.b) + std::fabs(std::fabs(arc.R) - x / 2);
            ASSERT_LE(offCircle, kPulse) << "G0" << code << " X" << x << " R" << x / 2;
        }
    }
}

TEST(SignOfTest, GivesTheSignOfARealNumber) {
    EXPECT_EQ(palvane::SignOf(2.5), 1);
    EXPECT_EQ(palvane::SignOf(-0.1), -1);
    EXPECT_EQ(palvane::SignOf(0.0), 0);
}

} // namespace
