// Start-up and closing of the main window on the simulated card: the settings file absent,
// default or faulty, the open failure, the start-up options, and a command file run through
// the Run button.
#include "call_reports.h"
#include "main_form_fixture.h"
#include "main_status_bar.h"
#include "mdi_child.h"
#include "session.h"
#include "start_form.h"

#include "cardsim/sim_settings.h"
#include "qx820.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QWindow>

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace kelmor::test {
namespace {

using qxplatform::kMbIconError;
using qxplatform::kMbIconWarning;
using qxplatform::kMbOk;

constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;

class StartupTest : public MainFormTest {
protected:
    bool settingsFileExists() const {
        const auto names = home.entries();
        return std::find(names.begin(), names.end(), "QXCmd.ini") != names.end();
    }

    void clickToolButton(const char* item) {
        QAction* itemAction = action(item);
        for (QToolBar* bar : form->findChildren<QToolBar*>()) {
            if (QWidget* button = bar->widgetForAction(itemAction)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        FAIL() << item << " has no toolbar button";
    }
};

TEST_F(StartupTest, WithoutACardTheProgramEndsAndLeavesTheSettingsFileAlone) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].present = false;
    configureCards(settings);
    const std::string original = "[START OPTION]\nDlgStart=2\n";
    home.write("QXCmd.ini", original);

    start();
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"QX Device open failed(PCI)"}));
    EXPECT_EQ(dialogs.boxes.front().flags, kMbOk | kMbIconError);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(session().SaveOptionsOnClose);
    EXPECT_FALSE(form->statusFrame()->timer()->isActive());
    EXPECT_EQ(home.read("QXCmd.ini"), original);
}

TEST_F(StartupTest, WithoutASettingsFileTheDefaultsApplyAndClosingWritesTheStartOptions) {
    start();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(form->windowTitle(), "Kelmor PCI 3.1");
    EXPECT_EQ(session().CardConfig[0].CardType, kCardTypeRA);
    EXPECT_EQ(session().CompilerSelect, kCommandFileCompiler);
    EXPECT_EQ(session().ActiveControlWindow, 0);
    EXPECT_TRUE(form->documents().isEmpty());
    EXPECT_EQ(form->statusBar1()->panelText(2), "Intr counter:0");
    EXPECT_EQ(form->statusBar1()->panelText(3), "Intr status:0");
    // Opening the card passed the reset handshake and QX_Reset sent the reset once more.
    EXPECT_EQ(log().countCommands(kCodeReset), 2u);
    EXPECT_TRUE(sim().isOpen(0));
    EXPECT_FALSE(settingsFileExists());

    form->close();
    EXPECT_FALSE(sim().isOpen(0));
    const std::string saved = home.read("QXCmd.ini");
    EXPECT_NE(saved.find("[START OPTION]"), std::string::npos);
    EXPECT_NE(saved.find("DlgStart=0"), std::string::npos);
    EXPECT_NE(saved.find("NewDocument=0"), std::string::npos);
    EXPECT_NE(saved.find("Compiler select=1"), std::string::npos);
}

// The window manager's close can reach the main window in the moment between its showing and
// the first-show handler (a close of the loading window just before it went lands there too).
TEST_F(StartupTest, AWindowClosedBeforeItsFirstShowingRanLeavesTheCardClosedAndStartsNothing) {
    const std::string original = "[START OPTION]\nDlgStart=2\nNewDocument=1\n";
    home.write("QXCmd.ini", original);
    form = std::make_unique<TMainForm>(toolWindowRows());
    form->show();
    form->close();
    QTest::qWait(500); // past the first showing and the start-up timer's 200 ms

    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(sim().isOpen(0));
    EXPECT_FALSE(form->startupTimer()->isActive());
    EXPECT_FALSE(form->statusFrame()->timer()->isActive());
    EXPECT_TRUE(form->documents().isEmpty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(home.read("QXCmd.ini"), original) << "no start option was read, none is saved";
}

// A close in the 200 ms between the first showing and the start-up timer: the options window's
// controls have not taken the loaded options yet.
TEST_F(StartupTest, ACloseBeforeTheStartUpTimerLeavesTheStartOptionsAsTheyWere) {
    const std::string original =
        "[START OPTION]\nDlgStart=2\nNewDocument=1\nCompiler select=2\n[CARD0]\nIrq=5\n";
    home.write("QXCmd.ini", original);
    form = std::make_unique<TMainForm>(toolWindowRows());
    // The timer waits longer than the test, so the close lands before it however slow the run.
    form->startupTimer()->setInterval(std::chrono::hours(1));
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->startupTimer()->isActive(); }, 5000));
    ASSERT_TRUE(sim().isOpen(0)) << "the first showing ran";

    form->close();
    EXPECT_FALSE(sim().isOpen(0));
    EXPECT_EQ(home.read("QXCmd.ini"), original);
}

