// The XY-table control window in the running program, on the simulated card with the virtual
// clock: its placement, the opening and closing sequences, jogs by button and by arrow key with
// the status frame's limit flags, incremental moves, homing through the NC library, the manual
// stop, the closings of the window and of the program while the table moves, the G-code runs of
// the active document (from the main window's Run, paused, stopped and closed) and the single
// blocks (a typed NC line, a line or arc from the parameter fields).
#include "close_on_signal.h"
#include "coordinate_setting_program.h"
#include "gcode_program_files.h"
#include "gcode_run_texts.h"
#include "gcode_single_block.h"
#include "held_jog_key.h"
#include "main_form_fixture.h"
#include "mdi_child.h"
#include "table_form.h"
#include "table_jog_and_homing.h"

#include "platform/message_hooks.h"
#include "window_driver.h"
#include "window_fit.h"

#include "platform/card_protocol.h"

#include "palvane.h"
#include "qx820.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace kelmor::test {
namespace {

using namespace qxprotocol::codes;
constexpr std::uint16_t kStpMtn = qxprotocol::coord::kStopMotion;
constexpr std::uint16_t kAutoStop = qxprotocol::coord::kAutoStop;
// A line of the table's path (QX_LnXYZ), the command a jog starts with.
constexpr std::uint16_t kLineXYZ = qxprotocol::coord::kLineHeader2 + 1;
constexpr std::uint16_t kCrdStatus = qxprotocol::coord::kQueryStatus;
constexpr std::int64_t kServoCycleMicroseconds = 200;

// A table of X, Y (and Z) on card axes 1, 2, 3, 100 pulses per millimetre, a servo cycle of
// 200 us, gains that let the simulated servo card follow.
std::string tableSettings(int tableAxes) {
    std::string text = "[Default Parameters]\r\nRapid Speed=3000\r\nServo Cycle=200\r\n"
                       "[Initial]\r\nCard Type=1\r\nMotion Acceleration=60000\r\n"
                       "[Map Axes]\r\nx=1\r\ny=2\r\nz=3\r\n"
                       "[Coordinate Limit]\r\nx=10000\r\ny=10000\r\nz=10000\r\n"
                       "[XYZorXY]\r\nTableAxes=" +
                       std::to_string(tableAxes) + "\r\n";
    const char* const maps[] = {"Map_a", "Map_b", "Map_c", "Map_d"};
    for (int axis = 1; axis <= 4; ++axis) {
        text += "[Axis " + std::to_string(axis) + "]\r\nEquivalent=0.01\r\n" + maps[axis - 1] +
                "=100\r\nPosition Error Limit=32767\r\nMotor Limit=32767\r\n";
    }
    return text;
}

class TableFormTest : public MainFormTest {
protected:
    TableFormTest() {
        home.write("XYTable.ini", tableSettings(2));
        qxplatform::installMessageBoxHook(
            [](const std::string& text, const std::string& caption, unsigned flags) {
                return operatorDialogs().messageBox(QString::fromStdString(text),
                                                    QString::fromStdString(caption), flags);
            });
        // Every wait of the window and of the NC library lets time pass on the card.
        qxplatform::installMessagePumpHook([this] {
            clock().advance(kServoCycleMicroseconds);
            ++pumps;
            if (duringWait) {
                duringWait(pumps);
            }
            QCoreApplication::processEvents();
            // A wait that would never end makes the host quit instead, so that the test fails.
            return pumps >= pumpsBeforeGivingUp;
        });
    }
    ~TableFormTest() override {
        installKeyDownQuery({});
        qxplatform::installMessagePumpHook({});
        qxplatform::installMessageBoxHook({});
    }

    // The switches of one card axis (1..4) on the simulated card; before openTable().
    void setSwitches(int axis, std::int32_t negative, std::int32_t positive) {
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        switches[static_cast<std::size_t>(axis - 1)] = {negative, positive};
        for (int n = 0; n < 4; ++n) {
            auto& axisSettings = settings[0].axes[static_cast<std::size_t>(n)];
            axisSettings.negativeLimit = switches[static_cast<std::size_t>(n)].first;
            axisSettings.positiveLimit = switches[static_cast<std::size_t>(n)].second;
            axisSettings.indexSpacing = 2000;
            axisSettings.indexOffset = 0;
        }
        configureCards(settings);
    }

    // Starts the program and opens the table window from its toolbar item.
    TTableForm& openTable() {
        start();
        action("Tb_StageControl")->trigger();
        table = qobject_cast<TTableForm*>(form->toolWindow(ToolWindow::StageControl));
        EXPECT_NE(table, nullptr);
        EXPECT_TRUE(table->isVisible());
        log().clear();
        dialogs.boxes.clear();
        return *table;
    }

