// The run modes on the simulated card: a load or normal run executes M, S and T words and
// ends at M30 with the list closed; a simulation executes none of them, frees the axes from
// the coordinates and starts the motion itself at the end of the list; a dry run moves at the
// rapid speed whatever the feed. A tool-length change re-maps the axes in mid-program.
#include "qx820.h"

#include "table_run_fixture.h"
#include "xytable_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using RunModes = nctest::TableRunTest;

constexpr std::uint16_t kModeField = 0x3800;

std::uint16_t modeOfAxis(std::uint16_t axis) {
    QX_Axis(axis);
    std::uint16_t mode = 0;
    EXPECT_EQ(QX_GetMode(&mode), crOk);
    return static_cast<std::uint16_t>(mode & kModeField);
}

int currentToolLengthNumber(const std::string& path) {
    return palvane::SettingsReader(path).readInteger("Tool Length Compensate", "Current Number",
                                                     -1);
}

TEST_F(RunModes, ALoadRunChangesTheToolLengthAndEndsAtM30) {
    prepare("G90G01X10Y0F6000\nS1200T0202\nG01X12\nM30\n", palvane::kRunLoad);
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 1, 1, 0}));
    EXPECT_EQ(state().ProgramEnd, 1);
    EXPECT_EQ(currentToolLengthNumber(state().IniFileName), 2);
    // The coordinates shifted by the offsets' difference, and the tool went back to where its
    // tip was: X 10 and Z 0 in the shifted coordinates.
    EXPECT_EQ(state().SegmentCounter, 3);
    EXPECT_DOUBLE_EQ(state().CardTarget[0], 12.0);
    runCardToRest();
    ASSERT_TRUE(segments.count(2));
    EXPECT_NEAR(segments[2].lastPoint[0], 10.0, 0.01);
    EXPECT_NEAR(segments[2].lastPoint[2], 0.0, 0.01);
    EXPECT_NEAR(profilePoint()[0], 12.0, 1e-6);
    std::uint16_t status = 0;
    ASSERT_EQ(QX_GetCrdSts(&status), crOk);
    EXPECT_EQ(status & CrdListEnded, CrdListEnded) << "M30 closed the list";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RunModes, TheSameToolLengthNumberChangesNothing) {
    prepare("G90G01X10Y0F6000\nT0101\nM30\n", palvane::kRunNormal);
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 1, 0}));
    EXPECT_EQ(state().SegmentCounter, 1);
    EXPECT_EQ(currentToolLengthNumber(state().IniFileName), 1);
}

TEST_F(RunModes, ASimulationRunsTheListWithoutMachineWordsOnFreedAxes) {
    prepare("G90G01X10Y0F6000\nT0202\nG02X20Y0R5\nM30\n", palvane::kRunSimulation);
    for (std::uint16_t axis = 1; axis <= 4; ++axis) {
        EXPECT_EQ(modeOfAxis(axis), 0) << "axis " << axis << " moves on its own";
    }
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 1, 1, 0}));
    EXPECT_EQ(state().ProgramEnd, 0) << "M30 is not executed";
    EXPECT_EQ(currentToolLengthNumber(state().IniFileName), 1) << "T is not executed";
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 20.0, 1e-6) << "the library started the list at its end";
    std::int32_t actual = -1;
    QX_Axis(1);
    ASSERT_EQ(QX_GetAtlPos(&actual), crOk);
    EXPECT_EQ(actual, 0) << "the table did not move";
}

TEST_F(RunModes, ADryRunMovesAtTheRapidSpeed) {
    prepare("G90G01X20Y0F600\nM30\n", palvane::kRunDry);
    runProgram();
    runCardToRest();
    ASSERT_TRUE(segments.count(1));
    EXPECT_NEAR(segments[1].maxVelocity, kRapidSpeed, kRapidSpeed * 0.01);
}

} // namespace
