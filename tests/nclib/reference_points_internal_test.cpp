// Reference points, threads and the tool-length change against the simulated card.
#include "nc_card_run.h"

#include "error_texts.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nctest::expectSegments;
using nctest::lineTo;

double iniReal(const std::string& path, const char* section, const char* key) {
    return palvane::SettingsReader(path).readReal(section, key, -12345.0);
}

class ReferencePoints : public nctest::NcRunTest {};

TEST_F(ReferencePoints, G28GoesThroughItsViaPointAndG29ComesBackThroughIt) {
    load("G01X1Y2Z0F6000\n"
         "G28X10Y10\n"
         "G29X5\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    // The reference point is where the run started.
    expectSegments(nctest::cardSegments(), {lineTo(1, 2, 0), lineTo(10, 10, 0), lineTo(0, 0, 0),
                                            lineTo(10, 10, 0), lineTo(5, 10, 0)});
    EXPECT_EQ(state().G28ViaPointSet, 1);
}

TEST_F(ReferencePoints, G28WithoutCoordinatesGoesStraightHomeAndForgetsTheViaPoint) {
    load("G01X1Y2Z3F6000\n"
         "G28X10Y10\n"
         "G28\n"
         "G29X4Y4\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    // The second G28 starts at the reference point: the card takes no line of no length.
    expectSegments(nctest::cardSegments(),
                   {lineTo(1, 2, 3), lineTo(10, 10, 3), lineTo(0, 0, 0), lineTo(4, 4, 3)});
    EXPECT_EQ(state().G28ViaPointSet, 0);
}

// After G28 the tool stands at the reference point, away from the programmed start (the via
// point): an arc by radius runs from where the tool stands to its end with its written radius.
TEST_F(ReferencePoints, AnArcByRadiusAfterG28RunsFromTheToolWithItsRadius) {
    load("G01X1Y2Z0F6000\n"
         "G28X10Y0\n"
         "G02X10Y10R10F3000\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    const nctest::CardSegment arc{true, {10, 10, 0}, {0, 1}, {10, 0}, false};
    expectSegments(nctest::cardSegments(),
                   {lineTo(1, 2, 0), lineTo(10, 0, 0), lineTo(0, 0, 0), arc});
}

// G92 makes the present point the given coordinates: the buffered motion runs out, the axes
// are mapped anew with no motion sent, the reference point is stored, and later blocks are
// measured from the new origin.
TEST_F(ReferencePoints, G92RemapsWithoutMovingTheTable) {
    constexpr std::uint16_t kMapAxisCommand = qxprotocol::coord::kMapAxis;
    constexpr int kServoLag = 10; // pulses the servo may trail the path by
    load("G01X5Y5Z3.5F6000\n"
         "G92X0Y0\n"
         "G01X1Y0F6000\n"
         "M30\n");
    ASSERT_EQ(step(), palvane::kBlocksRemain);
    expectSegments(nctest::cardSegments(), {lineTo(5, 5, 3.5)});
    log().clear();
    ASSERT_EQ(step(), palvane::kBlocksRemain) << int(state().ErrorCode);
    EXPECT_TRUE(nctest::cardSegments().empty());
    EXPECT_EQ(log().countCommands(kMapAxisCommand), 3u);
    // The table stands where the first line ended.
    const std::int32_t pulses[3] = {5000, 5000, 3500};
    for (std::uint16_t axis = 1; axis <= 3; ++axis) {
        std::int32_t position = 0;
        QX_Axis(axis);
        ASSERT_EQ(QX_GetAtlPos(&position), crOk);
        EXPECT_NEAR(position, pulses[axis - 1], kServoLag) << "axis " << axis;
    }
    EXPECT_TRUE(boxes.empty());
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double want[3] = {0.0, 0.0, 3.5};
        EXPECT_DOUBLE_EQ(state().ReferencePoint[axis], want[axis]);
        EXPECT_DOUBLE_EQ(state().CurrentPos[axis], want[axis]);
        EXPECT_DOUBLE_EQ(state().PreviousPos[axis], want[axis]);
    }
    EXPECT_DOUBLE_EQ(iniReal(iniPath(), "Reference Point", "x"), 0.0);
    EXPECT_DOUBLE_EQ(iniReal(iniPath(), "Reference Point", "y"), 0.0);
    EXPECT_DOUBLE_EQ(iniReal(iniPath(), "Reference Point", "z"), 3.5);
    log().clear();
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(), {lineTo(1, 0, 3.5)});
}

// Ten steps of 0.4 pulses, each followed by a G92 of another axis: the table ends 4 pulses
// on, as it does without the G92 blocks. A G92 keeps the programmed position of the axes it
// does not set, so that their rounding to pulses does not add up.
TEST_F(ReferencePoints, G92OfOneAxisLetsNoRoundingOfTheOthersAddUp) {
    std::string program;
    for (int step = 0; step < 10; ++step) {
        program += "G91G01X0.0004F3000\nG92Y0\n";
    }
    load(program + "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    EXPECT_NEAR(state().PreviousPos[0], 0.004, 1e-12);
    EXPECT_NEAR(state().CurrentPos[0], 0.004, 1e-12);
    // A line each time the programmed position reaches the next pulse.
    expectSegments(nctest::cardSegments(), {lineTo(0.001, 0, 0), lineTo(0.002, 0, 0),
                                            lineTo(0.003, 0, 0), lineTo(0.004, 0, 0)});
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 0.004, 1e-9);
}

TEST_F(ReferencePoints, G92WithoutCoordinatesIsRefused) {
    load("G92U1\nM30\n");
    EXPECT_EQ(run(), palvane::kRunError);
    EXPECT_EQ(state().ErrorCode, palvane::kCodeWithoutCoordinates);
}

// Threads move nothing; the position taken as reached is the target with X shifted by Q, and
// an absent Q shifts nothing.
TEST_F(ReferencePoints, ThreadsMoveNothing) {
    const struct {
        const char* block;
        double x;
    } cases[] = {{"G33X5Z-10", 5.0}, {"G32X5Z-10Q2", 7.0}};
    double startX = 1.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        startAfresh();
        load("G01X" + std::to_string(startX) + "Z0F6000\n" + c.block + "\nM30\n");
        ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
        expectSegments(nctest::cardSegments(), {lineTo(startX, 0, 0)});
        EXPECT_DOUBLE_EQ(state().CurrentPos[palvane::kAxisX], c.x);
        EXPECT_DOUBLE_EQ(state().CurrentPos[palvane::kAxisZ], -10.0);
        startX += 1.0;
    }
}

// T0202 with entry 1 in force: X and Z shift by the difference of the offsets of entries 2
// and 1, the maps follow and the tool tip goes back to where it was; the new entry is stored.
TEST_F(ReferencePoints, ToolLengthChangeShiftsRemapsAndMovesBack) {
    load("G01X5Y5Z0F6000\n"
         "T0202\n"
         "M30\n");
    ASSERT_EQ(run(), palvane::kRunEnded) << int(state().ErrorCode);
    expectSegments(nctest::cardSegments(), {lineTo(5, 5, 0), lineTo(5, 5, 0)});
    EXPECT_DOUBLE_EQ(state().CurrentPos[palvane::kAxisX], 5.0);
    EXPECT_DOUBLE_EQ(state().CurrentPos[palvane::kAxisZ], 0.0);
    EXPECT_EQ(palvane::SettingsReader(iniPath()).readInteger("Tool Length Compensate",
                                                             "Current Number", -1),
              2);
    EXPECT_EQ(state().ToolLengthNumber, 2);
}

} // namespace