    template <typename Control = QPushButton> Control* control(const char* name) const {
        auto* found = table->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::array<double, 4> profilePoint() {
        std::array<double, 4> point{};
        EXPECT_EQ(QX_GetPrfPnt(point.data()), crOk);
        return point;
    }
    // The table's path runs on for this long.
    void runFor(std::int64_t microseconds) {
        clock().advance(microseconds);
        profilePoint(); // the card catches up on a request
    }
    // One poll of the status frame.
    void poll() { form->statusFrame()->Timer1Timer(); }
    std::uint16_t crdStatus() {
        std::uint16_t status = 0;
        EXPECT_EQ(QX_GetCrdSts(&status), crOk);
        return status;
    }
    bool cardAtRest() { return (crdStatus() & CrdAllDone) != 0; }

    void press(const char* name) { QTest::mousePress(control(name), Qt::LeftButton); }
    void release(const char* name) { QTest::mouseRelease(control(name), Qt::LeftButton); }
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    void key(QEvent::Type type, int code, bool autoRepeat = false) {
        sendKey(table, type, code, autoRepeat);
    }
    void chooseIncrementalMode() { control<QRadioButton>("Rb_IncMode1")->click(); }
    std::size_t count(std::uint16_t code) { return log().countCommands(code); }
    std::vector<std::uint16_t> codes() const { return loggedCodes(); }
    TableActivityState& activity() { return form->session().TableActivity; }

    std::array<std::pair<std::int32_t, std::int32_t>, 4> switches{
        {{-200000, 200000}, {-200000, 200000}, {-200000, 200000}, {-200000, 200000}}};
    TTableForm* table = nullptr;
    int pumps = 0;
    int pumpsBeforeGivingUp = std::numeric_limits<int>::max();
    std::function<void(int)> duringWait;
};

TEST_F(TableFormTest, TheWindowPlacesItselfByTheScreenWidth) {
    openTable();
    int toolbarsBottom = 0;
    for (QToolBar* bar : form->findChildren<QToolBar*>()) {
        toolbarsBottom = std::max(toolbarsBottom, bar->mapToGlobal(QPoint(0, bar->height())).y());
    }
    const std::pair<int, QPoint> cases[] = {
        {640, QPoint(0, 0)},
        {800, QPoint(0, std::max(70, toolbarsBottom))}, // the toolbars stay within reach
        {900, QPoint(331, 202)},
        {1280, QPoint(100, 145)},
    };
    for (const auto& [width, place] : cases) {
        SCOPED_TRACE(width);
        table->close();
        form->session().ScreenWidth = width;
        action("Tb_StageControl")->trigger();
        EXPECT_EQ(table->pos(), place);
        EXPECT_EQ(table->windowTitle(), "XY平台控制");
    }
}

TEST_F(TableFormTest, TheWindowShowsEveryControlWholeInItsDesignedSize) {
    // A three-axis table: the Z controls are in use as well.
    home.write("XYTable.ini", tableSettings(3));
    openTable();
    // 554 x 470 with a dialog frame: the designed client area of 546 x 443.
    EXPECT_LE(table->width(), 546);
    EXPECT_LE(table->height(), 443);
    expectEveryControlWhole(*table);
    EXPECT_TRUE(control("Bt_ZHomeNeg")->isEnabled());
}

TEST_F(TableFormTest, OpeningTakesTheCardOverAndClosingHandsItBack) {
    start();
    Session& records = form->session();
    const std::int32_t compilerAtStart = records.CompilerSelectAtStart;
    log().clear();
    action("Tb_StageControl")->trigger();
    table = qobject_cast<TTableForm*>(form->toolWindow(ToolWindow::StageControl));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(records.TableWindowOpen);
    EXPECT_EQ(records.CompilerSelect, kGCodeCompiler);
    EXPECT_EQ(records.ActiveControlWindow, kTableControlWindow);
    EXPECT_TRUE(table->TableKeysActive());
    EXPECT_EQ(form->statusFrame()->pages()->currentIndex(), 0) << "the coordinate page";
    EXPECT_GT(count(kReset), 0u) << "the card was reset";
    EXPECT_GT(count(kMltiUpdt), 0u);
    EXPECT_FALSE(form->toolWindow(ToolWindow::Axis)->isEnabled());
    EXPECT_FALSE(form->toolWindow(ToolWindow::Base)->isEnabled());
    // A two-axis table keeps its Z controls off.
    EXPECT_FALSE(control("Bt_ZInc")->isEnabled());
    EXPECT_FALSE(control("Bt_ZHomePos")->isEnabled());
    EXPECT_TRUE(control("Bt_XInc")->isEnabled());
    EXPECT_FALSE(control("Bt_StopManual")->isEnabled());

    log().clear();
    table->close();
    EXPECT_FALSE(records.TableWindowOpen);
    EXPECT_EQ(records.CompilerSelect, compilerAtStart);
    EXPECT_EQ(records.ActiveControlWindow, kNoControlWindow);
    EXPECT_EQ(count(kReset), 1u) << "the base window's Reset";
    EXPECT_TRUE(form->toolWindow(ToolWindow::Base)->isEnabled());
    EXPECT_FALSE(action("Tb_StageControl")->isChecked());
    EXPECT_EQ(form->statusFrame()->pages()->currentIndex(), 1) << "the axis page";
}

TEST_F(TableFormTest, AnIncrementalMoveCommandsItsLineAndWaitsForIt) {
    openTable();
    chooseIncrementalMode();
    QX_SetSynVel(0.01);
    QX_LnXYZ(12.0, 0.0, 0.0);
    runFor(2000000);
    ASSERT_NEAR(profilePoint()[0], 12.0, 1e-9);
    log().clear();
    click("Bt_XDec");
    EXPECT_NEAR(profilePoint()[0], 7.0, 1e-9) << "5 mm towards X-";
    EXPECT_GT(count(kAutoStop), 0u);
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(control("Bt_XDec")->isEnabled());
    EXPECT_FALSE(control("Bt_StopManual")->isEnabled());
}

TEST_F(TableFormTest, AStepOrSpeedThatIsNoNumberSendsNothing) {
    openTable();
    chooseIncrementalMode();
    for (const char* box : {"CB_IncUnit", "Cb_Vel"}) {
        SCOPED_TRACE(box);
        control<QComboBox>("CB_IncUnit")->setCurrentText("5");
        control<QComboBox>("Cb_Vel")->setCurrentText("50");
        control<QComboBox>(box)->setCurrentText("5x");
        log().clear();
        dialogs.boxes.clear();
        click("Bt_XInc");
        EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input correct number"});
        EXPECT_TRUE(log().commands().empty());
        EXPECT_TRUE(control("Bt_XInc")->isEnabled()) << "the controls stay usable";
        EXPECT_TRUE(control<QComboBox>("Cb_Vel")->isEnabled());
        EXPECT_TRUE(activity().idle());
    }
}

TEST_F(TableFormTest, AStepOrSpeedOfZeroTypedIntoItsBoxMovesNothing) {
    openTable();
    struct Case {
        const char* box;
        bool incremental;
    };
    const Case cases[] = {{"CB_IncUnit", true}, {"Cb_Vel", true}, {"Cb_Vel", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.box) + (test.incremental ? " incremental" : " jog"));
        control<QRadioButton>(test.incremental ? "Rb_IncMode1" : "Rb_IncMode2")->click();
        control<QComboBox>("CB_IncUnit")->setCurrentText("5");
        control<QComboBox>("Cb_Vel")->setCurrentText("50");
        auto* typed = control<QComboBox>(test.box)->lineEdit();
        typed->setFocus();
        typed->selectAll();
        QTest::keyClicks(typed, "0");
        dialogs.boxes.clear();
        if (test.incremental) {
            click("Bt_XInc");
        } else {
            press("Bt_XInc");
            runFor(500000);
            release("Bt_XInc");
        }
        EXPECT_EQ(typed->text(), "0") << "what was typed, not the first item";
        runFor(1000000);
        EXPECT_EQ(profilePoint()[0], 0.0);
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxTexts().join("|").toStdString();
        EXPECT_TRUE(activity().idle());
        EXPECT_TRUE(control("Bt_XInc")->isEnabled());
    }
}

TEST_F(TableFormTest, AButtonJogRunsWhileHeldAndStopsOnRelease) {
    openTable();
    press("Bt_XInc");
    EXPECT_TRUE(activity().TableJogActive());
    runFor(200000);
    const double whileHeld = profilePoint()[0];
    EXPECT_GT(whileHeld, 0.5) << "the jog runs";
    release("Bt_XInc");
    EXPECT_FALSE(activity().TableJogActive());
    EXPECT_EQ(count(kStpMtn), 1u);
    runFor(2000000);
    const double stopped = profilePoint()[0];
    runFor(1000000);
    EXPECT_DOUBLE_EQ(profilePoint()[0], stopped) << "the table stands";
    EXPECT_LT(stopped, 100.0);
}

TEST_F(TableFormTest, AnArrowKeyJogsOncePerPressAndOnlyOneKeyAtATime) {
    openTable();
    // What the X server answers when the window asks whether the key is still down.
    bool serverHoldsKey = true;
    installKeyDownQuery(
        [&serverHoldsKey](const QKeyEvent&) { return std::optional<bool>(serverHoldsKey); });
    key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(activity().jogSource(), JogSource::KeyRight);
    EXPECT_EQ(count(kLineXYZ), 1u);
    log().clear();
    // The auto-repeat of the held key, with its releases, and a second key change nothing: the
    // repeats Qt marks, and the release and press pairs of the X server that Qt has not marked,
    // their press read late (the events waiting meanwhile are handled first) while the server
    // holds the key down.
    for (int repeat = 0; repeat < 5; ++repeat) {
        key(QEvent::KeyRelease, Qt::Key_Right, true);
        key(QEvent::KeyPress, Qt::Key_Right, true);
        key(QEvent::KeyRelease, Qt::Key_Right);
        QCoreApplication::processEvents();
        runFor(40000);
        key(QEvent::KeyPress, Qt::Key_Right);
    }
    key(QEvent::KeyPress, Qt::Key_Up);
    key(QEvent::KeyRelease, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(kLineXYZ), 0u);
    EXPECT_EQ(count(kStpMtn), 0u);
    EXPECT_EQ(activity().jogSource(), JogSource::KeyRight);
    runFor(200000);
    EXPECT_GT(profilePoint()[0], 0.5);
    EXPECT_NEAR(profilePoint()[1], 0.0, 1e-9) << "Y never moved";
    // The real release: the server holds the key no more.
    serverHoldsKey = false;
    key(QEvent::KeyRelease, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_TRUE(activity().idle());
    EXPECT_EQ(count(kStpMtn), 1u);
    EXPECT_EQ(count(kLineXYZ), 0u) << "no second jog";
}

TEST_F(TableFormTest, AHeldArrowKeyJogsAndLeavesTheFocusedRunModeAlone) {
    openTable();
    // The operator has clicked the load run: its button has the focus.
    auto* loadRun = control<QRadioButton>("RB_RunLowSpeed");
    loadRun->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(loadRun, Qt::LeftButton);
    ASSERT_EQ(table->focusWidget(), loadRun);
    log().clear();
    // Right held: its press, the repeats Qt marks, then its release, each to the focused control.
    key(QEvent::KeyPress, Qt::Key_Right);
    for (int repeat = 0; repeat < 10; ++repeat) {
        key(QEvent::KeyRelease, Qt::Key_Right, true);
        key(QEvent::KeyPress, Qt::Key_Right, true);
    }
    runFor(200000);
    key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(count(kLineXYZ), 1u) << "one jog";
    EXPECT_EQ(count(kStpMtn), 1u);
    EXPECT_GT(profilePoint()[0], 0.5);
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(loadRun->isChecked()) << "the run mode stays";
    EXPECT_FALSE(control<QRadioButton>("RB_RunHighSpeed")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("RB_RunSimulate")->isChecked());
    EXPECT_EQ(table->focusWidget(), control("Bt_XInc")) << "the jog's button has the focus";
}

TEST_F(TableFormTest, AJogIntoASwitchIsStoppedAndTheJogAwayFromItRuns) {
    setSwitches(1, -200000, 1000); // X+ at 10 mm
    openTable();
    press("Bt_XInc");
    runFor(3000000);
    poll();
    EXPECT_TRUE(form->session().LimitFlags[kXPlus]);
    EXPECT_GT(count(kStpMtn), 0u) << "the poll stopped the jog at its switch";
    EXPECT_FALSE(control("Bt_XInc")->isEnabled());
    EXPECT_FALSE(control("Bt_XHomePos")->isEnabled());
    // The button was disabled under the mouse: its release still ends the jog.
    release("Bt_XInc");
    EXPECT_TRUE(activity().idle());
    EXPECT_FALSE(control("Bt_XInc")->isEnabled()) << "towards the triggered switch";
    EXPECT_TRUE(control("Bt_XDec")->isEnabled());

    // Away from the switch: auto-stop off, and the polls while it leaves do not stop it.
    const double atSwitch = profilePoint()[0];
    log().clear();
    press("Bt_XDec");
    EXPECT_EQ(count(kAutoStop), 1u);
    for (int pollCount = 0; pollCount < 10; ++pollCount) {
        runFor(30000);
        poll();
    }
    EXPECT_EQ(count(kStpMtn), 0u);
    EXPECT_LT(profilePoint()[0], atSwitch - 0.5);
    release("Bt_XDec");
    EXPECT_FALSE(form->session().LimitFlags[kXPlus]);
}

TEST_F(TableFormTest, AZJogNeverRunsTowardsItsOwnTriggeredSwitch) {
    home.write("XYTable.ini", tableSettings(3));
    setSwitches(3, -200000, 0); // Z+ triggered where the table stands
    openTable();
    ASSERT_TRUE(control("Bt_ZDec")->isEnabled());
    poll();
    ASSERT_TRUE(form->session().LimitFlags[kZPlus]);
    log().clear();
    // Even with the other Z switch triggered as well (both flags set).
    form->session().LimitFlags[kZMinus] = true;
    table->jogAndHoming().Bt_ZIncMouseDown();
    EXPECT_EQ(count(kLineXYZ), 0u) << "no line of three coordinates";
    runFor(200000);
    EXPECT_NEAR(profilePoint()[2], 0.0, 1e-9);
    table->jogAndHoming().endJog();
}

TEST_F(TableFormTest, HomingFindsTheSwitchAndEndsAtItsIndexWithTheCoordinateZero) {
    setSwitches(1, -5000, 200000);
    openTable();
    click("Bt_XHomeNeg");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"回零完成"});
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(activity().TableHomingStarted());
    QX_Axis(1);
    std::int32_t position = -1;
    ASSERT_EQ(QX_GetAtlPos(&position), crOk);
    EXPECT_EQ(position, 0) << "the axis is zeroed where it ended";
    EXPECT_NEAR(profilePoint()[0], 0.0, 1e-9);
    // It ended on an index mark beyond the back-off from the negative switch.
    std::int32_t approach = 0;
    for (const auto& entry : log().commands()) {
        if (entry.code == kLmtsOff) {
            break;
        }
        if (entry.code == kSetPos) {
            approach = entry.argument;
        }
    }
    EXPECT_EQ(approach % 2000, 0);
    EXPECT_GE(approach, -5000 + 4000);
    EXPECT_TRUE(control("Bt_XHomeNeg")->isEnabled());
    EXPECT_FALSE(control("Bt_StopManual")->isEnabled());
}

