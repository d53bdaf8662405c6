// QXInit and QXFinal against the simulated card: the card calls in order, the
// settings they take from "XYTable.ini", the faults of a misconfigured table,
// the saved coordinates.
#include "nc_card_fixture.h"

#include "block_store.h"
#include "compile_helpers.h"
#include "palvane.h"
#include "program_compiler.h"
#include "run_state.h"

#include "qx820.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace nctest;
using palvane::runState;

class LifecycleTest : public nctest::NcCardTest {
protected:
    // The arguments the card received with a command code, in order.
    std::vector<std::int32_t> argumentsOf(std::uint16_t code) {
        std::vector<std::int32_t> arguments;
        for (const auto& entry : sim().log().commands()) {
            if (entry.code == code) {
                arguments.push_back(entry.argument);
            }
        }
        return arguments;
    }
};

TEST_F(LifecycleTest, QXInitSetsTheCardUpForTheTableInOrder) {
    writeTableSettings({{"Axis 1", "Kp", "25.4"},
                        {"Axis 1", "Machine Coord", "-300"},
                        {"Axis 1", "Reference Coord", "-3"},
                        {"Axis 2", "Reference Coord", "-1.5"},
                        {"Coordinate Limit", "x", "100"}});
    QXInit();
    EXPECT_EQ(runState().Initialized, 1);
    EXPECT_EQ(runState().IniFileName, dir.file("XYTable.ini"));
    EXPECT_EQ(runState().BlocksFileName, dir.file("Blocks.txt"));
    EXPECT_TRUE(boxes.empty());

    std::vector<std::uint16_t> expected = {kLmtSns, kEncSns, kCrdAuStp};
    for (std::uint16_t axis = 0; axis < 4; ++axis) {
        const std::vector<std::uint16_t> axisSetUp = {static_cast<std::uint16_t>(kAxis1 + axis),
                                                      kSetIntrMsk,
                                                      kUpdate,
                                                      kPrflT,
                                                      kClrSts,
                                                      kSetKp,
                                                      kSetKi,
                                                      kSetKd,
                                                      kSetILmt,
                                                      kSetKvff,
                                                      kSetKaff,
                                                      kSetMtrLmt,
                                                      kSetMtrBias,
                                                      kSetPosErr,
                                                      kSetVel,
                                                      kSetAcc,
                                                      kSetJerk,
                                                      kSetAccLmt,
                                                      kSetMAcc,
                                                      kZeroPos,
                                                      kSetPos,
                                                      kUpdate,
                                                      kAxisOn};
        expected.insert(expected.end(), axisSetUp.begin(), axisSetUp.end());
    }
    for (std::uint16_t axis = 0; axis < 4; ++axis) {
        expected.push_back(static_cast<std::uint16_t>(kAxis1 + axis));
        expected.push_back(kSetAtlPos);
    }
    expected.insert(expected.end(), {kMapAxis, kMapAxis, kSetSynAcc});
    EXPECT_TRUE(nctest::containsInOrder(loggedCodes(), expected));

    EXPECT_EQ(argumentsOf(kLmtSns).front(), 0);
    EXPECT_EQ(argumentsOf(kEncSns).front(), 15);
    EXPECT_EQ(argumentsOf(kSetKp), (std::vector<std::int32_t>{25, 20, 20, 20}));
    EXPECT_EQ(argumentsOf(kSetKd).front(), 60);
    EXPECT_EQ(argumentsOf(kSetMtrLmt).front(), 20000);
    EXPECT_EQ(argumentsOf(kSetVel).front(), static_cast<std::int32_t>(1.88 * 65536));
    // The saved coordinates below the limits are kept.
    EXPECT_EQ(argumentsOf(kSetAtlPos).front(), -300);
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisX], -3.0);
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisY], -1.5);
    EXPECT_EQ(runState().TableAxes, 2);
}

TEST_F(LifecycleTest, ASecondQXInitKeepsWhereTheTableStandsAndAResetCardTakesTheSavedOnes) {
    writeTableSettings({{"Axis 1", "Machine Coord", "-300"},
                        {"Axis 1", "Reference Coord", "-3"},
                        {"Coordinate Limit", "x", "100"},
                        {"Coordinate Limit", "y", "100"}});
    QXInit();
    ASSERT_EQ(runState().Initialized, 1);
    // The table is moved around the library, as the window's jogs and single blocks move it.
    ASSERT_EQ(QX_SetSynVel(0.05), crOk);
    ASSERT_EQ(QX_LnXYZ(2.0, 4.0, 0.0), crOk);
    clock().advance(5000000);
    double moved[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(moved), crOk);
    ASSERT_DOUBLE_EQ(moved[1], 4.0);
    std::int32_t pulsesY = 0;
    QX_Axis(2);
    ASSERT_EQ(QX_GetAtlPos(&pulsesY), crOk);

    QXInit();
    double after[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(after), crOk);
    EXPECT_NEAR(after[0], 2.0, 1e-9);
    EXPECT_NEAR(after[1], 4.0, 1e-9);
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisY], 4.0);
    std::int32_t pulsesYAfter = 0;
    QX_Axis(2);
    ASSERT_EQ(QX_GetAtlPos(&pulsesYAfter), crOk);
    EXPECT_EQ(pulsesYAfter, pulsesY) << "the axis keeps its position";

    // A card reset since has lost both: the saved coordinates come back.
    ASSERT_EQ(QX_Reset(), crOk);
    QXInit();
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisX], -3.0);
    EXPECT_EQ(argumentsOf(kSetAtlPos).back(), 0) << "axis 4's saved machine coordinate";
    QX_Axis(1);
    std::int32_t pulsesX = 0;
    ASSERT_EQ(QX_GetAtlPos(&pulsesX), crOk);
    EXPECT_EQ(pulsesX, -300);
}

