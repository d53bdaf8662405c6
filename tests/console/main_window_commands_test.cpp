// The main window's tool-window toggles, their refusal while the XY-table window is open, the
// PID entry checks, the about and exit items and the toolbars' View items.
#include "main_form_fixture.h"
#include "session.h"

#include <QToolBar>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

const char* const kTableOpenText = "The XY Table Control Window must be closed first";

class MainWindowCommandsTest : public MainFormTest {
protected:
    // start() has to come first because it creates the form that the windows are handed to. Plain
    // widgets take the place of four tool windows, so the tests can watch them being shown and
    // closed.
    MainWindowCommandsTest() {
        start();
        form->setToolWindow(ToolWindow::Axis, &axisWindow);
        form->setToolWindow(ToolWindow::Crd, &crdWindow);
        form->setToolWindow(ToolWindow::About, &aboutWindow);
        form->setToolWindow(ToolWindow::PID, &pidWindow);
    }

    QWidget axisWindow;
    QWidget crdWindow;
    QWidget aboutWindow;
    QWidget pidWindow;
};

TEST_F(MainWindowCommandsTest, AToolbarToggleShowsAndClosesItsWindow) {
    action("Tb_Crd")->trigger();
    EXPECT_TRUE(action("Tb_Crd")->isChecked());
    EXPECT_TRUE(crdWindow.isVisible());
    action("Tb_Crd")->trigger();
    EXPECT_FALSE(action("Tb_Crd")->isChecked());
    EXPECT_FALSE(crdWindow.isVisible());
}

// A window's View item carries the same check mark as its toolbar item, whichever item or the
// window itself changed it.
TEST_F(MainWindowCommandsTest, AViewItemShowsWhetherItsWindowIsShown) {
    QAction* viewItem = action("CrdForm1");
    ASSERT_TRUE(viewItem->isCheckable());
    EXPECT_FALSE(viewItem->isChecked());
    action("Tb_Crd")->trigger();
    EXPECT_TRUE(viewItem->isChecked());
    // Qt flips the mark of a checkable action on trigger(), and the mark was already set. It must
    // still be set afterwards, because the window stays open.
    viewItem->trigger();
    EXPECT_TRUE(crdWindow.isVisible()) << "the View item shows, never closes";
    EXPECT_TRUE(viewItem->isChecked());
    EXPECT_TRUE(action("Tb_Crd")->isChecked());
    // Closing through the toolbar item must clear the View item's mark too; the View item can then
    // open the window again and set both marks.
    action("Tb_Crd")->trigger();
    EXPECT_FALSE(crdWindow.isVisible());
    EXPECT_FALSE(viewItem->isChecked());
    viewItem->trigger();
    EXPECT_TRUE(crdWindow.isVisible());
    EXPECT_TRUE(viewItem->isChecked());
    EXPECT_TRUE(action("Tb_Crd")->isChecked());
    EXPECT_FALSE(action("PIDTuningAssistant1")->isCheckable()) << "PID has no check mark";
}

TEST_F(MainWindowCommandsTest, WithTheTableOpenTheToggleRefusesButTheViewItemShows) {
    // Only the session's flag is set and no table window is opened, so the refusal depends on this
    // flag.
    session().TableWindowOpen = true;
    action("Tb_Axis")->trigger();
    EXPECT_EQ(dialogs.boxTexts(), QStringList({kTableOpenText}));
    // The trigger itself flips the toggle's mark, so a refusal has to put it back; otherwise the
    // item would look pressed with no window shown.
    EXPECT_FALSE(action("Tb_Axis")->isChecked());
    EXPECT_FALSE(axisWindow.isVisible());

    action("AxisForm1")->trigger();
    EXPECT_TRUE(axisWindow.isVisible());
    EXPECT_TRUE(action("Tb_Axis")->isChecked());
    // The single box is the one from the refused toggle; the View item added none.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(MainWindowCommandsTest, ThePidItemChecksTheCardTypeFirstThenTheTable) {
    session().TableWindowOpen = true;
    // Both reasons to refuse hold for the first trigger, and only the card text appears, so the
    // card type is checked first. The second trigger has the wrong card alone, and the third has
    // the right card with the table open, which gives the table text.
    session().CardConfig[0].CardType = kCardTypeRB;
    action("PIDTuningAssistant1")->trigger();
    session().TableWindowOpen = false;
    action("Tb_PID")->trigger();
    session().CardConfig[0].CardType = kCardTypeRA;
    session().TableWindowOpen = true;
    action("Tb_PID")->trigger();
    const QString cardText = "The current card type is not QX820-RA, PID tuning is only "
                             "applicable on QX820-RA card";
    EXPECT_EQ(dialogs.boxTexts(), QStringList({cardText, cardText, kTableOpenText}));
    EXPECT_FALSE(pidWindow.isVisible());

    // The card type is still RA from above, so with the table closed neither check refuses and the
    // window opens.
    session().TableWindowOpen = false;
    action("Tb_PID")->trigger();
    EXPECT_TRUE(pidWindow.isVisible());
}

TEST_F(MainWindowCommandsTest, TheHelpItemsShowTheAboutWindowAndKeepTheProgram) {
    // Go by the behaviour and not by the item names: Tb_Exit shows the about window, while
    // Tb_About is one of the two items that close the program in the next test.
    for (const char* item : {"Tb_Exit", "About1", "About2"}) {
        // Hidden before each trigger, so every item has to show the window itself.
        aboutWindow.hide();
        action(item)->trigger();
        EXPECT_TRUE(aboutWindow.isVisible()) << item;
    }
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowCommandsTest, BothExitItemsCloseTheProgramAndTheCard) {
    for (const char* item : {"Exit1", "Tb_About"}) {
        SCOPED_TRACE(item);
        // The pass before has closed its main window, so each pass needs a new one. The new form
        // knows nothing of the test's about widget, which is why it is handed over again.
        start();
        form->setToolWindow(ToolWindow::About, &aboutWindow);
        aboutWindow.hide();
        action(item)->trigger();
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(aboutWindow.isVisible());
        // Closing the window must also close card 0 in the simulator, not just hide the form.
        EXPECT_FALSE(sim().isOpen(0));
    }
}

TEST_F(MainWindowCommandsTest, TheExitShortcutClosesTheProgram) {
    QTest::keyClick(form.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowCommandsTest, ViewItemsHideAndShowTheToolbars) {
    auto* bar = form->findChild<QToolBar*>("TBToolbar2");
    ASSERT_NE(bar, nullptr);
    action("ControlToolbar1")->trigger();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(action("ControlToolbar1")->isChecked());
    action("ControlToolbar1")->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(action("ControlToolbar1")->isChecked());

    // The toolbar is hidden without its View item being triggered, so the mark has to follow the
    // toolbar's visibility and not only the clicks on the item.
    bar->hide(); // the toolbar's own close
    EXPECT_FALSE(action("ControlToolbar1")->isChecked());
}

} // namespace
} // namespace kelmor::test
