// The run state's exports that need no card: error texts, mode words, the list walk and
// freeing, the conversions.
#include "compile_helpers.h"
#include "error_texts.h"
#include "node_list.h"
#include "palvane.h"
#include "run_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using palvane::runState;

class RunStateTest : public ::testing::Test {
protected:
    RunStateTest() { palvane::resetRunState(); }
    ~RunStateTest() override { palvane::resetRunState(); }

    // Builds a list into the library's own run state.
    void compileIntoLibrary(std::string_view text) {
        ASSERT_EQ(
            palvane::CompileProgram(runState(), palvane::ProgramBytes(text.begin(), text.end())),
            palvane::CompileOutcome::kBuilt);
    }
};

TEST_F(RunStateTest, GetErrorInfoGivesTheErrorsTextAndLine) {
    // The text of the code, a text of the error's own (a file that cannot be read says why),
    // the unknown-error text beyond the table; each with the error's line.
    const struct {
        std::uint8_t code;
        const char* ownText;
        const char* text;
    } cases[] = {
        {palvane::kNoError, nullptr, "无错"},
        {palvane::kProgramEndMissing, nullptr, "缺少NC程序结束指令M02或M30！"},
        {palvane::kBlockNumberNotFirst, nullptr, "N代码（段号）不在程序段的最前列！"},
        {palvane::kMalformedNumber, nullptr, "代码没有准确的数据位数！"},
        {palvane::kProgramFileUnreadable, "NC程序文件无法读取：没有读取权限！",
         "NC程序文件无法读取：没有读取权限！"},
        {200, nullptr, "未知错误！"},
    };
    std::int32_t line = 40;
    for (const auto& c : cases) {
        palvane::setError(runState(), c.code, ++line, c.ownText);
        TErrorInfo info{nullptr, 0};
        GetErrorInfo(&info);
        ASSERT_NE(info.Msg, nullptr) << int{c.code};
        EXPECT_STREQ(info.Msg, c.text) << int{c.code};
        EXPECT_EQ(info.Line, line);
    }
    GetErrorInfo(nullptr); // nothing to fill, nothing happens
}

TEST_F(RunStateTest, SetFlagAppliesTheModeWordsOnly) {
    compileIntoLibrary("G91G95G18\nG90\nG19G21G94\nG01X1\nM30");
    PSourceLine node = PChain();
    ASSERT_NE(node, nullptr);
    node->UnitG = 20; // the parser refuses G20; a host may still hand SetFlag such a node
    SetFlag(node);
    EXPECT_EQ(runState().Incremental, 1);
    EXPECT_EQ(runState().PerRev, 1);
    EXPECT_EQ(runState().Metric, 0);
    EXPECT_EQ(runState().Plane, 1);
    SetFlag(node->Next);
    EXPECT_EQ(runState().Incremental, 0);
    EXPECT_EQ(runState().PerRev, 1) << "words the node does not hold change nothing";
    SetFlag(node->Next->Next);
    EXPECT_EQ(runState().Plane, 2);
    EXPECT_EQ(runState().Metric, 1);
    EXPECT_EQ(runState().PerRev, 0);
    SetFlag(nullptr);
}

TEST_F(RunStateTest, AdvancingWalksTheListAndFreesItAtTheEnd) {
    compileIntoLibrary("X1\nX2\nM30");
    palvane::NCRunState& state = runState();
    EXPECT_EQ(PChain(), state.FirstNode);
    EXPECT_TRUE(palvane::AdvanceNode(state));
    EXPECT_EQ(state.FirstNode, nullptr);
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_STREQ(state.CurrentNode->Text, "X2");
    EXPECT_TRUE(palvane::AdvanceNode(state));
    EXPECT_FALSE(palvane::AdvanceNode(state));
    EXPECT_EQ(state.CurrentNode, nullptr);
    EXPECT_EQ(state.ListEnd, 1);
    EXPECT_EQ(state.Blocks.nodeCount(), 0u);
}

TEST_F(RunStateTest, FreeNodesDisposesTheRestOfTheList) {
    compileIntoLibrary("X1\nX2\nM30");
    FreeNodes();
    EXPECT_EQ(runState().CurrentNode, nullptr);
    EXPECT_EQ(runState().FirstNode, nullptr);
    EXPECT_EQ(runState().ListEnd, 1);
    EXPECT_EQ(runState().Blocks.nodeCount(), 0u);
    runState().ListEnd = 0;
    FreeNodes(); // without a list: nothing changes
    EXPECT_EQ(runState().ListEnd, 0);
}

TEST_F(RunStateTest, ReadCurrentWithStopOrWithoutAListReturnsZeroAndTouchesNothing) {
    EXPECT_EQ(ReadCurrent(0), 0);
    compileIntoLibrary("G91X1\nM30");
    const PSourceLine first = runState().CurrentNode;
    EXPECT_EQ(ReadCurrent(1), 0);
    EXPECT_EQ(runState().CurrentNode, first);
    EXPECT_EQ(runState().Incremental, 0);
}

TEST_F(RunStateTest, ConversionsUseTheServoCycle) {
    palvane::NCRunState& state = runState();
    state.ServoCycle = 200;
    state.RapidSpeed = 0.05;
    state.RunMode = palvane::kRunNormal;
    EXPECT_DOUBLE_EQ(SpeedConvert(1500.0), 200 * 1500.0 / 60000000.0);
    EXPECT_DOUBLE_EQ(AccelConvert(60000.0), 200 * 60000.0 * 200 / 60000000.0 / 60000000.0);
    SetZAxisSpeed(600.0);
    EXPECT_DOUBLE_EQ(state.ZAxisSpeed, 0.002);
    // In a dry run every speed is the rapid speed.
    state.RunMode = palvane::kRunDry;
    EXPECT_EQ(SpeedConvert(1500.0), 0.05);
    SetZAxisSpeed(600.0);
    EXPECT_EQ(state.ZAxisSpeed, 0.05);
    EXPECT_DOUBLE_EQ(AccelConvert(60000.0), 200 * 60000.0 * 200 / 60000000.0 / 60000000.0);
}

TEST_F(RunStateTest, CoordZoomStoresTheFactors) {
    EXPECT_EQ(runState().CoordZoomFactors, (std::array<double, 3>{1.0, 1.0, 1.0}));
    CoordZoom(2.0, 0.5, -1.0);
    EXPECT_EQ(runState().CoordZoomFactors, (std::array<double, 3>{2.0, 0.5, -1.0}));
    HostTerminate();
}

} // namespace