TEST_F(TableFormTest, TheManualStopDuringAHomingStopsTheHomedAxis) {
    openTable();
    duringWait = [this](int pump) {
        if (pump == 100) {
            QX_Axis(4); // the status frame's poll selected another axis meanwhile
            ASSERT_TRUE(control("Bt_StopManual")->isEnabled());
            click("Bt_StopManual");
        }
    };
    click("Bt_YHomePos");
    duringWait = nullptr;
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"用户停止，回零中止"});
    QX_Axis(2);
    std::uint16_t status = 0;
    ASSERT_EQ(QX_GetSts(&status), crOk);
    EXPECT_EQ(status & stsInMtn, 0) << "axis 2 stands";
    // The follow-up ran after the homing had returned: the library initialised again.
    EXPECT_FALSE(activity().TableHomingStarted());
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(control("Bt_YHomePos")->isEnabled());
}

TEST_F(TableFormTest, TheManualStopEndsAnIncrementalMove) {
    openTable();
    chooseIncrementalMode();
    control<QComboBox>("CB_IncUnit")->setCurrentText("20");
    control<QComboBox>("Cb_Vel")->setCurrentText("1");
    bool stopped = false;
    QTimer::singleShot(0, table, [this, &stopped] {
        runFor(500000);
        click("Bt_StopManual");
        stopped = true;
    });
    click("Bt_YInc");
    EXPECT_TRUE(stopped);
    EXPECT_LT(profilePoint()[1], 20.0) << "the wait ended after the stop";
    EXPECT_TRUE(activity().idle());
}

TEST_F(TableFormTest, ClosingTheWindowDuringAJogStopsItBeforeTheCardIsReset) {
    openTable();
    press("Bt_YInc");
    runFor(100000);
    table->close();
    const std::vector<std::uint16_t> sent = codes();
    const auto stop = std::find(sent.begin(), sent.end(), kStpMtn);
    const auto reset = std::find(sent.begin(), sent.end(), kReset);
    ASSERT_NE(stop, sent.end());
    ASSERT_NE(reset, sent.end());
    EXPECT_LT(stop, reset);
    EXPECT_TRUE(activity().idle());
    runFor(2000000);
    const double stoppedAt = profilePoint()[1];
    runFor(1000000);
    EXPECT_DOUBLE_EQ(profilePoint()[1], stoppedAt);
}

TEST_F(TableFormTest, ClosingTheWindowDuringAHomingWaitsForTheHomingToReturn) {
    openTable();
    std::size_t resetsInsideHoming = 0;
    duringWait = [this, &resetsInsideHoming](int pump) {
        if (pump == 100) {
            table->close();
        }
        resetsInsideHoming = count(kReset);
    };
    click("Bt_XHomePos");
    duringWait = nullptr;
    EXPECT_EQ(resetsInsideHoming, 0u) << "nothing reset beneath the live homing";
    EXPECT_EQ(count(kReset), 1u) << "the closing ran after it";
    EXPECT_FALSE(form->session().TableWindowOpen);
    EXPECT_TRUE(activity().idle());
}

TEST_F(TableFormTest, ClosingTheProgramDuringAMoveStopsItFirst) {
    openTable();
    chooseIncrementalMode();
    control<QComboBox>("CB_IncUnit")->setCurrentText("20");
    control<QComboBox>("Cb_Vel")->setCurrentText("1");
    std::size_t resetsInsideMove = 99;
    QTimer::singleShot(0, form.get(), [this, &resetsInsideMove] {
        runFor(300000);
        form->close();
        resetsInsideMove = count(kReset);
    });
    click("Bt_XInc");
    EXPECT_EQ(resetsInsideMove, 0u);
    EXPECT_TRUE(activity().CloseRequested());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); })) << "the window stayed open";
    EXPECT_EQ(count(kReset), 1u) << "reset once the move's handler returned";
    EXPECT_LT(profilePoint()[0], 20.0);
}

