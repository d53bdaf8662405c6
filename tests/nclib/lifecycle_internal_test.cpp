// QXInit and QXFinal against the simulated card: the card calls in order, the
// settings they take from "XYTable.ini", the faults of a misconfigured table,
// the saved coordinates.
#include "nc_card_fixture.h"

#include "block_store.h"
#include "compile_helpers.h"
#include "palvane.h"
#include "program_compiler.h"
#include "resident_bytes.h"
#include "run_state.h"

#include "platform/ini_file.h"
#include "qx820.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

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

    std::vector<std::uint16_t> expected = {kLmtSns, kEncSns, kAutoStop};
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
    expected.insert(expected.end(), {kMapAxis, kMapAxis, kPathAcceleration});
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

TEST_F(LifecycleTest, AByteOrderMarkBeforeTheSettingsIsNoPartOfTheirFirstSection) {
    // An editor that writes UTF-8 may put a byte-order mark first: "[Default Parameters]" is
    // still read, and QXFinal's save of the coordinates keeps the mark.
    writeTableSettings({{"Axis 1", "Machine Coord", "-300"}});
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    dir.write("XYTable.ini", byteOrderMark + dir.read("XYTable.ini"));
    QXInit();
    EXPECT_EQ(runState().Initialized, 1);
    EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
    QX_Axis(1);
    ASSERT_EQ(QX_SetAtlPos(-250), crOk);
    QXFinal(1);
    EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
    EXPECT_TRUE(dir.read("XYTable.ini").starts_with(byteOrderMark + "[Default Parameters]"));
    EXPECT_EQ(setting("Axis 1", "Machine Coord"), "-250");
}