// The operator may open the options window before the timer ran: it shows the loaded options,
// and what the operator chose there is saved.
TEST_F(StartupTest, TheOptionsWindowShownBeforeTheStartUpTimerSavesWhatItShows) {
    home.write("QXCmd.ini", "[START OPTION]\nDlgStart=2\nNewDocument=1\n");
    form = std::make_unique<TMainForm>(toolWindowRows());
    form->startupTimer()->setInterval(std::chrono::hours(1));
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->startupTimer()->isActive(); }, 5000));
    action("OptionForm1")->trigger();
    QWidget* options = form->toolWindow(ToolWindow::Option);
    ASSERT_NE(options, nullptr);
    auto* button = options->findChild<QAbstractButton*>("Rb_StartOption3");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);

    form->close();
    const std::string saved = home.read("QXCmd.ini");
    EXPECT_NE(saved.find("DlgStart=3"), std::string::npos) << saved;
    EXPECT_NE(saved.find("NewDocument=1"), std::string::npos) << saved;
}

TEST_F(StartupTest, AnInvalidCardTypeWarnsBeforeTheWindowShowsAndTheServoCardIsUsed) {
    home.write("QXCmd.ini", "[CARD0]\nCardType=9\nSampleTime=200\n");
    start();
    ASSERT_FALSE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.boxes.front().text,
              "The cardtype setting in QXCmd.ini is invalid, now the cardtype is set to default "
              "value QX820-RA");
    EXPECT_EQ(dialogs.boxes.front().flags & qxplatform::kMbIconMask, kMbIconWarning);
    EXPECT_EQ(session().CardConfig[0].CardType, kCardTypeRA);
    EXPECT_EQ(session().CardConfig[0].SampleTime, 200.0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StartupTest, TheCardIsSetUpForItsType) {
    constexpr std::uint16_t kCodeSetSmplTm = qxprotocol::codes::kSetSmplTm;
    constexpr std::uint16_t kCodeLmtSns = qxprotocol::codes::kLmtSns;
    constexpr std::uint16_t kCodeEncSns = qxprotocol::codes::kEncSns;
    constexpr std::uint16_t kCodeSetIntrMsk = qxprotocol::codes::kSetIntrMsk;
    constexpr std::uint16_t kCodeClrSts = qxprotocol::codes::kClrSts;
    constexpr std::uint16_t kCodeMltiUpdt = qxprotocol::codes::kMltiUpdt;
    struct Case {
        int cardType;
        std::size_t sampleTimes;
        std::size_t encoderSenses;
    };
    for (const Case& test : {Case{1, 1, 1}, Case{2, 0, 0}, Case{3, 0, 1}, Case{4, 0, 0}}) {
        SCOPED_TRACE(test.cardType);
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        settings[0].cardType = test.cardType;
        configureCards(settings);
        home.write("QXCmd.ini", "[CARD0]\nCardType=" + std::to_string(test.cardType) +
                                    "\nAxis2IntrMask=0x0010\n");
        start();
        EXPECT_EQ(log().countCommands(kCodeSetSmplTm), test.sampleTimes);
        EXPECT_EQ(log().countCommands(kCodeLmtSns), 1u);
        EXPECT_EQ(log().countCommands(kCodeEncSns), test.encoderSenses);
        EXPECT_EQ(log().countCommands(kCodeSetIntrMsk), 4u);
        EXPECT_EQ(log().countCommands(kCodeClrSts), 4u);
        EXPECT_EQ(log().countCommands(kCodeMltiUpdt), 1u);
        EXPECT_TRUE(dialogs.boxes.empty());
        form->close();
        form.reset();
    }
}