// The table window stays on top; the editor it opens does as well, so that a window manager
// stacks it above the table window.
TEST_F(TableFormTest, TheCardParameterButtonOpensTheEditorModallyAndOnTopAsTheTableWindow) {
    openTable();
    ASSERT_TRUE(table->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QString caption;
    bool modal = false;
    bool onTop = false;
    QTimer::singleShot(0, table, [&caption, &modal, &onTop] {
        QWidget* editor = QApplication::activeModalWidget();
        if (editor != nullptr) {
            caption = editor->windowTitle();
            modal = true;
            onTop = editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            editor->close();
        }
    });
    click("Bt_CardParaSetting");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(caption, "QX820 Card Parameter Setting");
}

TEST_F(TableFormTest, LosingTheFocusEndsAJog) {
    openTable();
    key(QEvent::KeyPress, Qt::Key_Left);
    ASSERT_TRUE(activity().TableJogActive());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(table, &deactivate);
    EXPECT_TRUE(activity().idle());
    EXPECT_FALSE(table->TableKeysActive());
    EXPECT_EQ(count(kStpMtn), 1u);
    // The key's release, seen elsewhere later, changes nothing more.
    key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(count(kStpMtn), 1u);
}

// ---- a jog pressed while the previous one still stops ----

// A jog X+ and then the opposite one, by the arrow keys or by the buttons.
struct Reversal {
    const char* name;
    bool byKeys;
};
constexpr Reversal kReversals[] = {{"arrow keys", true}, {"buttons", false}};

class JogReversalTest : public TableFormTest {
protected:
    void hold(const Reversal& how, TableDirection direction, bool down) {
        const bool plus = direction == kXPlus;
        if (how.byKeys) {
            key(down ? QEvent::KeyPress : QEvent::KeyRelease, plus ? Qt::Key_Right : Qt::Key_Left);
        } else if (down) {
            press(plus ? "Bt_XInc" : "Bt_XDec");
        } else {
            release(plus ? "Bt_XInc" : "Bt_XDec");
        }
    }
    // X+ held for two seconds at 50 mm/s and released: its stop runs on for a while, and X-
    // goes down at once.
    void reverseAfterTwoSeconds(const Reversal& how) {
        hold(how, kXPlus, true);
        runFor(2000000);
        log().clear();
        hold(how, kXPlus, false);
        hold(how, kXMinus, true);
    }
    // The window's watch has looked at the card's status a few more times.
    void letTheWatchLook() {
        const std::size_t looked = count(kCrdStatus);
        EXPECT_TRUE(QTest::qWaitFor([&] { return count(kCrdStatus) >= looked + 3; }));
    }
    // Every line the card received, it took.
    void expectEveryLineAccepted() {
        for (const auto& entry : log().commands()) {
            if (entry.code == kLineXYZ) {
                EXPECT_NE(entry.reply, 0) << "a line refused";
            }
        }
        EXPECT_EQ(crdStatus() & CrdCmdErr, 0) << "the card shows a command error";
    }
};

TEST_F(JogReversalTest, AJogPressedWhileThePreviousOneStopsStartsOnceTheTableStands) {
    openTable();
    for (const Reversal& how : kReversals) {
        SCOPED_TRACE(how.name);
        reverseAfterTwoSeconds(how);
        EXPECT_EQ(count(kStpMtn), 1u);
        EXPECT_EQ(activity().jogSource(), how.byKeys ? JogSource::KeyLeft : JogSource::Mouse);
        ASSERT_FALSE(cardAtRest()) << "the X+ jog still stops";
        letTheWatchLook();
        EXPECT_EQ(count(kLineXYZ), 0u) << "no line while the table runs";
        // The table comes to rest (its stop takes 0.2 s): the held jog starts, once.
        runFor(300000);
        ASSERT_TRUE(cardAtRest());
        const double stoodAt = profilePoint()[0];
        EXPECT_TRUE(QTest::qWaitFor([this] { return count(kLineXYZ) > 0; }));
        runFor(500000);
        QTest::qWait(50); // a watch left running would send a second line now
        EXPECT_EQ(count(kLineXYZ), 1u);
        EXPECT_LT(profilePoint()[0], stoodAt - 5.0) << "the table runs towards X-";
        expectEveryLineAccepted();
        hold(how, kXMinus, false);
        EXPECT_TRUE(activity().idle());
        runFor(1000000);
    }
}

TEST_F(JogReversalTest, AJogThatWaitedMovesAwayFromTheSwitchThePreviousOneRanInto) {
    setSwitches(1, -200000, 9900); // X+ at 99 mm, passed while the X+ jog stops
    openTable();
    reverseAfterTwoSeconds(kReversals[0]);
    runFor(300000);
    ASSERT_TRUE(cardAtRest());
    poll();
    ASSERT_TRUE(form->session().LimitFlags[kXPlus]);
    EXPECT_TRUE(QTest::qWaitFor([this] { return count(kLineXYZ) > 0; }));
    log().clear();
    const double atSwitch = profilePoint()[0];
    // Away from the switch: the polls while the table leaves it do not stop it.
    for (int pollCount = 0; pollCount < 10; ++pollCount) {
        runFor(30000);
        poll();
    }
    EXPECT_EQ(count(kStpMtn), 0u);
    EXPECT_LT(profilePoint()[0], atSwitch - 0.5);
    hold(kReversals[0], kXMinus, false);
}

TEST_F(JogReversalTest, AJogReleasedBeforeTheTableStandsStartsNothing) {
    openTable();
    for (const Reversal& how : kReversals) {
        SCOPED_TRACE(how.name);
        reverseAfterTwoSeconds(how);
        letTheWatchLook();
        hold(how, kXMinus, false);
        EXPECT_TRUE(activity().idle());
        runFor(1000000);
        const double stoodAt = profilePoint()[0];
        QTest::qWait(50); // a watch left running would start the line now
        runFor(500000);
        EXPECT_EQ(count(kLineXYZ), 0u);
        EXPECT_DOUBLE_EQ(profilePoint()[0], stoodAt) << "the table stands";
        expectEveryLineAccepted();
    }
}

// ---- G-code runs ----

// 40 mm along X at 600 mm/min: four seconds of motion, long enough to act on meanwhile.
constexpr const char* kLongRun = "N1 G90 G01 X40 Y0 F600\nN2 M30\n";
constexpr double kLongRunEndX = 40.0;
constexpr int kPumpInsideRun = 2000;

class TableGCodeRunTest : public TableFormTest {
protected:
    ~TableGCodeRunTest() override { FreeNodes(); }

    // The program saved and opened as the main window's active document.
    void openProgram(const std::string& program) {
        home.write("part.nc", program);
        ASSERT_NE(form->OpenDocument(QString::fromStdString(home.file("part.nc"))), nullptr);
    }
    // The table window opened, the program active, the table's Run pressed.
    void runProgram(const std::string& program) {
        openTable();
        openProgram(program);
        click("BT_Run");
        duringWait = nullptr;
    }
    // The table comes to rest (a stop decelerates) and then stands.
    void expectStanding() {
        constexpr int kRestChecks = 100000;
        for (int check = 0; check < kRestChecks && !cardAtRest(); ++check) {
            runFor(kServoCycleMicroseconds);
        }
        ASSERT_TRUE(cardAtRest());
        const double at = profilePoint()[0];
        runFor(1000000);
        EXPECT_DOUBLE_EQ(profilePoint()[0], at);
    }
    // Whether card axes 1 to 3 stand, and stay where they are while time passes.
    bool cardAxesStand() {
        std::array<std::int32_t, 3> before{};
        for (std::uint16_t axis = 1; axis <= 3; ++axis) {
            std::uint16_t status = 0;
            if (QX_Axis(axis) != crOk || QX_GetSts(&status) != crOk || (status & stsInMtn) != 0 ||
                QX_GetAtlPos(&before[axis - 1u]) != crOk) {
                return false;
            }
        }
        clock().advance(1000000);
        for (std::uint16_t axis = 1; axis <= 3; ++axis) {
            std::int32_t after = 0;
            if (QX_Axis(axis) != crOk || QX_GetAtlPos(&after) != crOk ||
                after != before[axis - 1u]) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(TableGCodeRunTest, AFirstStartWithoutTableSettingsGetsAStarterTableThatRuns) {
    std::filesystem::remove(home.file("XYTable.ini"));
    start();
    EXPECT_NE(home.read("XYTable.ini").find("[Map Axes]"), std::string::npos);
    form->session().CompilerSelect = kGCodeCompiler;
    openProgram("N1 G90 G01 X5 Y3 F600\nN2 X10\nN3 M30\n");
    action("Tb_Run")->trigger();
    // No complaint about the table's settings: only the run's own end.
    EXPECT_EQ(dialogs.boxTexts(), QStringList{runFinishedMessage().text});
    const auto at = profilePoint();
    EXPECT_NEAR(at[0], 10.0, 1e-6);
    EXPECT_NEAR(at[1], 3.0, 1e-6);
}

TEST_F(TableGCodeRunTest, TheMainWindowsRunRunsTheDocumentOnTheTable) {
    start();
    form->session().CompilerSelect = kGCodeCompiler;
    openProgram("N1 G90 G01 X5 Y3 F600\nN2 X10\nN3 M30\n");
    action("Tb_Run")->trigger();
    table = qobject_cast<TTableForm*>(form->toolWindow(ToolWindow::StageControl));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(dialogs.boxTexts().contains(runFinishedMessage().text))
        << dialogs.boxTexts().join("|").toStdString();
    EXPECT_TRUE(cardAtRest());
    const auto at = profilePoint();
    EXPECT_NEAR(at[0], 10.0, 1e-6);
    EXPECT_NEAR(at[1], 3.0, 1e-6);
    const std::string blocks = home.read("Blocks.txt");
    for (const char* block : {"N1G90G01X5Y3F600", "N2X10"}) {
        EXPECT_NE(blocks.find(block), std::string::npos) << block << " in " << blocks;
    }
    EXPECT_TRUE(activity().idle());
    EXPECT_EQ(PChain(), nullptr) << "the blocks are freed";
    EXPECT_TRUE(control("BT_Run")->isEnabled());
    EXPECT_TRUE(control("Bt_XInc")->isEnabled());
}

TEST_F(TableGCodeRunTest, ATableSettingTheLibraryCannotWorkWithIsShownOnOpeningAndRefusesARun) {
    // "[Initial]" without "Motion Acceleration": the NC library names it as the window opens,
    // and the run that follows is refused with the same text at line 0; the table stands.
    std::string settings = tableSettings(2);
    const std::string acceleration = "Motion Acceleration=60000\r\n";
    settings.erase(settings.find(acceleration), acceleration.size());
    home.write("XYTable.ini", settings);
    start();
    form->session().CompilerSelect = kGCodeCompiler;
    openProgram("N1 G90 G01 X5 Y3 F600\nN2 X10\nN3 M30\n");
    action("Tb_Run")->trigger();
    const char* const named = "XYTable.ini设置错误：[Initial]中缺少Motion Acceleration！";
    EXPECT_EQ(dialogs.boxTexts(),
              (QStringList{QString::fromUtf8(named),
                           ncErrorBox(kPrecompileErrorCaption, named, 0).text}));
    EXPECT_EQ(profilePoint(), (std::array<double, 4>{}));
}

TEST_F(TableGCodeRunTest, PauseHoldsTheTableAndRunResumesIt) {
    std::array<double, 4> pausedAt{};
    bool resumed = false;
    duringWait = [&](int pump) {
        if (pump == kPumpInsideRun) {
            EXPECT_FALSE(control("BT_Run")->isEnabled()) << "no second run beneath the first";
            EXPECT_FALSE(control("Bt_XInc")->isEnabled()) << "no jog beneath the run";
            log().clear();
            click("BT_Pause");
            EXPECT_EQ(activity().activity(), TableActivity::Paused);
        } else if (pump == 2 * kPumpInsideRun) {
            pausedAt = profilePoint();
        } else if (pump == 3 * kPumpInsideRun) {
            EXPECT_EQ(profilePoint(), pausedAt) << "the table stands while paused";
            // One stop, accepted: the pumps while the table slowed down sent no more.
            EXPECT_EQ(count(kStpMtn), 1u);
            EXPECT_TRUE(control("BT_Run")->isEnabled());
            click("BT_Run");
            resumed = activity().activity() == TableActivity::Run;
        }
    };
    runProgram(kLongRun);
    EXPECT_TRUE(resumed);
    EXPECT_GT(pausedAt[0], 0.0);
    EXPECT_LT(pausedAt[0], kLongRunEndX);
    EXPECT_NEAR(profilePoint()[0], kLongRunEndX, 1e-6);
    EXPECT_TRUE(dialogs.boxTexts().contains(runFinishedMessage().text));
    EXPECT_TRUE(activity().idle());
    EXPECT_EQ(PChain(), nullptr);
}

TEST_F(TableGCodeRunTest, StopEndsTheRunAndTheTableStands) {
    duringWait = [this](int pump) {
        if (pump == kPumpInsideRun) {
            log().clear();
            click("Bt_Stop");
        }
    };
    runProgram(kLongRun);
    expectStanding();
    EXPECT_EQ(count(kStpMtn), 1u) << "sent once, not on every pump while the table slowed";
    EXPECT_LT(profilePoint()[0], kLongRunEndX);
    EXPECT_FALSE(dialogs.boxTexts().contains(runFinishedMessage().text));
    EXPECT_TRUE(activity().idle());
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(control("BT_Run")->isEnabled());
}

TEST_F(TableGCodeRunTest, EscapeDuringARunLeavesTheWindowAndTheRunAlone) {
    bool shownAfterEscape = false;
    duringWait = [&](int pump) {
        if (pump == kPumpInsideRun) {
            log().clear();
            key(QEvent::KeyPress, Qt::Key_Escape);
            key(QEvent::KeyRelease, Qt::Key_Escape);
            shownAfterEscape = table->isVisible();
        }
    };
    runProgram(kLongRun);
    EXPECT_TRUE(shownAfterEscape);
    EXPECT_EQ(count(kStpMtn), 0u) << "the part program was not stopped";
    EXPECT_EQ(count(kReset), 0u) << "the card was not handed back";
    EXPECT_NEAR(profilePoint()[0], kLongRunEndX, 1e-6) << "the run went to its end";
    EXPECT_TRUE(dialogs.boxTexts().contains(runFinishedMessage().text));
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(form->session().TableWindowOpen);
    EXPECT_TRUE(activity().idle());
}

TEST_F(TableGCodeRunTest, ClosingTheWindowDuringARunStopsItAndClosesAfterTheLoopEnded) {
    std::size_t resetsInsideRun = 99;
    bool runLiveAfterClose = false;
    bool cardKeptInsideRun = true;
    duringWait = [&](int pump) {
        if (pump == kPumpInsideRun) {
            table->close();
            runLiveAfterClose = !activity().idle();
        }
        if (pump >= kPumpInsideRun) {
            resetsInsideRun = count(kReset);
            cardKeptInsideRun = cardKeptInsideRun && form->session().TableWindowOpen;
        }
    };
    runProgram(kLongRun);
    EXPECT_TRUE(runLiveAfterClose) << "the run's loop ends on its own";
    EXPECT_TRUE(cardKeptInsideRun) << "the card is handed back only after the loop";
    EXPECT_EQ(resetsInsideRun, 0u) << "nothing reset beneath the live run";
    EXPECT_EQ(count(kReset), 1u) << "the closing ran after it";
    EXPECT_FALSE(table->isVisible());
    EXPECT_FALSE(form->session().TableWindowOpen);
    EXPECT_TRUE(activity().idle());
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_LT(profilePoint()[0], kLongRunEndX);
}

TEST_F(TableGCodeRunTest, ClosingTheProgramDuringARunStopsItFirst) {
    std::size_t resetsInsideRun = 99;
    duringWait = [&](int pump) {
        if (pump == kPumpInsideRun) {
            form->close();
            resetsInsideRun = count(kReset);
        }
    };
    runProgram(kLongRun);
    EXPECT_EQ(resetsInsideRun, 0u);
    EXPECT_TRUE(activity().CloseRequested());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); })) << "the window stayed open";
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_LT(profilePoint()[0], kLongRunEndX);
}

