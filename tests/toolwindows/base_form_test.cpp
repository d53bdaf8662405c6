// The base-parameter window in the running main window, against the simulated cards: its four
// fields, the timer/event interrupt box, card type and card switch, opening and closing the
// card, and the resets that reload the settings and make the control windows anew.
#include "axis_window_calls.h"
#include "base_form.h"
#include "card_type_layout.h"
#include "exec_cmd_line.h"
#include "main_form_fixture.h"
#include "main_status_bar.h"
#include "mdi_child.h"
#include "qx820.h"
#include "tool_form.h"
#include "window_driver.h"

#include "platform/card_protocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelmor::test {
namespace {

// Cards 0 (servo), 1 (type 2) and 2 (type 3) are present; card 3 is not.
cardsim::SimSettings threeCards() {
    // Tests pick a card by its index here, and the same index is the card's item in
    // Cb_CardNoSelect. Index 3 keeps its default, so a switch to it finds no card.
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[1].present = true;
    settings[1].cardType = kCardTypeRB;
    settings[2].present = true;
    settings[2].cardType = kCardTypeRC;
    return settings;
}

// Keys left out matter as much as those given: [CARD0] names no LimitSense, SampleTime or Address,
// so the tests see 0, 162 and 768 for them. [CARD1] gives EncoderSense=9 although its type takes
// none, which lets a test tell a value that is shown from one that is sent.
constexpr const char* kThreeCardsIni = "[CARD0]\nEncoderSense=3\nIntrTime=900\n"
                                       "[CARD1]\nCardType=2\nLimitSense=5\nEncoderSense=9\n"
                                       "IntrTime=700\nSampleTime=300\nAddress=512\n"
                                       "Axis2IntrMask=6\n"
                                       "[CARD2]\nCardType=3\nLimitSense=7\n";

// Stands in for the axis window: every control its layout names, applied as the axis window
// applies it, and the handlers the base-parameter window runs.
class AxisStandIn final : public TToolForm, public AxisWindowCalls {
    Q_OBJECT
public:
    // Makes a plain button for each name in the servo card's layout, labels and edit fields
    // included, because the tests look only at enabled state and caption. One layout is enough for
    // the names, as the layouts of the other types are expected to name the same controls.
    explicit AxisStandIn(const ToolWindowContext& context) : TToolForm(context, "AxisForm") {
        for (const ControlState& state : axisWindowLayout(kCardTypeRA, TCardConfig{})) {
            auto* control = new QPushButton(this);
            control->setObjectName(state.control);
        }
    }
    // Applies the layout with the current card's record beside the given type, since some switches
    // depend on the record. Names that found no control add up in missing over all calls, so one
    // check at the end of a test covers every layout applied before it.
    void applyCardTypeLayout(std::uint8_t cardType) override {
        layouts.push_back(cardType);
        missing += applyControlLayout(this, axisWindowLayout(cardType, currentCard()));
    }
    void ShowAxisParams(int axis) override { shownAxes.push_back(axis); }
    void takeUpChosenAxis() override { ++axisSelections; }

    // The name must be one the layout lists: the lookup result is used without a null check, so a
    // misspelt name crashes the test instead of failing it.
    bool enabled(const char* control) const { return findChild<QWidget*>(control)->isEnabled(); }

    std::vector<std::uint8_t> layouts;
    std::vector<int> shownAxes;
    int axisSelections = 0;
    QStringList missing;

private:
    const TCardConfig& currentCard() { return session().currentCardConfig(); }
};

class BaseFormTest : public MainFormTest {
protected:
    BaseFormTest() {
        configureCards(threeCards());
        home.write("QXCmd.ini", kThreeCardsIni);
        start();
        axis = new AxisStandIn(ToolWindowContext{ToolWindow::Axis, records(), *form, form.get()});
        form->setToolWindow(ToolWindow::Axis, axis);
        action("Tb_New")->trigger();
        action("Tb_Base")->trigger();
        log().clear();
        dialogs.boxes.clear();
    }

