// The calls between the windows, each through its typed interface: the main window's Run and
// closing reach the XY-table window as TableWindowCalls, the editor and the table window reach
// the axis window as AxisWindowCalls, and the table window reaches the options window as
// OptionWindowCalls, the parameter editor as IniEditorCalls and the main window's open dialog.
#include "axis_window_calls.h"
#include "ini_form.h"
#include "main_form_fixture.h"
#include "mdi_child.h"
#include "table_form.h"
#include "table_stand_in.h"
#include "table_window_calls.h"
#include "tool_form.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// Stands in for the axis window: records the axes it is asked to show.
class AxisStandIn final : public TToolForm, public AxisWindowCalls {
public:
    explicit AxisStandIn(const ToolWindowContext& context) : TToolForm(context, "AxisStandIn") {}
    void ShowAxisParams(int axis) override { shownAxes.push_back(axis); }
    void takeUpChosenAxis() override { ++axisSelections; }

    std::vector<int> shownAxes;
    int axisSelections = 0;
};

class WindowCallsTest : public MainFormTest {
protected:
    WindowCallsTest() { start(); }

    // A stand-in in a window's place, owned by the main window as its Qt child.
    template <typename StandIn> StandIn* standIn(ToolWindow which) {
        auto* window = new StandIn(ToolWindowContext{which, form->session(), *form, form.get()});
        form->setToolWindow(which, window);
        return window;
    }
    TTableForm* openTable() {
        action("Tb_StageControl")->trigger();
        auto* table = qobject_cast<TTableForm*>(form->toolWindow(ToolWindow::StageControl));
        EXPECT_NE(table, nullptr);
        return table;
    }
    template <typename Control> Control* control(ToolWindow window, const char* name) const {
        auto* found = form->toolWindow(window)->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(WindowCallsTest, TheMainWindowsRunAndClosingReachTheTableWindow) {
    auto* table = standIn<TableStandIn>(ToolWindow::StageControl);
    action("Tb_New")->trigger();
    form->session().CompilerSelect = kGCodeCompiler;
    action("Tb_Run")->trigger();
    EXPECT_EQ(table->runs, 1);
    EXPECT_TRUE(table->isVisible());

    // A table that is busy is asked first; an idle one is not.
    ASSERT_TRUE(form->session().TableActivity.change(TableActivity::Jog));
    form->close();
    EXPECT_EQ(table->closeQueries, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowCallsTest, AnIdleTableIsNotAskedBeforeTheProgramCloses) {
    auto* table = standIn<TableStandIn>(ToolWindow::StageControl);
    form->close();
    EXPECT_EQ(table->closeQueries, 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowCallsTest, ClosingTheEditorShowsCardZerosAxisInTheAxisWindow) {
    auto* axis = standIn<AxisStandIn>(ToolWindow::Axis);
    form->session().CardConfig[0].CurrentAxis = 3;
    QWidget* editor = form->toolWindow(ToolWindow::IniGenerate);
    ASSERT_NE(editor, nullptr);
    editor->show();
    editor->close();
    EXPECT_EQ(axis->shownAxes, std::vector<int>{3});
}

TEST_F(WindowCallsTest, TheTableWindowShowsTheGCodeInterpreterInTheOptionsWindow) {
    EXPECT_FALSE(control<QRadioButton>(ToolWindow::Option, "Rb_Compiler2")->isChecked());
    openTable();
    EXPECT_TRUE(control<QRadioButton>(ToolWindow::Option, "Rb_Compiler2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(ToolWindow::Option, "Rb_Compiler1")->isChecked());
}

TEST_F(WindowCallsTest, TheTableWindowOpensTheEditorWithSendAsItsDefaultButton) {
    openTable();
    bool sendIsDefault = false;
    bool sendHasFocus = false;
    QTimer::singleShot(0, form.get(), [&] {
        if (auto* editor = qobject_cast<TIniForm*>(QApplication::activeModalWidget())) {
            sendIsDefault = editor->sendButton()->isDefault();
            sendHasFocus = editor->focusWidget() == editor->sendButton();
            editor->close();
        }
    });
    QTest::mouseClick(control<QPushButton>(ToolWindow::StageControl, "Bt_CardParaSetting"),
                      Qt::LeftButton);
    EXPECT_TRUE(sendIsDefault);
    EXPECT_TRUE(sendHasFocus);
}

TEST_F(WindowCallsTest, ARunWithoutADocumentOpensTheOpenDialogOnceTheRunHasReturned) {
    home.write("part.nc", "N1 G90 G01 X1 Y1 F600\nN2 M30\n");
    dialogs.fileNames.push_back(QString::fromStdString(home.file("part.nc")));
    openTable();
    QTest::mouseClick(control<QPushButton>(ToolWindow::StageControl, "BT_Run"), Qt::LeftButton);
    EXPECT_TRUE(form->documents().isEmpty()) << "not beneath the run's handler";
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->documents().size() == 1; }, 1000));
    EXPECT_EQ(form->activeDocument()->caption(), QString::fromStdString(home.file("part.nc")));
    EXPECT_EQ(dialogs.lastFilterIndex, kGCodeCompiler);
}

} // namespace
} // namespace kelmor::test