TEST_F(LifecycleTest, AValueTheTableCannotWorkWithIsNamedAndNoRunStartsUntilItIsMended) {
    // The smallest settings a host needs, with one value removed (no value) or changed at a
    // time: QXInit sends nothing and names the section and the key, and every PreCompile
    // refuses with the same text at line 0, asking nothing of the card, until a QXInit finds
    // the settings usable.
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> value;
        std::string named;
        std::vector<Setting> besides = {};
    } cases[] = {
        {"Default Parameters", "Rapid Speed", {}, "[Default Parameters]中缺少Rapid Speed！"},
        {"Default Parameters", "Rapid Speed", "0",
         "[Default Parameters]中的Rapid Speed必须是大于0的数！"},
        {"Default Parameters", "Servo Cycle", {}, "[Default Parameters]中缺少Servo Cycle！"},
        {"Default Parameters", "Servo Cycle", "162.5",
         "[Default Parameters]中的Servo Cycle必须是48至1976的整数！"},
        {"Default Parameters", "Servo Cycle", "0",
         "[Default Parameters]中的Servo Cycle必须是48至1976的整数！"},
        // Cycles the card's sample time cannot be set to.
        {"Default Parameters", "Servo Cycle", "1",
         "[Default Parameters]中的Servo Cycle必须是48至1976的整数！"},
        {"Default Parameters", "Servo Cycle", "47",
         "[Default Parameters]中的Servo Cycle必须是48至1976的整数！"},
        {"Default Parameters", "Servo Cycle", "1977",
         "[Default Parameters]中的Servo Cycle必须是48至1976的整数！"},
        // A speed or acceleration the card refuses once converted (per 200 us cycle): the
        // smallest it takes is named, and depends on the cycle. The card takes speeds above
        // 1e-12 units a cycle, so not 3E-7 units a minute itself.
        {"Default Parameters", "Rapid Speed", "1e-300",
         "[Default Parameters]中的Rapid Speed必须是不小于3.01E-7的数！"},
        {"Default Parameters", "Rapid Speed", "3E-7",
         "[Default Parameters]中的Rapid Speed必须是不小于3.01E-7的数！"},
        {"Default Parameters",
         "Rapid Speed",
         "1.25E-6",
         "[Default Parameters]中的Rapid Speed必须是不小于1.26E-6的数！",
         {{"Default Parameters", "Servo Cycle", "48"}}},
        {"Initial", "Motion Acceleration", "1e-300",
         "[Initial]中的Motion Acceleration必须是不小于0.0901的数！"},
        {"Initial", "Motion Acceleration", {}, "[Initial]中缺少Motion Acceleration！"},
        {"Initial", "Motion Acceleration", "fast",
         "[Initial]中的Motion Acceleration必须是大于0的数！"},
        {"Initial", "Motion Acceleration", "0",
         "[Initial]中的Motion Acceleration必须是大于0的数！"},
        {"Map Axes", "x", {}, "[Map Axes]中缺少x！"},
        {"Map Axes", "x", "0", "[Map Axes]中的x必须是1至4的整数！"},
        {"Map Axes", "y", "5", "[Map Axes]中的y必须是1至4的整数！"},
        // Two table axes on one card axis: both named, before the keys of its section.
        {"Map Axes", "y", "1", "[Map Axes]中的x和y必须是不同的轴号！"},
        {"Map Axes",
         "z",
         "1",
         "[Map Axes]中的x和z必须是不同的轴号！",
         {{"XYZorXY", "TableAxes", "3"}, {"Map Axes", "z", "3"}, {"Axis 3", "Equivalent", "0.01"}}},
        {"Axis 1", "Equivalent", {}, "[Axis 1]中缺少Equivalent！"},
        {"Axis 2", "Equivalent", "0", "[Axis 2]中的Equivalent必须是不为0的数！"},
        {"Axis 1", "Map_a", {}, "[Axis 1]中缺少Map_a！"},
        {"Axis 2", "Map_b", "0", "[Axis 2]中的Map_b必须是不为0的数！"},
        {"Axis 2", "Map_b", "abc", "[Axis 2]中的Map_b必须是不为0的数！"},
        // Moves that make no pulses, or more than the card's positions hold.
        {"Axis 1", "Map_a", "1e-300", "[Axis 1]中的Map_a必须是绝对值在0.1至10000000之间的数！"},
        {"Axis 1", "Map_a", "0.09", "[Axis 1]中的Map_a必须是绝对值在0.1至10000000之间的数！"},
        {"Axis 1", "Map_a", "1e300", "[Axis 1]中的Map_a必须是绝对值在0.1至10000000之间的数！"},
        {"Axis 2", "Map_b", "-10000001", "[Axis 2]中的Map_b必须是绝对值在0.1至10000000之间的数！"},
        {"Axis 1", "Equivalent", "1e300", "[Axis 1]中的Equivalent必须是绝对值在1E-7至10之间的数！"},
        {"Axis 1", "Equivalent", "1e-300",
         "[Axis 1]中的Equivalent必须是绝对值在1E-7至10之间的数！"},
        {"Axis 2", "Equivalent", "-10.5", "[Axis 2]中的Equivalent必须是绝对值在1E-7至10之间的数！"},
        // Another table axis's pulses per unit on a card axis may be 0, not beyond the most;
        // Z's too, whose words move the card's Z coordinate with two table axes as well.
        {"Axis 2", "Map_a", "1e300", "[Axis 2]中的Map_a必须是绝对值不大于10000000的数！"},
        {"Axis 1", "Map_c", "-2e7", "[Axis 1]中的Map_c必须是绝对值不大于10000000的数！"},
        // Present, another table axis's pulses per unit must be a number: read as 0, the
        // coupling would be lost.
        {"Axis 1", "Map_b", "nan", "[Axis 1]中的Map_b必须是绝对值不大于10000000的数！"},
        {"Axis 1", "Map_b", "inf", "[Axis 1]中的Map_b必须是绝对值不大于10000000的数！"},
        {"Axis 1", "Map_b", "1e400", "[Axis 1]中的Map_b必须是绝对值不大于10000000的数！"},
        {"Axis 2", "Map_a", "1OO", "[Axis 2]中的Map_a必须是绝对值不大于10000000的数！"},
        // The equivalent and the pulses per unit of a card axis are one scale: a product
        // other than 1 moves the table to where the program did not ask, or the wrong way.
        {"Axis 1", "Equivalent", "0.02", "[Axis 1]中的Equivalent与Map_a必须互为倒数！"},
        {"Axis 1", "Equivalent", "-0.01", "[Axis 1]中的Equivalent与Map_a必须互为倒数！"},
        {"Axis 1", "Equivalent", "10", "[Axis 1]中的Equivalent与Map_a必须互为倒数！"},
        {"Axis 1", "Map_a", "-100", "[Axis 1]中的Equivalent与Map_a必须互为倒数！"},
        {"Axis 1", "Map_a", "200", "[Axis 1]中的Equivalent与Map_a必须互为倒数！"},
        {"Axis 2", "Map_b", "50", "[Axis 2]中的Equivalent与Map_b必须互为倒数！"},
        // Within the rounding of the decimals written, and no looser: 300.000 says more than
        // 300 does.
        {"Axis 1",
         "Equivalent",
         "0.0033334",
         "[Axis 1]中的Equivalent与Map_a必须互为倒数！",
         {{"Axis 1", "Equivalent", "0.0033333"}, {"Axis 1", "Map_a", "300.000"}}},
        // The coefficient of the table axis on the card axis that "Map Axes" names.
        {"Axis 2",
         "Map_a",
         "50",
         "[Axis 2]中的Equivalent与Map_a必须互为倒数！",
         {{"Map Axes", "x", "2"},
          {"Map Axes", "y", "1"},
          {"Axis 2", "Map_a", "100"},
          {"Axis 2", "Map_b", "0"},
          {"Axis 1", "Map_b", "100"},
          {"Axis 1", "Map_a", "0"}}},
        {"Axis 3",
         "Equivalent",
         "0.1",
         "[Axis 3]中的Equivalent与Map_c必须互为倒数！",
         {{"XYZorXY", "TableAxes", "3"},
          {"Map Axes", "z", "3"},
          {"Axis 3", "Equivalent", "0.01"},
          {"Axis 3", "Map_c", "100"}}},
        // Three table axes need Z's as well.
        {"XYZorXY", "TableAxes", "3", "[Map Axes]中缺少z！"},
        {"Axis 3",
         "Map_c",
         {},
         "[Axis 3]中缺少Map_c！",
         {{"XYZorXY", "TableAxes", "3"}, {"Map Axes", "z", "3"}, {"Axis 3", "Equivalent", "0.01"}}},
    };
    const std::string program = writeProgram("part.nc", "G90 G01 X1 Y2 F1200\nM30\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        palvane::resetRunState();
        boxes.clear();
        writeTableSettings(c.besides);
        qxplatform::IniFile file(dir.file("XYTable.ini"));
        ASSERT_TRUE(c.value ? file.writeString(c.section, c.key, *c.value)
                            : file.deleteKey(c.section, c.key));
        log().clear();
        QXInit();
        EXPECT_EQ(runState().Initialized, 0);
        EXPECT_TRUE(log().entries().empty());
        EXPECT_TRUE(boxes.empty());
        const std::string expected = "XYTable.ini设置错误：" + c.named;
        EXPECT_EQ(errorInfo().Msg, expected);
        EXPECT_EQ(errorInfo().Line, 0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(PreCompile(program.c_str(), 1), 0);
            EXPECT_EQ(errorInfo().Msg, expected);
            EXPECT_EQ(errorInfo().Line, 0);
            EXPECT_EQ(PChain(), nullptr);
            FreeNodes();
        }
        EXPECT_TRUE(log().entries().empty());

        // Mended: the whole file again (Z's pulses per unit for the three-axis table).
        writeTableSettings(c.besides);
        ASSERT_TRUE(file.writeString("Axis 3", "Map_c", "100"));
        QXInit();
        EXPECT_EQ(runState().Initialized, 1);
        EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
        EXPECT_EQ(PreCompile(program.c_str(), 1), -1);
        FreeNodes();
    }
}