    // This is the running program's own session, not a copy: tests read results from it and also
    // write to it to prepare a state.
    Session& records() { return form->session(); }
    TBaseForm* base() const { return qobject_cast<TBaseForm*>(form->toolWindow(ToolWindow::Base)); }
    // A missing control is reported but null is still returned, so the caller's next use of it
    // crashes after the message that names it. Edit fields are the default kind; boxes and buttons
    // need the type spelled out.
    template <typename Control = QLineEdit> Control* control(const char* name) const {
        auto* found = base()->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList document() const { return form->activeDocument()->lines(); }
    // The panel holds the last reported call as result, equals sign, call: "0=QX_LmtSns(255)" for
    // an accepted one, "1=" in front for a refused one.
    QString statusText() const { return form->statusBar1()->panelText(kReportPanel); }
    std::size_t sent(std::uint16_t code) { return log().countCommands(code); }
    // The command codes each card received since the log was cleared.
    std::vector<std::uint16_t> codesSentTo(int card) {
        // Keeps the order of sending, so tests can check the first and last command as well as
        // count them.
        std::vector<std::uint16_t> sentCodes;
        for (const auto& request : log().commands()) {
            if (request.card == card) {
                sentCodes.push_back(request.code);
            }
        }
        return sentCodes;
    }

    void choose(const char* box, int item) { chooseItem(control<QComboBox>(box), item); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    QPointer<AxisStandIn> axis;
};

TEST_F(BaseFormTest, ShowingFillsTheFieldsFromTheCurrentCardsRecord) {
    ASSERT_NE(base(), nullptr);
    EXPECT_TRUE(base()->isVisible());
    EXPECT_EQ(base()->windowTitle(), "Base Parameters Setting");
    EXPECT_EQ(control("Ed_EncSns")->text(), "3");
    EXPECT_EQ(control("Ed_IntrTm")->text(), "900");
    // Neither the sample time nor the address stands in [CARD0], so these two are the values a
    // record has without them.
    EXPECT_EQ(control("Ed_SmplTm")->text(), "162");
    EXPECT_EQ(control("Ed_Address")->text(), "768");
    EXPECT_FALSE(control("Ed_Address")->isEnabled());
    EXPECT_EQ(control<QComboBox>("CB_CardType")->currentText(), "QX820-RA");
    EXPECT_EQ(control<QComboBox>("Cb_CardNoSelect")->currentText(), "Card No: 0");
    // The screen of the offscreen platform is 800 pixels wide: (0, 70), or lower where the
    // main window's toolbars reach further down.
    int toolbarsBottom = 0;
    // The lower edge of each bar is turned into screen coordinates, the same system as the
    // window's position, and the lowest one counts. If the bars end at 95, say, the expected place
    // is y 95 and not the designed 70.
    for (QToolBar* bar : form->findChildren<QToolBar*>()) {
        toolbarsBottom = std::max(toolbarsBottom, bar->mapToGlobal(QPoint(0, bar->height())).y());
    }
    const QPoint designed = placeForScreenWidth(800, {});
    EXPECT_EQ(base()->pos(), QPoint(designed.x(), std::max(designed.y(), toolbarsBottom)));
    // Closing with OK must also release the toolbar item, or the next click on it would hide a
    // window that is already hidden.
    click("Bt_OK");
    EXPECT_FALSE(base()->isVisible());
    EXPECT_FALSE(action("Tb_Base")->isChecked());
}

TEST_F(BaseFormTest, AnAcceptedFieldIsSentReportedRecordedAndStored) {
    struct Case {
        const char* field;
        const char* typed;
        std::uint16_t code;
        const char* line;
    };
    // Three of the values are the top of their range, so they show that the limits themselves are
    // accepted. The encoder sense is typed in hexadecimal: 0x11 is sent, reported and recorded as
    // decimal 17.
    const Case cases[] = {
        {"Ed_LmtSns", "255", qxprotocol::codes::kLmtSns, "QX_LmtSns(255)"},
        {"Ed_EncSns", "0x11", qxprotocol::codes::kEncSns, "QX_EncSns(17)"},
        {"Ed_IntrTm", "32767", qxprotocol::codes::kSetIntrTm, "QX_SetIntrTm(32767)"},
        {"Ed_SmplTm", "1966.08", qxprotocol::codes::kSetSmplTm, "QX_SetSmplTm(1966.08)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.field);
        typeAndLeave(control(test.field), test.typed);
        // Exactly one command per edit: leaving the field must not send the value twice.
        EXPECT_EQ(sent(test.code), 1u);
        EXPECT_EQ(statusText(), QString("0=") + test.line);
        // The document gets the call alone, without the result in front, so that the line can be
        // run again later.
        EXPECT_EQ(document().last(), test.line);
    }
    // Read only after all four edits, so an edit that overwrote another field's value would show
    // up here. The sample time can be compared exactly because both sides come from the same
    // decimal text.
    const TCardConfig& card = records().CardConfig[0];
    EXPECT_EQ(card.LimitSense, 255);
    EXPECT_EQ(card.EncoderSense, 17);
    EXPECT_EQ(card.IntrTime, 32767);
    EXPECT_EQ(card.SampleTime, 1966.08);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(BaseFormTest, RefusedInputSendsNothingAndKeepsTheRecord) {
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    // Pairs of values just outside a range stand beside texts that are no number for their field.
    // 1.5 counts as no number for the interrupt time, which takes whole numbers, and an empty
    // field is treated the same way.
    const Case cases[] = {
        {"Ed_LmtSns", "256", "Please input value between 0 and 255"},
        {"Ed_LmtSns", "-1", "Please input value between 0 and 255"},
        {"Ed_EncSns", "many", "Please input correct number"},
        {"Ed_IntrTm", "32768", "Please input value between 0 and 32767"},
        {"Ed_IntrTm", "1.5", "Please input correct number"},
        // The library would take up to 1976: the window's own range is narrower.
        {"Ed_SmplTm", "2000", "Please input value between 48 and 1966.08"},
        {"Ed_SmplTm", "47.9", "Please input value between 48 and 1966.08"},
        {"Ed_SmplTm", "", "Please input correct number"},
    };
    // A copy, not a reference: compared with a reference to the live record, the checks at the end
    // would compare the record with itself.
    const TCardConfig before = records().CardConfig[0];
    const QStringList documentBefore = document();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.field) + " " + test.typed);
        // Emptied for each case, so the comparison below proves that one refusal raises exactly
        // one box.
        dialogs.boxes.clear();
        typeAndLeave(control(test.field), test.typed);
        EXPECT_EQ(dialogs.boxTexts(), QStringList{test.message});
        // The refused text stays in the field for the user to correct; it is not replaced by the
        // recorded value.
        EXPECT_EQ(control(test.field)->text(), test.typed);
    }
    // The check comes before the call: after eight refusals the card has not received a single
    // command.
    EXPECT_TRUE(log().commands().empty());
    EXPECT_EQ(document(), documentBefore);
    const TCardConfig& after = records().CardConfig[0];
    EXPECT_EQ(after.LimitSense, before.LimitSense);
    EXPECT_EQ(after.EncoderSense, before.EncoderSense);
    EXPECT_EQ(after.IntrTime, before.IntrTime);
    EXPECT_EQ(after.SampleTime, before.SampleTime);
}

TEST_F(BaseFormTest, ACallTheCardRefusesIsShownButNeitherRecordedNorStored) {
    // Here the input is valid and the card itself says no, so the commands are sent and come back
    // with result 1. The record may change only after a result of 0.
    card().faults().refusedCodes = {qxprotocol::codes::kLmtSns, qxprotocol::codes::kSetSmplTm};
    typeAndLeave(control("Ed_LmtSns"), "9");
    typeAndLeave(control("Ed_SmplTm"), "200");
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Command executing error 1=QX_LmtSns(9)",
                                               "Command executing error 1=QX_SetSmplTm(200)"}));
    // Both refusals raise a box, but the panel keeps only the later one.
    EXPECT_EQ(statusText(), "1=QX_SetSmplTm(200)");
    // Joined before the check, so blank lines in the document would not matter.
    EXPECT_TRUE(document().join("").isEmpty());
    EXPECT_EQ(records().CardConfig[0].LimitSense, 0);
    EXPECT_EQ(records().CardConfig[0].SampleTime, 162.0);
    // The field keeps the typed 9 while the record still holds 0, so after a refusal the window
    // and the record differ.
    EXPECT_EQ(control("Ed_LmtSns")->text(), "9");
}