TEST_F(StartupTest, ATriggeredLimitSwitchWarnsOnlyForAnAxisInUse) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].axes[2].positiveLimit = 0; // axis 3 stands on its positive switch
    configureCards(settings);
    start();
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Currently there is(are) axis limit(s) triggered, "
                                               "clear it(them) or axis(axes) will not run"}));
    EXPECT_EQ(dialogs.boxes.front().flags, kMbOk | kMbIconWarning);
    EXPECT_TRUE(form->statusFrame()->timer()->isActive() || form->isVisible());
    form->close();
    form.reset();

    dialogs.boxes.clear();
    home.write("QXCmd.ini", "[User Machine Parameters]\nAxisInUse3=0\n");
    start();
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A settings folder the program cannot write is named once, as the program starts, with
// KELMOR_HOME as the way out, and exactly when the program's own writes there fail: a folder
// read-only by its mode is written all the same by root, and then no warning comes.
TEST_F(StartupTest, AnUnwritableSettingsFolderIsNamedOnceAtStartExactlyWhenItsWritesFail) {
    home.write("a-file", "");
    const std::string readOnly = home.file("read-only");
    const std::string writable = home.file("writable");
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    ASSERT_EQ(::mkdir(writable.c_str(), 0755), 0);
    const struct {
        const char* what;
        std::string folder;
        bool unwritableForAll;
    } cases[] = {
        {"a file", home.file("a-file"), true},
        {"a missing folder", home.file("missing"), true},
        {"a folder read-only by its mode", readOnly, false},
        {"a writable folder", writable, false},
    };
    const QString warningStart = "The settings folder ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("KELMOR_HOME", c.folder.c_str(), 1);
        dialogs.boxes.clear();
        start();
        // The start-up after the PID assistant closes does not warn again.
        form->runFirstShowAgain();
        form->startupTimer()->stop();
        const QStringList atStart = dialogs.boxTexts();
        form->close();
        const bool closingFailed =
            dialogs.boxTexts().contains("Cannot write the start-up options to " +
                                        QString::fromStdString(c.folder) + "/QXCmd.ini");
        const auto warnings = std::count_if(atStart.begin(), atStart.end(), [&](const QString& t) {
            return t.startsWith(warningStart);
        });
        EXPECT_EQ(warnings, closingFailed ? 1 : 0);
        if (c.unwritableForAll) {
            EXPECT_TRUE(closingFailed);
            ASSERT_FALSE(atStart.isEmpty());
            EXPECT_EQ(atStart.front(), "The settings folder " + QString::fromStdString(c.folder) +
                                           " cannot be written: Kelmor saves no settings there. "
                                           "Set KELMOR_HOME to a folder it can write, for example "
                                           "~/.config/kelmor, and start Kelmor again.");
            EXPECT_EQ(dialogs.boxes.front().flags, kMbOk | kMbIconWarning);
        }
    }
}

TEST_F(StartupTest, TheStartOptionsOpenADocumentAndKeepAnUnknownStartWindow) {
    home.write("QXCmd.ini", "[START OPTION]\nDlgStart=5\nNewDocument=1\nCompiler select=1\n");
    start();
    ASSERT_EQ(form->documents().size(), 1);
    EXPECT_EQ(form->activeDocument()->caption(), "NONAME  1");
    EXPECT_EQ(session().ActiveControlWindow, 5);

    form->close();
    const std::string saved = home.read("QXCmd.ini");
    EXPECT_NE(saved.find("DlgStart=0"), std::string::npos);
    EXPECT_NE(saved.find("NewDocument=1"), std::string::npos);
}