TEST_F(LifecycleTest, ValuesAtTheirBoundsAndMapsThatCombineOrReverseAreUsable) {
    // Each set on top of the smallest settings: QXInit sets the table up and a program is
    // prepared, its first move (at the rapid speed and the path acceleration) taken by the card.
    const struct {
        const char* what;
        std::vector<Setting> settings;
    } cases[] = {
        {"the shortest servo cycle", {{"Default Parameters", "Servo Cycle", "48"}}},
        {"the longest servo cycle", {{"Default Parameters", "Servo Cycle", "1976"}}},
        {"the smallest rapid speed", {{"Default Parameters", "Rapid Speed", "3.01E-7"}}},
        {"the smallest rapid speed of a shorter cycle",
         {{"Default Parameters", "Servo Cycle", "48"},
          {"Default Parameters", "Rapid Speed", "1.26E-6"}}},
        {"the smallest path acceleration", {{"Initial", "Motion Acceleration", "0.0901"}}},
        {"the fewest pulses per unit",
         {{"Axis 1", "Map_a", "0.1"}, {"Axis 1", "Equivalent", "10"}}},
        {"the most pulses per unit",
         {{"Axis 2", "Map_b", "-10000000"}, {"Axis 2", "Equivalent", "-1E-7"}}},
        {"the smallest equivalent",
         {{"Axis 1", "Equivalent", "1E-7"}, {"Axis 1", "Map_a", "10000000"}}},
        {"the largest equivalent", {{"Axis 2", "Equivalent", "-10"}, {"Axis 2", "Map_b", "-0.1"}}},
        {"a reversed axis", {{"Axis 1", "Map_a", "-100"}, {"Axis 1", "Equivalent", "-0.01"}}},
        // Scales that agree within the rounding of the decimals written.
        {"a third of a unit per pulse, to seven decimals",
         {{"Axis 1", "Equivalent", "0.0033333"}, {"Axis 1", "Map_a", "300"}}},
        {"a third of a unit per pulse, both to their last decimal",
         {{"Axis 1", "Equivalent", "0.0033333"}, {"Axis 1", "Map_a", "300.000"}}},
        {"a third of a unit per pulse, rounded up against a whole coefficient",
         {{"Axis 1", "Equivalent", "0.0033334"}, {"Axis 1", "Map_a", "300"}}},
        {"a third of a unit per pulse in exponent form",
         {{"Axis 2", "Equivalent", "-3.333333E-3"}, {"Axis 2", "Map_b", "-3E2"}}},
        {"the coefficient of a swapped map",
         {{"Map Axes", "x", "2"},
          {"Map Axes", "y", "1"},
          {"Axis 2", "Map_a", "100"},
          {"Axis 2", "Map_b", "0"},
          {"Axis 1", "Map_b", "100"},
          {"Axis 1", "Map_a", "0"}}},
        {"a present coupling of 0", {{"Axis 1", "Map_b", "0"}, {"Axis 2", "Map_a", "-0.0"}}},
        {"a card axis that combines X and Y", {{"Axis 2", "Map_a", "50"}}},
        {"a card axis that Z moves as well", {{"Axis 1", "Map_c", "-10000000"}}},
        {"Z on X's card axis with two table axes", {{"Map Axes", "z", "1"}}},
        {"A on X's card axis", {{"Map Axes", "a", "1"}}},
    };
    const std::string program = writeProgram("part.nc", "G90 G01 X1 Y2 F1200\nM30\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        palvane::resetRunState();
        ASSERT_EQ(QX_Reset(), crOk);
        writeTableSettings(c.settings);
        QXInit();
        EXPECT_EQ(runState().Initialized, 1);
        EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(PreCompile(program.c_str(), 1), -1);
        EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
        FreeNodes();
    }
}