TEST_F(BaseFormTest, TheInterruptBoxSwitchesBetweenTimerAndEventInterrupts) {
    auto* box = control<QCheckBox>("Cb_IsTimeIntr");
    // Accepted presses move the box and the record together: on gives 1 and QX_TmrIntr(), off
    // gives 0 and QX_EvntIntr().
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(records().CardConfig[0].TimerIntr, 1);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(records().CardConfig[0].TimerIntr, 0);
    EXPECT_EQ(document(), QStringList({"QX_TmrIntr()", "QX_EvntIntr()"}));

    // Refused: the box shows the press, the record stays on events, and the next press only
    // brings the box back.
    card().faults().refusedCodes = {qxprotocol::codes::kTmrIntr};
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(records().CardConfig[0].TimerIntr, 0);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_TmrIntr()"});
    // The record is already on event interrupts, so bringing the box back needs no call. Over the
    // four presses that makes two timer commands, the accepted and the refused one, but only one
    // event command, and the document stays at its two lines.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(sent(qxprotocol::codes::kTmrIntr), 2u);
    EXPECT_EQ(sent(qxprotocol::codes::kEvntIntr), 1u);
    EXPECT_EQ(document().size(), 2);
}

TEST_F(BaseFormTest, ASwitchToAPresentCardSetsItUpAndArrangesTheWindowsForItsType) {
    choose("Cb_CardNoSelect", 1);
    EXPECT_EQ(records().CurrentCardNo, 1);
    // The library keeps its own current card beside the session's. Both must move, or the windows
    // would show one card while the calls went to another.
    EXPECT_EQ(QX_GetCurrentCardNo(), 1);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(statusText(), "0=QX_SwitchtoCardNo(1)");
    EXPECT_EQ(document().last(), "QX_SwitchtoCardNo(1)");

    // Card 1's own settings, no encoder sense on a type-2 card, and the masks of its axes.
    const std::vector<std::uint16_t> setUp = codesSentTo(1);
    EXPECT_EQ(std::count(setUp.begin(), setUp.end(), qxprotocol::codes::kSetIntrTm), 1);
    EXPECT_EQ(std::count(setUp.begin(), setUp.end(), qxprotocol::codes::kLmtSns), 1);
    EXPECT_EQ(std::count(setUp.begin(), setUp.end(), qxprotocol::codes::kEncSns), 0);
    // One mask for each of the four axes, although the file sets only that of axis 2.
    EXPECT_EQ(std::count(setUp.begin(), setUp.end(), qxprotocol::codes::kSetIntrMsk), 4);
    EXPECT_TRUE(codesSentTo(0).empty());
    EXPECT_EQ(document().size(), 1) << "the set-up calls are not recorded";

    EXPECT_EQ(control("Ed_LmtSns")->text(), "5");
    // The 9 from the settings file is shown in a closed field although it was never sent to this
    // card.
    EXPECT_EQ(control("Ed_EncSns")->text(), "9");
    EXPECT_EQ(control("Ed_SmplTm")->text(), "300");
    EXPECT_EQ(control("Ed_Address")->text(), "512");
    EXPECT_EQ(control<QComboBox>("CB_CardType")->currentText(), "QX820-RB");
    EXPECT_FALSE(control("Ed_SmplTm")->isEnabled());
    EXPECT_FALSE(control("Ed_EncSns")->isEnabled());
    // Checked with an assertion that ends the test, because back() on an empty list is undefined.
    ASSERT_FALSE(axis->layouts.empty());
    EXPECT_EQ(axis->layouts.back(), kCardTypeRB);
    EXPECT_FALSE(axis->enabled("Ed_Kp"));
    EXPECT_TRUE(axis->enabled("Sb_PulseMode"));
    // A card switch has the axis window show axis 1 through ShowAxisParams and leaves
    // takeUpChosenAxis alone. A change of card type does it the other way round.
    EXPECT_EQ(axis->shownAxes, std::vector<int>{1});
    EXPECT_EQ(axis->axisSelections, 0);
    EXPECT_TRUE(axis->missing.isEmpty()) << axis->missing.join(',').toStdString();

    // A field now addresses card 1.
    typeAndLeave(control("Ed_LmtSns"), "6");
    EXPECT_EQ(records().CardConfig[1].LimitSense, 6);
    EXPECT_EQ(records().CardConfig[0].LimitSense, 0);
}

