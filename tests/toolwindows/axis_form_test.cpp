// The axis window on its own against the simulated card: typing into its fields and clicking
// its controls, what the card receives, what the status bar shows and the document records,
// and what the axis record keeps.
#include "axis_form.h"
#include "axis_form_tables.h"
#include "input_dialog_calls.h"
#include "session.h"
#include "tool_window_host_stub.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "platform/card_protocol.h"
#include "qt_application.h"
#include "support/sim_card_fixture.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// Drives a TAxisForm with Qt input events against a simulated card and compares four results of
// each action: the commands in the card's log, the status panel text, the lines recorded in the
// document and the members of the axis record. The fixture opens the card and holds the session
// records, the fakes and the form. A test first changes the records or card type it needs, then
// calls show(), which applies the layout and empties the log, and only then acts. Refusals are
// injected through card().faults() just before the action they should hit. The recurring rule is
// that only an accepted call changes the record or the document.
constexpr int kClickInset = 6;

class AxisFormTest : public qxtest::SimCardTest {
protected:
    AxisFormTest() {
        ensureQtApplication();
        // A constructor cannot use the fatal ASSERT macros, so a failed open is reported here but
        // the test body still runs.
        EXPECT_EQ(QX_Open(), crOk);
    }

    // Shows the window as the toolbar does, after the records are prepared; clears the log.
    void show() {
        // The layout follows the CardType found at this moment, so a test for another card must
        // set it before calling show().
        form.applyCardTypeLayout(records->currentCardConfig().CardType);
        form.show();
        // Drops what opening the card and preparing the test sent, so that the counts in a test
        // start from zero.
        log().clear();
    }

    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }
    QComboBox* combo(const char* name) const { return find<QComboBox>(name); }
    QTabWidget* pages() const { return find<QTabWidget>("Pc_ModeSelect"); }
    // Axis numbers start at 1 while the card index starts at 0: axis() on its own is the first
    // axis of the first card, the same record as AxisParams[0][0].
    TAxisParamRec& axis(int number = 1) { return records->axisParams(0, number); }

    // Clicks a button where its indicator or caption starts (a radio button takes clicks only
    // on its indicator and caption, not on the empty rest of its row).
    void click(const char* name) {
        QAbstractButton* clicked = button(name);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(kClickInset, clicked->height() / 2));
    }
    void clickTab(int index) {
        QTabBar* bar = pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // The operator picks an item of a combo box.
    void choose(const char* name, int index) {
        QComboBox* chosen = combo(name);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so it is emitted by hand. This also makes a repeated choice of the same item reach the
        // form, which the tests of "nothing is sent" depend on.
        chosen->setCurrentIndex(index);
        emit chosen->activated(index);
    }
    std::size_t sent(std::uint16_t code) { return log().countCommands(code); }
    std::size_t commandsSent() { return log().commands().size(); }

    template <typename Widget> Widget* find(const char* name) const {
        // A missing control is reported by name, but the null pointer is still returned, because a
        // function with a return value cannot use ASSERT.
        auto* found = form.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Members are built in this order and destroyed in reverse. The form's context is made from
    // records and host, so the form has to stay last.
    ScopedSession records;
    FakeMainWindow window;
    DialogRecorder dialogs;
    ToolWindowHostStub host;
    TAxisForm form{ToolWindowContext{ToolWindow::Axis, records.get(), host, nullptr}};
};

// ---- fields ----

TEST_F(AxisFormTest, AcceptedFieldsAreSentRecordedAndStoredInTheirOwnMember) {
    show();
    struct Case {
        const char* field;
        const char* typed;
        const char* recorded;
    };
    // The recorded argument is the parsed number written out again, not the typed text: $FFFF is
    // read as hex and becomes 65535, 2.50 becomes 2.5 and 0.00005 becomes 5E-5. Several rows sit
    // exactly on a limit, such as 32768 for Ed_Kp and -32767 for Ed_MtrBias, which shows that the
    // limits themselves are accepted.
    const Case cases[] = {
        {"Ed_Kp", "32768", "QX_SetKp(32768)"},
        {"Ed_Kaff", "7", "QX_SetKaff(7)"},
        {"Ed_MtrBias", "-32767", "QX_SetMtrBias(-32767)"},
        {"Ed_SetActlPos", "-2147483647", "QX_SetAtlPos(-2147483647)"},
        {"Ed_IntrMask", "$FFFF", "QX_SetIntrMsk(65535)"},
        {"Ed_TgtPosS", "5000", "QX_SetPos(5000)"},
        {"Ed_VelS", "2.50", "QX_SetVel(2.5)"},
        {"Ed_AccV", "0.25", "QX_SetAcc(0.25)"},
        {"Ed_VelV", "-3", "QX_SetVel(-3)"},
        {"Ed_JerkS", "0.00005", "QX_SetJerk(5E-5)"},
        {"Ed_Ratio", "-1.5", "QX_SetRatio(-1.5)"},
    };
    QStringList recorded;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.field);
        typeAndLeave(field(test.field), test.typed);
        recorded << test.recorded;
        // The panel puts the result code before the call, so an accepted call reads
        // 0=QX_SetKp(32768), in the same form as the error boxes with their 7= or -1=.
        EXPECT_EQ(window.lastPanelText(), QString("0=") + test.recorded);
    }
    // Comparing the whole list also proves the order of the lines and that no field recorded a
    // second one.
    EXPECT_EQ(window.document, recorded);
    EXPECT_TRUE(dialogs.boxes.empty());

    const TAxisParamRec& stored = axis();
    EXPECT_EQ(stored.Kp, 32768.0);
    EXPECT_EQ(stored.Kaff, 7.0);
    EXPECT_EQ(stored.MtrBias, -32767);
    EXPECT_EQ(stored.ActlPos, -2147483647);
    EXPECT_EQ(stored.IntrMask, 65535);
    // The T and S fields share their card functions but not their members.
    EXPECT_EQ(stored.TgtPosS, 5000);
    EXPECT_EQ(stored.TgtPosT, 0);
    EXPECT_EQ(stored.VelS, 2.5);
    EXPECT_EQ(stored.VelT, 0.0);
    EXPECT_EQ(stored.AccV, 0.25);
    EXPECT_EQ(stored.AccT, 0.0);
    EXPECT_EQ(stored.VelV, -3.0);
    EXPECT_EQ(stored.JerkS, 0.00005);
    EXPECT_EQ(stored.Ratio, -1.5);
}