TEST_F(LifecycleTest, OnlyTheServoCardGetsGainsAndType2NoEncoderSense) {
    writeTableSettings({{"Initial", "Card Type", "2"}});
    QXInit();
    EXPECT_EQ(runState().CardType, 2);
    EXPECT_EQ(sim().log().countCommands(kEncSns), 0u);
    EXPECT_EQ(sim().log().countCommands(kSetKp), 0u);
    EXPECT_EQ(sim().log().countCommands(kSetVel), 4u);

    log().clear();
    writeTableSettings({{"Initial", "Card Type", "3"}});
    QXInit();
    EXPECT_EQ(sim().log().countCommands(kEncSns), 1u);
    EXPECT_EQ(sim().log().countCommands(kSetKp), 0u);
}

TEST_F(LifecycleTest, AnInvalidCardTypeIsReportedAndTakenAsTheServoCard) {
    writeTableSettings({{"Initial", "Card Type", "4"}});
    QXInit();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QX820-RA卡");
    EXPECT_EQ(runState().CardType, 1);
    EXPECT_EQ(sim().log().countCommands(kSetKp), 4u);
}

TEST_F(LifecycleTest, AMisconfiguredTableAxisIsReportedBeforeAnythingIsSent) {
    const struct {
        Setting setting;
        const char* fragment;
    } cases[] = {
        {{"Map Axes", "y", "5"}, "[Map Axes]的y=5"},
        {{"Map Axes", "x", "0"}, "[Map Axes]的x=0"},
        {{"Axis 2", "Equivalent", "0"}, "[Axis 2]的Equivalent为0"},
        {{"XYZorXY", "TableAxes", "3"}, "[Map Axes]的z=0"},
    };
    for (const auto& c : cases) {
        palvane::resetRunState();
        boxes.clear();
        log().clear();
        writeTableSettings({c.setting});
        QXInit();
        EXPECT_EQ(runState().Initialized, 0) << c.fragment;
        ASSERT_EQ(boxes.size(), 1u) << c.fragment;
        EXPECT_NE(boxes[0].text.find(c.fragment), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, "Palvane");
        EXPECT_TRUE(loggedCodes().empty()) << c.fragment;
    }
}

TEST_F(LifecycleTest, OnAFreshDirectoryNothingWritesASettingsFile) {
    // No "XYTable.ini": QXInit names the file and the key it lacks, and neither it nor the
    // pre-compilation that fails after it leaves a settings file behind.
    QXInit();
    EXPECT_EQ(runState().Initialized, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("XYTable.ini中[Map Axes]的x=0"), std::string::npos)
        << boxes[0].text;
    const std::string program = writeProgram("part.nc", "N1 G01 X1 F600\nM30\n");
    EXPECT_EQ(PreCompile(program.c_str(), 1), 0);
    FreeNodes();
    QXFinal(1);
    const std::vector<std::string> entries = dir.entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "XYTable.ini"), 0);
}

TEST_F(LifecycleTest, AnUnsetAAxisAndAnUnmappedZAreNotUsed) {
    // Z mapped to nothing is fine with two table axes; A at 0 is the usual case.
    writeTableSettings({{"Axis 3", "Reference Coord", "7"}});
    QXInit();
    EXPECT_EQ(runState().Initialized, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisZ], 0.0);
    EXPECT_EQ(sim().log().countCommands(kMapAxis) > 0, true);
}

TEST_F(LifecycleTest, SavedCoordinatesAboveTheLimitsStartFromZero) {
    // No "Coordinate Limit": every positive saved coordinate is reset, negative
    // ones stay.
    writeTableSettings({{"Axis 1", "Machine Coord", "500"},
                        {"Axis 1", "Reference Coord", "5"},
                        {"Axis 2", "Machine Coord", "-200"},
                        {"Axis 2", "Reference Coord", "-2"}});
    QXInit();
    const auto positions = argumentsOf(kSetAtlPos);
    ASSERT_GE(positions.size(), 2u);
    EXPECT_EQ(positions[0], 0);
    EXPECT_EQ(positions[1], -200);
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisX], 0.0);
    EXPECT_EQ(runState().CurrentPos[palvane::kAxisY], -2.0);
}

TEST_F(LifecycleTest, AFailingCardCallEndsQXInitSilently) {
    writeTableSettings();
    card().faults().refusedCodes = {kSetJerk};
    QXInit();
    EXPECT_EQ(runState().Initialized, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sim().log().countCommands(kSetJerk), 1u);
    EXPECT_EQ(sim().log().countCommands(kSetAccLmt), 0u);
    EXPECT_EQ(sim().log().countCommands(kMapAxis), 0u);
}