TEST_F(BaseFormTest, ARecordedSwitchReplaysAndMovesTheProgramsCurrentCard) {
    choose("Cb_CardNoSelect", 1);
    // Taken before switching back, since that switch adds a line of its own and last() would then
    // name card 0.
    const QString recorded = document().last();
    choose("Cb_CardNoSelect", 0);
    ASSERT_EQ(records().CurrentCardNo, 0);

    // Starts at a value other than success, so the 0 below must have been written by the call.
    std::int32_t status = 99;
    ExecCmdLine(recorded.toStdString(), status);
    // The replayed line runs through the interpreter and not through the window's box, yet it has
    // to move the session's card as well as the library's.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(QX_GetCurrentCardNo(), 1);
    EXPECT_EQ(records().CurrentCardNo, 1) << "the windows address the card the line switched to";
}

TEST_F(BaseFormTest, ASwitchToACardOfType3SendsTheEncoderSense) {
    choose("Cb_CardNoSelect", 2);
    const std::vector<std::uint16_t> setUp = codesSentTo(2);
    // [CARD2] gives no encoder sense, but a type-3 card takes one, so the set-up sends it all the
    // same.
    EXPECT_EQ(std::count(setUp.begin(), setUp.end(), qxprotocol::codes::kEncSns), 1);
    EXPECT_TRUE(control("Ed_EncSns")->isEnabled());
    EXPECT_TRUE(axis->enabled("Sb_IndexCapt"));
}