TEST_F(AxisFormTest, KpOf32768TravelsAsTheWord8000Hex) {
    show();
    typeAndLeave(field("Ed_Kp"), "32768");
    ASSERT_EQ(sent(qxprotocol::codes::kSetKp), 1u);
    // 32768 is one more than a signed 16-bit word can hold, so the argument is compared as an
    // unsigned word: 0x8000 is 32768 there and would be -32768 if read as signed.
    EXPECT_EQ(static_cast<std::uint16_t>(log().commands().back().argument), 0x8000);
    EXPECT_EQ(window.document, QStringList{"QX_SetKp(32768)"});
}

TEST_F(AxisFormTest, InputOutsideTheFieldsRangesSendsNothingAndKeepsTheRecord) {
    show();
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    // Many rows lie just past a limit: 32769 for Ed_Kp, 32768 for Ed_Ilmt, 65536 for Ed_IntrMask.
    // The integer ranges are symmetric, so -32768 and -2147483648 are refused although 16 and 32
    // bits could hold them. Text that is no number, the empty text included, gets its own message.
    const Case cases[] = {
        {"Ed_Kp", "32769", "Please input value between 0 and 32768"},
        {"Ed_Kd", "-1", "Please input value between 0 and 32768"},
        {"Ed_Ilmt", "32768", "Please input value between 0 and 32767"},
        {"Ed_MtrBias", "-32768", "Please input value between -32767 and 32767"},
        {"Ed_TgtPosT", "-2147483648", "Please input value between -2147483647 and 2147483647"},
        {"Ed_IntrMask", "65536", "Please input value between 0 and 65535"},
        {"Ed_AccMaxS", "0.6", "Please input value between 0 and 0.5"},
        {"Ed_JerkS", "0.6", "Please input value between 0 and 0.5"},
        {"Ed_VelT", "-0.1", "Please input value between 0 and 16384"},
        {"Ed_Ratio", "16384.5", "Please input value between -16384 and 16384"},
        {"Ed_Kp", "ten", "Please input correct number"},
        {"Ed_VelT", "", "Please input correct number"},
        {"Ed_SetAccLmt", "1..5", "Please input correct number"},
    };
    // A full copy of the session taken before typing, to be compared with the live record
    // afterwards.
    const Session before = records.get();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.field) + " " + test.typed);
        // Emptied for each case, so the check below demands exactly one box per wrong input.
        dialogs.boxes.clear();
        typeAndLeave(field(test.field), test.typed);
        EXPECT_EQ(dialogs.boxTexts(), QStringList{test.message});
        // The rejected text stays in the field for the operator to correct; the stored value is
        // not put back.
        EXPECT_EQ(field(test.field)->text(), test.typed);
    }
    EXPECT_EQ(commandsSent(), 0u);
    EXPECT_TRUE(window.panelTexts.isEmpty());
    EXPECT_EQ(axis().Kp, before.AxisParams[0][0].Kp);
    EXPECT_EQ(axis().MtrBias, before.AxisParams[0][0].MtrBias);
    EXPECT_EQ(axis().VelT, before.AxisParams[0][0].VelT);
}

