// The main window's tool-window registry: the main window builds its toolbar and View items
// from the rows, toolbar items show and close registered windows, a closing window unchecks its
// item, layouts reach every window, modal windows run modally, and an item whose window is not
// built yet keeps toggling.
#include "main_form_fixture.h"
#include "tool_form.h"
#include "tool_window_registry.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// Records what is asked of a tool window, so a test can count it. Whether the window is modal is
// fixed at construction, and the records are public so that a test can read them after each step.
class StandInForm final : public TToolForm {
public:
    StandInForm(const ToolWindowContext& context, bool modal)
        : TToolForm(context, "StandInForm"), modal_(modal) {}

    // Appending keeps both the number of calls and their order, so a layout applied twice shows up
    // as two entries.
    void applyCardTypeLayout(std::uint8_t cardType) override { layouts.push_back(cardType); }
    bool showsModally() const override { return modal_; }

    std::vector<std::uint8_t> layouts;
    int shows = 0;
    int closes = 0;

protected:
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }

private:
    bool modal_;
};

class ToolWindowRegistryTest : public MainFormTest {
protected:
    // Each test begins with a started main window; one that needs rows of its own calls start
    // again with them.
    ToolWindowRegistryTest() { start(); }

    StandInForm* standIn(ToolWindow which, bool modal = false) {
        auto* form_ =
            new StandInForm(ToolWindowContext{which, form->session(), *form, form.get()}, modal);
        form->setToolWindow(which, form_);
        return form_;
    }
};

TEST_F(ToolWindowRegistryTest, AWindowClosingByItselfUnchecksItsToolbarItem) {
    StandInForm* io = standIn(ToolWindow::Io);
    action("Tb_Io")->trigger();
    EXPECT_TRUE(io->isVisible());
    EXPECT_EQ(io->shows, 1);
    io->close();
    EXPECT_FALSE(action("Tb_Io")->isChecked());
    EXPECT_EQ(io->closes, 1);
    // A rejection (the input dialog's Cancel) hides it without a close event: the item follows
    // all the same.
    action("Tb_Io")->trigger();
    io->reject();
    EXPECT_FALSE(action("Tb_Io")->isChecked());
}

// Each of the two items causes one layout pass over the registered windows, whether shown or not:
// after two triggers the Io window holds two entries although it was never visible.
TEST_F(ToolWindowRegistryTest, TheAxisAndBaseItemsArrangeEveryWindowForTheCardType) {
    StandInForm* io = standIn(ToolWindow::Io);
    StandInForm* base = standIn(ToolWindow::Base);
    // Set before the triggers, because the layout pass goes by the card type the session holds at
    // that moment.
    form->session().CardConfig[0].CardType = kCardTypeRC;
    action("Tb_Base")->trigger();
    action("AxisForm1")->trigger();
    EXPECT_EQ(io->layouts, (std::vector<std::uint8_t>{kCardTypeRC, kCardTypeRC}));
    EXPECT_EQ(base->layouts, io->layouts);
    EXPECT_TRUE(base->isVisible());
    EXPECT_FALSE(io->isVisible());
    auto* loopCaption = form->statusFrame()->findChild<QLabel*>("Lb_LoopClosed");
    ASSERT_NE(loopCaption, nullptr);
    EXPECT_EQ(loopCaption->text(), "Loop Closed");
    form->session().CardConfig[0].CardType = kCardTypeRA;
    action("BaseForm1")->trigger();
    // The two captions differ only in the case of one letter: "Loop Closed" after the RC layout,
    // "Loop closed" after the RA one.
    EXPECT_EQ(loopCaption->text(), "Loop closed");
}

TEST_F(ToolWindowRegistryTest, AModalWindowRunsModallyFromItsItem) {
    StandInForm* about = standIn(ToolWindow::About, true);
    bool wasModal = false;
    // The trigger below does not return until the modal window is finished, so the look at it has
    // to be queued first. The timer fires inside the modal event loop, notes the state and accepts
    // the window, which lets the trigger return. Were the window shown without such a loop, the
    // trigger would return first and wasModal would stay false.
    QTimer::singleShot(0, about, [&] {
        wasModal = about->isVisible() && about->isModal() && QApplication::activeModalWidget();
        about->accept();
    });
    action("Tb_Exit")->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(ToolWindowRegistryTest, AnItemWhoseWindowIsNotBuiltKeepsToggling) {
    // With no window registered, the check mark is the only thing left to change: the first
    // trigger sets it and the second clears it.
    form->setToolWindow(ToolWindow::Option, nullptr);
    action("Tb_Option")->trigger();
    EXPECT_TRUE(action("Tb_Option")->isChecked());
    action("Tb_Option")->trigger();
    EXPECT_FALSE(action("Tb_Option")->isChecked());
}

TEST_F(ToolWindowRegistryTest, ADestroyedWindowIsGoneAndCreatingItAgainUsesItsRow) {
    standIn(ToolWindow::Io);
    form->destroyToolWindow(ToolWindow::Io);
    EXPECT_EQ(form->toolWindow(ToolWindow::Io), nullptr);
    form->createToolWindow(ToolWindow::Io);
    // Compares two yes-or-no answers: a row with a create function must yield a window, and a row
    // without one must leave the place empty.
    EXPECT_EQ(form->toolWindow(ToolWindow::Io) != nullptr,
              toolWindowRow(ToolWindow::Io).create != nullptr);
}

// The objectNames of the actions, in their order.
QStringList actionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* action : actions) {
        // Actions without a name, such as unnamed separators, are skipped, so the comparisons by
        // position count named items only.
        if (!action->objectName().isEmpty()) {
            names << action->objectName();
        }
    }
    return names;
}