TEST_F(BaseFormTest, ASwitchToAnAbsentCardGoesBackToTheOldOne) {
    choose("Cb_CardNoSelect", 3);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"QX device open failed"});
    // The box had already moved to item 3 when the open failed, so it must be set back, or it
    // would name a card the program does not use.
    EXPECT_EQ(control<QComboBox>("Cb_CardNoSelect")->currentIndex(), 0);
    EXPECT_EQ(records().CurrentCardNo, 0);
    EXPECT_EQ(QX_GetCurrentCardNo(), 0);
    EXPECT_EQ(document(), QStringList());
    EXPECT_TRUE(statusText().isEmpty());
    EXPECT_TRUE(codesSentTo(3).empty());

    // The program goes on with card 0.
    typeAndLeave(control("Ed_IntrTm"), "1000");
    // This is everything card 0 received since the test began: falling back to it sends no second
    // set-up, only the new interrupt time.
    EXPECT_EQ(codesSentTo(0), std::vector<std::uint16_t>{qxprotocol::codes::kSetIntrTm});
}

TEST_F(BaseFormTest, TheCardTypeChangesTheRecordAndTheLayoutsButTellsTheCardNothing) {
    // Items count from 0 and card types from 1, so type 4 is item 3.
    choose("CB_CardType", kCardTypeRD - 1);
    EXPECT_EQ(records().CardConfig[0].CardType, kCardTypeRD);
    EXPECT_TRUE(axis->enabled("Ed_PulseTime"));
    EXPECT_TRUE(axis->enabled("Lb_PulseTime"));
    EXPECT_FALSE(axis->enabled("Bt_SVOut"));
    // Only the type changed and the card is the same, so the axis window takes up its chosen axis
    // again and is not told to show another.
    EXPECT_EQ(axis->axisSelections, 1);
    EXPECT_TRUE(axis->shownAxes.empty());
    EXPECT_FALSE(control("Ed_SmplTm")->isEnabled());

    choose("CB_CardType", kCardTypeRB - 1);
    EXPECT_EQ(records().CardConfig[0].CardType, kCardTypeRB);
    EXPECT_FALSE(axis->enabled("Ed_PulseTime"));
    EXPECT_FALSE(axis->enabled("Lb_PulseTime"));

    // Back on the servo type, everything the two other layouts closed must open again and the
    // caption must return: a layout has to undo the one before it.
    choose("CB_CardType", kCardTypeRA - 1);
    EXPECT_TRUE(axis->enabled("Ed_Kp"));
    EXPECT_TRUE(control("Ed_SmplTm")->isEnabled());
    EXPECT_EQ(axis->findChild<QPushButton*>("Cb_AxisOn")->text(), "Servo On/Off");
    EXPECT_TRUE(log().commands().empty());
    EXPECT_EQ(document(), QStringList());
}