TEST_F(AxisFormTest, ValuesTheCardRefusesAreShownNotRecordedAndNotStored) {
    // Set before show(), because the pulse width field is enabled by the layout of this card type
    // and typing needs an enabled field.
    records->CardConfig[0].CardType = kCardTypeRD;
    show();
    // The window's ranges pass these; the card library answers 7 and 4.
    typeAndLeave(field("Ed_PulseTime"), "65536");
    typeAndLeave(field("Ed_SetAccLmt"), "0");
    // A command the card itself refuses.
    typeAndLeave(field("Ed_VelT"), "5");
    // Set only after the 5 was accepted, so the record holds a known value that differs from the
    // refused 6.
    card().faults().refusedCodes = {qxprotocol::codes::kSetVel};
    typeAndLeave(field("Ed_VelT"), "6");
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Command executing error 7=QX_SetTime(65536)",
                                               "Command executing error 4=QX_SetAccLmt(0)",
                                               "Command executing error 1=QX_SetVel(6)"}));
    EXPECT_EQ(window.document, QStringList{"QX_SetVel(5)"});
    EXPECT_EQ(axis().PulseTime, 0);
    // The limit the axis had before the refused 0, still in place.
    EXPECT_EQ(axis().AccLmt, 16384.0);
    EXPECT_EQ(axis().VelT, 5.0);
    // Field and record differ after a refusal: the field keeps the typed 6 while the record keeps
    // the accepted 5.
    EXPECT_EQ(field("Ed_VelT")->text(), "6");
}

TEST_F(AxisFormTest, FieldsActOnTheCurrentCardsCurrentAxis) {
    records->CardConfig[0].CurrentAxis = 2;
    // Showing the window sends nothing, so the card has to be switched to axis 2 here to agree
    // with the record.
    ASSERT_EQ(QX_Axis(2), crOk);
    show();
    typeAndLeave(field("Ed_TgtPosT"), "1234");
    EXPECT_EQ(axis(2).TgtPosT, 1234);
    EXPECT_EQ(axis(1).TgtPosT, 0);
    std::int32_t target = 0;
    // Read back through the card library, which proves that the value reached the card's axis 2
    // and not just the record.
    ASSERT_EQ(QX_GetPos(&target), crOk);
    EXPECT_EQ(target, 1234);
}

// ---- showing ----

