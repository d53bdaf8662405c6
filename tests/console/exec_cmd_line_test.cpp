/*
 * Checks the path from one text line to one card call: the command table, the parser that splits a
 * line, and ExecCmdLine. Lines run against a simulated card with its own clock, so a test can read
 * both what was sent and how much time was spent. An unknown command or a wrong argument count
 * raises a range error, and an argument that cannot be read as its kind raises a conversion error.
 * Both come before anything reaches the card, whereas a call that fails on the card comes back as
 * a status.
 */
#include "command_line_parser.h"
#include "command_table.h"
#include "exec_cmd_line.h"

#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using namespace kelmor;

constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;
constexpr std::int64_t kMicrosecondsPerMs = 1000;

TEST(CommandTableTest, HoldsTheCommandsWithTheirArgumentCounts) {
    const auto table = CommandTable();
    ASSERT_EQ(table.size(), 127u);
    std::set<std::string_view> names;
    std::map<std::size_t, int> byCount;
    for (const CommandEntry& row : table) {
        names.insert(row.name);
        ++byCount[row.argumentKinds.size()];
        // Compares addresses, so the lookup must return the row inside the table itself and not a
        // copy.
        EXPECT_EQ(findCommand(row.name), &row);
    }
    EXPECT_EQ(names.size(), table.size());
    // The groups must add up to the table size: 77 + 37 + 1 + 4 + 5 + 1 + 2 = 127. A new command
    // changes the size above and one of these groups.
    EXPECT_EQ(byCount, (std::map<std::size_t, int>{
                           {0, 77}, {1, 37}, {2, 1}, {3, 4}, {4, 5}, {5, 1}, {6, 2}}));
    EXPECT_EQ(table.front().name, "QX_AbptStp");
    EXPECT_EQ(table.back().name, "QX_Delay");
    EXPECT_EQ(table.back().action, CommandAction::Delay);
    // One letter describes one argument, in order, so the length of the string is the argument
    // count: four here.
    EXPECT_EQ(findCommand("QX_ArcZXP")->argumentKinds, "rrri");
    EXPECT_EQ(findCommand("QX_MapAxis")->argumentKinds, "irrrrr");
    EXPECT_EQ(findCommand("QX_ExInpt")->argumentKinds, "t");
    EXPECT_EQ(findCommand("QX_SetKp")->argumentKinds, "i");
    EXPECT_EQ(findCommand("QX_SetSmplTm")->argumentKinds, "r");
    EXPECT_EQ(findCommand("QX_LmtSns")->pauseAfterMs, 20u);
    EXPECT_EQ(findCommand("QX_EncSns")->pauseAfterMs, 20u);
    EXPECT_EQ(findCommand("QX_Reset")->pauseAfterMs, 500u);
    EXPECT_EQ(findCommand("qx_reset"), nullptr);
    EXPECT_EQ(findCommand("QX_Open"), nullptr);
    // The windows' recorded lines replay: the card switch and the pulse width are commands.
    EXPECT_EQ(findCommand("QX_SwitchtoCardNo")->argumentKinds, "i");
    EXPECT_EQ(findCommand("QX_SetTime")->argumentKinds, "i");
}

class ExecCmdLineTest : public qxtest::SimCardTest {
protected:
    // Runs a line that must fail and returns the error's kind and text.
    static std::pair<std::string, std::string> failureOf(const std::string& line) {
        // A value that stands out: a line that unexpectedly succeeds is reported as "none" with
        // the status it left.
        std::int32_t status = 12345;
        try {
            ExecCmdLine(line, status);
        } catch (const CommandRangeError& error) {
            return {"range", error.what()};
        } catch (const CommandConversionError& error) {
            return {"conversion", error.what()};
        }
        return {"none", std::to_string(status)};
    }
};

TEST_F(ExecCmdLineTest, LinesWithoutACommandCallNothing) {
    for (const char* line : {"", ";QX_Reset()", "   ; QX_Reset()", "     ", ";"}) {
        SCOPED_TRACE(line);
        std::int32_t status = 99;
        ExecCmdLine(line, status);
        // The 99 must be overwritten, so a line without a command still reports success.
        EXPECT_EQ(status, 0);
    }
    EXPECT_TRUE(log().entries().empty());
    EXPECT_EQ(clock().nowMicroseconds(), 0);
}

struct RangeCase {
    const char* line;
    const char* text;
};