TEST_F(BaseFormTest, ASwitchAwayFromAPulseWidthCardClosesThePulseWidth) {
    // This changes the type in card 0's record only. The layout after the switch must follow card
    // 1's own record, or the pulse width would stay open.
    choose("CB_CardType", kCardTypeRD - 1);
    ASSERT_TRUE(axis->enabled("Ed_PulseTime"));
    // Card 1 is of type 2, which has no pulse width to set.
    choose("Cb_CardNoSelect", 1);
    EXPECT_FALSE(axis->enabled("Ed_PulseTime"));
    EXPECT_FALSE(axis->enabled("Lb_PulseTime"));
    EXPECT_EQ(control<QComboBox>("CB_CardType")->currentText(), "QX820-RB");
}

TEST_F(BaseFormTest, CloseAndOpenTheCardsDevice) {
    click("Bt_CloseDevice");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"QX device is now closed, to do other operations "
                                              "QX device must be opened again!"});
    EXPECT_TRUE(control<QPushButton>("Bt_OpenDevice")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("Bt_CloseDevice")->isEnabled());

    // A card that fails the reset handshake does not open; the buttons stay.
    card().faults().wrongIdentities = -1;
    click("Bt_OpenDevice");
    EXPECT_EQ(dialogs.boxTexts().last(), "QX device open failed!");
    EXPECT_TRUE(control<QPushButton>("Bt_OpenDevice")->isEnabled());

    card().faults().wrongIdentities = 0;
    click("Bt_OpenDevice");
    // Still the closing notice and the one failure: an open that succeeds raises no box.
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_FALSE(control<QPushButton>("Bt_OpenDevice")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("Bt_CloseDevice")->isEnabled());
    EXPECT_EQ(document(), QStringList()) << "opening and closing are not recorded";
}