TEST_F(AxisFormTest, ShowingFillsTheWindowFromTheRecordAndSendsNothing) {
    TAxisParamRec& stored = axis(3);
    stored.Kp = 20;
    stored.ILmt = 1000;
    stored.AccLmt = 0.5;
    stored.TgtPosT = -42;
    stored.JerkS = 0.00001;
    stored.MasterAxis = 2;
    stored.AxisOnFlag = 1;
    stored.LimitsOnFlag = 0;
    stored.BrkMode = kBreakExternal;
    stored.PrflMode = kProfileV;
    stored.CtrlMode = 1;
    // Axis 3 is made current before the window opens, so the fields must come from its record; the
    // selection box then shows index 2, one less than the axis number.
    records->CardConfig[0].CurrentAxis = 3;
    // The fixture's show() is not used here because it empties the log after showing and would
    // hide any command sent by the showing itself.
    log().clear();
    form.show();
    EXPECT_EQ(commandsSent(), 0u);
    EXPECT_EQ(records->ActiveControlWindow, kAxisControlWindow);
    EXPECT_EQ(combo("Cb_AxisSelect")->currentIndex(), 2);
    EXPECT_EQ(field("Ed_Kp")->text(), "20");
    EXPECT_EQ(field("Ed_Ilmt")->text(), "1000");
    EXPECT_EQ(field("Ed_SetAccLmt")->text(), "0.5");
    EXPECT_EQ(field("Ed_TgtPosT")->text(), "-42");
    // Small numbers are shown in the same short exponent form that the document uses: 0.00001
    // becomes 1E-5.
    EXPECT_EQ(field("Ed_JerkS")->text(), "1E-5");
    EXPECT_EQ(field("Ed_MasterAxis")->text(), "2");
    EXPECT_EQ(field("Ed_PosErr")->text(), "32767");
    EXPECT_EQ(field("Ed_PulseTime")->text(), "4096");
    EXPECT_TRUE(box("Cb_AxisOn")->isChecked());
    EXPECT_TRUE(box("Cb_LoopClosed")->isChecked());
    EXPECT_FALSE(box("Cb_LimitOn")->isChecked());
    EXPECT_TRUE(button("Gb_BrkMode3")->isChecked());
    // A page index is the profile constant less one, so an axis stored with kProfileV opens on
    // page 2.
    EXPECT_EQ(pages()->currentIndex(), 2);
    EXPECT_EQ(combo("Cb_CtrlMode")->currentIndex(), 1);
    // Filling the fields from the record must not act like typing, or each showing would report
    // calls nobody made.
    EXPECT_EQ(window.panelTexts.size(), 0);
}

TEST_F(AxisFormTest, ShowingPlacesTheWindowAndClosingUnchecksItsItem) {
    records->ScreenWidth = 800;
    form.show();
    // The position is checked with a fixed ScreenWidth, so the result does not depend on the real
    // screen.
    EXPECT_EQ(form.pos(), QPoint(0, 70));
    form.close();
    EXPECT_EQ(records->ActiveControlWindow, kNoControlWindow);
    // The whole list is compared, so the host must be told of the closing exactly once.
    EXPECT_EQ(host.closed, std::vector<ToolWindow>{ToolWindow::Axis});
}

// ---- axis selection ----

TEST_F(AxisFormTest, ChoosingAnAxisSelectsItOnTheCardAndShowsItsRecord) {
    axis(3).Kd = 60;
    show();
    // Box index 2 stands for axis 3, whose Kd was set to 60 above, so a 60 in the field shows that
    // the record was switched too.
    choose("Cb_AxisSelect", 2);
    EXPECT_EQ(window.document, QStringList{"QX_Axis(3)"});
    EXPECT_EQ(records->CardConfig[0].CurrentAxis, 3);
    EXPECT_EQ(field("Ed_Kd")->text(), "60");
    // The axis already current: nothing.
    choose("Cb_AxisSelect", 2);
    // Selecting an axis has a separate command code for each axis, counted up from kAxis1, so
    // kAxis1 + 2 selects axis 3. One command after two choices shows that the second sent nothing.
    EXPECT_EQ(sent(qxprotocol::codes::kAxis1 + 2), 1u);
    EXPECT_EQ(window.panelTexts.size(), 1);
}

TEST_F(AxisFormTest, ARefusedAxisSelectionPutsTheCurrentAxisBack) {
    show();
    card().faults().refusedCodes = {qxprotocol::codes::kAxis1 + 1};
    choose("Cb_AxisSelect", 1);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_Axis(2)"});
    // The box goes back to the axis the card still has, so the window does not show one axis while
    // commands go to another. A refused profile, break mode or motor choice, by contrast, stays
    // visible.
    EXPECT_EQ(combo("Cb_AxisSelect")->currentIndex(), 0);
    EXPECT_EQ(records->CardConfig[0].CurrentAxis, 1);
    EXPECT_TRUE(window.document.isEmpty());
}

// ---- profiles ----