TEST_F(LifecycleTest, WithoutAPathAccelerationQXInitDoesNotComplete) {
    // The card refuses a path acceleration of 0, the last step.
    writeSettings("[Default Parameters]\r\nServo Cycle=200\r\n[Map Axes]\r\nx=1\r\ny=2\r\n"
                  "[Axis 1]\r\nEquivalent=0.01\r\n[Axis 2]\r\nEquivalent=0.01\r\n");
    QXInit();
    EXPECT_EQ(runState().Initialized, 0);
    EXPECT_EQ(sim().log().countCommands(kMapAxis) > 0, true);
}

// The resident size of this process in bytes.
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

TEST_F(LifecycleTest, QXInitTakesNoMemoryForAProgramItHasNotSeen) {
    // A host's memory is its own until it pre-compiles a program, whether QXInit completes or
    // ends at a refused card call; the first program's list then holds memory for its own
    // blocks only.
    constexpr std::int64_t kMostBytes = std::int64_t{16} << 20;
    const std::string program = straightProgram(30000);
    for (const bool cardRefuses : {false, true}) {
        palvane::resetRunState();
        palvane::BlockStore::releaseSpareChunks(); // no list of an earlier test left in the pool
        writeTableSettings();
        card().faults().refusedCodes.clear();
        if (cardRefuses) {
            card().faults().refusedCodes.insert(kSetJerk);
        }
        const std::int64_t before = residentBytes();
        QXInit();
        EXPECT_EQ(runState().Initialized, cardRefuses ? 0 : 1);
        EXPECT_LT(residentBytes() - before, kMostBytes) << "card refuses: " << cardRefuses;

        ASSERT_EQ(palvane::CompileProgram(runState(),
                                          palvane::ProgramBytes(program.begin(), program.end())),
                  palvane::CompileOutcome::kBuilt);
        EXPECT_EQ(runState().Blocks.nodeCount(), 30000u);
        EXPECT_LT(runState().Blocks.retainedBytes(), static_cast<std::size_t>(kMostBytes))
            << "card refuses: " << cardRefuses;
        palvane::freeBlockList(runState());
    }
}

TEST_F(LifecycleTest, QXFinalGivesBackTheMemoryPooledForANextListAndKeepsAListHeld) {
    // A long program's list is pooled when freed; a short one's is not, and it keeps the pool.
    const std::string longProgram = writeProgram("long.nc", straightProgram(30000));
    const std::string shortProgram = writeProgram("short.nc", "G01X1\nM30\n");
    writeTableSettings();
    for (const int freeList : {1, 0}) {
        SCOPED_TRACE(freeList);
        QXInit();
        ASSERT_EQ(runState().Initialized, 1);
        ASSERT_EQ(PreCompile(longProgram.c_str(), 1), -1);
        FreeNodes();
        ASSERT_GT(palvane::BlockStore::spareBytes(), 0u);
        ASSERT_EQ(PreCompile(shortProgram.c_str(), 1), -1);

        QXFinal(static_cast<std::int16_t>(freeList));
        EXPECT_EQ(palvane::BlockStore::spareBytes(), 0u);
        EXPECT_EQ(runState().CurrentNode != nullptr, freeList == 0);
        // The host frees the list it kept and opens the card again.
        FreeNodes();
        QX_Open();
        QX_Reset();
    }
}

TEST_F(LifecycleTest, QXFinalBeforeQXInitOnlyClosesTheCard) {
    ASSERT_TRUE(sim().isOpen(0));
    QXFinal(0);
    EXPECT_FALSE(sim().isOpen(0));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{}));
}

TEST_F(LifecycleTest, QXFinalSavesTheCoordinatesAndClosesTheCard) {
    writeTableSettings({{"Coordinate Limit", "x", "1000"},
                        {"Coordinate Limit", "y", "1000"},
                        {"Axis 1", "Machine Coord", "1250"},
                        {"Axis 1", "Reference Coord", "12.5"},
                        {"Axis 2", "Machine Coord", "300"},
                        {"Axis 2", "Reference Coord", "3"}});
    QXInit();
    ASSERT_EQ(runState().Initialized, 1);
    const std::string program = writeProgram("a.nc", "G01X1\nM30\n");
    ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
    ASSERT_NE(runState().CurrentNode, nullptr);

    QXFinal(1);
    EXPECT_FALSE(sim().isOpen(0));
    EXPECT_EQ(runState().CurrentNode, nullptr);
    EXPECT_EQ(setting("Axis 1", "Machine Coord"), "1250");
    EXPECT_EQ(setting("Axis 2", "Machine Coord"), "300");
    EXPECT_EQ(setting("Axis 3", "Machine Coord"), "0");
    EXPECT_EQ(setting("Axis 1", "Reference Coord"), "12.50000");
    EXPECT_EQ(setting("Axis 2", "Reference Coord"), "3.00000");
    EXPECT_EQ(setting("Axis 3", "Reference Coord"), "");
}

} // namespace