TEST_F(BaseFormTest, AResetReloadsTheSettingsAndMakesTheControlWindowsAnew) {
    typeAndLeave(control("Ed_LmtSns"), "200");
    QTest::mouseClick(control<QCheckBox>("Cb_IsTimeIntr"), Qt::LeftButton);
    // The third departure from the settings file, written straight into the record. With the limit
    // sense at 200 and the timer interrupt on, each of them must be gone after the reload.
    records().CardConfig[0].CurrentAxis = 3;
    // Without this the two edits above would come first in the log, and the check that the reset
    // leads would fail.
    log().clear();

    click("Bt_Reset");
    EXPECT_NE(form->toolWindow(ToolWindow::Axis), axis.data()) << "the axis window was replaced";
    // The axis window exists after the reset exactly when its table row has a function to create
    // it.
    EXPECT_EQ(form->toolWindow(ToolWindow::Axis) != nullptr,
              toolWindowRow(ToolWindow::Axis).create != nullptr);
    // The records are the settings file's again.
    EXPECT_EQ(records().CardConfig[0].LimitSense, 0);
    EXPECT_EQ(records().CardConfig[0].TimerIntr, 0);
    EXPECT_EQ(records().CardConfig[0].CurrentAxis, 1);
    // The base window is not made anew, so it has to refill its own fields from the reloaded
    // record.
    EXPECT_EQ(control("Ed_LmtSns")->text(), "0");
    EXPECT_FALSE(control<QCheckBox>("Cb_IsTimeIntr")->isChecked());

    const std::vector<std::uint16_t> sentCodes = codesSentTo(0);
    ASSERT_FALSE(sentCodes.empty());
    // The order counts: the reset goes first because it would wipe settings sent before it, and
    // the update comes last, after the settings and the four status clears, one for each axis.
    EXPECT_EQ(sentCodes.front(), qxprotocol::codes::kReset);
    EXPECT_EQ(std::count(sentCodes.begin(), sentCodes.end(), qxprotocol::codes::kLmtSns), 1);
    EXPECT_EQ(std::count(sentCodes.begin(), sentCodes.end(), qxprotocol::codes::kClrSts), 4);
    EXPECT_EQ(sentCodes.back(), qxprotocol::codes::kMltiUpdt);
    EXPECT_EQ(document(), QStringList({"QX_LmtSns(200)", "QX_TmrIntr()"}))
        << "the reset and its set-up are not recorded";
}

// The windows a reset makes anew come back hidden; their toolbar and View items say so, and the
// next click on an item shows its window.
TEST_F(BaseFormTest, AResetReleasesTheItemsOfTheWindowsItMadeAnew) {
    struct Shown {
        ToolWindow window;
        const char* toolbarItem;
        const char* viewItem;
    };
    const Shown shown[] = {{ToolWindow::Crd, "Tb_Crd", "CrdForm1"},
                           {ToolWindow::Io, "Tb_Io", "IoForm1"}};
    // One window is opened by its toolbar item and the other by its View item. The loop then finds
    // both items of both windows checked, so either way in marks the pair.
    action("Tb_Crd")->trigger();
    action("IoForm1")->trigger();
    for (const Shown& each : shown) {
        ASSERT_TRUE(form->toolWindow(each.window)->isVisible()) << each.toolbarItem;
        ASSERT_TRUE(action(each.toolbarItem)->isChecked());
        ASSERT_TRUE(action(each.viewItem)->isChecked());
    }

    click("Bt_Reset");
    for (const Shown& each : shown) {
        SCOPED_TRACE(each.toolbarItem);
        EXPECT_FALSE(form->toolWindow(each.window)->isVisible());
        EXPECT_FALSE(action(each.toolbarItem)->isChecked());
        EXPECT_FALSE(action(each.viewItem)->isChecked());
        // The items toggle. Had one stayed checked after the reset, this first click would uncheck
        // it and leave the window hidden.
        action(each.toolbarItem)->trigger();
        EXPECT_TRUE(form->toolWindow(each.window)->isVisible()) << "the first click shows it";
        EXPECT_TRUE(action(each.toolbarItem)->isChecked());
        EXPECT_TRUE(action(each.viewItem)->isChecked());
    }
    EXPECT_FALSE(action("Tb_Axis")->isChecked());
    EXPECT_TRUE(action("Tb_Base")->isChecked()) << "the base window stays";
}