TEST_F(AxisFormTest, APageSelectsItsProfileUnlessTheAxisHoldsIt) {
    show();
    // The axis starts with profile T, so S and V are each sent. The gear page leaves the stored
    // mode at V, and that is why the return to T is sent as well.
    clickTab(kProfileS - 1);
    clickTab(kProfileV - 1);
    clickTab(kProfileG - 1); // the gear page sends nothing by being shown
    clickTab(kProfileT - 1);
    EXPECT_EQ(window.document, QStringList({"QX_PrflS()", "QX_PrflV()", "QX_PrflT()"}));
    EXPECT_EQ(axis().PrflMode, kProfileT);

    typeInto(field("Ed_MasterAxis"), "2");
    clickTab(kProfileG - 1);
    // The gear profile is sent by this button alone, since it needs the master axis as its
    // argument: the typed 2 gives QX_PrflG(2) and is stored with the mode.
    click("btGearApply");
    EXPECT_EQ(window.document.last(), "QX_PrflG(2)");
    EXPECT_EQ(axis().PrflMode, kProfileG);
    EXPECT_EQ(axis().MasterAxis, 2);
}

TEST_F(AxisFormTest, ARefusedProfileKeepsThePageAndTheStoredMode) {
    show();
    card().faults().refusedCodes = {qxprotocol::codes::kPrflS};
    clickTab(kProfileS - 1);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_PrflS()"});
    // The page stays on S although the axis still runs T. The decision to send compares with the
    // stored mode, not with the page shown before.
    EXPECT_EQ(pages()->currentIndex(), kProfileS - 1);
    EXPECT_EQ(axis().PrflMode, kProfileT);
    // The T page again: the axis still holds T, so nothing is sent.
    clickTab(kProfileT - 1);
    EXPECT_EQ(sent(qxprotocol::codes::kPrflT), 0u);
    EXPECT_TRUE(window.document.isEmpty());
}

TEST_F(AxisFormTest, TheGearMasterAxisIsReadAndRangeTestedFirst) {
    show();
    // One value above the range, one below it and one that is no number. The boxes are not cleared
    // between them, so the list below holds all three messages in order.
    for (const char* typed : {"5", "0", "x"}) {
        typeInto(field("Ed_MasterAxis"), typed);
        click("btGearApply");
    }
    EXPECT_EQ(dialogs.boxTexts(),
              QStringList({"Please input value between 1 and 4",
                           "Please input value between 1 and 4", "Please input correct number"}));
    EXPECT_EQ(sent(qxprotocol::codes::kPrflG), 0u);
    EXPECT_EQ(axis().PrflMode, kProfileT);
}

// ---- break-point modes ----

TEST_F(AxisFormTest, BreakModesAreRecordedByTheirFunctionsNames) {
    show();
    click("Gb_BrkMode3");
    click("Gb_BrkMode4");
    click("Gb_BrkMode4"); // already checked: nothing
    click("Gb_BrkMode1");
    click("Gb_BrkMode2");
    click("Gb_BrkMode0");
    EXPECT_EQ(window.document, QStringList({"QX_ExtBrk()", "QX_MtnBrk()", "QX_PosBrk()",
                                            "QX_NegBrk()", "QX_BrkOff()"}));
    // Off is also the mode the axis starts with, so this check alone would pass if nothing were
    // ever stored; the two clicks below end on another mode to rule that out.
    EXPECT_EQ(axis().BrkMode, kBreakOff);
    click("Gb_BrkMode3");
    click("Gb_BrkMode4");
    EXPECT_EQ(axis().BrkMode, kBreakMotionDone);
}

TEST_F(AxisFormTest, ARefusedBreakModeKeepsTheStoredMode) {
    show();
    card().faults().refusedCodes = {qxprotocol::codes::kPosBrk};
    click("Gb_BrkMode1");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_PosBrk()"});
    // The button shows the refused choice while the record keeps Off, so clicking Gb_BrkMode0 does
    // change the buttons but finds its mode already stored.
    EXPECT_TRUE(button("Gb_BrkMode1")->isChecked());
    EXPECT_EQ(axis().BrkMode, kBreakOff);
    EXPECT_TRUE(window.document.isEmpty());
    // Back to the stored mode's button: the card already has it.
    click("Gb_BrkMode0");
    EXPECT_EQ(sent(qxprotocol::codes::kBrkOff), 0u);
}

// ---- on/off flags ----

