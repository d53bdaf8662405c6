// Cutter-radius compensation against the simulated card: compensated paths end on the offset
// path segment by segment, the start and cancel phases, and each error of the compensation.
#include "nc_card_run.h"

#include "compensation_path.h"
#include "cutter_compensation.h"
#include "error_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nctest::CardSegment;
using nctest::expectSegments;
using nctest::lineTo;

// An arc in the XY plane about (cx, cy).
CardSegment arcTo(double x, double y, double cx, double cy, bool counterClockwise) {
    return CardSegment{true, {x, y, 0.0}, {0, 1}, {cx, cy}, counterClockwise};
}

class CutterCompensation : public nctest::NcRunTest {};

// A counter-clockwise 10 x 10 square from the origin, started on the side given, its first
// side cut twice so that every corner is compensated, and the cancel down from its first
// corner.
std::string square(const char* side) {
    return std::string(side) + "G01X10Y0D1F6000\n"
                               "G01X10Y10\n"
                               "G01X0Y10\n"
                               "G01X0Y0\n"
                               "G01X10Y0\n"
                               "G40G01X10Y-5\n"
                               "M30\n";
}

// A counter-clockwise circle of radius 10 about the origin in two halves, entered and left
// along X = 10 from below (coming from X 20, wherever the table stands); the halves in centre form
// or in radius form.
std::string circle(const char* side, const char* firstHalf, const char* secondHalf) {
    return std::string("G00X20Y-10\nG00X10Y-10\n") + side + "G01X10Y0D1F6000\n" + firstHalf + "\n" +
           secondHalf + "\nG40G01X10Y-10\nM30\n";
}

TEST_F(CutterCompensation, SquareLeftRunsInsideAndEndsOnTheOffset) {
    load(square("G41"));
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(), {lineTo(9, 1), lineTo(9, 9), lineTo(1, 9), lineTo(1, 1),
                                            lineTo(10, 1), lineTo(10, -5)});
    EXPECT_EQ(state().CompState, palvane::kCompensationOff);
}

TEST_F(CutterCompensation, SquareRightRunsOutsideRoundingTheCorners) {
    load(square("G42"));
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(),
                   {lineTo(10, -1), arcTo(11, 0, 10, 0, true), lineTo(11, 10),
                    arcTo(10, 11, 10, 10, true), lineTo(0, 11), arcTo(-1, 10, 0, 10, true),
                    lineTo(-1, 0), arcTo(0, -1, 0, 0, true), lineTo(10, -1), lineTo(10, -5)});
    // Every segment was numbered, the two of a corner each.
    EXPECT_EQ(state().SegmentCounter, 10);
}

TEST_F(CutterCompensation, CircleLeftAndRightInBothArcForms) {
    const struct {
        const char* side;
        const char* firstHalf;
        const char* secondHalf;
        double offsetRadius;
    } cases[] = {
        {"G41", "G03X-10Y0I-10J0", "G03X10Y0I10J0", 9.0},
        {"G42", "G03X-10Y0I-10J0", "G03X10Y0I10J0", 11.0},
        {"G41", "G03X-10Y0R10", "G03X10Y0R10", 9.0},
        {"G42", "G03X-10Y0R10", "G03X10Y0R10", 11.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + c.firstHalf);
        startAfresh();
        load(circle(c.side, c.firstHalf, c.secondHalf));
        ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
        const double r = c.offsetRadius;
        expectSegments(nctest::cardSegments(),
                       {lineTo(20, -10), lineTo(10, -10), lineTo(r, 0), arcTo(-r, 0, 0, 0, true),
                        arcTo(r, 0, 0, 0, true), lineTo(10, -10)});
    }
}

TEST_F(CutterCompensation, ClockwiseArcsKeepTheirSense) {
    load("G00X10Y10\n"
         "G41G01X10Y0D1F6000\n"
         "G02X-10Y0R10\n"
         "G02X10Y0R10\n"
         "G40G01X10Y10\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(),
                   {lineTo(10, 10), lineTo(11, 0), arcTo(-11, 0, 0, 0, false),
                    arcTo(11, 0, 0, 0, false), lineTo(10, 10)});
}

