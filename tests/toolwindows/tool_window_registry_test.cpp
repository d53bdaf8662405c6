// The main window's tool-window registry: toolbar items show and close registered windows, a
// closing window unchecks its item, layouts reach every window, modal windows run modally,
// and an item whose window is not built yet keeps toggling.
#include "main_form_fixture.h"
#include "tool_form.h"
#include "tool_window_registry.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

class StandInForm final : public TToolForm {
public:
    StandInForm(const ToolWindowContext& context, bool modal)
        : TToolForm(context, "StandInForm"), modal_(modal) {}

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
    // Escape in a dialog hides it without a close event: the item follows all the same.
    action("Tb_Io")->trigger();
    io->reject();
    EXPECT_FALSE(action("Tb_Io")->isChecked());
}

TEST_F(ToolWindowRegistryTest, TheAxisAndBaseItemsArrangeEveryWindowForTheCardType) {
    StandInForm* io = standIn(ToolWindow::Io);
    StandInForm* base = standIn(ToolWindow::Base);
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
    EXPECT_EQ(loopCaption->text(), "Loop closed");
}

TEST_F(ToolWindowRegistryTest, AModalWindowRunsModallyFromItsItem) {
    StandInForm* about = standIn(ToolWindow::About, true);
    bool wasModal = false;
    QTimer::singleShot(0, about, [&] {
        wasModal = about->isVisible() && about->isModal() && QApplication::activeModalWidget();
        about->accept();
    });
    action("Tb_Exit")->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(ToolWindowRegistryTest, AnItemWhoseWindowIsNotBuiltKeepsToggling) {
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
    EXPECT_EQ(form->toolWindow(ToolWindow::Io) != nullptr,
              toolWindowRow(ToolWindow::Io).create != nullptr);
}

TEST(ToolWindowPlacementTest, AToolWindowPlacesItselfByTheScreenWidth) {
    const QPoint designed(300, 200);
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
        if (row.startOption != kNoStartOption) {
            EXPECT_NE(row.toolbarItem, nullptr);
        }
    }
    EXPECT_EQ(toolWindowRow(ToolWindow::Axis).startOption, kAxisControlWindow);
    EXPECT_EQ(toolWindowRow(ToolWindow::StageControl).startOption, kTableControlWindow);
}

} // namespace
} // namespace kelmor::test