TEST_F(AxisFormTest, EachBoxSwitchesItsFlagFromTheStoredState) {
    show();
    struct Case {
        const char* box;
        const char* recorded;
        // A pointer to a member lets one loop read a different flag of the record for each row.
        std::uint8_t TAxisParamRec::*flag;
        std::uint8_t after;
    };
    // The first click reverses the state the axis starts with: the loop, automatic stop and limits
    // are on and get switched off, while the axis and automatic update are off and get switched
    // on.
    const Case cases[] = {
        {"Cb_AxisOn", "QX_AxisOn()", &TAxisParamRec::AxisOnFlag, 1},
        {"Cb_LoopClosed", "QX_OpenLp()", &TAxisParamRec::LoopClosedFlag, 0},
        {"Cb_AutoStopOn", "QX_AuStpOff()", &TAxisParamRec::AutoStopFlag, 0},
        {"Cb_AutoUpdtOn", "QX_AuUpdtOn()", &TAxisParamRec::AutoUpdateFlag, 1},
        {"Cb_LimitOn", "QX_LmtsOff()", &TAxisParamRec::LimitsOnFlag, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.box);
        QTest::mouseClick(box(test.box), Qt::LeftButton);
        EXPECT_EQ(window.document.last(), test.recorded);
        EXPECT_EQ(axis().*test.flag, test.after);
        EXPECT_EQ(box(test.box)->isChecked(), test.after != 0);
    }
    // A second click on the same box must send the opposite call, because the flag is now 0.
    QTest::mouseClick(box("Cb_LoopClosed"), Qt::LeftButton);
    EXPECT_EQ(window.document.last(), "QX_CloseLp()");
}

TEST_F(AxisFormTest, ARefusedAxisOnLeavesTheFlagAndTheNextClickOnlyClearsTheBox) {
    show();
    card().faults().refusedCodes = {qxprotocol::codes::kAxisOn};
    QTest::mouseClick(box("Cb_AxisOn"), Qt::LeftButton);
    // The refused click leaves the box checked while the flag stays 0, so the two disagree until
    // the next click.
    EXPECT_TRUE(box("Cb_AxisOn")->isChecked());
    EXPECT_EQ(axis().AxisOnFlag, 0);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_AxisOn()"});
    // With the fault removed, a command sent by the next click would be accepted and recorded, so
    // the empty document below proves that none was sent.
    card().faults().refusedCodes.clear();
    QTest::mouseClick(box("Cb_AxisOn"), Qt::LeftButton);
    EXPECT_FALSE(box("Cb_AxisOn")->isChecked());
    // The one command is the refused first try, since the log also counts commands the card
    // refuses. The second click clears the box, finds the flag already 0 and sends no QX_AxisOff.
    EXPECT_EQ(sent(qxprotocol::codes::kAxisOn), 1u);
    EXPECT_EQ(sent(qxprotocol::codes::kAxisOff), 0u);
    EXPECT_TRUE(window.document.isEmpty());
}

// ---- modes of the card types ----

TEST_F(AxisFormTest, TheServoCardChoosesTheMotorTheAxisDrives) {
    show();
    // The session's default card drives servo motors: it offers the motor choice and hides the
    // pulse output buttons. The pulse card in the next test does the reverse.
    EXPECT_TRUE(combo("Cb_CtrlMode")->isVisible());
    EXPECT_FALSE(button("Sb_PulseMode")->isVisible());
    choose("Cb_CtrlMode", 1);
    choose("Cb_CtrlMode", 1); // the mode the axis holds: nothing
    EXPECT_EQ(window.document, QStringList{"QX_CtrlMode(1)"});
    EXPECT_EQ(axis().CtrlMode, 1);

    card().faults().refusedCodes = {qxprotocol::codes::kCtrlMode};
    choose("Cb_CtrlMode", 0);
    EXPECT_EQ(axis().CtrlMode, 1);
    // The refused item stays selected although the record keeps mode 1.
    EXPECT_EQ(combo("Cb_CtrlMode")->currentIndex(), 0);
    EXPECT_EQ(window.document.size(), 1);
}

TEST_F(AxisFormTest, APulseCardSwitchesBetweenPulseAndDirectionOutput) {
    // Has to come before show(), which picks the layout from it.
    records->CardConfig[0].CardType = kCardTypeRB;
    show();
    EXPECT_TRUE(button("Sb_PulseMode")->isChecked());
    EXPECT_FALSE(combo("Cb_CtrlMode")->isVisible());
    click("Sb_PulseMode"); // already pulse mode: nothing
    click("Sb_DirMode");
    click("Sb_DirMode");
    click("Sb_PulseMode");
    EXPECT_EQ(window.document, QStringList({"QX_StepDir()", "QX_StepPulse()"}));
    EXPECT_EQ(axis().PulseMode, 1);

    // QX_StepDir() is sent under this code, so refusing it blocks the change to direction output.
    card().faults().refusedCodes = {qxprotocol::codes::kStepMode};
    click("Sb_DirMode");
    EXPECT_EQ(axis().PulseMode, 1);
    EXPECT_TRUE(button("Sb_DirMode")->isChecked());
    EXPECT_EQ(window.document.size(), 2);
}