// The start block calls the offset routine with phase 1, the blocks after it with phase 2,
// the block before the G40 block with phase 0, and compensation is off after that.
TEST_F(CutterCompensation, StartRunningAndCancelPhases) {
    load("G41G01X10Y0D1F6000\n"
         "G01X10Y10\n"
         "G01X0Y10\n"
         "G40G01X0Y0\n"
         "M30\n");
    ASSERT_EQ(step(), palvane::kBlocksRemain);
    EXPECT_EQ(state().CompInput.phase, 1);
    EXPECT_EQ(state().CompState, palvane::kCompensationActive);
    EXPECT_EQ(state().CompSide, 1);
    EXPECT_DOUBLE_EQ(state().ToolRadius, 1.0);
    ASSERT_EQ(step(), palvane::kBlocksRemain);
    EXPECT_EQ(state().CompInput.phase, 2);
    ASSERT_EQ(step(), palvane::kBlocksRemain);
    EXPECT_EQ(state().CompInput.phase, 0);
    EXPECT_EQ(state().CompState, palvane::kCompensationOff);
    EXPECT_EQ(run(), palvane::kRunEnded);
    expectSegments(nctest::cardSegments(),
                   {lineTo(9, 1), lineTo(9, 9), lineTo(0, 9), lineTo(0, 0)});
}

// Blocks of M words between two compensated blocks are passed over by the look-ahead and run
// afterwards without disturbing compensation; under G91 the blocks after a look-ahead resolve
// as they would without it.
TEST_F(CutterCompensation, LookAheadPassesOverBlocksWithoutMotionAndKeepsG91) {
    load("G91\n"
         "G41G01X10Y0D1F6000\n"
         "M08\n"
         "G01Y10\n"
         "G01X-10\n"
         "G40G01Y-10\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(),
                   {lineTo(9, 1), lineTo(9, 9), lineTo(0, 9), lineTo(0, 0)});
}

// A block that moves Z under compensation in the XY plane takes its Z move along.
TEST_F(CutterCompensation, TheThirdAxisMovesWithTheOffsetSegments) {
    load("G41G01X10Y0D1F6000\n"
         "G01X10Y10Z-2\n"
         "G40G01X0Y10\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(), {lineTo(9, 1), lineTo(9, 10, -2), lineTo(0, 10, -2)});
}

TEST_F(CutterCompensation, ErrorsLeaveTheBlockCurrent) {
    const struct {
        const char* program;
        std::uint8_t code;
        const char* failingBlock;
    } cases[] = {
        // G42 while compensation is on.
        {"G41G01X10Y0D1F6000\nG42G01X10Y10\nG01X0Y10\nG40G01X0Y0\nM30\n",
         palvane::kCompensationAlreadyOn, "G42G01X10Y10"},
        // An arc cannot start compensation.
        {"G41G02X10Y0R5D1F6000\nG01X10Y10\nG40G01X0Y0\nM30\n", palvane::kNoMotionWithCompensation,
         "G41G02X10Y0R5D1F6000"},
        // D outside 1 to 16.
        {"G41G01X10D17F6000\nG01Y10\nG40G01X0Y0\nM30\n", palvane::kMalformedNumber,
         "G41G01X10D17F6000"},
        // Cancelled by the block right after the start.
        {"G41G01X10D1F6000\nG40G01X0\nM30\n", palvane::kCompensationNotOn, "G41G01X10D1F6000"},
        // Nothing but blocks without motion up to the program end.
        {"G41G01X10D1F6000\nM08\nM30\n", palvane::kCompensationNotOn, "G41G01X10D1F6000"},
        // The next motion block is a G28.
        {"G41G01X10Y0D1F6000\nG28\nG40G01X0Y0\nM30\n", palvane::kNoMotionWithCompensation,
         "G41G01X10Y0D1F6000"},
        // An arc smaller than the tool radius on the tool's side: no offset segment.
        {"G41G01X10Y0D3F6000\nG03X12Y2R2\nG01X12Y10\nG40G01X12Y15\nM30\n",
         palvane::kCompensationNoSegment, "G03X12Y2R2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        startAfresh();
        load(c.program);
        EXPECT_EQ(run(), palvane::kRunError);
        EXPECT_EQ(state().ErrorCode, c.code);
        ASSERT_NE(state().CurrentNode, nullptr);
        EXPECT_STREQ(state().CurrentNode->Text, c.failingBlock);
    }
}

// Compensation that an ended run left on refuses the next start.
TEST_F(CutterCompensation, StartWhileNotOffIsRefused) {
    load("G41G01X10Y0D1F6000\nG01X10Y10\nG40G01X0Y0\nM30\n");
    state().CompState = palvane::kCompensationActive;
    ASSERT_EQ(step(), palvane::kRunError);
    EXPECT_EQ(state().ErrorCode, palvane::kCompensationAlreadyOn);
}

} // namespace
