// The XY-table window of the Chinese edition: its window texts are the same Chinese texts as in
// the English edition, and its messages follow the edition.
#include "gcode_run_texts.h"
#include "session.h"
#include "table_form.h"
#include "text_set.h"

#include "support/temp_dir.h"
#include "tool_window_host_stub.h"
#include "window_fit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// The window writes a starter XYTable.ini where the settings live: a folder of the test's own.
class TableFormZh : public ::testing::Test {
protected:
    // Both members are built before this body runs, so home already has its path. Setting the
    // folder here puts it in place before a test body constructs its TTableForm.
    TableFormZh() { records->IniDir = QString::fromStdString(home.path()) + "/"; }

    // Declared before records and so destroyed after it: the folder outlives the session whose
    // IniDir names it.
    qxtest::TempDir home;
    ScopedSession records;
};

// Controls are found by object name and type and the result is used at once, so every name here
// must belong to a child of that type. The last two checks ask T for a text by its English key and
// need no control.
TEST_F(TableFormZh, TheWindowTextsAreTheChineseOnesOfBothEditions) {
    ToolWindowHostStub host;
    TTableForm form(ToolWindowContext{ToolWindow::StageControl, records.get(), host, nullptr});
    EXPECT_EQ(form.windowTitle(), "XY平台控制");
    EXPECT_EQ(form.findChild<QGroupBox*>("FlatGroupBox4")->title(), "手动操作");
    EXPECT_EQ(form.findChild<QRadioButton*>("Rb_IncMode2")->text(), "手动连续");
    EXPECT_EQ(form.findChild<QPushButton*>("Bt_XHomeNeg")->text(), "X负向回零");
    // The comparison takes in the spaces, one before the word and two after it. This caption stays
    // English among the Chinese ones.
    EXPECT_EQ(form.findChild<QPushButton*>("BT_Run")->text(), " Run  ");
    EXPECT_EQ(T("QX820 Card Parameter Setting"), "控制卡参数设置");
    EXPECT_EQ(T("QX command executing error!"), "QX指令执行错误！");
}

TEST_F(TableFormZh, TheWindowShowsEveryControlWholeInItsDesignedSize) {
    ToolWindowHostStub host;
    TTableForm form(ToolWindowContext{ToolWindow::StageControl, records.get(), host, nullptr});
    // 554 x 470 with a dialog frame: the designed client area of 546 x 443.
    EXPECT_LE(form.width(), 546);
    // The two bounds belong with the check below, which measures the controls against whatever
    // size the window has. A window that grew to fit its texts would pass that check alone.
    EXPECT_LE(form.height(), 443);
    expectEveryControlWhole(form);
}

TEST_F(TableFormZh, TheSingleBlockControlsKeepTheirChineseTextsAndItsMessagesFollowTheEdition) {
    ToolWindowHostStub host;
    TTableForm form(ToolWindowContext{ToolWindow::StageControl, records.get(), host, nullptr});
    EXPECT_EQ(form.findChild<QGroupBox*>("FlatGroupBox1")->title(), "单段运行");
    EXPECT_EQ(form.findChild<QRadioButton*>("RB_NCInput2")->text(), "参数选择输入");
    EXPECT_EQ(form.findChild<QRadioButton*>("RB_NCInput1")->text(), "NC代码输入");
    EXPECT_EQ(form.findChild<QRadioButton*>("RB_NCSpeed2")->text(), "加工速度");
    EXPECT_EQ(form.findChild<QRadioButton*>("RB_NCSpeed1")->text(), "快移速度");
    EXPECT_EQ(form.findChild<QLabel*>("Lb_NCCode")->text(), "G代码:");
    EXPECT_EQ(form.findChild<QLabel*>("Lb_MoveModeSelect")->text(), "运动方式选择:");
    EXPECT_EQ(form.findChild<QLabel*>("Lb_Xc")->text(), "X圆心：");
    EXPECT_EQ(form.findChild<QLabel*>("Lb_ArcDir")->text(), "顺时针/逆时针：");
    EXPECT_EQ(form.findChild<QPushButton*>("btnRun")->text(), "开始运动");
    auto* types = form.findChild<QComboBox*>("CmbMoveModeSelect");
    EXPECT_EQ(types->itemText(0), "XY平面直线插补");
    // Index 9 is the tenth entry, so together with index 0 this pins places in the list as well as
    // wording.
    EXPECT_EQ(types->itemText(9), "ZX平面圆弧(终点、半径和方向)");
    auto* direction = form.findChild<QComboBox*>("Ed_ArcDir");
    EXPECT_EQ(direction->itemText(0), "-1顺时针");
    EXPECT_EQ(direction->itemText(1), " 1逆时针");
    // The three arguments have to come out as one sentence that names the X axis, axis number 1
    // and the positive limit switch.
    EXPECT_EQ(blockRefusedMessage(0, 1, palvane::CardStopReason::kPositiveLimit).text,
              "单段未执行：X轴（1号轴），正限位触发");
    EXPECT_EQ(segmentFinishedMessage().text, "当前段运行完成");
}

} // namespace
} // namespace kelmor::test