TEST_F(AxisFormTest, TheCardTypeLayoutOpensAndClosesTheControlsOfEachCard) {
    show();
    // The layouts are applied one after another on the same window, so each must also undo the one
    // before it: type RD opens the pulse width and closes the servo controls, RB has to close the
    // pulse width again and RA has to reopen the servo fields.
    form.applyCardTypeLayout(kCardTypeRD);
    EXPECT_TRUE(field("Ed_PulseTime")->isEnabled());
    EXPECT_FALSE(field("Ed_Kp")->isEnabled());
    EXPECT_FALSE(box("Cb_LoopClosed")->isEnabled());
    EXPECT_FALSE(button("Bt_SVOut")->isEnabled());
    EXPECT_FALSE(button("Sb_IndexCapt")->isEnabled());
    EXPECT_TRUE(button("Sb_DirMode")->isVisible());
    EXPECT_EQ(box("Cb_AxisOn")->text(), "Axis On/Off");
    // Another pulse card after the type-4 card: no pulse width.
    form.applyCardTypeLayout(kCardTypeRB);
    EXPECT_FALSE(field("Ed_PulseTime")->isEnabled());
    form.applyCardTypeLayout(kCardTypeRC);
    EXPECT_TRUE(button("Sb_IndexCapt")->isEnabled());
    form.applyCardTypeLayout(kCardTypeRA);
    EXPECT_TRUE(field("Ed_Kp")->isEnabled());
    EXPECT_TRUE(find<QLabel>("Lb_PosErr")->isEnabled());
    EXPECT_TRUE(box("Cb_AutoStopOn")->isEnabled());
    EXPECT_FALSE(button("Sb_PulseMode")->isVisible());
    // Hidden and disabled are tested apart, because the layout is expected to set both.
    EXPECT_FALSE(button("Sb_PulseMode")->isEnabled());
    EXPECT_TRUE(find<QLabel>("Lb_CtrlMode")->isVisible());
    EXPECT_EQ(box("Cb_AxisOn")->text(), "Servo On/Off");
    EXPECT_EQ(commandsSent(), 0u);
}

// ---- command buttons ----

