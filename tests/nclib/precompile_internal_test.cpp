// PreCompile through the file: run modes, the execution log, the prepared run
// on the card, and the failures with their codes and lines.
#include "nc_card_fixture.h"

#include "error_texts.h"

#include "palvane.h"
#include "run_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace nctest;
using palvane::runState;

// The card is asked whether it is at rest, and nothing is sent to it.
const std::vector<std::uint16_t> kOnlyTheRestCheck = {kQueryStatus};

class PreCompileTest : public nctest::NcCardTest {
protected:
    // The reference points start at 5 and 6, so a test can tell that PreCompile set them to 0.
    // Clearing the log after QXInit keeps the commands of the initialisation out of loggedCodes.
    PreCompileTest() {
        writeTableSettings({{"Reference Point", "x", "5"}, {"Reference Point", "y", "6"}});
        QXInit();
        log().clear();
    }
    bool blocksLogExists() const { return std::filesystem::exists(dir.file("Blocks.txt")); }
};

// PreCompile returns -1 on success and 0 on failure. Success empties an existing block log, makes
// the first block current and opens the card's list.
TEST_F(PreCompileTest, ASuccessfulPreCompilePreparesTheRun) {
    ASSERT_EQ(runState().Initialized, 1);
    dir.write("Blocks.txt", "old log\r\n");
    const std::string program = writeProgram("part.nc", "g90 g01 x1 f600\nx2\nm30\n");
    EXPECT_EQ(PreCompile(program.c_str(), 1), -1);
    EXPECT_EQ(dir.read("Blocks.txt"), "");
    EXPECT_EQ(runState().RunMode, palvane::kRunLoad);
    ASSERT_NE(PChain(), nullptr);
    EXPECT_EQ(runState().CurrentNode, PChain());
    // The stored text is the normalised line: blanks are dropped and letters raised, so "g90 g01
    // x1 f600" becomes "G90G01X1F600".
    EXPECT_STREQ(PChain()->Text, "G90G01X1F600");
    EXPECT_EQ(runState().LineNo, 1);
    EXPECT_EQ(runState().ListEnd, 0);
    EXPECT_EQ(setting("Reference Point", "x"), "0");
    EXPECT_EQ(setting("Reference Point", "y"), "0");
    // The settings hold no z key beforehand, and setting gives "" for an absent one, so "0" shows
    // that PreCompile wrote it.
    EXPECT_EQ(setting("Reference Point", "z"), "0");
    // The coordinated list is opened with a move to the present point.
    EXPECT_TRUE(nctest::containsInOrder(loggedCodes(), {kOpenList, kMoveHeader}));
    const TErrorInfo info = errorInfo();
    EXPECT_STREQ(info.Msg, "无错");
    FreeNodes();
}

// Modes 1 to 4 each have their own run mode; the values just outside that range, 0 and 5, fall
// back to simulation.
TEST_F(PreCompileTest, ModesMapToRunModes) {
    const std::string program = writeProgram("part.nc", "X1\nM30\n");
    const struct {
        std::uint8_t mode;
        std::uint8_t runMode;
    } cases[] = {{1, palvane::kRunLoad},       {2, palvane::kRunSimulation},
                 {3, palvane::kRunDry},        {4, palvane::kRunNormal},
                 {0, palvane::kRunSimulation}, {5, palvane::kRunSimulation}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreCompile(program.c_str(), c.mode), -1);
        EXPECT_EQ(runState().RunMode, c.runMode) << int(c.mode);
        FreeNodes();
    }
}

TEST_F(PreCompileTest, ADryRunStoresTheRapidSpeedForEveryFeed) {
    const std::string program = writeProgram("part.nc", "G01X1F500\nM30\n");
    ASSERT_EQ(PreCompile(program.c_str(), 3), -1);
    EXPECT_EQ(PChain()->F, runState().RapidSpeed);
    // A speed per minute becomes a distance per servo cycle: 200 us of the 60,000,000 us in a
    // minute at 3000 gives 0.01. The programmed F500 would give about 0.00167, which the second
    // compile, in mode 1, expects.
    EXPECT_DOUBLE_EQ(runState().RapidSpeed, 200 * 3000 / 60000000.0);
    FreeNodes();
    ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
    EXPECT_DOUBLE_EQ(PChain()->F, 200 * 500 / 60000000.0);
    FreeNodes();
}

