// The turning cycles against the simulated card: the G71 roughing passes, finishing contour
// and return, the G74 peck cycle's moves, and the blocks the cycles refuse.
#include "nc_card_run.h"

#include "canned_cycles.h"
#include "error_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using nctest::CardSegment;
using nctest::expectSegments;

constexpr double kTolerance = 1e-6;

// A line to X and Z (Y stays 0).
CardSegment lineXZ(double x, double z) {
    return nctest::lineTo(x, 0.0, z);
}

class CannedCycles : public nctest::NcRunTest {};

// From (X 20, Z 2) with allowances U 1, W 0.5: the approach to (21, 2.5), the contour start
// R -10 across at X 11, depth |Q| 2 towards it. The contour (X 10, Z 0), (X 20, Z -10)
// shifted by the allowances is a face to (11, 0.5) and a taper to (21, -9.5). The taper is
// roughed at X 19, 17, 15, 13 and 11, each pass in-feed, cut, lift, back and down; the face
// lies on the contour start's level and takes no pass.
const std::vector<CardSegment> kRoughedTaper = {
    lineXZ(20, 2),   lineXZ(21, 2.5),                                                      //
    lineXZ(19, 2.5), lineXZ(19, -7.5), lineXZ(20, -6.5), lineXZ(20, 2.5), lineXZ(19, 2.5), //
    lineXZ(17, 2.5), lineXZ(17, -5.5), lineXZ(18, -4.5), lineXZ(18, 2.5), lineXZ(17, 2.5), //
    lineXZ(15, 2.5), lineXZ(15, -3.5), lineXZ(16, -2.5), lineXZ(16, 2.5), lineXZ(15, 2.5), //
    lineXZ(13, 2.5), lineXZ(13, -1.5), lineXZ(14, -0.5), lineXZ(14, 2.5), lineXZ(13, 2.5), //
    lineXZ(11, 2.5), lineXZ(11, 0.5),  lineXZ(12, 1.5),  lineXZ(12, 2.5), lineXZ(11, 2.5), //
    lineXZ(11, 0.5), lineXZ(21, -9.5), // the finishing contour
    lineXZ(20, 2),                     // the return
    lineXZ(0, 20),                     // the block after the cycle
};

TEST_F(CannedCycles, G71RoughsFinishesAndReturns) {
    load("G18\n"
         "G01X20Z2F6000\n"
         "G71O10P11U1W0.5R-10Q2F3000\n"
         "G00X0Z20\n"
         "M30\n"
         "N10G01X10Z0\n"
         "N11G01X20Z-10\n");
    ASSERT_EQ(step(), palvane::kBlocksRemain);
    ASSERT_EQ(step(), palvane::kBlocksRemain);
    ASSERT_EQ(step(), palvane::kBlocksRemain) << int(state().ErrorCode);
    // The contour nodes went with the cycle.
    ASSERT_NE(state().CurrentNode, nullptr);
    EXPECT_STREQ(state().CurrentNode->Text, "G00X0Z20");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(), kRoughedTaper);
    // The cycle logged one line, that of its last contour block.
    std::ifstream log(dir.file("Blocks.txt"));
    std::vector<std::string> blocks;
    for (std::string line; std::getline(log, line);) {
        blocks.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"G18", "G01X20Z2F6000", "N11G01X20Z-10", "G00X0Z20",
                                                "M30"}));
}

