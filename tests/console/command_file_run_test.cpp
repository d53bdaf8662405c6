/*
 * Runs short command documents through CommandFileRun against the simulated card and checks both
 * what the operator sees and what the card receives. A test passes its lines to runDocument, which
 * supplies them through callbacks; the fake window and the dialog recorder collect gauge values,
 * panel texts, enabled states and boxes. The card's log and the virtual clock then show which
 * lines really ran, since a delay moves the clock and a reset leaves requests. The collected lists
 * grow over a whole test, so a loop over several documents clears those it checks before each run.
 */
#include "call_reports.h"
#include "command_file_run.h"
#include "session.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "qt_application.h"
#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

namespace {

using namespace kelmor;
using qxplatform::kMbIconError;
using qxplatform::kMbOk;

constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;
constexpr std::int64_t kMicrosecondsPerMs = 1000;
// Panel text after a run that reached its end; a run stopped by an error leaves "Program stopped"
// instead.
const char* const kRunEndedText = "已经停止执行";

class CommandFileRunTest : public qxtest::SimCardTest {
protected:
    // As a member it is constructed before the constructor body, which already writes to
    // session().
    ScopedSession records;
    CommandFileRunTest() {
        test::ensureQtApplication();
        session().CompilerSelect = kCommandFileCompiler;
    }

    // Calls the run with a document already open. The first callback counts hand-overs to the
    // G-code interpreter, the second refuses to open a file, and the third returns the lines.
    RunOutcome runDocument(const QStringList& lines) {
        window.documentOpen = true;
        CommandFileRun run(
            {[this] { ++gcodeRuns; }, [] { return false; }, [lines] { return lines; }});
        return run.run();
    }

    // Virtual time in whole milliseconds; the division drops any remainder.
    std::int64_t elapsedMs() { return clock().nowMicroseconds() / kMicrosecondsPerMs; }

    // Expects exactly one box and exactly one disable followed by one enable, so boxes and enabled
    // states left from an earlier run would fail it. The ASSERT protects the front() call after it
    // and leaves only this helper.
    void expectStoppedWith(const QString& box) {
        EXPECT_EQ(dialogs.boxTexts(), QStringList{box});
        ASSERT_FALSE(dialogs.boxes.empty());
        EXPECT_EQ(dialogs.boxes.front().flags, kMbOk | kMbIconError);
        EXPECT_EQ(window.lastPanelText(), "Program stopped");
        EXPECT_EQ(window.gauge.back(), 0);
        EXPECT_EQ(window.enabledStates, (std::vector<bool>{false, true}));
    }