TEST_F(PreCompileTest, AProgramWithoutItsEndInstructionLeavesTheLogAlone) {
    dir.write("Blocks.txt", "old log\r\n");
    const std::string program = writeProgram("part.nc", "G01X1\nX2\nM2\n");
    EXPECT_EQ(PreCompile(program.c_str(), 1), 0);
    const TErrorInfo info = errorInfo();
    EXPECT_STREQ(info.Msg, "缺少NC程序结束指令M02或M30！");
    EXPECT_EQ(info.Line, 3);
    EXPECT_EQ(dir.read("Blocks.txt"), "old log\r\n");
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_EQ(loggedCodes(), kOnlyTheRestCheck);
}

TEST_F(PreCompileTest, AParseErrorDeletesTheLogAndFreesTheList) {
    dir.write("Blocks.txt", "old log\r\n");
    const std::string program = writeProgram("part.nc", "G01X1\nG01X1-2\nM30\n");
    EXPECT_EQ(PreCompile(program.c_str(), 1), 0);
    const TErrorInfo info = errorInfo();
    EXPECT_STREQ(info.Msg, "代码没有准确的数据位数！");
    EXPECT_EQ(info.Line, 2);
    EXPECT_FALSE(blocksLogExists());
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_EQ(runState().CurrentNode, nullptr);
    EXPECT_EQ(loggedCodes(), kOnlyTheRestCheck);
}

// Each kind of unreadable path shares one error code, and the message gives the reason. The line
// is 0 because no program line is at fault, and the old log stays as it was.
TEST_F(PreCompileTest, AFileThatCannotBeReadHasItsOwnErrorSayingWhy) {
    const std::string fifo = dir.file("pipe.nc");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string locked = writeProgram("locked.nc", "X1\nM30\n");
    ::chmod(locked.c_str(), 0);
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {dir.file("missing.nc"), "NC程序文件无法读取：文件不存在！"},
        {dir.file("missing/part.nc"), "NC程序文件无法读取：文件不存在！"},
        {dir.path(), "NC程序文件无法读取：这是一个目录！"},
        // A FIFO without a writer: opening it for reading would wait for ever.
        {fifo, "NC程序文件无法读取：不是普通文件！"},
        {"/dev/null", "NC程序文件无法读取：不是普通文件！"},
        {locked, "NC程序文件无法读取：没有读取权限！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.path == locked && ::access(locked.c_str(), R_OK) == 0) {
            continue; // run as root: the mode does not keep the file from being read
        }
        // Written anew for each path, so the check at the end of the pass does not depend on what
        // an earlier path left behind.
        dir.write("Blocks.txt", "old log\r\n");
        EXPECT_EQ(PreCompile(c.path.c_str(), 1), 0);
        const TErrorInfo info = errorInfo();
        EXPECT_EQ(runState().ErrorCode, palvane::kProgramFileUnreadable);
        EXPECT_STREQ(info.Msg, c.text);
        EXPECT_EQ(info.Line, 0);
        EXPECT_EQ(PChain(), nullptr);
        EXPECT_EQ(dir.read("Blocks.txt"), "old log\r\n");
    }
    // A null path is reported with the same error code as an unreadable file.
    EXPECT_EQ(PreCompile(nullptr, 1), 0);
    EXPECT_EQ(runState().ErrorCode, palvane::kProgramFileUnreadable);
}

// There is no FreeNodes between the two compiles, so the second must drop the first list itself.
TEST_F(PreCompileTest, ANewPreCompileReplacesAListStillHeld) {
    const std::string first = writeProgram("a.nc", "X1\nX2\nM30\n");
    const std::string second = writeProgram("b.nc", "Y1\nM30\n");
    ASSERT_EQ(PreCompile(first.c_str(), 1), -1);
    ASSERT_EQ(PreCompile(second.c_str(), 1), -1);
    EXPECT_STREQ(PChain()->Text, "Y1");
    // The two nodes are Y1 and M30; had the three blocks of the first program been kept, the count
    // would be 5.
    EXPECT_EQ(runState().Blocks.nodeCount(), 2u);
    FreeNodes();
}

} // namespace