TEST_F(ExecCmdLineTest, LinesThatNameNoCommandOrMiscountRaiseRangeErrors) {
    // A line without the shape name(...) gets the message with nothing after the colon. Otherwise
    // the line is quoted: as typed if it has arguments, but without spaces and comment if the
    // brackets are empty, so "QX_Axis ( ) ; pick" becomes "QX_Axis()". Eleven arguments give the
    // unknown-command message, not the one for too many, and a tab is not removed like a space.
    const RangeCase cases[] = {
        {"qx_reset()", "没有该指令,指令错误:qx_reset()"},
        {"QX_Reset()x", "没有该指令,指令错误:"},
        {"QX_Reset()()", "没有该指令,指令错误:"},
        {"QX_Reset)(", "没有该指令,指令错误:"},
        {"QX_Reset", "没有该指令,指令错误:"},
        {"(QX_Reset)", "没有该指令,指令错误:(QX_Reset)"},
        {"\tQX_Reset()", "没有该指令,指令错误:\tQX_Reset()"},
        {"()", "没有该指令,指令错误:()"},
        {"Foo(1, 2) ;x", "没有该指令,指令错误:Foo(1, 2) ;x"},
        {"QX_Reset(1,2,3,4,5,6,7,8,9,10,11)",
         "没有该指令,指令错误:QX_Reset(1,2,3,4,5,6,7,8,9,10,11)"},
        {"QX_Axis ( ) ; pick", "Lack of parameter，Command terminated:QX_Axis()"},
        {"QX_LnXY(1)", "Lack of parameter，Command terminated:QX_LnXY(1)"},
        {"QX_Update(1) ; c", "Too much parameters，Command terminated:QX_Update(1) ; c"},
        {"QX_MvXYZA(1,2,3,4,5,6,7)",
         "Too much parameters，Command terminated:QX_MvXYZA(1,2,3,4,5,6,7)"},
        {"QX_Delay()", "Lack of parameter，Command terminated:QX_Delay()"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.line);
        EXPECT_EQ(failureOf(entry.line),
                  std::make_pair(std::string("range"), std::string(entry.text)));
    }
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(ExecCmdLineTest, ArgumentsThatDoNotConvertRaiseConversionErrorsBeforeAnyCall) {
    // A trailing comma leaves an empty second argument, so the count is right and the conversion
    // fails. 1e999 is beyond the range of a double, a $ number takes no minus sign, and the 0.5 in
    // QX_ArcXYP shows that three good arguments do not lead to a partial call.
    for (const char* line :
         {"QX_LnXY(1,)", "QX_SetKp(1.5)", "QX_SetVel(abc)", "QX_SetVel(1e999)", "QX_Delay(x)",
          "QX_SetKp(-$10)", "QX_ArcXYP(1,2,3,0.5)", "QX_MapAxis(2,0,1,0,0,)", "QX_SetKp(\t5)"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(failureOf(line).first, "conversion");
    }
    EXPECT_TRUE(log().entries().empty());
    EXPECT_EQ(clock().nowMicroseconds(), 0);
}

TEST_F(ExecCmdLineTest, DelayPausesTheGivenTimeWithinItsBounds) {
    struct DelayCase {
        const char* line;
        std::int64_t pausedMs;
    };
    // $10 is hexadecimal 16. A negative time becomes 0, and the largest 32-bit value is cut to
    // kMaxDelayMs.
    const DelayCase cases[] = {
        {"QX_Delay(250)", 250}, {" QX_Delay ( 250 ) ; wait", 250},
        {"QX_Delay($10)", 16},  {"QX_Delay(0)", 0},
        {"QX_Delay(-5)", 0},    {"QX_Delay(2147483647)", kMaxDelayMs},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.line);
        const auto before = clock().nowMicroseconds();
        std::int32_t status = 99;
        ExecCmdLine(entry.line, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(clock().nowMicroseconds() - before, entry.pausedMs * kMicrosecondsPerMs);
    }
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(ExecCmdLineTest, ResetCallsTheCardAndPausesAfterwards) {
    ASSERT_EQ(QX_Open(), crOk);
    log().clear();
    const auto before = clock().nowMicroseconds();
    std::int32_t status = 99;
    ExecCmdLine("QX_Reset ( ) ; reset it", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
    // At least 500 ms, since the call itself may also take simulated time.
    EXPECT_GE(clock().nowMicroseconds() - before, 500 * kMicrosecondsPerMs);
}

TEST_F(ExecCmdLineTest, AFailingCallReturnsItsStatusSignExtendedAndStillPauses) {
    card().faults().wrongIdentities = -1;
    std::int32_t status = 0;
    const auto before = clock().nowMicroseconds();
    ExecCmdLine("QX_Reset()", status);
    // The sign must survive the widening to 32 bits: 0xFFFF taken as unsigned would arrive as
    // 65535.
    EXPECT_EQ(status, -1);
    EXPECT_GE(clock().nowMicroseconds() - before, 500 * kMicrosecondsPerMs);
}

TEST(CommandLineParserTest, SplitsNameAndArgumentsAfterRemovingSpacesAndComment) {
    const ParsedCommandLine parsed = parseCommandLine(" QX_MapAxis ( 2, 0 ,1,0, 0,0 ) ;map");
    EXPECT_TRUE(parsed.holdsCommand);
    EXPECT_EQ(parsed.name, "QX_MapAxis");
    ASSERT_EQ(parsed.argumentCount, 6u);
    EXPECT_EQ(parsed.arguments[0], "2");
    EXPECT_EQ(parsed.arguments[5], "0");
    EXPECT_EQ(parsed.quotedLine, " QX_MapAxis ( 2, 0 ,1,0, 0,0 ) ;map");
    // The empty argument after the comma still counts, which leaves its rejection to the
    // conversion.
    const ParsedCommandLine empty = parseCommandLine("QX_LnXY(1,)");
    ASSERT_EQ(empty.argumentCount, 2u);
    EXPECT_EQ(empty.arguments[1], "");
    const ParsedCommandLine none = parseCommandLine("QX_Update ( ) ; later");
    EXPECT_EQ(none.argumentCount, 0u);
    EXPECT_EQ(none.quotedLine, "QX_Update()");
}

} // namespace