TEST_F(LifecycleTest, ATableWithAxesTurnedRoundRunsItsProgramWithoutAnAlarm) {
    // The card's coordinate acceleration limits come out of the maps with a turned axis's sign;
    // the card holds the path to their magnitude, so a legitimate table runs as the plain one.
    const struct {
        const char* what;
        std::vector<Setting> settings;
    } cases[] = {
        {"no axis turned round", {}},
        {"X turned round", {{"Axis 1", "Equivalent", "-0.01"}, {"Axis 1", "Map_a", "-100"}}},
        {"Y turned round", {{"Axis 2", "Equivalent", "-0.01"}, {"Axis 2", "Map_b", "-100"}}},
        {"both turned round",
         {{"Axis 1", "Equivalent", "-0.01"},
          {"Axis 1", "Map_a", "-100"},
          {"Axis 2", "Equivalent", "-0.01"},
          {"Axis 2", "Map_b", "-100"}}},
        {"X turned round on a card axis that Y moves as well",
         {{"Axis 1", "Equivalent", "-0.01"},
          {"Axis 1", "Map_a", "-100"},
          {"Axis 1", "Map_b", "50"}}},
    };
    constexpr std::int64_t kCycle = 200; // microseconds, as the settings have it
    constexpr int kMostCycles = 20000;   // four seconds: the move takes about one
    const std::string program = writeProgram("part.nc", "G90 G01 X10 Y3 F600\nM30\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        palvane::resetRunState();
        ASSERT_EQ(QX_Reset(), crOk);
        writeTableSettings(c.settings);
        QXInit();
        ASSERT_EQ(runState().Initialized, 1);
        ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
        std::int16_t step = 1;
        while (step == 1) {
            step = ReadCurrent(0);
        }
        FreeNodes();
        ASSERT_EQ(step, 0) << errorInfo().Msg;
        std::uint16_t status = 0;
        for (int cycle = 0; cycle < kMostCycles && (status & CrdAllDone) == 0; ++cycle) {
            clock().advance(kCycle);
            ASSERT_EQ(QX_GetCrdSts(&status), crOk);
        }
        EXPECT_EQ(status & (CrdAllDone | CrdAccAlarm | CrdAxisErr | CrdMtnErr), CrdAllDone)
            << std::hex << status;
        double at[4] = {};
        ASSERT_EQ(QX_GetPrfPnt(at), crOk);
        EXPECT_NEAR(at[0], 10.0, 1e-6);
        EXPECT_NEAR(at[1], 3.0, 1e-6);
    }
}