TEST_F(ToolWindowRegistryTest, TheToolbarAndViewItemsAreTheRowsItemsInTheTablesOrder) {
    QStringList toolbarItems;
    QStringList viewItems;
    for (const ToolWindowRow& row : toolWindowRows()) {
        // A row without a toolbar item is left out altogether, its View item included.
        if (row.toolbarItem == nullptr) {
            continue;
        }
        toolbarItems << row.toolbarItem;
        QAction* item = action(row.toolbarItem);
        ASSERT_NE(item, nullptr) << row.toolbarItem;
        EXPECT_EQ(item->text(), row.caption);
        EXPECT_EQ(item->toolTip(), row.hint);
        EXPECT_EQ(item->statusTip(), row.hint);
        EXPECT_EQ(item->isCheckable(), row.toolbarKind == ToolbarItemKind::Toggle);
        if (row.viewItem != nullptr) {
            viewItems << row.viewItem;
            ASSERT_NE(action(row.viewItem), nullptr) << row.viewItem;
            EXPECT_EQ(action(row.viewItem)->text(), row.viewText);
        }
    }
    const QStringList controlToolbar =
        actionNames(form->findChild<QToolBar*>("TBToolbar2")->actions());
    EXPECT_EQ(controlToolbar.mid(0, toolbarItems.size()), toolbarItems);
    // After the rows' items the toolbar may hold Tb_Run and no other named action. The View menu
    // is compared only at its start, so further items may follow there.
    EXPECT_EQ(controlToolbar.mid(toolbarItems.size()), QStringList{"Tb_Run"});
    const QStringList viewMenu = actionNames(form->findChild<QMenu*>("View1")->actions());
    EXPECT_EQ(viewMenu.mid(0, viewItems.size()), viewItems);
}

// The program's table with the PID warning window given items of its own, as a window that
// is added gets them.
std::vector<ToolWindowRow> rowsWithWarningItems() {
    // Works on a copy, so the program's own table stays unchanged for the other tests.
    std::vector<ToolWindowRow> rows(toolWindowRows().begin(), toolWindowRows().end());
    for (ToolWindowRow& row : rows) {
        if (row.id == ToolWindow::PIDWarning) {
            row.toolbarItem = "Tb_Warning";
            row.caption = "Warning";
            row.hint = "Warning window";
            row.viewItem = "WarningForm1";
            row.viewText = "&Warning Form";
            row.refusedWhileTableOpen = true;
        }
    }
    return rows;
}

TEST_F(ToolWindowRegistryTest, AWindowsRowAloneGivesItItsItems) {
    // The rows outlive every main window made with them.
    static const std::vector<ToolWindowRow> rows = rowsWithWarningItems();
    start(rows);
    QAction* item = action("Tb_Warning");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Warning");
    EXPECT_TRUE(form->findChild<QToolBar*>("TBToolbar2")->actions().contains(item));
    StandInForm* warning = standIn(ToolWindow::PIDWarning);

    item->trigger();
    EXPECT_TRUE(warning->isVisible());
    warning->close();
    EXPECT_FALSE(item->isChecked()) << "its closing unchecks its item";

    // The flag alone brings about the refusal; the test opens no table window. The toolbar item
    // answers with the message box and shows nothing, while the View item shows the window and
    // checks the toolbar item as well.
    form->session().TableWindowOpen = true;
    item->trigger();
    EXPECT_FALSE(warning->isVisible());
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"The XY Table Control Window must be closed first"});
    action("WarningForm1")->trigger();
    EXPECT_TRUE(warning->isVisible()) << "its View item shows it without the refusal";
    EXPECT_TRUE(item->isChecked());
    warning->close();
    form->session().TableWindowOpen = false;
}

TEST(ToolWindowPlacementTest, AToolWindowPlacesItselfByTheScreenWidth) {
    const QPoint designed(300, 200);
    // Both sides of one limit are covered: 799 still gives the top left corner and 800 already
    // gives (0, 70). At 900 the designed (300, 200) is kept, and 1024 and 1920 share (100, 145).
    const std::pair<int, QPoint> cases[] = {
        {640, {0, 0}},   {799, {0, 0}},      {800, {0, 70}},
        {900, designed}, {1024, {100, 145}}, {1920, {100, 145}},
    };
    for (const auto& [width, place] : cases) {
        EXPECT_EQ(placeForScreenWidth(width, designed), place) << width;
    }
}

TEST(ToolWindowRowsTest, EveryControlWindowOpensAtItsStartOptionThroughItsToolbarItem) {
    for (const ToolWindowRow& row : toolWindowRows()) {
        // A start option opens its window through the toolbar item, so a row with such an option
        // needs an item.
        if (row.startOption != kNoStartOption) {
            EXPECT_NE(row.toolbarItem, nullptr);
        }
    }
    EXPECT_EQ(toolWindowRow(ToolWindow::Axis).startOption, kAxisControlWindow);
    EXPECT_EQ(toolWindowRow(ToolWindow::StageControl).startOption, kTableControlWindow);
}

} // namespace
} // namespace kelmor::test
