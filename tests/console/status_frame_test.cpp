// The status frame on the simulated card: a move and a limit switch on the axis page, the
// coordinate page, the inputs while the I/O window is shown, and the axis selected afterwards.
#include "limit_switches.h"
#include "main_form_fixture.h"
#include "session.h"

#include "qx820.h"

#include "mdi_child.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

// Drives the main window's status frame against the simulated card and checks what one poll shows
// and sends. The fixture's constructor starts the window and empties the command log; a test then
// sets up the card or the session, moves the virtual clock, and calls the poll. Results are read
// back in three places: the colours and texts of the frame's labels, the session's flags, and the
// logged command codes. The clock has to advance between a motion call and the poll, or the card
// has had no time to act.
constexpr std::uint16_t kCodeAxis1 = qxprotocol::codes::kAxis1;
constexpr std::uint16_t kCodeRstSts = qxprotocol::codes::kRstSts;
constexpr std::uint16_t kCodeGetAtlPos = qxprotocol::codes::kGetAtlPos;
constexpr std::uint16_t kCodeGetCrdSts = qxprotocol::coord::kQueryStatus;
constexpr std::uint16_t kCodeExInpt = qxprotocol::codes::kExInpt;
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

class StatusFrameTest : public MainFormTest {
protected:
    // Start-up itself sends commands to the card, so the log is emptied here and the counts in the
    // tests begin at zero.
    StatusFrameTest() {
        start();
        log().clear();
    }

    // Calls the timer's handler directly, so a test decides when a poll happens instead of waiting
    // for an interval of real time.
    void poll() { form->statusFrame()->Timer1Timer(); }
    // Lets the card run for a while on the virtual clock.
    void runMilliseconds(std::int64_t milliseconds) { clock().advance(milliseconds * 1000); }