    test::FakeMainWindow window;
    test::DialogRecorder dialogs;
    int gcodeRuns = 0;
};

TEST_F(CommandFileRunTest, AFileRunsLineByLineWithGaugeAndLineNumbers) {
    const QStringList lines = {"QX_Reset() ; start clean", "  QX_Delay( 250 )", "QX_Close()"};
    EXPECT_EQ(runDocument(lines), RunOutcome::Finished);
    // The card saw the reset handshake of the first use and the reset itself.
    EXPECT_EQ(log().countCommands(kCodeReset), 2u);
    // The reset's pause of 500 ms plus the 250 ms delay; a lower bound, as the handshake may take
    // time too.
    EXPECT_GE(elapsedMs(), 500 + 250);
    // With three lines the gauge shows 100 / 3 = 33, 200 / 3 = 66 and 100, rounded down, and falls
    // back to 0 at the end.
    EXPECT_EQ(window.gauge, (std::vector<int>{33, 66, 100, 0}));
    EXPECT_EQ(window.panelTexts, QStringList({"   Now running line1", "   Now running line2",
                                              "   Now running line3", kRunEndedText}));
    EXPECT_EQ(window.enabledStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Program running finished"});
    EXPECT_EQ(dialogs.boxes.front().flags, kMbOk);
}

TEST_F(CommandFileRunTest, EmptyAndCommentOnlyDocumentsFinishNormally) {
    for (const QStringList& lines : {QStringList{}, QStringList{"", "; note", "   ", " ;x"}}) {
        SCOPED_TRACE(lines.join('|').toStdString());
        window.gauge.clear();
        window.panelTexts.clear();
        dialogs.boxes.clear();
        EXPECT_EQ(runDocument(lines), RunOutcome::Finished);
        EXPECT_EQ(window.lastPanelText(), kRunEndedText);
        EXPECT_EQ(window.gauge.back(), 0);
        EXPECT_EQ(dialogs.boxTexts(), QStringList{"Program running finished"});
    }
    // Checked after both documents: with no command to execute, not even the opening handshake
    // reaches the card.
    EXPECT_TRUE(log().entries().empty());
}

struct StopCase {
    const char* failingLine;
    const char* box;
};

// An unknown name and a wrong number of arguments give the same "No such command" box. Where the
// count fits but an argument cannot be converted, as in the empty second one of QX_LnXY(1,), the
// data type box quotes the line with its comment.
TEST_F(CommandFileRunTest, EachKindOfErrorStopsAtItsLine) {
    const StopCase cases[] = {
        {"QX_Nothing()", "Line 2 Command error. No such command"},
        {"QX_LnXY(1)", "Line 2 Command error. No such command"},
        {"QX_Update(1) ; extra", "Line 2 Command error. No such command"},
        {"QX_Delay(1)(", "Line 2 Command error. No such command"},
        {"QX_Delay(abc) ; wait",
         "Data type error in line 2, program stopped: QX_Delay(abc) ; wait"},
        {"QX_LnXY(1,)", "Data type error in line 2, program stopped: QX_LnXY(1,)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.failingLine);
        window.gauge.clear();
        window.panelTexts.clear();
        window.enabledStates.clear();
        dialogs.boxes.clear();
        const auto before = elapsedMs();
        EXPECT_EQ(runDocument({"QX_Delay(10)", entry.failingLine, "QX_Delay(1000)", "QX_Reset()",
                               "QX_Delay(1000)"}),
                  RunOutcome::Stopped);
        EXPECT_EQ(elapsedMs() - before, 10); // line 1 ran, lines 3 to 5 did not
        expectStoppedWith(entry.box);
        // Five lines make steps of 20. The failing second line still moves the gauge to 40 before
        // the stop sets it to 0.
        EXPECT_EQ(window.gauge, (std::vector<int>{20, 40, 0}));
    }
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(CommandFileRunTest, AFailingCardCallStopsWithItsStatus) {
    // With this fault set, QX_Reset returns -1, the status the box must show.
    card().faults().wrongIdentities = -1;
    EXPECT_EQ(runDocument({"; reset", "QX_Delay(5)", "QX_Reset( ) ;again", "QX_Delay(1000)"}),
              RunOutcome::Stopped);
    expectStoppedWith("Line 3 Command executing error:-1=QX_Reset( ) ;again");
    EXPECT_LT(elapsedMs(), 1000);
}

TEST_F(CommandFileRunTest, WithoutADocumentTheOpenDialogComesFirst) {
    window.documentOpen = false;
    int opened = 0;
    // The third callback offers a reset, so the empty log below shows that cancelling ends the run
    // before any line executes.
    CommandFileRun cancelled(
        {[] {}, [&opened] { return ++opened, false; }, [] { return QStringList{"QX_Reset()"}; }});
    EXPECT_EQ(cancelled.run(), RunOutcome::NotStarted);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(window.enabledStates.empty());
    EXPECT_TRUE(window.panelTexts.isEmpty());
    EXPECT_TRUE(log().entries().empty());

    // This callback marks the document as open and returns true, after which the same run goes on
    // to its lines.
    CommandFileRun chosen({[] {}, [this] { return window.documentOpen = true; },
                           [] { return QStringList{"QX_Delay(7)"}; }});
    EXPECT_EQ(chosen.run(), RunOutcome::Finished);
    EXPECT_EQ(elapsedMs(), 7);
}

TEST_F(CommandFileRunTest, TheGCodeInterpreterTakesOverTheRun) {
    session().CompilerSelect = kGCodeCompiler;
    // The outcome is NotStarted although the interpreter was called: the line-by-line run itself
    // never began, so window, boxes and card stay untouched.
    EXPECT_EQ(runDocument({"QX_Reset()"}), RunOutcome::NotStarted);
    EXPECT_EQ(gcodeRuns, 1);
    EXPECT_TRUE(window.enabledStates.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(CommandFileRunTest, AManualCallRecordedInTheDocumentRunsAgain) {
    ReportCall(0, "QX_Reset");
    ReportCallInt(0, "QX_Delay", 40);
    ReportCall(0, "QX_HardRst");
    ASSERT_EQ(window.document, QStringList({"QX_Reset()", "QX_Delay(40)", "QX_HardRst()"}));
    // Drops whatever was logged so far, so that the count below covers the run alone.
    log().clear();
    EXPECT_EQ(runDocument(window.document), RunOutcome::Finished);
    EXPECT_EQ(log().countCommands(kCodeReset), 2u); // the open handshake and the reset
    // The reset's pause, the delay and the hard reset's hold and settling time.
    EXPECT_GE(elapsedMs(), 500 + 40 + 3000);
}

} // namespace