// TERM as the system sends it, closing the program as kelmor/main.cpp wires it; the signal's
// handling before the test is put back after it.
class SignalCloser {
public:
    explicit SignalCloser(TMainForm& form) {
        sigaction(SIGTERM, nullptr, &before_);
        closer_.emplace();
        QObject::connect(&*closer_, &CloseOnSignal::closeRequested, &form,
                         &TMainForm::closeWithoutQuestions);
    }
    ~SignalCloser() {
        closer_.reset();
        sigaction(SIGTERM, &before_, nullptr);
    }
    SignalCloser(const SignalCloser&) = delete;
    SignalCloser& operator=(const SignalCloser&) = delete;

private:
    struct sigaction before_ {};
    std::optional<CloseOnSignal> closer_;
};

TEST_F(TableGCodeRunTest, AStopCloseOrSignalDuringAWaitThatLetsMessagesThroughNeverHangs) {
    enum class Request { Stop, CloseWindow, CloseProgram, Signal };
    struct Wait {
        const char* name;
        const char* stopButton;
        // Starts what waits; returns when it has ended.
        std::function<void()> begin;
        // Whether the wait under test is under way at this pump.
        std::function<bool()> reached;
    };
    const Wait waits[] = {
        // The first pump after the library started the list is inside the drain of a G92
        // block: nothing else of this program starts the motion before its last block.
        {"the drain before a G92 block", "Bt_Stop",
         [this] {
             openProgram(coordinateSettingProgram());
             click("BT_Run");
         },
         [this] { return count(qxprotocol::coord::kStartMotion) > 0; }},
        {"the homing's search for its switch", "Bt_StopManual", [this] { click("Bt_XHomePos"); },
         [] { return true; }},
    };
    pumpsBeforeGivingUp = 200000;
    for (const Wait& wait : waits) {
        for (const Request request :
             {Request::Stop, Request::CloseWindow, Request::CloseProgram, Request::Signal}) {
            const char* const requestNames[] = {"Stop", "a close of the window",
                                                "a close of the program", "TERM"};
            SCOPED_TRACE(std::string(requestNames[static_cast<int>(request)]) + " during " +
                         wait.name);
            installOperatorDialogs(&dialogs);
            openTable();
            std::optional<SignalCloser> closer;
            if (request == Request::Signal) {
                closer.emplace(*form);
            }
            int requestedAt = 0;
            pumps = 0;
            duringWait = [&](int pump) {
                if (requestedAt != 0 || !wait.reached()) {
                    return;
                }
                requestedAt = pump;
                switch (request) {
                case Request::Stop: click(wait.stopButton); break;
                case Request::CloseWindow: table->close(); break;
                case Request::CloseProgram: form->close(); break;
                case Request::Signal: std::raise(SIGTERM); break;
                }
            };
            wait.begin();
            duringWait = nullptr;
            ASSERT_GT(requestedAt, 0) << "the request came while it waited";
            EXPECT_LT(pumps, requestedAt + 2000) << "the wait ended soon after the request";
            EXPECT_EQ(PChain(), nullptr);
            EXPECT_TRUE(cardAxesStand());
            if (request == Request::Stop) {
                EXPECT_TRUE(activity().idle());
                EXPECT_TRUE(control("BT_Run")->isEnabled());
                form->close();
            }
            if (request == Request::CloseWindow) {
                EXPECT_FALSE(table->isVisible());
                form->close();
            }
            // The program closes as ever: the card reset, the start options saved.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }))
                << "the program stayed open";
            EXPECT_GE(count(kReset), 1u);
        }
    }
}