    QLabel* label(const QString& name) const {
        auto* found = form->statusFrame()->findChild<QLabel*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // An indicator shows its state by its text colour: red for a bit that is set, grey for one
    // that is not.
    QColor colour(const QString& name) const {
        return label(name)->palette().color(QPalette::WindowText);
    }
    // The axis counts from 0 here, while QX_Axis and the label names count from 1: axis 0 is the
    // one shown by Lb_PosLmtTriggered1.
    void setSwitches(int axis, const cardsim::AxisSwitchSettings& switches) {
        card().firmware().setSwitchSettings(axis, switches);
    }
};

TEST_F(StatusFrameTest, AnSCurveMoveOfAxisTwoShowsItsBitsModeAndPosition) {
    ASSERT_EQ(QX_Axis(2), crOk);
    ASSERT_EQ(QX_AxisOn(), crOk);
    ASSERT_EQ(QX_PrflS(), crOk);
    ASSERT_EQ(QX_SetPos(20000), crOk);
    ASSERT_EQ(QX_SetVel(8.0), crOk);
    ASSERT_EQ(QX_SetMAcc(0.1), crOk);
    ASSERT_EQ(QX_SetJerk(0.005), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    // Long enough for the axis to have left 0 and too short for it to reach 20000, which the two
    // bounds on the position below rely on.
    runMilliseconds(100);

    poll();
    EXPECT_EQ(colour("Lb_InMtn2"), kRed);
    EXPECT_EQ(colour("Lb_AxisOn2"), kRed);
    EXPECT_EQ(colour("Lb_PrflS2"), kRed);
    // The other profile modes of axis 2 must stay grey, and so must axis 1's motion bit, which
    // would turn red if a status were shown on the wrong axis.
    for (const char* other : {"Lb_PrflT2", "Lb_PrflV2", "Lb_PrflG2", "Lb_PrflC2", "Lb_InMtn1"}) {
        EXPECT_EQ(colour(other), kGrey) << other;
    }
    const int moving = label("Lb_Pos2")->text().toInt();
    EXPECT_GT(moving, 0);
    EXPECT_LT(moving, 20000);

    runMilliseconds(10000);
    poll();
    EXPECT_EQ(label("Lb_Pos2")->text(), "20000");
    EXPECT_EQ(colour("Lb_InMtn2"), kGrey);
    EXPECT_EQ(colour("Lb_MtnDone2"), kRed);
}

TEST_F(StatusFrameTest, AMoveRunFromACommandFileShowsAtTheNextPoll) {
    form->findChild<QAction*>("Tb_New")->trigger();
    // The closing QX_Delay(3000) keeps the program running on the virtual clock until the move has
    // ended; the poll below expects the final position and the done bit.
    form->activeDocument()->editor()->setPlainText("QX_Axis(1)\nQX_AxisOn()\nQX_PrflT()\n"
                                                   "QX_SetPos(1500) ; pulses\nQX_SetVel(5)\n"
                                                   "QX_SetAcc(0.5)\nQX_Update()\nQX_Delay(3000)");
    form->findChild<QAction*>("Tb_Run")->trigger();
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Program running finished"}));
    poll();
    EXPECT_EQ(label("Lb_Pos1")->text(), "1500");
    EXPECT_EQ(colour("Lb_PrflT1"), kRed);
    EXPECT_EQ(colour("Lb_MtnDone1"), kRed);
    EXPECT_EQ(colour("Lb_AxisOn1"), kRed);
}

TEST_F(StatusFrameTest, ATriggeredLimitSwitchShowsAndIsResetOnlyForTheXYTable) {
    cardsim::AxisSwitchSettings switches;
    switches.positiveLimit = 0; // axis 1 stands on its positive switch
    setSwitches(0, switches);
    // Gives the firmware time to take in the changed switch before the poll reads it.
    runMilliseconds(5);

    session().ActiveControlWindow = kAxisControlWindow;
    poll();
    EXPECT_EQ(colour("Lb_PosLmtTriggered1"), kRed);
    EXPECT_EQ(colour("Lb_NegLmtTriggered1"), kGrey);
    EXPECT_TRUE(session().LimitFlags[kXPlus]);
    EXPECT_EQ(log().countCommands(kCodeRstSts), 0u);

    // The switch is still triggered, so the flag stays set after the reset; only the active
    // control window differs from the first poll.
    session().ActiveControlWindow = kTableControlWindow;
    log().clear();
    poll();
    EXPECT_TRUE(session().LimitFlags[kXPlus]);
    EXPECT_EQ(log().countCommands(kCodeRstSts), 1u);
}

TEST_F(StatusFrameTest, TheCoordinatePageReadsTheCoordinateStatusInsteadOfPositions) {
    // Changing the tab updates StatusShowsAxisPage at once, and the next poll chooses its queries
    // by the page.
    form->statusFrame()->pages()->setCurrentIndex(0); // "Crd Status"
    EXPECT_FALSE(session().StatusShowsAxisPage);
    poll();
    EXPECT_EQ(log().countCommands(kCodeGetAtlPos), 0u);
    EXPECT_EQ(log().countCommands(kCodeGetCrdSts), 1u);
    EXPECT_EQ(label("Lb_PosX")->text(), "0.000");

    form->statusFrame()->pages()->setCurrentIndex(1); // "Axis Status"
    EXPECT_TRUE(session().StatusShowsAxisPage);
    log().clear();
    poll();
    // One actual position for each of the four axes.
    EXPECT_EQ(log().countCommands(kCodeGetAtlPos), 4u);
}

TEST_F(StatusFrameTest, TheCoordinatePageShowsTheProfilePointToThreeDecimals) {
    form->findChild<QAction*>("Tb_New")->trigger();
    form->activeDocument()->editor()->setPlainText(
        "QX_Axis(1)\nQX_AxisOn()\nQX_MapAxis(1,100,0,0,0,0)\n"
        "QX_Axis(2)\nQX_AxisOn()\nQX_MapAxis(2,0,100,0,0,0)\n"
        "QX_SetSynVel(0.5)\nQX_SetSynAcc(0.05)\nQX_LnXY(12.34567,0)\nQX_Delay(5000)");
    form->findChild<QAction*>("Tb_Run")->trigger();
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Program running finished"}));
    form->statusFrame()->pages()->setCurrentIndex(0);
    poll();
    // Rounded, not cut: 12.34567 cut after three decimals would read 12.345.
    EXPECT_EQ(label("Lb_PosX")->text(), "12.346");
    EXPECT_EQ(label("Lb_PosY")->text(), "0.000");
    EXPECT_EQ(colour("Lb_CrdStsShowBit0"), kRed);
}

TEST_F(StatusFrameTest, InputsAreReadOnlyWhileTheIoWindowIsShown) {
    poll();
    EXPECT_EQ(log().countCommands(kCodeExInpt), 0u);

    std::array<QLabel*, 16> indicators{};
    // The frame is handed bare pointers, so this vector keeps the labels alive while it uses them.
    std::vector<std::unique_ptr<QLabel>> owned;
    for (auto& indicator : indicators) {
        owned.push_back(std::make_unique<QLabel>("x"));
        indicator = owned.back().get();
    }
    form->statusFrame()->setInputIndicators(indicators);
    // 0x0005 is binary 101: inputs 0 and 2 are on and input 1 is off, hence red, grey, red below.
    card().firmware().setDigitalInputs(0x0005);
    session().IoFormVisible = true;
    poll();
    EXPECT_EQ(log().countCommands(kCodeExInpt), 1u);
    EXPECT_EQ(indicators[0]->palette().color(QPalette::WindowText), kRed);
    EXPECT_EQ(indicators[1]->palette().color(QPalette::WindowText), kGrey);
    EXPECT_EQ(indicators[2]->palette().color(QPalette::WindowText), kRed);
    // The labels die at the end of this test, before the window does, so the frame must let go of
    // them first.
    form->statusFrame()->setInputIndicators({});
}

TEST_F(StatusFrameTest, APollEndsWithTheCardsCurrentAxisSelected) {
    session().CardConfig[0].CurrentAxis = 3;
    poll();
    const auto codes = loggedCodes();
    // Stays 0 if the poll selects no axis, and the comparison at the end then fails.
    std::uint16_t lastSelection = 0;
    for (const std::uint16_t code : codes) {
        // The four selection codes are consecutive, and each match overwrites the one before, so
        // the last selection remains. Axis 3 is the first code plus 2.
        if (code >= kCodeAxis1 && code < kCodeAxis1 + 4) {
            lastSelection = code;
        }
    }
    EXPECT_EQ(lastSelection, kCodeAxis1 + 2);
    session().CardConfig[0].CurrentAxis = 1;
}

} // namespace
} // namespace kelmor::test