TEST_F(BaseFormTest, AResetOnAnotherCardMakesCard0CurrentBeforeItsSettingsAreSent) {
    choose("Cb_CardNoSelect", 2);
    // Drops the set-up that the switch sent to card 2, so the reset is the only command left for
    // that card.
    log().clear();
    click("Bt_Reset");
    EXPECT_EQ(records().CurrentCardNo, 0);
    EXPECT_EQ(QX_GetCurrentCardNo(), 0);
    EXPECT_EQ(control<QComboBox>("Cb_CardNoSelect")->currentIndex(), 0);
    // The reset itself goes to the card that was current; card 0's settings go to card 0.
    EXPECT_EQ(codesSentTo(2), std::vector<std::uint16_t>{qxprotocol::codes::kReset});
    // Four masks and one limit sense show a full set-up of card 0, sent after it became current
    // again. Sent any earlier, these commands would have gone to card 2.
    const std::vector<std::uint16_t> card0 = codesSentTo(0);
    EXPECT_EQ(std::count(card0.begin(), card0.end(), qxprotocol::codes::kLmtSns), 1);
    EXPECT_EQ(std::count(card0.begin(), card0.end(), qxprotocol::codes::kSetIntrMsk), 4);
    EXPECT_EQ(control<QComboBox>("CB_CardType")->currentText(), "QX820-RA");
    EXPECT_EQ(control("Ed_EncSns")->text(), "3");
    EXPECT_EQ(control("Ed_IntrTm")->text(), "900");
}

TEST_F(BaseFormTest, AHardwareResetIsRecordedAndReloads) {
    // Set by hand so that the reload shows: the settings file leaves this at 0.
    records().CardConfig[0].TimerIntr = 1;
    click("Bt_HardRst");
    EXPECT_EQ(statusText(), "0=QX_HardRst()");
    // Unlike the plain reset, this one leaves a line in the document, and the line outlasts the
    // reload.
    EXPECT_EQ(document().last(), "QX_HardRst()");
    EXPECT_EQ(records().CardConfig[0].TimerIntr, 0);
    EXPECT_NE(form->toolWindow(ToolWindow::Axis), axis.data());
}

TEST_F(BaseFormTest, AFailedResetDoesNothingAtAll) {
    // A marker found nowhere in the settings file: a reload would bring back 0, so 77 proves that
    // none took place.
    records().CardConfig[0].LimitSense = 77;
    card().faults().wrongIdentities = -1;
    click("Bt_Reset");
    EXPECT_EQ(records().CardConfig[0].LimitSense, 77);
    EXPECT_EQ(form->toolWindow(ToolWindow::Axis), axis.data());
    // A failed open raises a box, whereas a failed reset is silent: no box, no report, no set-up,
    // and the old axis window stays.
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(statusText().isEmpty());
    EXPECT_EQ(sent(qxprotocol::codes::kLmtSns), 0u);
}

TEST_F(BaseFormTest, EveryFieldAndTheBoxRecordALineTheInterpreterRuns) {
    typeAndLeave(control("Ed_IntrTm"), "1200");
    QTest::mouseClick(control<QCheckBox>("Cb_IsTimeIntr"), Qt::LeftButton);
    for (const QString& line : document()) {
        SCOPED_TRACE(line.toStdString());
        // Cuts the line at its first bracket, so QX_SetIntrTm(1200) is looked up as QX_SetIntrTm.
        // A recorded name the interpreter does not know would make the document impossible to
        // replay.
        EXPECT_NE(findCommand(line.section('(', 0, 0).toStdString()), nullptr);
    }
}

} // namespace
} // namespace kelmor::test

#include "base_form_test.moc"
