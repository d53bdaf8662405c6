// The binding of fields that act when left and of on/off boxes, on a small form of its own
// against the simulated card: what the card receives, what is shown and recorded, and what the
// records keep.
#include "field_binding.h"
#include "session.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "platform/card_protocol.h"
#include "qt_application.h"
#include "support/sim_card_fixture.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

using qxprotocol::codes::kAxisOn;
using qxprotocol::codes::kLmtSns;
using qxprotocol::codes::kSetKp;
using qxprotocol::codes::kSetVel;

constexpr std::uint32_t kSensePauseMs = 20;

// A row ties a card function and a record member to a field's object name, its inclusive bounds
// and the command name written to the document. The member's class decides where the value is
// stored: TAxisParamRec in the current axis, TCardConfig in the card. kNoRecord stores nothing and
// kNoRange accepts any number.
constexpr FieldRow kRows[] = {
    integerField<QX_SetKp, &TAxisParamRec::Kp>("Ed_Kp", 0, 32768, "QX_SetKp"),
    realField<QX_SetVel, &TAxisParamRec::VelT>("Ed_VelT", 0, 16384, "QX_SetVel"),
    integerField<QX_LmtSns, &TCardConfig::LimitSense>("Ed_LmtSns", 0, 255, "QX_LmtSns",
                                                      {.waitAfterMs = kSensePauseMs}),
    realField<QX_SetSynVel, kNoRecord>("Ed_MixedVel", kNoRange, "QX_SetSynVel"),
};

constexpr SwitchRow kSwitches[] = {
    switchRow<QX_AxisOn, QX_AxisOff, &TAxisParamRec::AxisOnFlag>("Cb_AxisOn", "QX_AxisOn",
                                                                 "QX_AxisOff"),
};

// The smallest window with bound controls.
class TestForm : public QWidget {
public:
    // The controls get their object names before the bind calls, because the rows refer to them by
    // name. Without shouldAct no field is held back.
    explicit TestForm(Session& session, std::function<bool(const FieldRow&)> shouldAct = {}) {
        auto* layout = new QVBoxLayout(this);
        for (const FieldRow& row : kRows) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(row.field);
            layout->addWidget(edit);
        }
        auto* box = new QCheckBox("Servo On/Off", this);
        box->setObjectName("Cb_AxisOn");
        layout->addWidget(box);
        bindFields(this, kRows, session, std::move(shouldAct));
        bindSwitches(this, kSwitches, session);
    }
    QLineEdit* field(const char* name) const { return findChild<QLineEdit*>(name); }
    QCheckBox* box() const { return findChild<QCheckBox*>("Cb_AxisOn"); }
};

class FieldBindingTest : public qxtest::SimCardTest {
protected:
    FieldBindingTest() {
        ensureQtApplication();
        EXPECT_EQ(QX_Open(), crOk);
        log().clear();
    }

    std::size_t sent(std::uint16_t code) { return log().countCommands(code); }

    // The order matters: members are built from top to bottom and destroyed in reverse, so the
    // session exists before the form bound to it and outlives it. The window likewise registers
    // itself as the main window services before the form is built.
    ScopedSession records;
    FakeMainWindow window;
    DialogRecorder dialogs;
    TestForm form{records.get()};
};

TEST_F(FieldBindingTest, AnAcceptedValueIsSentReportedRecordedAndStored) {
    typeAndLeave(form.field("Ed_Kp"), "32768");
    const auto commands = log().commands();
    ASSERT_EQ(sent(kSetKp), 1u);
    // The card takes a 16-bit word: 32768 travels as 0x8000 and is recorded as typed.
    EXPECT_EQ(static_cast<std::uint16_t>(commands.back().argument), 0x8000);
    EXPECT_EQ(window.panelTexts, QStringList{"0=QX_SetKp(32768)"});
    EXPECT_EQ(window.document, QStringList{"QX_SetKp(32768)"});
    // Axes count from 1 here, but from 0 in the AxisParams array.
    EXPECT_EQ(records->axisParams(0, 1).Kp, 32768.0);
    EXPECT_TRUE(dialogs.boxes.empty());

    typeAndLeave(form.field("Ed_VelT"), "2.50");
    // The recorded text is made from the converted number, not from the typed characters, so the
    // trailing zero is gone.
    EXPECT_EQ(window.document.last(), "QX_SetVel(2.5)");
    EXPECT_EQ(records->axisParams(0, 1).VelT, 2.5);
}

TEST_F(FieldBindingTest, RefusedInputSendsNothingAndKeepsTheRecord) {
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    // The text must convert before the range is checked, so nan gets the number message. Bounds
    // are inclusive: 32768 was accepted in the test above and 32769 is refused here.
    const Case cases[] = {
        {"Ed_Kp", "32769", "Please input value between 0 and 32768"},
        {"Ed_Kp", "-1", "Please input value between 0 and 32768"},
        {"Ed_Kp", "12x", "Please input correct number"},
        {"Ed_Kp", "", "Please input correct number"},
        {"Ed_VelT", "16384.5", "Please input value between 0 and 16384"},
        {"Ed_VelT", "nan", "Please input correct number"},
        {"Ed_LmtSns", "256", "Please input value between 0 and 255"},
        {"Ed_MixedVel", "fast", "Please input correct number"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.field) + " " + test.typed);
        // The recorder keeps adding boxes, so it is emptied to leave one message per case.
        dialogs.boxes.clear();
        typeAndLeave(form.field(test.field), test.typed);
        EXPECT_EQ(dialogs.boxTexts(), QStringList{test.message});
        // The refused text stays in the field, where the operator can correct it.
        EXPECT_EQ(form.field(test.field)->text(), test.typed);
    }
    EXPECT_TRUE(log().commands().empty());
    EXPECT_TRUE(window.panelTexts.isEmpty());
    EXPECT_EQ(records->axisParams(0, 1).Kp, 0.0);
    EXPECT_EQ(records->CardConfig[0].LimitSense, 0);
}