TEST_F(LifecycleTest, OnAFreshDirectoryNothingWritesASettingsFile) {
    // No "XYTable.ini": QXInit names the file and the key it lacks, and neither it nor the
    // pre-compilation that fails after it leaves a settings file behind.
    QXInit();
    EXPECT_EQ(runState().Initialized, 0);
    EXPECT_STREQ(errorInfo().Msg, "XYTable.ini设置错误：[Default Parameters]中缺少Rapid Speed！");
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

TEST_F(LifecycleTest, SavedCoordinatesOfAnAxisTurnedRoundAreHeldToTheLimitOfTheirCoordinate) {
    // X turned round: -100 pulses per unit, so fewer pulses stand for a higher X. Only a saved
    // position whose X lies above the limit of 100 starts from 0, at QXInit and at QXFinal.
    const struct {
        std::int32_t saved;
        std::int32_t taken;
    } cases[] = {
        {-5000, -5000}, // X 50
        {5000, 5000},   // X -50
        {-20000, 0},    // X 200
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        palvane::resetRunState();
        ASSERT_EQ(QX_Open(), crOk);
        ASSERT_EQ(QX_Reset(), crOk);
        log().clear();
        writeTableSettings({{"Axis 1", "Equivalent", "-0.01"},
                            {"Axis 1", "Map_a", "-100"},
                            {"Coordinate Limit", "x", "100"},
                            {"Coordinate Limit", "y", "100"},
                            {"Axis 1", "Machine Coord", std::to_string(c.saved)}});
        QXInit();
        ASSERT_EQ(runState().Initialized, 1);
        EXPECT_EQ(argumentsOf(kSetAtlPos).front(), c.taken);
        QXFinal(1);
        EXPECT_EQ(setting("Axis 1", "Machine Coord"), std::to_string(c.taken));
    }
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