// -1 is what a window without a start option holds in its row: it names no window either.
TEST_F(StartupTest, AStartValueThatNoOptionHasOpensNoWindow) {
    home.write("QXCmd.ini", "[START OPTION]\nDlgStart=-1\nNewDocument=0\n");
    start();
    for (int window = 0; window < static_cast<int>(ToolWindow::Count); ++window) {
        const QWidget* tool = form->toolWindow(static_cast<ToolWindow>(window));
        EXPECT_TRUE(tool == nullptr || !tool->isVisible()) << window;
    }
    EXPECT_EQ(session().ActiveControlWindow, -1);

    form->close();
    EXPECT_NE(home.read("QXCmd.ini").find("DlgStart=0"), std::string::npos);
}

TEST_F(StartupTest, RunExecutesTheActiveDocumentOnTheCard) {
    start();
    action("Tb_New")->trigger();
    form->activeDocument()->editor()->setPlainText("QX_Reset() ; again\nQX_Delay(250)\nQX_Close()");
    std::vector<int> gauge;
    auto* bar = form->statusBar1()->findChild<QProgressBar*>("StatusBar1Gauge");
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [&gauge](int value) { gauge.push_back(value); });
    log().clear();
    const std::int64_t before = clock().nowMicroseconds();

    clickToolButton("Tb_Run");
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Program running finished"}));
    EXPECT_EQ(gauge, (std::vector<int>{33, 66, 100, 0}));
    EXPECT_EQ(form->statusBar1()->panelText(1), "已经停止执行");
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
    EXPECT_GE(clock().nowMicroseconds() - before, (500 + 250) * 1000);
    EXPECT_FALSE(sim().isOpen(0));
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(StartupTest, AReportedCallIsRecordedInTheActiveDocumentAndRunsAgain) {
    start();
    action("Tb_New")->trigger();
    const TCardResult status = QX_Reset();
    ReportCall(status, "QX_Reset");
    EXPECT_EQ(form->statusBar1()->panelText(1), "0=QX_Reset()");
    EXPECT_EQ(form->activeDocument()->editor()->toPlainText(), "QX_Reset()");

    log().clear();
    action("Tb_Run")->trigger();
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Program running finished"}));
    EXPECT_EQ(log().countCommands(kCodeReset), 1u);
}

TEST_F(StartupTest, ARunStopsAtTheFailingLineThroughF9) {
    start();
    action("Tb_New")->trigger();
    form->activeDocument()->editor()->setPlainText("QX_Reset()\nQX_Nothing(1)\nQX_Close()");
    form->activeDocument()->editor()->setFocus();
    QTest::keyClick(form->activeDocument()->editor(), Qt::Key_F9);
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Line 2 Command error. No such command"}));
    EXPECT_EQ(form->statusBar1()->panelText(1), "Program stopped");
    EXPECT_EQ(form->statusBar1()->progress(), 0);
    EXPECT_TRUE(sim().isOpen(0)); // the third line did not run
    EXPECT_TRUE(form->isEnabled());
}

// The window manager's close of the splash (Alt+F4 on it, or a close sent to it) reaches the
// window as a close event on its window; the program asks once its windows are created, and a
// close sent a moment before the splash was hidden still arrives after.
TEST(SplashTest, AClosedSplashReportsTheCloseWhenAskedAndAfterItWasHidden) {
    TStartForm splash;
    QSignalSpy closes(&splash, &TStartForm::closedByOperator);
    splash.showPainted();
    ASSERT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.closeRequested());

    // Delivered by the window system but not yet handled when the program asks.
    QCoreApplication::postEvent(splash.windowHandle(), new QCloseEvent);
    EXPECT_TRUE(splash.closeRequested());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(closes.count(), 1);

    TStartForm hidden;
    QSignalSpy lateCloses(&hidden, &TStartForm::closedByOperator);
    hidden.showPainted();
    hidden.hide();
    EXPECT_FALSE(hidden.closeRequested());
    QCoreApplication::postEvent(hidden.windowHandle(), new QCloseEvent);
    EXPECT_TRUE(lateCloses.wait(1000));
}

} // namespace
} // namespace kelmor::test