TEST_F(AxisFormTest, CommandButtonsCallTheirFunctionAndRecordItsExactName) {
    show();
    QStringList recorded;
    // Walks the form's own table, so a button added there is tested without a change here. It is
    // clicked as an operator would, and the name in its row must be what the document gets.
    for (const CommandButtonRow& row : axisFormCommandButtons()) {
        // This call ends in an error even without an injected fault and would leave no line in the
        // document; the next test covers it.
        if (std::string_view(row.name) == "QX_AxisI") {
            continue;
        }
        SCOPED_TRACE(row.button);
        click(row.button);
        recorded << QString(row.name) + "()";
    }
    EXPECT_EQ(window.document, recorded);
    // The loop would also pass with rows missing from the table, so these checks name calls that
    // must be among them.
    EXPECT_TRUE(recorded.contains("QX_SynchPos()"));
    EXPECT_EQ(sent(qxprotocol::codes::kSynchPos), 1u);
    EXPECT_EQ(sent(qxprotocol::codes::kDrvRst), 1u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(AxisFormTest, InterruptAxisAlwaysEndsInTheErrorBox) {
    show();
    click("Bt_SetIntrAxis");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error -1=QX_AxisI()"});
    EXPECT_TRUE(window.document.isEmpty());
}

TEST_F(AxisFormTest, ReadingButtonsShowTheValueAndRecordTheGetter) {
    show();
    click("Bt_PosCapt");
    // A reading is shown as result code, call, colon and value, while the document gets the call
    // without the value.
    EXPECT_TRUE(window.lastPanelText().startsWith("0=QX_GetCapt():"));
    click("Bt_CmdStatus");
    const QString shown = window.lastPanelText();
    // Fatal, because the line below cuts the number out after the first colon and needs this form
    // of text.
    ASSERT_TRUE(shown.startsWith("0=QX_GetCmdSts():"));
    const int word = shown.mid(shown.indexOf(':') + 1).toInt();
    // The status is shown as an unsigned 16-bit word, so a set top bit must not turn it negative.
    EXPECT_GE(word, 0);
    EXPECT_LE(word, 65535);
    EXPECT_EQ(window.document, QStringList({"QX_GetCapt()", "QX_GetCmdSts()"}));
}

TEST_F(AxisFormTest, CaptureButtonsReadTheLastCaptureThenArmTheNextOne) {
    show();
    click("Sb_HomeCapt");
    click("Sb_IndexCapt");
    EXPECT_EQ(window.document,
              QStringList({"QX_GetCapt()", "QX_CaptHome()", "QX_GetCapt()", "QX_CaptIndex()"}));
    // The arming is sent even when the read fails.
    card().faults().failedRequests = 1;
    window.document.clear();
    click("Sb_HomeCapt");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error -1=QX_GetCapt()"});
    EXPECT_EQ(window.document, QStringList{"QX_CaptHome()"});
    EXPECT_EQ(sent(qxprotocol::codes::kCaptHome), 2u);
}

// Stands in for the input dialog: runs modally as the dialog does, and sends nothing.
class InputDialogStandIn final : public TToolForm, public InputDialogCalls {
public:
    explicit InputDialogStandIn(const ToolWindowContext& context)
        : TToolForm(context, "InputDlgForm") {}
    // exec() runs its own event loop and returns only when the dialog is closed, so the click that
    // opened it waits until then.
    void runModally() override { exec(); }
};

TEST_F(AxisFormTest, TheServoOutputButtonRunsTheInputDialogModallyForTheServoOutput) {
    InputDialogStandIn inputDialog(
        ToolWindowContext{ToolWindow::InputDlg, records.get(), host, nullptr});
    // The form reaches the dialog through the host, so this has to be set before the button is
    // clicked.
    host.inputDialog = &inputDialog;
    show();
    bool ranModally = false;
    // Queued before the click because the click does not return while the dialog is open. The
    // timer fires inside the dialog's event loop, notes whether it is the modal window and closes
    // it; without reject() the test would hang.
    QTimer::singleShot(0, &inputDialog, [&] {
        ranModally = QApplication::activeModalWidget() == &inputDialog;
        inputDialog.reject();
    });
    click("Bt_SVOut");
    EXPECT_TRUE(ranModally);
    EXPECT_EQ(records->InputDlgKind, 3);
    EXPECT_EQ(commandsSent(), 0u);
}

TEST_F(AxisFormTest, WithoutADocumentAcceptedCallsOnlyReachTheStatusBar) {
    window.documentOpen = false;
    show();
    click("Bt_Update");
    // The status bar still reports the call as accepted; only the document line is dropped.
    EXPECT_EQ(window.panelTexts, QStringList{"0=QX_Update()"});
    EXPECT_TRUE(window.document.isEmpty());
}

// ---- the recorded lines ----

TEST_F(AxisFormTest, EveryRecordedNameIsTheInterpretersCommandForTheSameFunction) {
    // The pulse width's line included: a recorded document replays whole.
    expectRowsRecordInterpreterCommands(axisFormFields());
    expectRowsRecordInterpreterCommands(axisFormSwitches());
    for (const BreakModeRow& row : axisFormBreakModes()) {
        const CommandEntry* command = findCommand(row.name);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(command, nullptr) << row.name;
        // Finding the name is not enough: the interpreter's entry must hold the same call as the
        // button's row, or a replayed document would do something else than the click did.
        EXPECT_EQ(command->call, row.interpreterCall) << row.name;
    }
    for (const CommandButtonRow& row : axisFormCommandButtons()) {
        const CommandEntry* command = findCommand(row.name);
        ASSERT_NE(command, nullptr) << row.name;
        EXPECT_EQ(command->call, row.interpreterCall) << row.name;
    }
    // For these names only the presence of an interpreter command is checked, not which function
    // it calls.
    for (const char* name :
         {"QX_Axis", "QX_PrflT", "QX_PrflS", "QX_PrflV", "QX_PrflG", "QX_CtrlMode", "QX_StepPulse",
          "QX_StepDir", "QX_GetCapt", "QX_GetCmdSts", "QX_CaptHome", "QX_CaptIndex"}) {
        EXPECT_NE(findCommand(name), nullptr) << name;
    }
}

} // namespace
} // namespace kelmor::test
