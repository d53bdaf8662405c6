// The axis window inside the running main window: its toolbar item shows it arranged for the
// card, a move set up and started from it runs on the simulated card to its target as the
// status frame shows, and its recorded lines run again as a command file.
#include "axis_form.h"
#include "exec_cmd_line.h"
#include "main_form_fixture.h"
#include "mdi_child.h"
#include "platform/card_protocol.h"
#include "qx820.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// The text colour by which lit() recognises a status lamp that is on; the comparison is exact, so
// another shade of red counts as off.
const QColor kLit(255, 0, 0);
constexpr int kPollMs = 30;
// Simulated time, not waiting time: at 30 ms a step, runUntilMotionDone() gives up after 667
// polls.
constexpr int kMoveTimeoutMs = 20000;

class AxisFormInMainWindowTest : public MainFormTest {
protected:
    AxisFormInMainWindowTest() { start(); }

    TAxisForm* axisForm() const {
        return qobject_cast<TAxisForm*>(form->toolWindow(ToolWindow::Axis));
    }
    // Finds a child of the axis window by widget type and object name together; a control of that
    // name but another type is reported as not found.
    template <typename Widget> Widget* control(const char* name) const {
        auto* found = axisForm()->findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel* statusLabel(const char* name) const {
        return form->statusFrame()->findChild<QLabel*>(name);
    }
    bool lit(const char* name) const {
        return statusLabel(name)->palette().color(QPalette::WindowText) == kLit;
    }
    // Clicks the middle of the tab as a user would, so the window's own reaction to a tab change
    // runs. The index counts from 0.
    void clickTab(int index) {
        QTabBar* bar = control<QTabWidget>("Pc_ModeSelect")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Lets the card run and the status frame poll, until axis 1's motion is done.
    bool runUntilMotionDone() {
        for (int elapsed = 0; elapsed < kMoveTimeoutMs; elapsed += kPollMs) {
            // The clock takes microseconds, so each step advances it by 30000.
            clock().advance(kPollMs * 1000);
            // The poll is called directly, after the clock has moved, so the lamps read below
            // belong to this step and do not depend on a real timer firing.
            form->statusFrame()->Timer1Timer();
            // Both lamps have to agree: done lit and in-motion dark. Either one alone does not end
            // the wait.
            if (lit("Lb_MtnDone1") && !lit("Lb_InMtn1")) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(AxisFormInMainWindowTest, TheToolbarItemShowsTheWindowArrangedForTheCard) {
    ASSERT_NE(axisForm(), nullptr);
    // The type is changed before the window is opened, because the test expects the controls to be
    // arranged for the card found at that moment.
    form->session().CardConfig[0].CardType = kCardTypeRD;
    action("Tb_Axis")->trigger();
    EXPECT_TRUE(axisForm()->isVisible());
    EXPECT_TRUE(control<QLineEdit>("Ed_PulseTime")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("Ed_Kp")->isEnabled());
    EXPECT_EQ(form->session().ActiveControlWindow, kAxisControlWindow);
    // The same toolbar item works as a switch: a second trigger hides the window and leaves the
    // item unchecked.
    action("Tb_Axis")->trigger();
    EXPECT_FALSE(axisForm()->isVisible());
    EXPECT_FALSE(action("Tb_Axis")->isChecked());
}

// Follows one move through the whole program: input in the axis window, motion on the simulated
// card, lamps and position in the status frame, and lines recorded in the new document. The
// recorded lines are then executed to show that they reproduce the move on their own.
TEST_F(AxisFormInMainWindowTest, ATProfileMoveSetUpAndStartedHereEndsAtItsTarget) {
    constexpr int kTarget = 5000;
    action("Tb_New")->trigger();
    action("Tb_Axis")->trigger();
    log().clear();

    QTest::mouseClick(control<QCheckBox>("Cb_AxisOn"), Qt::LeftButton);
    typeAndLeave(control<QLineEdit>("Ed_Kp"), "20");
    typeAndLeave(control<QLineEdit>("Ed_Kd"), "60");
    // The profile constants count from 1 and the tabs from 0, hence the subtraction. Both clicks
    // are recorded, as QX_PrflS() and then QX_PrflT(), and the second leaves the T profile in
    // force for the values typed next.
    clickTab(kProfileS - 1);
    clickTab(kProfileT - 1);
    typeAndLeave(control<QLineEdit>("Ed_TgtPosT"), QString::number(kTarget));
    typeAndLeave(control<QLineEdit>("Ed_VelT"), "20");
    typeAndLeave(control<QLineEdit>("Ed_AccT"), "0.5");
    QTest::mouseClick(control<QPushButton>("Bt_Update"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.boxes.empty());

    ASSERT_TRUE(runUntilMotionDone());
    EXPECT_EQ(statusLabel("Lb_Pos1")->text(), QString::number(kTarget));
    EXPECT_TRUE(lit("Lb_PrflT1"));

    const QStringList recorded = form->activeDocument()->lines();
    // The order matters as much as the content: the lines follow the order of the actions above,
    // with QX_Update() last, after the values it is to put into effect.
    EXPECT_EQ(recorded, QStringList({"QX_AxisOn()", "QX_SetKp(20)", "QX_SetKd(60)", "QX_PrflS()",
                                     "QX_PrflT()", "QX_SetPos(5000)", "QX_SetVel(20)",
                                     "QX_SetAcc(0.5)", "QX_Update()"}));

    // The recorded lines, run again as a command file from position 0, make the same move.
    ASSERT_EQ(QX_AxisOff(), crOk);
    // The target is a position, not a distance: without this reset the axis would already stand at
    // 5000 and the second run would prove nothing.
    ASSERT_EQ(QX_ZeroPos(), crOk);
    for (const QString& line : recorded) {
        std::int32_t status = -1;
        ExecCmdLine(line.toStdString(), status);
        EXPECT_EQ(status, crOk) << line.toStdString();
    }
    ASSERT_TRUE(runUntilMotionDone());
    EXPECT_EQ(statusLabel("Lb_Pos1")->text(), QString::number(kTarget));
}

TEST_F(AxisFormInMainWindowTest, ThePulseWidthOfTheFourthCardTypeIsRecordedAndRunsAgain) {
    form->session().CardConfig[0].CardType = kCardTypeRD;
    action("Tb_New")->trigger();
    action("Tb_Axis")->trigger();
    typeAndLeave(control<QLineEdit>("Ed_PulseTime"), "100");
    ASSERT_EQ(form->activeDocument()->lines(), QStringList{"QX_SetTime(100)"});

    // Entering the width may already have sent commands and raised boxes. Emptying both records
    // here makes the single kSetTime and the single message below the work of the program run.
    log().clear();
    dialogs.boxes.clear();
    action("Tb_Run")->trigger();
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Program running finished"});
    ASSERT_EQ(log().countCommands(qxprotocol::codes::kSetTime), 1u);
    for (const auto& request : log().commands()) {
        // The run may send other commands too, so the argument is checked just on the matching
        // ones; the count above ensures that there is one.
        if (request.code == qxprotocol::codes::kSetTime) {
            EXPECT_EQ(request.argument, 100);
        }
    }
}

// The input dialog that the servo-output button opens, once its window is in the registry.
TEST_F(AxisFormInMainWindowTest, TheServoOutputDialogRefusesOutOfRangeAndSendsAnInRangeValue) {
    auto* inputDialog = qobject_cast<QDialog*>(form->toolWindow(ToolWindow::InputDlg));
    // A window that is absent, or is not a QDialog, skips the test instead of failing it.
    if (inputDialog == nullptr) {
        GTEST_SKIP() << "the input dialog is not built in this tree";
    }
    action("Tb_New")->trigger();
    action("Tb_Axis")->trigger();
    log().clear();
    bool stayedOpen = false;
    // The click on Bt_SVOut further down does not return while the dialog is open. The input is
    // therefore queued beforehand, and the zero timer runs it from the dialog's own event loop.
    QTimer::singleShot(0, inputDialog, [&] {
        auto* input = inputDialog->findChild<QLineEdit*>("Ed_Input");
        auto* ok = inputDialog->findChild<QPushButton*>("Bt_Ok");
        ASSERT_NE(input, nullptr);
        ASSERT_NE(ok, nullptr);
        // 40000 lies above the limit of 32767, so Ok must leave the dialog open; -100 lies in
        // range and is the value expected to reach the card.
        typeInto(input, "40000");
        QTest::mouseClick(ok, Qt::LeftButton);
        stayedOpen = inputDialog->isVisible();
        typeInto(input, "-100");
        QTest::mouseClick(ok, Qt::LeftButton);
        // If the second Ok did not close the dialog, this does, so that the click that opened it
        // can return and the checks below can report the failure.
        if (inputDialog->isVisible()) {
            inputDialog->reject();
        }
    });
    QTest::mouseClick(control<QPushButton>("Bt_SVOut"), Qt::LeftButton);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(form->session().InputDlgKind, 3);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input value between -32767 and 32767"});
    // A count of one shows that the refused 40000 was not sent.
    EXPECT_EQ(log().countCommands(qxprotocol::codes::kSetMtrCmd), 1u);
    // The cast reduces the logged argument to its low 16 bits, so -100 matches whether it was
    // logged with its sign or as the word 65436.
    EXPECT_EQ(static_cast<std::int16_t>(log().commands().back().argument), -100);
    EXPECT_EQ(form->activeDocument()->lines(), QStringList{"QX_SetMtrCmd(-100)"});
}

} // namespace
} // namespace kelmor::test
