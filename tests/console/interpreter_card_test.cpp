/*
 * Runs single lines through ExecCmdLine and whole files through CommandFileRun against an opened
 * simulated card, and checks what arrives there. The fixture opens the card and then empties the
 * log, so the log holds just what a test caused. Single lines are judged by their returned status
 * and the logged commands, the motion file by its outcome, the order of codes and the final
 * position. The last test closes the circle: calls made by hand are reported into the window's
 * document, and that document is then run as a command file.
 */
#include "call_reports.h"
#include "command_file_run.h"
#include "command_table.h"
#include "exec_cmd_line.h"
#include "session.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "qt_application.h"
#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace kelmor;

constexpr std::uint16_t kCodeTrapezoid = qxprotocol::codes::kPrflT;
constexpr std::uint16_t kCodeAxisOn = qxprotocol::codes::kAxisOn;
constexpr std::uint16_t kCodeUpdate = qxprotocol::codes::kUpdate;
constexpr std::uint16_t kCodeLimitSense = qxprotocol::codes::kLmtSns;
constexpr std::uint16_t kCodeAxis1 = qxprotocol::codes::kAxis1;
constexpr std::uint16_t kCodeExInpt = qxprotocol::codes::kExInpt;
constexpr std::uint16_t kCodeGetSts = qxprotocol::codes::kGetSts;
constexpr std::uint16_t kCodeSetPos = qxprotocol::codes::kSetPos;
constexpr std::uint16_t kCodeSetVel = qxprotocol::codes::kSetVel;
constexpr std::uint16_t kCodeSetAcc = qxprotocol::codes::kSetAcc;
constexpr std::uint16_t kCodeSetKp = qxprotocol::codes::kSetKp;
constexpr std::uint16_t kCodeMapAxis = qxprotocol::coord::kMapAxis;
constexpr std::uint16_t kCodeLineXY = qxprotocol::coord::kLineHeader2;
constexpr std::int64_t kMicrosecondsPerMs = 1000;

// The card's commands as the interpreter sent them, once the card is open.
class InterpreterCardTest : public qxtest::SimCardTest {
protected:
    InterpreterCardTest() {
        EXPECT_EQ(QX_Open(), crOk);
        log().clear();
    }

    // The 99 exposes a call that leaves the status unwritten; an exception for a bad line passes
    // through and fails the test.
    std::int32_t run(const std::string& line) {
        std::int32_t status = 99;
        ExecCmdLine(line, status);
        return status;
    }

    // The argument of the last command with this code, or nullopt.
    std::optional<std::int32_t> lastArgument(std::uint16_t code) {
        // Kept in a local so that both reverse iterators belong to the same list.
        const auto commands = log().commands();
        const auto found = std::find_if(commands.rbegin(), commands.rend(),
                                        [code](const auto& entry) { return entry.code == code; });
        return found != commands.rend() ? std::optional(found->argument) : std::nullopt;
    }
};

TEST(CommandTableBindingTest, EveryCommandButDelayIsBoundToItsCardFunction) {
    for (const CommandEntry& row : CommandTable()) {
        SCOPED_TRACE(row.name);
        // Comparing the two conditions checks both directions: a card command without a function
        // fails, and so does a delay row with one.
        EXPECT_EQ(row.call == nullptr, row.action == CommandAction::Delay);
    }
}

TEST_F(InterpreterCardTest, ArgumentsReachTheCardInTheirForms) {
    EXPECT_EQ(run("QX_SetKp($FFFF)"), 0);
    EXPECT_EQ(lastArgument(kCodeSetKp), 0xFFFF);
    EXPECT_EQ(run("QX_SetKp(0x7fff) ; gain"), 0);
    EXPECT_EQ(lastArgument(kCodeSetKp), 0x7FFF);
    EXPECT_EQ(run("QX_SetVel(1.25E1)"), 0);
    // Reals travel as fixed point with 16 fraction bits: 12.5 * 65536 = 819200.
    EXPECT_EQ(lastArgument(kCodeSetVel), static_cast<std::int32_t>(12.5 * 65536));
    EXPECT_EQ(run(" QX_SetPos ( -1000 ) "), 0);
    EXPECT_EQ(lastArgument(kCodeSetPos), -1000);
}

TEST_F(InterpreterCardTest, GettersAreCalledAndTheirValueDropped) {
    EXPECT_EQ(run("QX_GetSts()"), 0);
    EXPECT_EQ(log().countCommands(kCodeGetSts), 1u);
    // This argument is taken as text and not converted, so free words are accepted.
    EXPECT_EQ(run("QX_ExInpt(anything at all)"), 0);
    EXPECT_EQ(log().countCommands(kCodeExInpt), 1u);
    EXPECT_EQ(run("QX_GetPrfPnt()"), 0); // fills four coordinates
    EXPECT_EQ(run("QX_GetCrdSts()"), 0);
}

