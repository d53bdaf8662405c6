// The coordinate and I/O windows of the Chinese edition: every control that the edition names
// carries a Chinese text, and the list-state captions follow the edition.
#include "cord_form.h"
#include "io_form.h"
#include "session.h"

#include "tool_window_host_stub.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// The text a control shows: a label's or button's text, a group's title.
QString shownText(const QWidget* control) {
    // Radio buttons, check boxes and push buttons share the abstract button class, so one cast
    // covers them. A control of another kind gives an empty text, which then fails the check for
    // Chinese.
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return group->title();
    }
    return {};
}

// One character from the block of common Chinese characters is enough, so mixed texts pass: "第15位"
// counts because of its first character. Digits, Latin letters and full-width punctuation alone do
// not.
bool holdsChinese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
            return true;
        }
    }
    return false;
}

// A missing control ends this helper at once, so the names after it go unchecked, but the calling
// test carries on. A control that is found with the wrong text is reported and the loop continues.
void expectChinese(const QWidget* window, const QStringList& names) {
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto* control = window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(holdsChinese(shownText(control))) << shownText(control).toStdString();
    }
}

class ControlWindowTextsTest : public ::testing::Test {
protected:
    // The windows in the tests are local objects that use this session and host. They are
    // destroyed at the end of the test body, before these members.
    ScopedSession records;
    ToolWindowHostStub host;
};

TEST_F(ControlWindowTextsTest, TheCoordinateWindowsControlsAreChinese) {
    TCordForm form(ToolWindowContext{ToolWindow::Crd, records.get(), host, nullptr});
    EXPECT_EQ(form.windowTitle(), "基于坐标系的控制");
    QStringList names = {
        "FlatGroupBox1",     "Bt_MapAxis",    "Gb_CrdAutoStopMode", "Rb_CrdAutoStopOn",
        "Rb_CrdAutoStopOff", "Gb_InterpMode", "FlatGroupBox4",      "GB_InterpState",
        "RB_MvXY",           "RB_MvXYZ",      "RB_MvXYZA",          "Bt_MvXYZA",
        "Bt_StrtMtn",        "Bt_AddList",    "Bt_ImdInterpStrt",   "Bt_StpMtn",
        "Bt_EStpMtn",        "Bt_StrtList",   "Bt_EndList"};
    for (const char* label : {"Lb_Xe", "Lb_Ye", "Lb_Ze", "Lb_Ae", "Lb_ArcDir", "Lb_Xc", "Lb_Yc",
                              "Lb_Zc", "Lb_MixedVel", "Lb_MixedAcc", "Lb_Angle", "Lb_R"}) {
        names << label;
    }
    for (int i = 1; i <= 4; ++i) {
        names << QStringLiteral("Lb_Cord%1").arg(i) << QStringLiteral("Rb_Axis%1").arg(i);
    }
    // Modes count from 0, while the axes and coordinates above count from 1.
    for (int mode = 0; mode < TCordForm::kModes; ++mode) {
        names << QStringLiteral("Rb_InterpMode%1").arg(mode);
    }
    expectChinese(&form, names);
    // Having some Chinese text is not enough for these two: the exact wording is checked, because
    // these captions belong to the list state and change with it.
    EXPECT_EQ(form.findChild<QAbstractButton*>("Bt_ImdInterpStrt")->text(), "开始插补");
    EXPECT_EQ(form.findChild<QGroupBox*>("GB_InterpState")->title(), "立即插补状态");
}

TEST_F(ControlWindowTextsTest, TheIoWindowsControlsAreChinese) {
    TIoForm form(ToolWindowContext{ToolWindow::Io, records.get(), host, nullptr});
    EXPECT_EQ(form.windowTitle(), "输入输出控制");
    QStringList names = {"Label18", "Label20", "Label1"};
    // The boxes are numbered from 1 but titled by bit from 0, so FlatGroupBox16 carries the title
    // of bit 15.
    for (int group = 1; group <= TIoForm::kBits; ++group) {
        names << QStringLiteral("FlatGroupBox%1").arg(group);
    }
    expectChinese(&form, names);
    EXPECT_EQ(form.findChild<QLabel*>("Label18")->text(),
              "输入状态(红色为1，高电平；灰色为0，低电平)：");
    EXPECT_EQ(form.findChild<QGroupBox*>("FlatGroupBox16")->title(), "第15位");
}

} // namespace
} // namespace kelmor::test