TEST_F(TableGCodeRunTest, ALimitSwitchNamesTheTableAxisTheMapPutsOnThatCardAxis) {
    // X on card axis 2 and Y on card axis 1; the positive switch of card axis 2 at X 3.
    std::string settings = tableSettings(2);
    settings.replace(settings.find("x=1\r\ny=2"), 9, "x=2\r\ny=1");
    settings.replace(settings.find("Map_a=100"), 9, "Map_b=100");
    settings.replace(settings.find("Map_b=100", settings.find("[Axis 2]")), 9, "Map_a=100");
    setSwitches(2, -200000, 300);
    home.write("XYTable.ini", settings);
    openTable();
    ASSERT_EQ(QX_Axis(2), crOk);
    ASSERT_EQ(QX_LmtsOn(), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    openProgram("G90 G01 X5 Y0 F6000\nM30\n");
    click("BT_Run");
    EXPECT_EQ(dialogs.boxTexts().join("|").toStdString(),
              cardStoppedMessage(0, 2, palvane::CardStopReason::kPositiveLimit).text.toStdString());
    EXPECT_LT(profilePoint()[0], 4.0);
    // The library's own account of the same stop names the same axes.
    home.write("next.nc", "G90 G01 X0 Y0 F6000\nM30\n");
    EXPECT_EQ(PreCompile(home.file("next.nc").c_str(), 1), 0);
    TErrorInfo error{nullptr, 0};
    GetErrorInfo(&error);
    const QString libraryText = ncErrorBox(kPrecompileErrorCaption, error.Msg, error.Line).text;
    EXPECT_TRUE(libraryText.contains(QStringLiteral("X轴（2号轴）正限位触发")))
        << libraryText.toStdString();
}

TEST_F(TableGCodeRunTest, AMapChangedInTheFileIsTheOneTheNextShowingNamesAStopBy) {
    // The window is made with X on card axis 1; the file then puts X on card axis 2, which the
    // library reads when the window is shown again.
    openTable();
    table->close();
    std::string settings = tableSettings(2);
    settings.replace(settings.find("x=1\r\ny=2"), 9, "x=2\r\ny=1");
    settings.replace(settings.find("Map_a=100"), 9, "Map_b=100");
    settings.replace(settings.find("Map_b=100", settings.find("[Axis 2]")), 9, "Map_a=100");
    home.write("XYTable.ini", settings);
    setSwitches(2, -200000, 300);
    action("Tb_StageControl")->trigger();
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(QX_Axis(2), crOk);
    ASSERT_EQ(QX_LmtsOn(), crOk);
    ASSERT_EQ(QX_Update(), crOk);
    dialogs.boxes.clear();
    openProgram("G90 G01 X5 Y0 F6000\nM30\n");
    click("BT_Run");
    EXPECT_EQ(dialogs.boxTexts().join("|").toStdString(),
              cardStoppedMessage(0, 2, palvane::CardStopReason::kPositiveLimit).text.toStdString());
}

// ---- homing keeps the axes it does not home ----

// Where card axis 1..4 stands by its own pulses, in millimetres from where the card was reset
// (100 pulses per millimetre): what a reading of that axis must agree with.
double millimetresOfCardAxis(std::uint16_t axis) {
    std::int32_t pulses = 0;
    EXPECT_EQ(QX_Axis(axis), crOk);
    EXPECT_EQ(QX_GetAtlPos(&pulses), crOk);
    return pulses / 100.0;
}

TEST_F(TableGCodeRunTest, HomingXLeavesYWhereAJogAMoveOrABlockTookItAndProgramsEndWhereTheySay) {
    setSwitches(1, -5000, 200000); // X's negative switch 50 mm away
    openTable();
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"jog",
         [this] {
             press("Bt_YInc");
             runFor(150000);
             release("Bt_YInc");
             runFor(2000000);
         }},
        {"incremental move",
         [this] {
             chooseIncrementalMode();
             control<QComboBox>("CB_IncUnit")->setCurrentText("10");
             click("Bt_YInc");
         }},
        {"single block",
         [this] {
             typeInto(control<QLineEdit>("Ed_Ye"), "10");
             click("btnRun");
         }},
    };
    for (const auto& [name, moveY] : moves) {
        SCOPED_TRACE(name);
        moveY();
        const double movedY = profilePoint()[1];
        ASSERT_GT(movedY, 1.0);
        ASSERT_NEAR(millimetresOfCardAxis(2), movedY, 0.02);
        dialogs.boxes.clear();
        click("Bt_XHomeNeg");
        EXPECT_EQ(dialogs.boxTexts(), QStringList{"回零完成"});
        EXPECT_NEAR(profilePoint()[0], 0.0, 1e-9);
        // Y never moved; its reading keeps within half a pulse (maps hold whole pulses).
        EXPECT_NEAR(profilePoint()[1], movedY, 0.0051);
        EXPECT_NEAR(millimetresOfCardAxis(2), movedY, 0.02);

        // An absolute program ends where it says: 5 mm from home on X, 3 mm on Y's own scale.
        const double homeX = millimetresOfCardAxis(1) - profilePoint()[0];
        openProgram("N1 G90 G01 X5 Y3 F600\nN2 M30\n");
        click("BT_Run");
        EXPECT_NEAR(profilePoint()[0], 5.0, 1e-6);
        EXPECT_NEAR(profilePoint()[1], 3.0, 1e-6);
        EXPECT_NEAR(millimetresOfCardAxis(1) - homeX, 5.0, 0.02);
        EXPECT_NEAR(millimetresOfCardAxis(2), 3.0, 0.02);

        // The next case starts on a card reset again.
        table->close();
        action("Tb_StageControl")->trigger();
        ASSERT_TRUE(table->isVisible());
        dialogs.boxes.clear();
    }
}