TEST_F(InterpreterCardTest, TheAxisMapTakesTheAxisAndAnArrayOfFiveReals) {
    // The first number is the axis and the other five fill the array: axis 1 follows X, axis 2
    // follows Y.
    EXPECT_EQ(run("QX_MapAxis(1,1,0,0,0,0)"), 0);
    EXPECT_EQ(run("QX_MapAxis(2,0,1,0,0,0)"), 0);
    EXPECT_GE(log().countCommands(kCodeMapAxis), 2u);
    // With X and Y mapped a line in the plane goes to the card.
    EXPECT_EQ(run("QX_SetSynVel(10)"), 0);
    EXPECT_EQ(run("QX_SetSynAcc(1)"), 0);
    EXPECT_EQ(run("QX_LnXY(100, 50)"), 0);
    EXPECT_GE(log().countCommands(kCodeLineXY), 1u);
    // Axis 9 gives a status and not an exception, because the count and kinds of the arguments are
    // right.
    EXPECT_EQ(run("QX_MapAxis(9,0,1,0,0,0)"), crBadArgument);
}

TEST_F(InterpreterCardTest, ARefusedCommandGivesItsStatusAndTheSensePauseStillHappens) {
    card().faults().refusedCodes = {kCodeLimitSense};
    const auto before = clock().nowMicroseconds();
    EXPECT_EQ(run("QX_LmtSns(3)"), crRefused);
    EXPECT_GE(clock().nowMicroseconds() - before, 20 * kMicrosecondsPerMs);
    EXPECT_EQ(run("QX_Axis(9)"), crRefused); // refused by the library, nothing sent
    // Counting on from the code of axis 1, this is where axis 9 would be.
    EXPECT_EQ(log().countCommands(kCodeAxis1 + 8), 0u);
}

TEST_F(InterpreterCardTest, AMotionFileMovesTheAxis) {
    test::ensureQtApplication();
    test::FakeMainWindow window;
    test::DialogRecorder dialogs;
    ScopedSession records;
    records->CompilerSelect = kCommandFileCompiler;
    // The delay gives the simulated axis time to travel before its position is read.
    const QStringList file = {"; move axis 1 by 1000 pulses",
                              "QX_Axis(1)",
                              "QX_AxisOn()",
                              "QX_PrflT()",
                              "QX_SetVel(10)",
                              "QX_SetAcc(0.5)",
                              "QX_SetPos(1000)",
                              "QX_Update()",
                              "QX_Delay(3000)",
                              "QX_GetAtlPos()"};
    EXPECT_EQ(CommandFileRun::runLines(file), RunOutcome::Finished);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Program running finished"});
    const auto codes = loggedCodes();
    const std::vector<std::uint16_t> expected = {kCodeAxis1,  kCodeAxisOn, kCodeTrapezoid,
                                                 kCodeSetVel, kCodeSetAcc, kCodeSetPos,
                                                 kCodeUpdate};
    // Looks for one unbroken run of codes, so a command slipped in between would fail, while
    // traffic before or after is allowed.
    EXPECT_TRUE(std::search(codes.begin(), codes.end(), expected.begin(), expected.end()) !=
                codes.end());
    std::int32_t position = 0;
    // Selects the axis that the two position reads refer to.
    ASSERT_EQ(QX_Axis(1), crOk);
    ASSERT_EQ(QX_GetPos(&position), crOk);
    EXPECT_EQ(position, 1000);
    std::int32_t actual = 0;
    ASSERT_EQ(QX_GetAtlPos(&actual), crOk);
    EXPECT_EQ(actual, 1000);
}

TEST_F(InterpreterCardTest, AManualCallIsRecordedAndReplayedOnTheCard) {
    test::ensureQtApplication();
    test::FakeMainWindow window;
    test::DialogRecorder dialogs;
    // The card call runs first, as an argument; its status then goes to the report, which writes
    // the line.
    ReportCallFloat(QX_SetVel(12.5), "QX_SetVel", 12.5);
    ReportCallInt(QX_SetKp(300), "QX_SetKp", 300);
    double map[] = {0, 1, 0, 0, -100};
    ReportCallIntFloat5(QX_MapAxis(2, map), "QX_MapAxis", 2, map[0], map[1], map[2], map[3],
                        map[4]);
    // Whole reals are written without a decimal point, and the interpreter must read them back as
    // reals.
    ASSERT_EQ(window.document,
              QStringList({"QX_SetVel(12.5)", "QX_SetKp(300)", "QX_MapAxis(2,0,1,0,0,-100)"}));
    // Without this, the arguments found below could come from the manual calls and not from the
    // replay.
    log().clear();
    EXPECT_EQ(CommandFileRun::runLines(window.document), RunOutcome::Finished);
    EXPECT_EQ(lastArgument(kCodeSetVel), static_cast<std::int32_t>(12.5 * 65536));
    EXPECT_EQ(lastArgument(kCodeSetKp), 300);
    EXPECT_GE(log().countCommands(kCodeMapAxis), 1u);
}

} // namespace
