// The axis window in the Chinese edition: its caption, and a Chinese text on every control
// that shows one, including the captions the card-type layouts set.
#include "axis_form.h"
#include "session.h"
#include "tool_window_host_stub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// Builds the axis window with a session and a stub host, without opening a card or showing the
// window, and checks the texts its controls carry. Each control is looked up by object name,
// shownText() reads its text in the way its class needs, and hasChinese() accepts a text as soon
// as one character lies between U+4E00 and U+9FFF. Captions that mix in digits or Latin letters
// therefore pass. The window title, the two combo boxes and the axis switch are compared with
// their exact texts.
bool hasChinese(const QString& text) {
    for (const QChar character : text) {
        if (character.unicode() >= 0x4E00 && character.unicode() <= 0x9FFF) {
            return true;
        }
    }
    return false;
}

class AxisFormChineseTest : public ::testing::Test {
protected:
    // The text a control shows: caption, title, or its items one a line.
    QString shownText(const char* name) const {
        QWidget* control = form.findChild<QWidget*>(name);
        if (control == nullptr) {
            // Not fatal, since the function must return a string; the loop over the controls goes
            // on, and the empty text fails its check too.
            ADD_FAILURE() << "no control " << name;
            return {};
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            return label->text();
        }
        // The common base class covers push buttons, tool buttons, check boxes and radio buttons.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            return button->text();
        }
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            return group->title();
        }
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            QStringList items;
            for (int index = 0; index < combo->count(); ++index) {
                items << combo->itemText(index);
            }
            return items.join('\n');
        }
        // Whatever is left is taken as a page of the tab widget, whose caption belongs to the tab
        // and not to the page itself.
        auto* pages = form.findChild<QTabWidget*>("Pc_ModeSelect");
        return pages->tabText(pages->indexOf(control));
    }

    ScopedSession records;
    ToolWindowHostStub host;
    TAxisForm form{ToolWindowContext{ToolWindow::Axis, records.get(), host, nullptr}};
};

TEST_F(AxisFormChineseTest, EveryCaptionedControlShowsChinese) {
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("基于轴的控制"));
    // Only controls named here are checked, so a new captioned control has to be added by hand.
    const char* const controls[] = {
        "Lb_SetActlPos", "Lb_SetAccLmt",  "Lb_SetBrkCn",    "Lb_IntrMask",   "Cb_AxisSelect",
        "FlatGroupBox1", "Lb_Kp",         "Lb_Ki",          "Lb_Kd",         "Lb_Kvff",
        "Lb_Kaff",       "Lb_ILmt",       "Lb_MtrLmt",      "Lb_MtrBias",    "Lb_PosErr",
        "Lb_PulseTime",  "Sb_HomeCapt",   "Sb_IndexCapt",   "Cb_AxisOn",     "Cb_LoopClosed",
        "Cb_AutoStopOn", "Cb_AutoUpdtOn", "Cb_LimitOn",     "FlatGroupBox2", "Lb_CtrlMode",
        "Gb_BrkMode0",   "Gb_BrkMode1",   "Gb_BrkMode2",    "Gb_BrkMode3",   "Gb_BrkMode4",
        "Cb_CtrlMode",   "Bt_AInput",     "Bt_EncPos",      "Bt_btEncVel",   "Bt_GetProb",
        "Bt_DrvReset",   "Bt_CmdStatus",  "Bt_SetIntrAxis", "Bt_ClrStatus",  "Bt_ZeroPos",
        "Bt_PosCapt",    "Bt_SVOut",      "Bt_Update",      "Bt_SmStop",     "Bt_AbStop",
        "Bt_SynPos",     "Ts_PrflT",      "Ts_PrflS",       "Ts_PrflV",      "Ts_PrflG",
        "Lb_TgtPosT",    "Lb_VelT",       "Lb_AccT",        "Lb_TgtPosS",    "Lb_VelS",
        "Lb_AccMaxS",    "Lb_JerkS",      "Lb_VelV",        "Lb_AccV",       "Label19",
        "Label20",       "btGearApply",
    };
    for (const char* name : controls) {
        EXPECT_TRUE(hasChinese(shownText(name))) << name << ": " << shownText(name).toStdString();
    }
    // The loop is content with one Chinese character in the joined items, so the full item lists
    // are compared here.
    EXPECT_EQ(shownText("Cb_AxisSelect"), QString::fromUtf8("轴1\n轴2\n轴3\n轴4"));
    EXPECT_EQ(shownText("Cb_CtrlMode"), QString::fromUtf8("0 伺服电机\n1 步进电机"));
}

TEST_F(AxisFormChineseTest, TheLayoutsCaptionTheAxisSwitchInChinese) {
    form.applyCardTypeLayout(kCardTypeRA);
    EXPECT_EQ(shownText("Cb_AxisOn"), QString::fromUtf8("伺服打开/伺服关闭"));
    // Applied over the servo layout, so the caption set by the first layout has to be replaced,
    // not just filled in once.
    form.applyCardTypeLayout(kCardTypeRC);
    EXPECT_EQ(shownText("Cb_AxisOn"), QString::fromUtf8("轴打开/轴关闭"));
}

} // namespace
} // namespace kelmor::test