// A block without motion inside the contour is an empty element: the contour goes on after
// it and nothing of it is left to run after the cycle.
TEST_F(CannedCycles, ContourBlockWithoutMotionIsAnEmptyElement) {
    load("G18\n"
         "G01X20Z2F6000\n"
         "G71O10P12U1W0.5R-10Q2F3000\n"
         "G00X0Z20\n"
         "M30\n"
         "N10G01X10Z0\n"
         "N11M08\n"
         "N12G01X20Z-10\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(), kRoughedTaper);
}

// Each cycle takes its own contour, not the length of the last one parsed.
TEST_F(CannedCycles, TwoCyclesTakeTheirOwnContours) {
    load("G18\n"
         "G01X20Z2F6000\n"
         "G71O10P11U1W0.5R-10Q2F3000\n"
         "G71O20P20U0W0R-10Q5F3000\n"
         "M30\n"
         "N10G01X10Z0\n"
         "N11G01X20Z-10\n"
         "N20G01X10Z-5\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    auto segments = nctest::cardSegments();
    ASSERT_GE(segments.size(), kRoughedTaper.size() - 1);
    // The first cycle as alone, without the block after it.
    std::vector<CardSegment> first(segments.begin(),
                                   segments.begin() + static_cast<long>(kRoughedTaper.size() - 1));
    expectSegments(first, std::vector<CardSegment>(kRoughedTaper.begin(), kRoughedTaper.end() - 1));
    // The second: passes at X 15 and 10 cut to Z -5, its finishing line and its return.
    std::vector<CardSegment> second(segments.begin() + static_cast<long>(first.size()),
                                    segments.end());
    expectSegments(second, {lineXZ(15, 2), lineXZ(15, -5), lineXZ(17.5, -2.5), lineXZ(17.5, 2),
                            lineXZ(15, 2), lineXZ(10, 2), lineXZ(10, -5), lineXZ(12.5, -2.5),
                            lineXZ(12.5, 2), lineXZ(10, 2), lineXZ(10, -5), lineXZ(20, 2)});
}

// An arc of the contour is finished about its centre shifted by the allowances, turning the
// way the same arc turns when it is programmed on its own.
TEST_F(CannedCycles, G71FinishesAnArcAboutItsShiftedCentre) {
    load("G18\n"
         "G01X15Z-5F6000\n"
         "G01X10Z0\n"
         "G03X15Z-5I0K-5\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    const auto plain = nctest::cardSegments();
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_TRUE(plain[2].arc);

    startAfresh();
    load("G18\n"
         "G01X20Z2F6000\n"
         "G71O10P11U1W0.5R-10Q2F3000\n"
         "M30\n"
         "N10G01X10Z0\n"
         "N11G03X15Z-5I0K-5\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    const auto segments = nctest::cardSegments();
    ASSERT_GE(segments.size(), 3u);
    const CardSegment& arc = segments[segments.size() - 2];
    ASSERT_TRUE(arc.arc);
    EXPECT_NEAR(arc.end[0], 16.0, kTolerance);
    EXPECT_NEAR(arc.end[2], -4.5, kTolerance);
    EXPECT_EQ(arc.planeAxes, plain[2].planeAxes);
    EXPECT_NEAR(arc.centre[0], plain[2].centre[0] + 1.0, kTolerance);
    EXPECT_NEAR(arc.centre[1], plain[2].centre[1] + 0.5, kTolerance);
    EXPECT_EQ(arc.counterClockwise, plain[2].counterClockwise);
    // Before it the face of the contour, after it the return.
    EXPECT_NEAR(segments[segments.size() - 3].end[0], 11.0, kTolerance);
    EXPECT_NEAR(segments[segments.size() - 3].end[2], 0.5, kTolerance);
    EXPECT_NEAR(segments.back().end[0], 20.0, kTolerance);
    EXPECT_NEAR(segments.back().end[2], 2.0, kTolerance);
}

TEST_F(CannedCycles, RefusedContours) {
    const struct {
        const char* program;
        std::uint8_t code;
        std::size_t segmentsSent;
    } cases[] = {
        // A contour block that is not G00 to G03: refused after the approach.
        {"G18\nG01X20Z2F6000\nG71O10P11U1W0.5R-10Q2F3000\nM30\nN10G01X10Z0\nN11G04X5\n",
         palvane::kNoMotionWithCompensation, 2},
        // A contour that runs past the end of the list: refused before anything moves.
        {"G18\nG01X20Z2F6000\nG71O10P12U1W0.5R-10Q2F3000\nM30\nN10G01X10Z0\nN11M30\nN12X1\n",
         palvane::kContourLabelNotFound, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        startAfresh();
        load(c.program);
        EXPECT_EQ(run(), palvane::kRunError);
        EXPECT_EQ(state().ErrorCode, c.code);
        EXPECT_EQ(nctest::cardSegments().size(), c.segmentsSent);
    }
}

// The pecks of one level at X: down by 4 in three pecks, retracting by Q 1 between them, the
// diagonal lift after the third, back up to Z 0 and over to the level's point.
void addPeckLevel(std::vector<CardSegment>& moves, double x) {
    for (const auto& point : {lineXZ(x, 0), lineXZ(x, -4), lineXZ(x, -3), lineXZ(x, -4),
                              lineXZ(x, -8), lineXZ(x, -7), lineXZ(x, -8), lineXZ(x, -12),
                              lineXZ(x - 1.25, -10.75), lineXZ(x - 1.25, 0), lineXZ(x, 0)}) {
        moves.push_back(point);
    }
}

// U 10 over L 3 gives 4 levels of 2.5, W -12 over R -4 gives 3 pecks of -4.
TEST_F(CannedCycles, G74PecksLevelByLevel) {
    load("G18\nG74U10W-12L3R-4Q1F3000\nM30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    std::vector<CardSegment> moves;
    for (const double x : {2.5, 5.0, 7.5, 10.0}) {
        addPeckLevel(moves, x);
    }
    moves.push_back(lineXZ(0, 0));
    expectSegments(nctest::cardSegments(), moves);
}

// G75 is G74 with the axes exchanged: levels along Z, pecks along X.
TEST_F(CannedCycles, G75PecksAcrossX) {
    load("G18\nG75W-5L-5U6R3Q0.5F3000\nM30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(),
                   {lineXZ(0, -5), lineXZ(3, -5), lineXZ(2.5, -5), lineXZ(3, -5), lineXZ(6, -5),
                    lineXZ(3.5, -2.5), lineXZ(0, -2.5), lineXZ(0, -5), lineXZ(0, 0)});
}

TEST_F(CannedCycles, PeckCountsThatMakeNoPecks) {
    const struct {
        const char* block;
        std::vector<CardSegment> moves;
    } cases[] = {
        // A negative level count: only the return, which goes nowhere.
        {"G74U10W-12L-3R-4Q1F3000", {}},
        // A negative peck count: the levels move across and nothing pecks.
        {"G74U10W-12L3R4Q1F3000",
         {lineXZ(2.5, 0), lineXZ(5, 0), lineXZ(7.5, 0), lineXZ(10, 0), lineXZ(0, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        startAfresh();
        load(std::string("G18\n") + c.block + "\nM30\n");
        ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
        expectSegments(nctest::cardSegments(), c.moves);
    }
}

// L or R of 0, or no Q, would make an endless or a 10000-unit cycle: refused before any move.
TEST_F(CannedCycles, PeckCycleWithoutStepsIsRefused) {
    for (const char* block : {"G74U10W-12L0R-4Q1F3000", "G74U10W-12L3R0Q1F3000",
                              "G74U10W-12L3R-4F3000", "G75W-5L-5U6R0Q1F3000"}) {
        SCOPED_TRACE(block);
        startAfresh();
        load(std::string("G18\n") + block + "\nM30\n");
        EXPECT_EQ(run(), palvane::kRunError);
        EXPECT_EQ(state().ErrorCode, palvane::kOutOfRange);
        EXPECT_TRUE(nctest::cardSegments().empty());
    }
}

TEST(CycleCount, WholeQuotientsStayOthersGoUp) {
    EXPECT_EQ(palvane::CycleCount(2.2), 3.0);
    EXPECT_EQ(palvane::CycleCount(3.0), 3.0);
    EXPECT_EQ(palvane::CycleCount(-2.5), -1.0);
    EXPECT_EQ(palvane::CycleCount(10.0 / 3.0), 4.0);
}

} // namespace
