// The XY-table window of the Chinese edition: its window texts are the same Chinese texts as in
// the English edition, and its messages follow the edition.
#include "session.h"
#include "table_form.h"
#include "text_set.h"

#include "tool_window_host_stub.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

TEST(TableFormZh, TheWindowTextsAreTheChineseOnesOfBothEditions) {
    ScopedSession records;
    ToolWindowHostStub host;
    TTableForm form(ToolWindowContext{ToolWindow::StageControl, records.get(), host, nullptr});
    EXPECT_EQ(form.windowTitle(), "XY平台控制");
    EXPECT_EQ(form.findChild<QGroupBox*>("FlatGroupBox4")->title(), "手动操作");
    EXPECT_EQ(form.findChild<QRadioButton*>("Rb_IncMode2")->text(), "手动连续");
    EXPECT_EQ(form.findChild<QPushButton*>("Bt_XHomeNeg")->text(), "X负向回零");
    EXPECT_EQ(form.findChild<QPushButton*>("BT_Run")->text(), " Run  ");
    EXPECT_EQ(T("QX820 Card Parameter Setting"), "控制卡参数设置");
    EXPECT_EQ(T("QX command executing error!"), "QX指令执行错误！");
}

} // namespace
} // namespace kelmor::test