TEST_F(TableFormTest, TheLibrarysSecondStartAfterAHomingKeepsTheReadings) {
    setSwitches(1, -5000, 200000);
    openTable();
    click("Bt_XHomeNeg");
    ASSERT_EQ(dialogs.boxTexts(), QStringList{"回零完成"});
    // A move stopped by hand after the homing starts the library again underneath.
    chooseIncrementalMode();
    control<QComboBox>("CB_IncUnit")->setCurrentText("20");
    control<QComboBox>("Cb_Vel")->setCurrentText("2");
    std::array<double, 4> stoppedAt{};
    QTimer::singleShot(0, table, [this, &stoppedAt] {
        runFor(2000000);
        stoppedAt = profilePoint();
        click("Bt_StopManual");
    });
    click("Bt_YInc");
    EXPECT_FALSE(activity().TableHomingStarted()) << "the library was started again";
    ASSERT_GT(stoppedAt[1], 2.0);
    EXPECT_NEAR(profilePoint()[0], 0.0, 1e-6);
    EXPECT_NEAR(profilePoint()[1], stoppedAt[1], 0.01) << "the table stopped where it was";
    EXPECT_NEAR(millimetresOfCardAxis(2), profilePoint()[1], 0.02);
}

// ---- single blocks ----

class TableSingleBlockTest : public TableGCodeRunTest {
protected:
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    void chooseTypedInput() { control<QRadioButton>("RB_NCInput1")->click(); }
    void chooseMotionType(int index) {
        control<QComboBox>("CmbMoveModeSelect")->setCurrentIndex(index);
    }
    // The block's button, with the card log and the boxes fresh.
    void pressGo() {
        log().clear();
        dialogs.boxes.clear();
        click("btnRun");
    }
    // The single-block group's controls the operator could use now.
    bool singleBlockUsable() const {
        return control("btnRun")->isEnabled() && edit("edtNCCode")->isEnabled() &&
               control<QComboBox>("CmbMoveModeSelect")->isEnabled();
    }
    void expectAt(double x, double y) {
        const auto at = profilePoint();
        EXPECT_NEAR(at[0], x, 1e-6);
        EXPECT_NEAR(at[1], y, 1e-6);
    }
};

TEST_F(TableSingleBlockTest, ATypedLineMovesTheTableThereAndTheLineStartsAnew) {
    openTable();
    chooseTypedInput();
    typeInto(edit("edtNCCode"), "G90 G01 X3 Y4 F600");
    pressGo();
    expectAt(3.0, 4.0);
    EXPECT_TRUE(cardAtRest());
    EXPECT_EQ(dialogs.boxTexts(), QStringList{segmentFinishedMessage().text});
    EXPECT_EQ(edit("edtNCCode")->text(), "N10 ");
    EXPECT_EQ(home.read(kMdiProgramName), "G90 G01 X3 Y4 F600\r\nN9999 M30\r\n");
    EXPECT_EQ(PChain(), nullptr) << "the block's list is freed";
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(singleBlockUsable());
    EXPECT_TRUE(control("BT_Run")->isEnabled());
}

TEST_F(TableSingleBlockTest, ATypedLineThatDoesNotCompileShowsTheLibraryErrorAndMovesNothing) {
    openTable();
    chooseTypedInput();
    typeInto(edit("edtNCCode"), "G01 N20 X3 Y4 F600");
    pressGo();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].caption, "预编译错误");
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith("at line 1")) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(count(kLineXYZ), 0u);
    expectAt(0.0, 0.0);
    EXPECT_EQ(edit("edtNCCode")->text(), "G01 N20 X3 Y4 F600") << "the operator's line stays";
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(singleBlockUsable());
}

TEST_F(TableSingleBlockTest, EachMotionTypeOffersTheFieldsItReads) {
    openTable();
    const char* const fields[] = {"Ed_Xe", "Ed_Ye",    "Ed_Ze", "Ed_Xc",    "Ed_Yc",
                                  "Ed_Zc", "Ed_Angle", "Ed_R",  "Ed_ArcDir"};
    const std::pair<int, QStringList> cases[] = {
        {0, {"Ed_Xe", "Ed_Ye"}},
        {1, {"Ed_Ye", "Ed_Ze"}},
        {3, {"Ed_Xe", "Ed_Ye", "Ed_Ze"}},
        {4, {"Ed_Xc", "Ed_Yc", "Ed_Angle"}},
        {5, {"Ed_Xe", "Ed_Ye", "Ed_R", "Ed_ArcDir"}},
        {8, {"Ed_Xc", "Ed_Zc", "Ed_Angle"}},
        {9, {"Ed_Xe", "Ed_Ze", "Ed_R", "Ed_ArcDir"}},
    };
    EXPECT_EQ(control<QComboBox>("CmbMoveModeSelect")->count(), kMotionTypeCount);
    EXPECT_EQ(edit("Ed_Xc")->text(), "0.000");
    for (const auto& [type, offered] : cases) {
        SCOPED_TRACE(type);
        chooseMotionType(type);
        for (const char* field : fields) {
            const QString name = QString::fromLatin1(field);
            const QString label = QString(name).replace("Ed_", "Lb_");
            EXPECT_EQ(control<QWidget>(field)->isEnabled(), offered.contains(name)) << field;
            EXPECT_EQ(control<QWidget>(label.toLatin1().constData())->isEnabled(),
                      offered.contains(name))
                << label.toStdString();
        }
    }
}

TEST_F(TableSingleBlockTest, AParameterLineAndAClockwiseArcEndWhereTheFieldsSay) {
    openTable();
    typeInto(edit("Ed_Xe"), "4");
    typeInto(edit("Ed_Ye"), "5");
    pressGo();
    expectAt(4.0, 5.0);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{segmentFinishedMessage().text});
    EXPECT_TRUE(activity().idle());

    // From (4, 5) to (14, 5) with radius 5 about (9, 5): the card's clockwise sense (G02, sent
    // as -1) passes over the top of the chord.
    chooseMotionType(5);
    auto* direction = control<QComboBox>("Ed_ArcDir");
    ASSERT_EQ(direction->currentIndex(), 0);
    EXPECT_TRUE(direction->currentText().contains("-1"));
    EXPECT_TRUE(direction->currentText().contains("顺时针"));
    typeInto(edit("Ed_Xe"), "14");
    typeInto(edit("Ed_R"), "5");
    double highestY = -1e9;
    double lowestY = 1e9;
    duringWait = [&](int) {
        highestY = std::max(highestY, profilePoint()[1]);
        lowestY = std::min(lowestY, profilePoint()[1]);
    };
    pressGo();
    expectAt(14.0, 5.0);
    EXPECT_NEAR(highestY, 10.0, 0.05) << "clockwise from left to right goes over the top";
    EXPECT_GT(lowestY, 5.0 - 1e-6);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{segmentFinishedMessage().text});

    // Back: " 1逆时针" is G03, counter-clockwise, which from right to left runs over the top
    // again (the clockwise sense would run under the chord).
    direction->setCurrentIndex(1);
    EXPECT_TRUE(direction->currentText().contains("逆时针"));
    typeInto(edit("Ed_Xe"), "4");
    highestY = -1e9;
    lowestY = 1e9;
    pressGo();
    duringWait = nullptr;
    expectAt(4.0, 5.0);
    EXPECT_NEAR(highestY, 10.0, 0.05);
    EXPECT_GT(lowestY, 5.0 - 1e-6);
}

