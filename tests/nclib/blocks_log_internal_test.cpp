// "Blocks.txt": the line format, the batched appends, and the search for the running block
// that drops the lines before it.
#include "blocks_log.h"
#include "run_state.h"

#include "platform/message_hooks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace palvane;

class BlocksLogTest : public ::testing::Test {
protected:
    BlocksLogTest() {
        state.BlocksFileName = dir.file("Blocks.txt");
        qxplatform::installMessageBoxHook(
            [this](const std::string& text, const std::string& caption, unsigned flags) {
                boxes.push_back(caption + ": " + text);
                EXPECT_EQ(flags & qxplatform::kMbIconMask, qxplatform::kMbIconError);
                return qxplatform::kIdOk;
            });
    }
    ~BlocksLogTest() override { qxplatform::installMessageBoxHook({}); }

    void log(const char* text, double x, double y, double z, std::int16_t segment) {
        state.CardTarget = {x, y, z};
        state.SegmentCounter = segment;
        appendBlockLine(state, text);
    }

    qxtest::TempDir dir;
    NCRunState state;
    std::vector<std::string> boxes;
};

TEST_F(BlocksLogTest, LinesHoldThePaddedTextTheTargetAndTheSegmentNumber) {
    ASSERT_TRUE(createEmptyBlocksLog(state));
    log("N10G01X12.5Y0", 12.5, 0.0, 0.00005, 1);
    log(std::string(52, 'G').c_str(), 3, 1e20, -0.0001, 32767);
    EXPECT_EQ(dir.read("Blocks.txt"), "") << "lines are gathered until the log is flushed";
    flushBlocksLog(state);
    const std::string expected = "N10G01X12.5Y0" + std::string(37, ' ') + "12.5 0 5E-5 1\r\n" +
                                 std::string(52, 'G') + " 3 1E20 -0.0001 32767\r\n";
    EXPECT_EQ(dir.read("Blocks.txt"), expected);
    EXPECT_EQ(state.BlocksFileFree, 1);
}

// A text of the field's width is followed directly by X; a longer one by a blank, so that X
// does not read as its tail.
TEST_F(BlocksLogTest, TextsAtTheFieldWidthAndNoTextAreWrittenWhole) {
    ASSERT_TRUE(createEmptyBlocksLog(state));
    log(nullptr, -0.0, -4, 0.1 + 0.2, 0);
    log(std::string(49, 'A').c_str(), 123456.789, 1e15, -1e-5, -7);
    log(std::string(50, 'B').c_str(), 40, -2, 2, 12);
    log(std::string(51, 'C').c_str(), 0.001, 1e-300, -1.5e300, 32767);
    flushBlocksLog(state);
    const std::string expected = std::string(50, ' ') + "0 -4 0.3 0\r\n" + std::string(49, 'A') +
                                 " 123456.789 1E15 -1E-5 -7\r\n" + std::string(50, 'B') +
                                 "40 -2 2 12\r\n" + std::string(51, 'C') +
                                 " 0.001 1E-300 -1.5E300 32767\r\n";
    EXPECT_EQ(dir.read("Blocks.txt"), expected);
}

TEST_F(BlocksLogTest, TheRunningBlockIsFoundAndTheLinesBeforeItAreDropped) {
    ASSERT_TRUE(createEmptyBlocksLog(state));
    log("G00X1", 1, 0, 0, 1);
    log("M03", 1, 0, 0, 1);
    log("G01X2", 2, 0, 0, 2);
    log("G01X3", 3, 0, 0, 3);
    BlockLogEntry found;
    ASSERT_TRUE(findRunningBlock(state, 1, found));
    EXPECT_EQ(found.text, "G00X1" + std::string(45, ' ')) << "the first of equal numbers";
    ASSERT_TRUE(findRunningBlock(state, 2, found));
    EXPECT_DOUBLE_EQ(found.x, 2.0);
    EXPECT_EQ(dir.read("Blocks.txt"), "G01X2" + std::string(45, ' ') + "2 0 0 2\r\n" + "G01X3" +
                                          std::string(45, ' ') + "3 0 0 3\r\n");
    EXPECT_FALSE(findRunningBlock(state, 9, found));
    EXPECT_EQ(dir.read("Blocks.txt").size(), 2u * 59u) << "no match leaves the log as it was";
    EXPECT_TRUE(boxes.empty());
}

// Every line reads back as it was written, whatever the length of its text: the running
// block's text (the padded field of a short one, a longer one whole) and its numbers, from
// the file as written and from the file rewritten by the search before.
TEST_F(BlocksLogTest, ABlockOfAnyLengthReadsBackAsItWasWritten) {
    const std::string texts[] = {
        "",
        std::string(49, 'A'),
        std::string(50, 'B'),
        "G01X" + std::string(47, '1'),
        "N20G01X20.0000000000Y0.0000000000Z0.0000000000F6000.0000000000(FINISHING)",
        // Only blanks leave a block's text; a tab stays, also beyond the field.
        std::string(60, 'T') + "\tX5",
        std::string(54, 'N') + "5",
        std::string(255, 'L'),
    };
    ASSERT_TRUE(createEmptyBlocksLog(state));
    std::int16_t segment = 0;
    for (const std::string& text : texts) {
        ++segment;
        log(text.c_str(), segment + 0.5, -segment, 1e-5 * segment, segment);
    }
    segment = 0;
    for (const std::string& text : texts) {
        ++segment;
        SCOPED_TRACE(text);
        BlockLogEntry found;
        ASSERT_TRUE(findRunningBlock(state, static_cast<std::uint16_t>(segment), found));
        EXPECT_EQ(found.text, text.size() < 50 ? text + std::string(50 - text.size(), ' ') : text);
        EXPECT_DOUBLE_EQ(found.x, segment + 0.5);
        EXPECT_DOUBLE_EQ(found.y, -segment);
        EXPECT_DOUBLE_EQ(found.z, 1e-5 * segment);
        EXPECT_EQ(found.segment, segment);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BlocksLogTest, SegmentNumbersCompareAsSixteenBitValues) {
    dir.write("Blocks.txt", "G01X1" + std::string(45, ' ') + "1 2 3 65537\r\n");
    BlockLogEntry found;
    EXPECT_TRUE(findRunningBlock(state, 1, found));
}

TEST_F(BlocksLogTest, AnUnreadableLineShowsTheErrorBoxAndTheSearchGoesOn) {
    dir.write("Blocks.txt",
              std::string(55, 'X') + "1 2 3 4\r\n" + "G01" + std::string(47, ' ') + "1 2 3 4\r\n");
    BlockLogEntry found;
    ASSERT_TRUE(findRunningBlock(state, 4, found));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Tarvex雕刻机: 文件“Blocks.txt”出错\r\n请关闭程序并删除该文件后再试！");
    EXPECT_EQ(found.text.substr(0, 3), "G01");
}

TEST_F(BlocksLogTest, AMissingLogIsCreatedEmpty) {
    BlockLogEntry found;
    EXPECT_FALSE(findRunningBlock(state, 0, found));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Blocks.txt"});
    EXPECT_EQ(state.BlocksFileFree, 1);
}

} // namespace