TEST_F(FieldBindingTest, ACallTheCardRefusesRecordsNothingAndLeavesTheRecord) {
    // An accepted value goes first, so the record holds 100 and an overwrite by the refused 200
    // would show.
    typeAndLeave(form.field("Ed_Kp"), "100");
    card().faults().refusedCodes = {kSetKp};
    typeAndLeave(form.field("Ed_Kp"), "200");
    EXPECT_EQ(window.panelTexts, QStringList({"0=QX_SetKp(100)", "1=QX_SetKp(200)"}));
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_SetKp(200)"});
    // A refused call stays out of the document, so a replay does not repeat it; the status panel
    // shows both calls.
    EXPECT_EQ(window.document, QStringList{"QX_SetKp(100)"});
    EXPECT_EQ(records->axisParams(0, 1).Kp, 100.0);
    EXPECT_EQ(form.field("Ed_Kp")->text(), "200");
}

TEST_F(FieldBindingTest, TheRecordIsTheCurrentCardsCurrentAxisWhenTheFieldIsLeft) {
    // The axis changes after the form was bound, so the record must be looked up when the field is
    // left and not at binding time.
    records->CardConfig[0].CurrentAxis = 3;
    typeAndLeave(form.field("Ed_VelT"), "7");
    EXPECT_EQ(records->axisParams(0, 3).VelT, 7.0);
    EXPECT_EQ(records->axisParams(0, 1).VelT, 0.0);
}

TEST_F(FieldBindingTest, ASenseFieldWaitsBeforeTheReportAndStoresTheLowByte) {
    const std::int64_t before = clock().nowMicroseconds();
    typeAndLeave(form.field("Ed_LmtSns"), "255");
    EXPECT_GE(clock().nowMicroseconds() - before, kSensePauseMs * 1000);
    EXPECT_EQ(sent(kLmtSns), 1u);
    EXPECT_EQ(window.document, QStringList{"QX_LmtSns(255)"});
    // A signed byte would read back as -1, not 255.
    EXPECT_EQ(records->CardConfig[0].LimitSense, 255);
}

TEST_F(FieldBindingTest, AnUncheckedFieldSendsAnyNumberAndStoresNothing) {
    // A full copy, which later changes to the live session cannot alter.
    const Session before = records.get();
    typeAndLeave(form.field("Ed_MixedVel"), "1e-5");
    EXPECT_EQ(window.document, QStringList{"QX_SetSynVel(1E-5)"});
    EXPECT_EQ(records->axisParams(0, 1).VelT, before.AxisParams[0][0].VelT);
}

TEST_F(FieldBindingTest, OnlyLeavingForAnotherControlActs) {
    typeInto(form.field("Ed_Kp"), "10");
    // Switching windows or opening a popup also takes the focus away, but the operator may still
    // be typing; acting then could send an unfinished value.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent toAnotherWindow(QEvent::FocusOut, reason);
        QApplication::sendEvent(form.field("Ed_Kp"), &toAnotherWindow);
    }
    EXPECT_EQ(sent(kSetKp), 0u);
    leaveField(form.field("Ed_Kp"));
    EXPECT_EQ(sent(kSetKp), 1u);
}

TEST_F(FieldBindingTest, TheBoxActsOnlyWhileTheStoredFlagAgreesWithIt) {
    QCheckBox* box = form.box();
    card().faults().refusedCodes = {kAxisOn};
    // The click toggles the box, and the flag is judged against the state before the click. Here
    // both were off, so QX_AxisOn is sent.
    QTest::mouseClick(box, Qt::LeftButton);
    // Refused: the box shows the operator's click, the flag stays off.
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(records->axisParams(0, 1).AxisOnFlag, 0);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_AxisOn()"});
    EXPECT_EQ(sent(kAxisOn), 1u);

    // Flag and box differ: the click sends nothing and only brings the box back.
    card().faults().refusedCodes.clear();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(sent(kAxisOn), 1u);

    // Box and flag are both off again, so this click acts; the next one finds both on and sends
    // QX_AxisOff.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(records->axisParams(0, 1).AxisOnFlag, 1);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(records->axisParams(0, 1).AxisOnFlag, 0);
    EXPECT_EQ(window.document, QStringList({"QX_AxisOn()", "QX_AxisOff()"}));

    QTest::mouseClick(box, Qt::RightButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(window.document.size(), 2);
}

TEST_F(FieldBindingTest, AWindowCanHoldAFieldBackWhileItsStateSaysSo) {
    bool pending = true;
    // The lambda holds pending by reference, so clearing it later takes effect without binding
    // again.
    TestForm guarded(records.get(), [&pending](const FieldRow& row) {
        return !(pending && std::string_view(row.field) == "Ed_MixedVel");
    });
    typeAndLeave(guarded.field("Ed_MixedVel"), "3");
    typeAndLeave(guarded.field("Ed_VelT"), "4");
    pending = false;
    typeAndLeave(guarded.field("Ed_MixedVel"), "5");
    // The 3 typed while the field was held back is dropped, not sent later.
    EXPECT_EQ(window.document, QStringList({"QX_SetVel(4)", "QX_SetSynVel(5)"}));
}

TEST_F(FieldBindingTest, EveryRowRecordsALineTheInterpreterRunsAsTheSameFunction) {
    // Function and command name are separate entries in a row, so a wrong pair would compile and
    // yet replay as another call.
    expectRowsRecordInterpreterCommands(kRows);
    expectRowsRecordInterpreterCommands(kSwitches);
}

} // namespace
} // namespace kelmor::test