TEST_F(TableSingleBlockTest, AFieldThatFailsSendsNothingAndPointsAtTheField) {
    openTable();
    struct Case {
        int type;
        const char* field;
        const char* typed;
        QString message;
    };
    const Case cases[] = {
        {0, "Ed_Ye", "5x", "Please input correct number"},
        {3, "Ed_Ze", "", "Please input correct number"},
        {4, "Ed_Angle", "400", "Please input value between -360 and 360"},
        {7, "Ed_R", "r5", "Please input correct number"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.field);
        chooseMotionType(bad.type);
        typeInto(edit(bad.field), bad.typed);
        pressGo();
        EXPECT_EQ(dialogs.boxTexts(), QStringList{bad.message});
        EXPECT_TRUE(log().commands().empty()) << "no card call";
        EXPECT_EQ(table->focusWidget(), edit(bad.field));
        EXPECT_EQ(edit(bad.field)->text(), bad.typed) << "the input stays";
        EXPECT_TRUE(activity().idle());
        EXPECT_TRUE(singleBlockUsable());
        EXPECT_TRUE(control("BT_Run")->isEnabled());
        typeInto(edit(bad.field), "0.000");
    }
}

TEST_F(TableSingleBlockTest, AnAxisAtItsLimitSwitchRefusesTheBlockAndNamesTheAxis) {
    setSwitches(2, -200000, 0); // Y+ triggered where the table stands
    openTable();
    typeInto(edit("Ed_Xe"), "4");
    typeInto(edit("Ed_Ye"), "-4");
    pressGo();
    EXPECT_EQ(dialogs.boxTexts(),
              QStringList{blockRefusedMessage(1, 2, palvane::CardStopReason::kPositiveLimit).text});
    EXPECT_TRUE(dialogs.boxTexts().value(0).contains("Y axis (card axis 2)"));
    EXPECT_EQ(count(kLineXYZ), 0u) << "nothing sent";
    runFor(1000000);
    expectAt(0.0, 0.0);
    EXPECT_TRUE(activity().idle());
    EXPECT_TRUE(singleBlockUsable());
}

TEST_F(TableSingleBlockTest, AServoAlarmDuringABlockIsReportedAndTheNextBlockIsRefused) {
    openTable();
    // A following-error limit of one pulse: the first move trips the servo alarm of X.
    QX_Axis(1);
    QX_SetPosErr(1);
    QX_Update();
    typeInto(edit("Ed_Xe"), "20");
    typeInto(edit("Ed_Ye"), "0");
    pressGo();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxTexts()[0],
              cardStoppedMessage(0, 1, palvane::CardStopReason::kServoAlarm).text);
    EXPECT_TRUE(activity().idle());
    EXPECT_LT(profilePoint()[0], 20.0);

    pressGo();
    EXPECT_EQ(dialogs.boxTexts(),
              QStringList{blockRefusedMessage(0, 1, palvane::CardStopReason::kServoAlarm).text});
    EXPECT_EQ(count(kLineXYZ), 0u);
}

TEST_F(TableSingleBlockTest, TheSingleBlockIsHeldOffByOtherActivitiesAndHoldsTheRunControls) {
    openTable();
    // During a run (and while it is paused) the single block is out of reach.
    bool heldDuringRun = false;
    bool heldWhilePaused = false;
    duringWait = [&](int pump) {
        if (pump == kPumpInsideRun) {
            heldDuringRun =
                !singleBlockUsable() && !control<QGroupBox>("FlatGroupBox1")->isEnabled();
            click("BT_Pause");
            heldWhilePaused = !singleBlockUsable();
            click("btnRun");
            click("BT_Run");
        }
    };
    openProgram(kLongRun);
    click("BT_Run");
    duringWait = nullptr;
    EXPECT_TRUE(heldDuringRun);
    EXPECT_TRUE(heldWhilePaused);
    EXPECT_FALSE(dialogs.boxTexts().contains(segmentFinishedMessage().text));
    EXPECT_NEAR(profilePoint()[0], kLongRunEndX, 1e-6);
    EXPECT_TRUE(singleBlockUsable());

    // During a jog.
    press("Bt_YInc");
    EXPECT_FALSE(singleBlockUsable());
    release("Bt_YInc");
    EXPECT_TRUE(singleBlockUsable());

    // During a block the run controls, Pause and Stop included, are out of reach.
    bool runControlsHeld = false;
    bool looked = false;
    duringWait = [&](int) {
        if (!looked) {
            looked = true;
            runControlsHeld = !control("BT_Run")->isEnabled() &&
                              !control("BT_Pause")->isEnabled() &&
                              !control("Bt_Stop")->isEnabled() &&
                              !control("BT_ZeroCrd")->isEnabled() && !singleBlockUsable();
        }
    };
    const double startX = profilePoint()[0];
    typeInto(edit("Ed_Xe"), QString::number(startX - 10.0));
    typeInto(edit("Ed_Ye"), "0");
    pressGo();
    duringWait = nullptr;
    EXPECT_TRUE(looked);
    EXPECT_TRUE(runControlsHeld);
    EXPECT_TRUE(control("BT_Pause")->isEnabled());
    EXPECT_TRUE(control("Bt_Stop")->isEnabled());
    EXPECT_TRUE(control("BT_Run")->isEnabled());
}

TEST_F(TableSingleBlockTest, EnterInAFieldPressesNoButton) {
    openTable();
    openProgram("N1 G90 G01 X1 Y0 F600\nN2 M30\n");
    chooseTypedInput();
    for (const char* field : {"edtNCCode", "Ed_Xe"}) {
        SCOPED_TRACE(field);
        typeInto(edit(field), "1");
        log().clear();
        QTest::keyClick(edit(field), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxTexts().join("|").toStdString();
        EXPECT_TRUE(log().commands().empty()) << "no run, no block";
        EXPECT_TRUE(activity().idle());
        EXPECT_TRUE(table->isVisible());
    }
    expectAt(0.0, 0.0);
}

TEST_F(TableSingleBlockTest, TheArrowKeysEditATypedLineOrChooseATypeAndJogNothing) {
    openTable();
    chooseTypedInput();
    // Left held in a field that takes typing: its press, three repeats Qt marks, its release.
    struct Field {
        const char* name;
        QLineEdit* edit;
        const char* text;
    };
    const Field fields[] = {{"edtNCCode", edit("edtNCCode"), "G01 X5"},
                            {"Ed_Xe", edit("Ed_Xe"), "12.5"},
                            {"Cb_Vel", control<QComboBox>("Cb_Vel")->lineEdit(), "20.5"}};
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        typeInto(field.edit, field.text);
        field.edit->setFocus();
        // An editable list's line has the list as its focus.
        QWidget* focused = table->focusWidget();
        ASSERT_TRUE(focused == field.edit || focused == field.edit->parentWidget());
        log().clear();
        key(QEvent::KeyPress, Qt::Key_Left);
        EXPECT_TRUE(activity().idle()) << "no jog";
        for (int repeat = 0; repeat < 3; ++repeat) {
            key(QEvent::KeyRelease, Qt::Key_Left, true);
            key(QEvent::KeyPress, Qt::Key_Left, true);
        }
        key(QEvent::KeyRelease, Qt::Key_Left);
        QCoreApplication::processEvents();
        EXPECT_TRUE(log().commands().empty()) << "no card call";
        EXPECT_EQ(table->focusWidget(), focused);
        EXPECT_EQ(field.edit->cursorPosition(), static_cast<int>(std::strlen(field.text)) - 4)
            << "the cursor moved";
        EXPECT_EQ(field.edit->text(), field.text);
    }

    // The motion type list takes Down for its next item.
    auto* types = control<QComboBox>("CmbMoveModeSelect");
    types->setFocus();
    QTest::keyPress(types, Qt::Key_Down);
    EXPECT_TRUE(activity().idle()) << "no jog";
    QTest::keyRelease(types, Qt::Key_Down);
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(count(kLineXYZ), 0u);
}

} // namespace
} // namespace kelmor::test
