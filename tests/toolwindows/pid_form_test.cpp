// The PID tuning assistant against the simulated card on the virtual clock: its opening,
// the gain transfer and read-back, the test motions with their conversions, checks and
// stops, the plot tick, cursor and dump, the recorder, and the warning window.
#include "held_jog_key.h"
#include "main_form_fixture.h"
#include "pid_form.h"
#include "pid_jog.h"
#include "pid_plot.h"
#include "pid_plot_box.h"
#include "pid_test_motions.h"
#include "pid_warning_form.h"
#include "qx820.h"
#include "window_driver.h"

#include "platform/card_protocol.h"
#include "platform/message_hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace kelmor::test {
namespace {

namespace ac = qxprotocol::codes;
namespace fc = qxprotocol::codes;

// The card takes velocities and accelerations as integers with 16 fractional bits, so 1.0 pulse
// per cycle is sent as 65536 and 0.81 as 53084.
constexpr double kFixedPointOne = 65536.0;

// Truncation is towards zero, so a value and its negative give the same magnitude: 0.81 gives
// 53084 and -0.81 gives -53084, where rounding down would give -53085. The largest value converted
// in these tests, 9999.0, becomes 655294464 and still fits in 32 bits.
std::int32_t fixedPoint(double value) {
    return static_cast<std::int32_t>(std::trunc(value * kFixedPointOne));
}

// One gain field by its object name, with a text the write accepts. The refusal test puts the
// whole table back before each case, so that the field under test is the only one out of range.
struct GainDefault {
    const char* field;
    const char* text;
};
constexpr GainDefault kGainDefaults[] = {
    {"Ed_Kp", "20"},      {"Ed_Ki", "10"},        {"Ed_Kd", "20"},
    {"Ed_Kaff", "0"},     {"Ed_Kvff", "0"},       {"Ed_ILmt", "32767"},
    {"Ed_ELmt", "32767"}, {"Ed_OutLmt", "32767"}, {"Ed_Bias", "0"},
};

// Opens the assistant inside the real main form and plays its timers by hand. runCycles moves only
// the simulated card's clock, so a test that needs a timer's work calls the handler itself, with
// firstTick, StopTimerTimer or runTicks. What the window sent is then read from the card's command
// log, and what it told the user from dialogs.
class PidFormTest : public MainFormTest {
protected:
    // The key query goes first: one test installs a lambda that refers to a local variable, which
    // is gone by now, and closing the window must not be able to reach it. The window is closed
    // while the fixture's own members still exist.
    ~PidFormTest() override {
        installKeyDownQuery({});
        if (pid != nullptr && pid->isVisible()) {
            pid->close();
        }
        // The working directory belongs to the whole process, so a test that moved it must not
        // leave it moved for the next one. Where no test moved it, this sets the directory that
        // was current at construction.
        QDir::setCurrent(savedDirectory);
    }

    // The log is cleared after the main form's start and before the show, so it holds the window's
    // own opening commands. A test that counts a code the opening also sends, such as kLmtsOn,
    // must clear the log again first.
    TPIDForm& open() {
        start();
        pid = qobject_cast<TPIDForm*>(form->toolWindow(ToolWindow::PID));
        EXPECT_NE(pid, nullptr);
        log().clear();
        pid->show();
        return *pid;
    }
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only be used in a function that
    // returns void. A wrong object name is thus reported by name, and null is still returned to
    // the caller.
    template <typename T = QWidget> T* child(const char* name) const {
        T* found = pid->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    void key(QEvent::Type type, int code, bool autoRepeat = false) {
        sendKey(pid, type, code, autoRepeat);
    }
    // QLineEdit::setText emits neither textEdited nor editingFinished, so a text set this way does
    // not count as typed by the user.
    void setText(const char* name, const char* text) { edit(name)->setText(text); }
    // The pages by index: 0 is the trapezoid, 1 the triangle, 2 the S-curve, 3 the sine and 4 the
    // position step.
    void page(int index) { child<QTabWidget>("PC_TestMotionSelect")->setCurrentIndex(index); }
    // Arguments the card took for a command code since the log was cleared.
    std::vector<std::int32_t> argumentsOf(std::uint16_t code) {
        std::vector<std::int32_t> arguments;
        for (const auto& request : log().commands()) {
            if (request.code == code) {
                arguments.push_back(request.argument);
            }
        }
        return arguments;
    }
    // Asked from the card each time and not kept, because a reset puts the card back to its own
    // cycle until the window configures it again. With the configuration used here it is 162 µs.
    std::int64_t cycle() { return card().firmware().sampleTimeMicroseconds(); }
    void runCycles(std::int64_t cycles) { clock().advance(cycles * cycle()); }
    // Runs the test's first timer tick, as MtnTimer would.
    void firstTick() { pid->testMotions().MtnTimerTimer(); }
    // The dump is written under a relative name, so it lands in the current directory. A test that
    // dumps calls this first, and the destructor moves back.
    void useTemporaryDirectory() {
        savedDirectory = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(home.path()));
    }
    // Opened without the text flag, so the CR LF line ends stay in the bytes and can be compared.
    // A file that cannot be opened gives the same empty result as an empty file.
    QByteArray fileBytes(const char* name) const {
        QFile file(QDir::current().filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Lets the virtual clock run in plot ticks of 8 ms, each tick run as the drawing timer
    // would run it while it is active.
    void runTicks(std::int64_t microseconds) {
        // The drawing delay is in milliseconds and the virtual clock counts microseconds, hence
        // the factor of 1000.
        constexpr std::int64_t kTick = PidPlot::kDrawingDelayMs * 1000;
        for (std::int64_t elapsed = 0; elapsed < microseconds; elapsed += kTick) {
            // The last step is cut to what remains, so the clock advances by exactly the time
            // asked for: 300000 µs are 37 steps of 8000 and one of 4000.
            clock().advance(std::min(kTick, microseconds - elapsed));
            // Asked again at each step, because a tick can end the test, as a servo alarm does.
            // From then on the time still passes but nothing more is drawn or reported.
            if (pid->drawingTimer()->isActive()) {
                pid->plot().DrawingTimerTimer();
            }
        }
    }
    // One column of the dump, by its heading.
    std::vector<double> dumpColumn(const char* heading) {
        const QList<QByteArray> lines = fileBytes("DumpData.txt").split('\n');
        std::vector<double> values;
        if (lines.isEmpty()) {
            return values;
        }
        // Each heading is two words, while a value below it is one. After the split, headings are
        // therefore compared in pairs and the pair's index is halved: in "Actual Pos Profile Vel"
        // the second heading starts at word 2 and is column 1 of the values.
        const QList<QByteArray> headings = lines[0].simplified().split(' ');
        qsizetype column = -1;
        for (qsizetype i = 0; i + 1 < headings.size(); i += 2) {
            if (headings[i] + " " + headings[i + 1] == heading) {
                column = i / 2;
            }
        }
        EXPECT_GE(column, 0) << heading;
        for (qsizetype line = 1; line < lines.size() && column >= 0; ++line) {
            const QList<QByteArray> fields = lines[line].simplified().split(' ');
            // The piece after the last line end is empty and splits into a single field, so for a
            // column beyond the first it adds no value. The CR left at the end of each line has
            // already been removed by simplified().
            if (fields.size() > column) {
                values.push_back(fields[column].toDouble());
            }
        }
        return values;
    }
    // A store of two samples of actual position and profile velocity, as a test leaves it.
    void storeTwoSamples() {
        // The two bits name the signals the store counts as sampled, and the dump leaves out a
        // ticked signal whose bit is not set. Count has to match the number of values put in each
        // column below.
        pid->plot().Store.start(0x01 | 0x10);
        TSampleBlock& block = pid->plot().Store.current();
        block.Count = 2;
        block.ActualPos = {100, -7};
        block.ProfileVel = {0.5, -1.25};
        pid->plot().Store.closeCurrent();
    }
    // Pixels of the white text (light grey where smoothed) in the plot's columns [from, to).
    int whitePixels(int from, int to) const {
        // The range is cut to the canvas, since pixelColor is only valid inside the image.
        const QImage& canvas = pid->plotBox()->canvas();
        int count = 0;
        for (int x = std::max(0, from); x < std::min(to, canvas.width()); ++x) {
            for (int y = 0; y < canvas.height(); ++y) {
                const QColor colour = canvas.pixelColor(x, y);
                const bool grey = colour.red() == colour.green() && colour.green() == colour.blue();
                // Equal channels leave out the yellow cursor line, whose blue is 0, and coloured
                // traces. The threshold of 100 leaves out a dark background while still counting
                // the smoothed edges of the letters.
                count += grey && colour.red() > 100 ? 1 : 0;
            }
        }
        return count;
    }
    // True only when the label is red and the image is hidden as well. isVisibleTo asks whether
    // the image would show along with the window, so the answer does not depend on the window
    // being on the screen.
    bool cpuIsRed() const {
        return child<QLabel>("Lb_Cpu")->styleSheet().contains("FF0000") &&
               !child<QLabel>("Img_CPUStrong")->isVisibleTo(pid);
    }

    // Null until the window has been looked up. A test that does not use open() sets it itself, so
    // that the destructor can still close the window.
    TPIDForm* pid = nullptr;
    QString savedDirectory = QDir::currentPath();
};

// ---- opening, gains, jog ----

TEST_F(PidFormTest, OpeningResetsAndSetsUpTheCardThenSendsTheDefaultGains) {
    // open() is not used here, because the poll timer and the Kp field must be changed between the
    // main form's start and the window's show. The show then has to stop the timer and replace 999
    // by the default 20.
    start();
    form->statusFrame()->timer()->start();
    pid = qobject_cast<TPIDForm*>(form->toolWindow(ToolWindow::PID));
    setText("Ed_Kp", "999");
    log().clear();
    pid->show();
    EXPECT_FALSE(form->statusFrame()->timer()->isActive());
    // The axis number is part of the command code, so kAxis1 + 1 selects axis 2. The axes are set
    // up in the order 2, 3, 4, 1, each selected before its three commands, which leaves axis 1
    // selected for what follows. The gains come after that, then one kUpdate for all of them, and
    // kAxisOn last.
    const std::vector<std::uint16_t> expected = {
        fc::kReset,      ac::kSetSmplTm,  fc::kEncSns,    fc::kLmtSns,     fc::kAxis1 + 1,
        ac::kDrvRst,     ac::kSetIntrMsk, ac::kClrSts,    fc::kAxis1 + 2,  ac::kDrvRst,
        ac::kSetIntrMsk, ac::kClrSts,     fc::kAxis1 + 3, ac::kDrvRst,     ac::kSetIntrMsk,
        ac::kClrSts,     fc::kAxis1,      ac::kDrvRst,    ac::kSetIntrMsk, ac::kClrSts,
        ac::kAuStpOn,    ac::kLmtsOn,     fc::kAxis1,     fc::kGetSts,     fc::kAxis1,
        ac::kSetKp,      ac::kSetKi,      ac::kSetKd,     ac::kSetKaff,    ac::kSetKvff,
        ac::kSetMtrBias, ac::kSetILmt,    ac::kSetMtrLmt, ac::kSetPosErr,  ac::kUpdate,
        ac::kAxisOn};
    std::vector<std::uint16_t> codes;
    for (const auto& request : log().commands()) {
        // Only a reset that opens the list is kept. Later ones are skipped, so the comparison does
        // not depend on how many resets the opening sends.
        if (request.code != fc::kReset || codes.empty()) {
            codes.push_back(request.code);
        }
    }
    EXPECT_EQ(codes, expected);
    // The reset put the card back to its own cycle; the window's conversions use this one.
    EXPECT_EQ(cycle(), 162);
    EXPECT_EQ(edit("Ed_Kp")->text(), "20");
    EXPECT_EQ(argumentsOf(ac::kSetKp), std::vector<std::int32_t>{20});
    EXPECT_TRUE(pid->PIDWrittenOk);
}

TEST_F(PidFormTest, GainsAreWrittenToTheChosenAxisAndReadBackAsUnsignedWords) {
    open();
    child<QComboBox>("Cb_CurrentAxis")->setCurrentIndex(2);
    // The handler is called directly, so the test does not rely on a change of index made by code
    // reaching it. The box counts from 0 and CurrentAxis from 1: index 2 is axis 3. The simulated
    // card's storedValue counts from 0 again.
    pid->plot().Cb_CurrentAxisChange(2);
    EXPECT_EQ(form->session().currentCardConfig().CurrentAxis, 3);
    setText("Ed_Kp", "150");
    setText("Ed_Kd", "32767");
    setText("Ed_Bias", "7");
    child<QPushButton>("Bt_WritePID")->click();
    EXPECT_EQ(card().firmware().storedValue(2, ac::kSetKp), 150);
    EXPECT_EQ(card().firmware().storedValue(2, ac::kSetKd), 32767);
    EXPECT_EQ(card().firmware().storedValue(2, ac::kSetMtrBias), 7);

    ASSERT_EQ(QX_Axis(3), crOk);
    // Written past the window, to give the read-back values the window itself would refuse to
    // send. The bias of -5 comes back as the 16-bit word 65536 - 5 = 65531, and Ki is above the
    // limit of 32768 that holds for writing.
    ASSERT_EQ(QX_SetMtrBias(-5), crOk);
    ASSERT_EQ(QX_SetKi(65535), crOk);
    // A different text in the field proves that the read replaces it by the card's 150 and does
    // not just leave the old entry standing.
    setText("Ed_Kp", "1");
    child<QPushButton>("Bt_ReadPID")->click();
    EXPECT_EQ(edit("Ed_Kp")->text(), "150");
    EXPECT_EQ(edit("Ed_Bias")->text(), "65531");
    EXPECT_EQ(edit("Ed_Ki")->text(), "65535");
}

TEST_F(PidFormTest, GainsTakeZeroTo32768AndTheBiasStopsAtThePositiveWord) {
    open();
    // 32768 is the upper end of the range and is still accepted. It reaches the card as the word
    // 0x8000.
    setText("Ed_Kp", "32768");
    setText("Ed_OutLmt", "32768");
    dialogs.boxes.clear();
    pid->Bt_WritePIDClick();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(pid->PIDWrittenOk);
    EXPECT_EQ(card().firmware().storedValue(0, ac::kSetKp), 0x8000);
    EXPECT_EQ(card().firmware().storedValue(0, ac::kSetMtrLmt), 0x8000);

    struct Refused {
        const char* field;
        const char* text;
        const char* message;
    };
    // Each row holds one value outside its field's range, at the edge or far beyond it. The bias
    // has its own limit and its own message, one lower than the gains.
    const Refused refused[] = {
        {"Ed_Kp", "32769", "Please input value between 0 and 32768"},
        {"Ed_ILmt", "-1", "Please input value between 0 and 32768"},
        {"Ed_ELmt", "70000", "Please input value between 0 and 32768"},
        // 32768 would reach the card as the full negative bias.
        {"Ed_Bias", "32768", "Please input value between 0 and 32767"},
        {"Ed_Bias", "-1", "Please input value between 0 and 32767"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(std::string(r.field) + " " + r.text);
        // Every field is put back first, so an entry left by the row before cannot cause the
        // refusal or add a second message.
        for (const GainDefault& gain : kGainDefaults) {
            setText(gain.field, gain.text);
        }
        setText(r.field, r.text);
        dialogs.boxes.clear();
        log().clear();
        pid->Bt_WritePIDClick();
        ASSERT_EQ(dialogs.boxTexts(), QStringList{r.message});
        // The fields are checked before anything is sent, so one bad entry leaves the card without
        // a half-written set of gains.
        EXPECT_TRUE(log().commands().empty());
        EXPECT_FALSE(pid->PIDWrittenOk);
        // hasFocus() is true only in the active window, and the test's window may never become
        // active. In that case the focus is not judged.
        EXPECT_TRUE(edit(r.field)->hasFocus() || !pid->isActiveWindow());
    }
    // The other fields still hold their defaults from the last row, so this message comes from the
    // text that is not a number, and it differs from the range messages.
    setText("Ed_Bias", "x");
    dialogs.boxes.clear();
    pid->Bt_WritePIDClick();
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input correct number"});
}

TEST_F(PidFormTest, ARefusedAxisOnIsReportedAndAJogThenDoesNotMove) {
    open();
    card().faults().refusedCodes.insert(ac::kAxisOn);
    dialogs.boxes.clear();
    pid->Bt_WritePIDClick();
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Axis on failed"});
    EXPECT_FALSE(pid->PIDWrittenOk);

    dialogs.boxes.clear();
    log().clear();
    // The press writes the gains again before it moves anything. The refused axis-on therefore
    // shows twice, once as the write's own message and once as the jog's, and no target position
    // is sent. No release follows, so btnRun is still disabled at the end.
    pid->jog().Bt_XIncMouseDown();
    EXPECT_EQ(dialogs.boxTexts(),
              (QStringList{"Axis on failed", "Error in writing PID parameters"}));
    EXPECT_TRUE(argumentsOf(ac::kSetPos).empty());
    EXPECT_FALSE(child<QPushButton>("btnRun")->isEnabled());
}

TEST_F(PidFormTest, TheRightArrowJogsWhileHeldAndALeftPressMeanwhileIsIgnored) {
    open();
    // The arrow-key tests set this flag before the first press. Closing the window clears it.
    pid->PIDKeysActive = true;
    QKeyEvent rightDown(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(pid, &rightDown);
    EXPECT_TRUE(pid->jog().PIDRightKeyHeld);
    // A jog is a move to a target far out of reach, 99999999 pulses or about 1000 km at 100 pulses
    // per millimetre, which the release then cuts short with a smooth stop. The sign of the target
    // is the direction.
    EXPECT_EQ(argumentsOf(ac::kSetPos), std::vector<std::int32_t>{99999999});
    QKeyEvent leftDown(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(pid, &leftDown);
    EXPECT_EQ(argumentsOf(ac::kSetPos).size(), 1u);
    QKeyEvent rightUp(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(pid, &rightUp);
    EXPECT_FALSE(pid->jog().PIDRightKeyHeld);
    EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
    EXPECT_FALSE(child<QPushButton>("Bt_TestMtnStop")->isEnabled()) << "no test runs";
    EXPECT_TRUE(child<QPushButton>("btnRun")->isEnabled());
}

TEST_F(PidFormTest, AHeldArrowKeyIsOneJogAndLeavesTheFocusedControlAlone) {
    open();
    pid->PIDKeysActive = true;
    // What the X server answers when the window asks whether the key is still down.
    bool serverHoldsKey = true;
    // The answer is captured by reference, so changing serverHoldsKey below changes what the
    // window is told. The fixture's destructor removes the lambda again.
    installKeyDownQuery(
        [&serverHoldsKey](const QKeyEvent&) { return std::optional<bool>(serverHoldsKey); });
    // The test-motion pages have the focus: Right would show the next page.
    auto* pages = child<QTabWidget>("PC_TestMotionSelect");
    pages->tabBar()->setFocus();
    ASSERT_EQ(pid->focusWidget(), pages->tabBar());
    const int page = pages->currentIndex();
    // Right held: the repeats Qt marks, and release and press pairs it has not marked, their
    // press read late, while the server holds the key down.
    key(QEvent::KeyPress, Qt::Key_Right);
    for (int repeat = 0; repeat < 5; ++repeat) {
        key(QEvent::KeyRelease, Qt::Key_Right, true);
        key(QEvent::KeyPress, Qt::Key_Right, true);
        // Unlike the pair above, this release carries no repeat mark and looks like a real one.
        // Only the server's answer tells the window that the key is still down.
        key(QEvent::KeyRelease, Qt::Key_Right);
        // Lets queued events run between the release and its late press, so a stop that was only
        // put off to the event loop would show up in the log.
        QCoreApplication::processEvents();
        key(QEvent::KeyPress, Qt::Key_Right);
    }
    EXPECT_TRUE(argumentsOf(ac::kSmthStp).empty()) << "no stop while the key is held";
    // The same unmarked release as in the loop, but now the server says the key is up, so this one
    // ends the jog.
    serverHoldsKey = false;
    key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(argumentsOf(ac::kSetPos), std::vector<std::int32_t>{99999999}) << "one jog";
    EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
    EXPECT_FALSE(pid->jog().PIDRightKeyHeld);
    EXPECT_EQ(pages->currentIndex(), page) << "the page stays";
    // The first press moved the focus to the jog button, which is why the repeats no longer reach
    // the tab bar.
    EXPECT_EQ(pid->focusWidget(), child<QPushButton>("Bt_XInc"));
}

TEST_F(PidFormTest, InAFieldTheArrowKeysMoveTheCursorAndJogNothing) {
    open();
    pid->PIDKeysActive = true;
    // One field from the gains and one from a test-motion page, since both kinds must keep the
    // arrow keys for themselves.
    for (const char* name : {"Ed_Kp", "Ed_Vel1"}) {
        SCOPED_TRACE(name);
        QLineEdit* field = edit(name);
        field->setText("32767");
        field->setFocus();
        ASSERT_EQ(pid->focusWidget(), field);
        log().clear();
        // Left held: its press, two repeats Qt marks, its release.
        key(QEvent::KeyPress, Qt::Key_Left);
        for (int repeat = 0; repeat < 2; ++repeat) {
            key(QEvent::KeyRelease, Qt::Key_Left, true);
            key(QEvent::KeyPress, Qt::Key_Left, true);
        }
        key(QEvent::KeyRelease, Qt::Key_Left);
        EXPECT_TRUE(log().commands().empty()) << "no card call";
        EXPECT_FALSE(pid->jog().PIDLeftKeyHeld);
        // setText leaves the cursor behind the last of the five digits. The press and the two
        // repeats each move it one to the left, from 5 to 2, and releases do not move it.
        EXPECT_EQ(field->cursorPosition(), 2);
        EXPECT_EQ(pid->focusWidget(), field);
    }
}

TEST_F(PidFormTest, AnArrowJogStopsWhenTheWindowLosesTheKeyboard) {
    open();
    pid->PIDKeysActive = true;
    QKeyEvent leftDown(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(pid, &leftDown);
    ASSERT_TRUE(pid->jog().PIDLeftKeyHeld);
    ASSERT_FALSE(pid->isActiveWindow());
    // The window is not active in this test, so an ActivationChange sent by hand tells it that it
    // has lost the keyboard. The jog must stop here, because the key's release would go to another
    // window.
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(pid, &deactivated);
    EXPECT_FALSE(pid->jog().PIDLeftKeyHeld);
    EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
}

TEST_F(PidFormTest, AnArrowPressedWhileAnotherWindowHasTheKeyboardStartsNoJog) {
    open();
    pid->PIDKeysActive = true;
    ASSERT_FALSE(pid->isActiveWindow());
    // The window was just as inactive in the test before, and there the press did start a jog.
    // What makes the difference is that the change of activation arrives before the press.
    QEvent deactivated(QEvent::ActivationChange); // a question of the window took the keyboard
    QApplication::sendEvent(pid, &deactivated);
    log().clear();
    QKeyEvent leftDown(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(pid, &leftDown);
    EXPECT_FALSE(pid->jog().PIDLeftKeyHeld);
    EXPECT_TRUE(log().commands().empty());
}

TEST_F(PidFormTest, AfterAJogNoTestRunsAndTheStopButtonSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<void()> release;
    };
    // The lambdas look up their buttons only when they run, so the table can be built before
    // open() has set pid.
    const Case cases[] = {
        {"Inc button", [this] { QTest::mousePress(child<QPushButton>("Bt_XInc"), Qt::LeftButton); },
         [this] { QTest::mouseRelease(child<QPushButton>("Bt_XInc"), Qt::LeftButton); }},
        {"Dec button", [this] { QTest::mousePress(child<QPushButton>("Bt_XDec"), Qt::LeftButton); },
         [this] { QTest::mouseRelease(child<QPushButton>("Bt_XDec"), Qt::LeftButton); }},
        {"Right arrow", [this] { key(QEvent::KeyPress, Qt::Key_Right); },
         [this] { key(QEvent::KeyRelease, Qt::Key_Right); }},
    };
    open();
    pid->PIDKeysActive = true;
    // A step test ran and was stopped: its samples are there to read with the cursor.
    page(4);
    pid->testMotions().Bt_Singletest4Click();
    firstTick();
    // Five ticks of 40 samples stay below the 80 at which a tick is still accepted, and give 200
    // samples. At four samples per column that is 50 columns, so column 10 used below has a
    // sample.
    for (int tick = 0; tick < 5; ++tick) {
        runCycles(40);
        pid->plot().DrawingTimerTimer();
    }
    pid->testMotions().StopTimerTimer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        c.press();
        ASSERT_EQ(argumentsOf(ac::kSetPos).size(), 1u) << "the jog started";
        EXPECT_FALSE(child<QPushButton>("btnRun")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("Bt_TestMtnStop")->isEnabled());
        runCycles(2000);
        c.release();
        EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
        EXPECT_TRUE(child<QPushButton>("btnRun")->isEnabled());
        EXPECT_TRUE(child<QTabWidget>("PC_TestMotionSelect")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("Bt_TestMtnStop")->isEnabled()) << "no test to stop";
        // Idle again: the cursor reads the stored samples.
        pid->plot().Bt_DisplayClrClick();
        // The display was cleared just before, so the yellow pixel comes from this click and not
        // from the line drawn in the previous case.
        pid->plot().PB1MouseDown(10);
        EXPECT_EQ(pid->plotBox()->canvas().pixelColor(10, 2), QColor(Qt::yellow));
        runCycles(2000);
    }
}

TEST_F(PidFormTest, AJogPressedWhileTheLastOneStillStopsDrivesTheAxisAtOnce) {
    struct Case {
        const char* name;
        int first;
        int second;
        int direction; // of the second jog
    };
    const Case cases[] = {
        {"right, then right again", Qt::Key_Right, Qt::Key_Right, 1},
        {"right, then left", Qt::Key_Right, Qt::Key_Left, -1},
        {"left, then right", Qt::Key_Left, Qt::Key_Right, 1},
    };
    open();
    pid->PIDKeysActive = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(QEvent::KeyPress, c.first);
        runCycles(3000); // at the manual speed
        key(QEvent::KeyRelease, c.first);
        std::uint16_t status = 0;
        ASSERT_EQ(QX_GetSts(&status), crOk);
        // Without this the test could pass without testing anything: the second press has to come
        // while the axis is still moving from the first.
        ASSERT_NE(status & stsInMtn, 0) << "the first jog still stops";
        log().clear();
        key(QEvent::KeyPress, c.second);
        EXPECT_EQ(argumentsOf(ac::kSetPos), std::vector<std::int32_t>{c.direction * 99999999});
        // Read right after the press, when in the reversing cases the axis may still be moving the
        // old way. The limit of 500 pulses below leaves room for braking and speeding up again.
        std::int32_t from = 0;
        ASSERT_EQ(QX_GetAtlPos(&from), crOk);
        runCycles(3000);
        std::int32_t to = 0;
        ASSERT_EQ(QX_GetAtlPos(&to), crOk);
        ASSERT_EQ(QX_GetSts(&status), crOk);
        EXPECT_EQ(status & stsHostCmdErr, 0) << "the card took the jog";
        // 3000 cycles of 162 µs at 20 mm/s and 100 pulses per millimetre: nearly 1000 pulses.
        EXPECT_GT(c.direction * (to - from), 500);
        key(QEvent::KeyRelease, c.second);
        // 20000 cycles are 3.24 s, enough for the axis to come to rest, so each case starts from
        // standstill.
        runCycles(20000);
    }
}

TEST_F(PidFormTest, TheToolbarItemShowsTheAssistantModally) {
    start();
    pid = qobject_cast<TPIDForm*>(form->toolWindow(ToolWindow::PID));
    bool shownModally = false;
    // The trigger below does not return until the modal window closes. This call is queued
    // beforehand and runs inside the window's own event loop, where it notes the state and closes
    // the window. Without it the test would hang.
    QTimer::singleShot(0, pid, [this, &shownModally] {
        shownModally = pid->isVisible() && QApplication::activeModalWidget() == pid;
        pid->close();
    });
    action("Tb_PID")->trigger();
    EXPECT_TRUE(shownModally);
    EXPECT_FALSE(pid->isVisible());
    // Closing the assistant starts both timers again. They are stopped so that neither fires after
    // the test's checks.
    form->statusFrame()->timer()->stop();
    form->startupTimer()->stop();
}

TEST_F(PidFormTest, ClosingResetsAndClosesTheCardAndRunsTheFirstShowSequenceAgain) {
    open();
    // The window is closed in the middle of a running test, so the close has timers to stop and
    // controls to release, not just a window to hide.
    pid->testMotions().btnRunClick();
    ASSERT_TRUE(pid->mtnTimer()->isActive());
    log().clear();
    pid->close();
    EXPECT_FALSE(pid->mtnTimer()->isActive());
    EXPECT_FALSE(pid->drawingTimer()->isActive());
    EXPECT_TRUE(form->statusFrame()->timer()->isActive());
    EXPECT_TRUE(form->startupTimer()->isActive()); // the first-show sequence's timer
    const auto commands = log().commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().code, fc::kReset);
    EXPECT_GE(log().countCommands(fc::kReset), 2u); // and the re-opening's reset
    EXPECT_FALSE(pid->PIDKeysActive);
    EXPECT_TRUE(child<QPushButton>("btnRun")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Bt_TestMtnStop")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("Cb_APos")->isEnabled());
    form->statusFrame()->timer()->stop();
    form->startupTimer()->stop();
}

// ---- test motions ----

TEST_F(PidFormTest, TheDefaultTrapezoidSendsTheConvertedAccelerationThenVelocityEveryHalfCycle) {
    open();
    pid->testMotions().btnRunClick();
    EXPECT_DOUBLE_EQ(pid->testMotions().TestTravel, 12.5);
    EXPECT_EQ(pid->testMotions().Scales.TravelPulses, 1250);
    // The start sends only the acceleration: 2000 mm/s² at 100 pulses per millimetre and a 162 µs
    // cycle is 2000 × 100 × 162² × 1e-12 = 0.0052488 pulses per cycle², or 343 in fixed point. The
    // first velocity waits for the timer, 50 ms later.
    EXPECT_EQ(argumentsOf(ac::kSetAcc), std::vector<std::int32_t>{fixedPoint(0.0052488)});
    EXPECT_TRUE(argumentsOf(ac::kSetVel).empty());
    EXPECT_EQ(pid->mtnTimer()->interval(), 50);
    EXPECT_TRUE(pid->drawingTimer()->isActive());
    firstTick();
    // 50 mm/s is 50 × 100 × 162e-6 = 0.81 pulses per cycle. Held for the 250 ms half cycle it
    // covers the 12.5 mm of TestTravel, and each further tick turns the sign round.
    EXPECT_EQ(argumentsOf(ac::kSetVel), std::vector<std::int32_t>{fixedPoint(0.81)});
    EXPECT_EQ(pid->mtnTimer()->interval(), 250);
    firstTick();
    EXPECT_EQ(argumentsOf(ac::kSetVel).back(), fixedPoint(-0.81));
    EXPECT_FALSE(child<QPushButton>("btnRun")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("Cb_APos")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("Bt_ShowUp")->isEnabled());
}

TEST_F(PidFormTest, TheWarningWindowContinuesOrEndsTheStartAndItsTitleBarCancels) {
    open();
    setText("Ed_Acc1", "100");
    auto* warning = qobject_cast<TPIDWarningForm*>(form->toolWindow(ToolWindow::PIDWarning));
    ASSERT_NE(warning, nullptr);
    // The start blocks while the warning is open, so the answer has to be queued before it and
    // runs inside the warning's event loop. It is captured by value, because the function object
    // passed in no longer exists when the timer fires.
    const auto answerWith = [warning](std::function<void()> answer) {
        QTimer::singleShot(0, warning, [warning, answer] {
            EXPECT_TRUE(warning->isVisible());
            EXPECT_TRUE(warning->findChild<QLabel*>("Warn1")->isVisibleTo(warning));
            answer();
        });
    };
    answerWith([warning] { warning->findChild<QPushButton*>("FlatButton1")->click(); });
    pid->testMotions().btnRunClick();
    EXPECT_TRUE(pid->mtnTimer()->isActive());
    pid->testMotions().Bt_TestMtnStopClick();

    // The title bar first, straight after a "continue": the earlier answer must not count.
    for (const bool byTitleBar : {true, false}) {
        log().clear();
        answerWith([warning, byTitleBar] {
            if (byTitleBar) {
                warning->close();
            } else {
                warning->findChild<QPushButton*>("FlatButton2")->click();
            }
        });
        pid->testMotions().btnRunClick();
        EXPECT_FALSE(pid->mtnTimer()->isActive()) << byTitleBar;
        // A refused warning ends the start before the profile mode is sent, so none of the
        // motion's own commands may be in the log.
        EXPECT_TRUE(argumentsOf(fc::kPrflV).empty()) << byTitleBar;
        EXPECT_EQ(argumentsOf(ac::kLmtsOn).size(), 1u); // the common start only
    }
}

TEST_F(PidFormTest, TheTriangleSwingsSymmetricallyFromAHalfLengthFirstStretch) {
    open();
    page(1);
    pid->testMotions().btnRunClick();
    EXPECT_DOUBLE_EQ(pid->testMotions().TestTravel, 12.5);
    // Peak velocity 50 mm/s either way, in pulses per cycle.
    EXPECT_NEAR(pid->testMotions().Scales.ScaleVelMax, 0.81, 1e-12);
    EXPECT_NEAR(pid->testMotions().Scales.ScaleVelMin, -0.81, 1e-12);
    firstTick();
    // A speed far above anything the axis reaches, so it keeps accelerating until the timer turns
    // it round. The peak comes from time and acceleration alone: 200 mm/s² for 0.25 s gives 50
    // mm/s.
    EXPECT_EQ(argumentsOf(ac::kSetVel), std::vector<std::int32_t>{fixedPoint(9999.0)});
    EXPECT_EQ(pid->mtnTimer()->interval(), 250);
    firstTick();
    EXPECT_EQ(argumentsOf(ac::kSetVel).back(), fixedPoint(-9999.0));
    // The first stretch goes from rest to the peak in 250 ms. Each later one goes from one peak to
    // the opposite one, twice the change of speed, and so takes 500 ms. Equal stretches would make
    // the axis drift to one side.
    EXPECT_EQ(pid->mtnTimer()->interval(), 500);
}

TEST_F(PidFormTest, AnSCurveWhoseConvertedMaximumAccelerationIsTooLargeIsRefused) {
    open();
    page(2);
    // 200000 mm/s² converts to 200000 × 100 × 162² × 1e-12 = 0.52488 pulses per cycle², just over
    // the limit of 0.5.
    setText("Ed_MAcc", "200000");
    log().clear();
    pid->testMotions().btnRunClick();
    EXPECT_EQ(dialogs.boxTexts().last(),
              "After unit converiton, MAcc can not be more than 0.5pulse/servo cycle");
    EXPECT_TRUE(argumentsOf(fc::kPrflS).empty());
    EXPECT_FALSE(pid->mtnTimer()->isActive());
}

TEST_F(PidFormTest, TheSineRunsCirclesOfItsTravelInCoordinateMode) {
    open();
    page(3);
    pid->testMotions().btnRunClick();
    EXPECT_NEAR(pid->testMotions().TestTravel, (1.0 - std::cos(2.0)) * 60.0 * 4.0 / M_PI, 1e-9);
    EXPECT_NEAR(pid->testMotions().TestTravel, 108.2, 0.05);
    EXPECT_EQ(pid->testMotions().Scales.TravelPulses,
              static_cast<std::int32_t>(pid->testMotions().TestTravel * 100.0));
    // Once started, this motion needs no velocity changes from the window, so only the drawing
    // timer runs.
    EXPECT_FALSE(pid->mtnTimer()->isActive());
    EXPECT_TRUE(pid->drawingTimer()->isActive());
    // The axis really goes round: it leaves the origin and stays within the travel.
    runCycles(5000);
    std::int32_t position = 0;
    // The position call takes no axis number, so the axis to be read has to be selected first.
    ASSERT_EQ(QX_Axis(1), crOk);
    ASSERT_EQ(QX_GetAtlPos(&position), crOk);
    EXPECT_GT(position, 0);
    EXPECT_LE(position, pid->testMotions().Scales.TravelPulses + 20);
}

TEST_F(PidFormTest, TheCoordinateModeTestsRunAtTheVelocityEntered) {
    // The move that opens the list carries the test's path velocity and acceleration; the
    // lines and arcs after it run at them: 50 mm/s and 60 mm/s are 0.81 and 0.972 pulses
    // per 162 µs cycle at 100 pulses per millimetre.
    struct Case {
        int page;
        double amplitude;
    };
    const Case cases[] = {{0, 0.81}, {3, 0.972}};
    useTemporaryDirectory();
    open();
    child<QCheckBox>("Cb_CrdMtn")->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        page(c.page);
        pid->testMotions().btnRunClick();
        ASSERT_TRUE(pid->drawingTimer()->isActive());
        // In ticks of 8 ms, about 49 samples each, so no read goes over 80 and is lost. 6 s are
        // 37037 cycles, which the size check below relies on.
        runTicks(6'000'000);
        pid->testMotions().Bt_TestMtnStopClick();
        // The dump also empties the store, so the second case finds only its own velocities in the
        // file.
        pid->plot().FlatButton1Click();
        const std::vector<double> velocities = dumpColumn("Profile Vel");
        ASSERT_GT(velocities.size(), 37000u); // 6 s of 162 µs cycles
        const auto [lowest, highest] = std::minmax_element(velocities.begin(), velocities.end());
        // Both extremes are held from two sides: the speed must neither pass the entered velocity
        // nor stay below it, in either direction. The tolerance is wider than the four decimals of
        // the dump.
        EXPECT_LE(*highest, c.amplitude + 1e-3);
        EXPECT_GE(*highest, c.amplitude - 1e-3);
        EXPECT_GE(*lowest, -c.amplitude - 1e-3);
        EXPECT_LE(*lowest, -c.amplitude + 1e-3);
        runCycles(20000); // the stop runs out before the next test maps the axis
    }
}

TEST_F(PidFormTest, TheDefaultPositionTestReachesItsTravelOnTheConfiguredCycle) {
    open();
    page(4);
    pid->testMotions().Bt_Singletest4Click();
    ASSERT_EQ(pid->testMotions().Scales.TravelPulses, 2000);
    ASSERT_EQ(pid->stopTimer()->interval(), 500);
    runTicks(50'000);
    firstTick(); // MtnTimer at 50 ms starts the step
    runTicks(450'000);
    pid->testMotions().StopTimerTimer(); // StopTimer at 500 ms
    // One sample per servo cycle: the samples' count gives the cycle the card ran.
    const double sampleTime = form->session().currentCardConfig().SampleTime;
    // 500000 µs at 162 µs are about 3086 samples. A card left on a different cycle would give a
    // clearly different count.
    EXPECT_NEAR(static_cast<double>(pid->plot().Store.heldSamples()), 500'000 / sampleTime, 2.0);
    int index = 0;
    // find counts samples from 1 over all blocks, so the held count is the number of the last
    // sample. It returns the block and sets index to the sample's place inside it, or returns null
    // when the sample is not there.
    const TSampleBlock* last = pid->plot().Store.find(pid->plot().Store.heldSamples(), index);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->value(kProfilePos, index), 2000.0);
    EXPECT_NEAR(last->value(kActualPos, index), 2000.0, 2.0);
}

TEST_F(PidFormTest, AnAxisThatGoesIntoAlarmEndsTheTestWithTheAlarmWarning) {
    struct Case {
        const char* name;
        int page;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"trapezoid", 0, [this] { pid->testMotions().btnRunClick(); }},
        {"sine", 3, [this] { pid->testMotions().btnRunClick(); }},
        {"position test", 4, [this] { pid->testMotions().Bt_Singletest4Click(); }},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setText("Ed_ELmt", "1"); // a position-error limit every motion exceeds
        pid->Bt_WritePIDClick();
        ASSERT_TRUE(pid->PIDWrittenOk);
        page(c.page);
        dialogs.boxes.clear();
        c.start();
        ASSERT_TRUE(pid->drawingTimer()->isActive());
        firstTick();
        runTicks(300'000);
        // Exactly one warning, although 300 ms hold many more ticks: the tick that sees the alarm
        // stops the drawing timer, and runTicks then calls the handler no more.
        EXPECT_EQ(dialogs.boxTexts(),
                  QStringList{"Currently there is(are) axis(axes) in servo alarm, clear "
                              "it(them), or axis(axes) will not run"});
        EXPECT_FALSE(pid->drawingTimer()->isActive());
        EXPECT_FALSE(pid->mtnTimer()->isActive());
        EXPECT_FALSE(pid->stopTimer()->isActive());
        EXPECT_TRUE(child<QPushButton>("btnRun")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("Bt_TestMtnStop")->isEnabled());
        setText("Ed_ELmt", "32767");
        pid->Bt_WritePIDClick();
    }
}

TEST_F(PidFormTest, TheStopButtonEndsThePositionTestAtOnce) {
    open();
    page(4);
    setText("Ed_Vel5", "5"); // 20 mm take 4 s
    pid->testMotions().Bt_Singletest4Click();
    firstTick();
    runCycles(600);
    log().clear();
    child<QPushButton>("Bt_TestMtnStop")->click();
    EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
    EXPECT_TRUE(child<QPushButton>("Bt_XInc")->isEnabled());
    // 200 cycles are about 32 ms. The stop comes after 600 cycles, not quite 0.1 s into the move,
    // so an axis at rest here was halted by the button and has not arrived.
    runCycles(200);
    std::uint16_t status = 0;
    ASSERT_EQ(QX_GetSts(&status), crOk);
    EXPECT_EQ(status & stsInMtn, 0) << "the axis stands before StopTimer would fire";
}

TEST_F(PidFormTest, TheContinuousButtonOnTheStepPageDoesNothing) {
    open();
    page(4);
    log().clear();
    // btnRun starts the tests of pages 0 to 3. The step page has only the single test, started by
    // Bt_Singletest4Click.
    pid->testMotions().btnRunClick();
    EXPECT_TRUE(log().commands().empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PidFormTest, AnSCurveStopSendsTheAccelerationOfAnEarlierTestAndStillStops) {
    open();
    const auto stopSCurveAfter = [this](std::int64_t cycles) {
        page(2);
        pid->testMotions().btnRunClick();
        firstTick();
        runCycles(cycles);
        // Cleared between the start and the stop, so the acceleration checked afterwards is the
        // one the stop sent.
        log().clear();
        pid->testMotions().Bt_TestMtnStopClick();
    };
    const auto axisAtRestWithin = [this](std::int64_t cycles) {
        runCycles(cycles);
        std::uint16_t status = 0;
        EXPECT_EQ(QX_GetSts(&status), crOk);
        return (status & stsInMtn) == 0;
    };
    // No test set TestAcc yet: 0 goes to the card, whose S-curve stop runs on its own
    // maximum acceleration all the same.
    stopSCurveAfter(2000);
    EXPECT_EQ(argumentsOf(ac::kSetAcc), std::vector<std::int32_t>{0});
    EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
    EXPECT_TRUE(axisAtRestWithin(20000));
    EXPECT_TRUE(child<QPushButton>("btnRun")->isEnabled());

    // After a triangle, its acceleration divided by five.
    page(1);
    pid->testMotions().btnRunClick();
    // The triangle is started and stopped at once just to leave its acceleration in TestAcc. No
    // timer tick runs in between.
    pid->testMotions().Bt_TestMtnStopClick();
    const double triangleAcceleration = 200.0 * 100.0 * 162.0 * 162.0 * 1e-12;
    EXPECT_NEAR(pid->testMotions().TestAcc, triangleAcceleration, 1e-15);
    stopSCurveAfter(2000);
    // 200 mm/s² is 0.00052488 pulses per cycle². A fifth of that is 0.000104976, which truncates
    // to 6 in fixed point.
    EXPECT_EQ(argumentsOf(ac::kSetAcc),
              std::vector<std::int32_t>{fixedPoint(triangleAcceleration / 5)});
    EXPECT_TRUE(axisAtRestWithin(20000));
}

TEST_F(PidFormTest, TheTriangleVelocityWarningHasAYesButton) {
    open();
    setText("Ed_Acc2", "1000"); // 0.25 s × 1000 mm/s² > 100 mm/s
    page(1);
    const std::function<void()> starts[] = {[this] { pid->testMotions().btnRunClick(); },
                                            [this] { pid->testMotions().Bt_SingleTest2Click(); }};
    for (const auto& start : starts) {
        dialogs.boxes.clear();
        start();
        // ASSERT, because the lines below read the first box and must not run when there is none.
        // One box also means that the start gave up at the first check that failed.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text,
                  "With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of "
                  "this axis, change the Acc/CycleTime");
        EXPECT_EQ(dialogs.boxes[0].flags, qxplatform::kMbYes | qxplatform::kMbIconWarning);
        EXPECT_FALSE(pid->mtnTimer()->isActive());
    }
}

TEST_F(PidFormTest, TheStopButtonStopsTheSingleStepTestAlsoInCoordinateMode) {
    open();
    child<QCheckBox>("Cb_CrdMtn")->click();
    pid->testMotions().Bt_SingleTest1Click();
    // The single test runs as a step of the one axis even with the coordinate-mode box ticked, and
    // StopTimer is waiting to end it. The stop button must therefore send the axis's own smooth
    // stop.
    ASSERT_TRUE(pid->stopTimer()->isActive());
    firstTick(); // starts the step
    runCycles(200);
    log().clear();
    child<QPushButton>("Bt_TestMtnStop")->click();
    EXPECT_EQ(argumentsOf(ac::kSmthStp).size(), 1u);
    runCycles(3000);
    std::uint16_t status = 0;
    ASSERT_EQ(QX_GetSts(&status), crOk);
    EXPECT_EQ(status & stsInMtn, 0);
}

TEST_F(PidFormTest, AJerkTheCardRefusesLeavesTheSCurveRunningAsSent) {
    open();
    page(2);
    // Only the jerk is refused. The start shows no message for it, still sends the velocity, and
    // leaves the timer and the buttons as in a running test.
    card().faults().refusedCodes.insert(ac::kSetJerk);
    dialogs.boxes.clear();
    log().clear();
    pid->testMotions().btnRunClick();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(argumentsOf(ac::kSetVel).size(), 1u);
    EXPECT_TRUE(pid->mtnTimer()->isActive());
    EXPECT_FALSE(child<QPushButton>("btnRun")->isEnabled());
}

TEST_F(PidFormTest, WithoutASignalNoTestStarts) {
    open();
    // These four boxes are ticked when the window opens, so clearing them leaves no signal
    // selected.
    for (const char* name : {"Cb_APos", "Cb_AVel", "Cb_PPos", "Cb_PVel"}) {
        child<QCheckBox>(name)->setChecked(false);
    }
    log().clear();
    pid->testMotions().Bt_Singletest4Click();
    EXPECT_EQ(dialogs.boxTexts().last(), "Need to select signal first");
    EXPECT_TRUE(log().commands().empty());
}

// ---- plot, cursor, dump, recorder ----

TEST_F(PidFormTest, ATickStoresEverySampleDrawsEveryFourthAndTurnsRedAbove80) {
    open();
    pid->testMotions().Bt_Singletest4Click();
    ASSERT_TRUE(pid->drawingTimer()->isActive());
    runCycles(30);
    pid->plot().DrawingTimerTimer();
    EXPECT_EQ(pid->plot().Store.heldSamples(), 30);
    // One column for every four samples: 30 samples fill 7 columns, and the two left over wait for
    // the next tick.
    EXPECT_EQ(pid->plot().PlotColumn, 7);
    EXPECT_FALSE(cpuIsRed());

    // 81 waiting samples are one more than a tick accepts. The label turns red, and neither the
    // store nor the trace moves on.
    runCycles(81);
    pid->plot().DrawingTimerTimer();
    EXPECT_TRUE(cpuIsRed());
    EXPECT_EQ(pid->plot().Store.heldSamples(), 30);
    EXPECT_EQ(pid->plot().PlotColumn, 7);

    // Exactly 80 is still accepted and turns the red off. The count goes from 30 to 110, so the 81
    // samples refused before are lost and not made up later.
    runCycles(80);
    pid->plot().DrawingTimerTimer();
    EXPECT_FALSE(cpuIsRed());
    EXPECT_EQ(pid->plot().Store.heldSamples(), 110);

    // A read of less than one sample changes nothing.
    pid->plot().DrawingTimerTimer();
    // Two blocks, one from the tick with 30 samples and one from the tick with 80. The refused
    // tick and the empty one added none.
    EXPECT_EQ(pid->plot().Store.filledBlocks(), 2);
}

TEST_F(PidFormTest, ADumpWritesTheSampledColumnsWithCrLfAndEmptiesTheStore) {
    useTemporaryDirectory();
    open();
    storeTwoSamples();
    for (const char* name : {"Cb_AVel", "Cb_PPos"}) {
        child<QCheckBox>(name)->setChecked(false);
    }
    pid->plot().FlatButton1Click();
    // Positions are written as whole numbers and velocities with four decimals. Each column starts
    // with five spaces, and a single space stands before the line end.
    const QByteArray expected("     Actual Pos     Profile Vel \r\n"
                              "     100     0.5000 \r\n"
                              "     -7     -1.2500 \r\n");
    EXPECT_EQ(fileBytes("DumpData.txt"), expected);
    EXPECT_EQ(dialogs.boxTexts().last(), "All DMA buffer are saved to file");
    dialogs.boxes.clear();
    pid->plot().FlatButton1Click();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(fileBytes("DumpData.txt"), expected); // the second dump wrote nothing
}

TEST_F(PidFormTest, TheDumpsColumnsAreTheTickedBoxesOfTheSignalsSampled) {
    useTemporaryDirectory();
    open();
    struct Case {
        const char* name;
        std::vector<const char*> ticked;
        QByteArray expected;
    };
    const Case cases[] = {
        // A box unticked after the test leaves its column out.
        {"profile velocity unticked", {"Cb_APos"}, "     Actual Pos \r\n     100 \r\n     -7 \r\n"},
        // A box ticked after the test has no samples: no column of meaningless values.
        {"error ticked",
         {"Cb_APos", "Cb_AErr", "Cb_PVel"},
         "     Actual Pos     Profile Vel \r\n     100     0.5000 \r\n     -7     -1.2500 \r\n"},
        {"none ticked", {}, " \r\n \r\n \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each case, because the dump empties the store. The boxes keep their
        // state from case to case, so all of them are cleared before the case's own are ticked.
        storeTwoSamples();
        for (const char* name :
             {"Cb_APos", "Cb_AVel", "Cb_AErr", "Cb_PPos", "Cb_PVel", "Cb_PAcc"}) {
            child<QCheckBox>(name)->setChecked(false);
        }
        for (const char* name : c.ticked) {
            child<QCheckBox>(name)->setChecked(true);
        }
        pid->plot().FlatButton1Click();
        EXPECT_EQ(fileBytes("DumpData.txt"), c.expected);
    }
}

TEST_F(PidFormTest, ADumpThatCannotBeWrittenSaysSoAndKeepsTheSamples) {
    useTemporaryDirectory();
    open();
    pid->plot().Store.start(0x01);
    TSampleBlock& block = pid->plot().Store.current();
    block.Count = 1;
    block.ActualPos = {42};
    pid->plot().Store.closeCurrent();
    // A directory where the file would go: the file cannot take its name.
    ASSERT_TRUE(QDir(QString::fromStdString(home.path())).mkdir("DumpData.txt"));
    dialogs.boxes.clear();
    pid->plot().FlatButton1Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Only the first line of the message is compared. What follows the line break is left open.
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Not all DMA buffer are saved to file\n"))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(pid->plot().Store.heldSamples(), 1);

    // Once the name is free, the same samples are dumped.
    ASSERT_TRUE(QDir(QString::fromStdString(home.path())).rmdir("DumpData.txt"));
    pid->plot().FlatButton1Click();
    EXPECT_EQ(fileBytes("DumpData.txt"), QByteArray("     Actual Pos \r\n     42 \r\n"));
    EXPECT_EQ(dialogs.boxTexts().last(), "All DMA buffer are saved to file");
}

TEST_F(PidFormTest, ADumpWhileSamplingKeepsTheStoreUsable) {
    useTemporaryDirectory();
    open();
    pid->testMotions().Bt_Singletest4Click();
    runCycles(40);
    pid->plot().DrawingTimerTimer();
    pid->plot().FlatButton1Click();
    // One line end for the heading and one for each of the 40 samples.
    EXPECT_EQ(fileBytes("DumpData.txt").count("\r\n"), 41);
    runCycles(40);
    pid->plot().DrawingTimerTimer();
    // The dump emptied the store in the middle of the test, so only the 40 samples after it are
    // held. The next tick adds to them as usual.
    EXPECT_EQ(pid->plot().Store.heldSamples(), 40);
    runCycles(40);
    pid->plot().DrawingTimerTimer();
    EXPECT_EQ(pid->plot().Store.heldSamples(), 80);
}

TEST_F(PidFormTest, TheCursorReadsTheSampleAtItsColumnAndShowsOnlyCaptionsBeyond) {
    open();
    pid->testMotions().Bt_Singletest4Click();
    firstTick();
    for (int tick = 0; tick < 5; ++tick) {
        runCycles(40);
        pid->plot().DrawingTimerTimer();
    }
    // While the test runs a click shows nothing.
    const QImage before = pid->plotBox()->canvas();
    pid->plot().PB1MouseDown(10);
    // before is an image of its own, so drawing on the canvas after it was taken would make the
    // two differ.
    EXPECT_EQ(pid->plotBox()->canvas(), before);
    pid->testMotions().StopTimerTimer();
    pid->plot().PB1MouseDown(10);
    EXPECT_EQ(pid->plotBox()->canvas().pixelColor(10, 2), QColor(Qt::yellow));
    int index = 0;
    // Column 10 at four samples per column is sample 40, well within the 200 stored.
    EXPECT_NE(pid->plot().Store.find(40, index), nullptr);
    // Right of the last drawn column there is nothing to read: the line, and no captions.
    const int beyond = pid->plot().PlotColumn + 20;
    ASSERT_EQ(pid->plot().Store.find(4 * beyond, index), nullptr);
    // Wipes the line and captions of the first click, so white pixels counted below could only
    // come from the second.
    pid->plot().Bt_DisplayClrClick();
    pid->plot().PB1MouseDown(beyond);
    EXPECT_EQ(pid->plotBox()->canvas().pixelColor(beyond, 2), QColor(Qt::yellow));
    EXPECT_EQ(whitePixels(0, pid->plotBox()->width()), 0);
}

TEST_F(PidFormTest, TheCursorTextNearTheRightEdgeStandsLeftOfTheLine) {
    open();
    page(4);
    child<QComboBox>("Cb_DisplaySpeed")->setCurrentIndex(0); // one column per sample
    pid->testMotions().Bt_Singletest4Click();
    firstTick();
    const int width = pid->plotBox()->width();
    // 40 samples per tick stay within what a tick accepts. StopTimer's handler is not called until
    // the loop is over, so the test goes on sampling until the trace reaches the right edge.
    while (pid->plot().PlotColumn < width) {
        runCycles(40);
        pid->plot().DrawingTimerTimer();
    }
    pid->testMotions().StopTimerTimer();
    // Three columns from the edge there is no room for text on the right of the line. With one
    // column per sample, the column number is also the sample number.
    const int x = width - 3;
    int index = 0;
    ASSERT_NE(pid->plot().Store.find(x, index), nullptr);
    pid->plot().PB1MouseDown(x);
    EXPECT_GT(whitePixels(0, x), 0);
    EXPECT_EQ(whitePixels(x, width), 0);
}

TEST_F(PidFormTest, APositionTraceWithEqualBoundsIsDrawnOnTheBaseline) {
    open();
    setText("Ed_Pos5", "0.001"); // a travel below one pulse
    pid->testMotions().Bt_Singletest4Click();
    // 0.001 mm at 100 pulses per millimetre is 0.1 pulse, which truncates to 0. Both bounds are
    // then equal and the range between them is zero, which cannot serve as a divisor when the
    // trace is scaled.
    ASSERT_EQ(pid->testMotions().Scales.TravelPulses, pid->testMotions().Scales.TravelMinPulses);
    runCycles(40);
    pid->plot().DrawingTimerTimer();
    const int baseline = static_cast<int>(pid->plotBox()->height() * 0.85);
    EXPECT_EQ(pid->plot().TraceLastY[kActualPos], baseline);
    EXPECT_EQ(pid->plot().TraceLastY[kProfilePos], baseline);
}

TEST_F(PidFormTest, TheStoreDropsItsOldestBlocksBeyondItsBoundWithANote) {
    open();
    pid->testMotions().Bt_Singletest4Click();
    pid->plot().Store.setLimitForTest(100);
    for (int tick = 0; tick < 6; ++tick) {
        runCycles(40);
        pid->plot().DrawingTimerTimer();
    }
    EXPECT_LE(pid->plot().Store.heldSamples(), 100);
    // Nothing goes uncounted: six ticks of 40 samples are 240, split between those still held and
    // those dropped. Whole blocks are dropped, so at most two blocks of 40 fit under the limit of
    // 100.
    EXPECT_EQ(pid->plot().Store.droppedSamples() + pid->plot().Store.heldSamples(), 240);
    EXPECT_EQ(child<QLabel>("Lb_StoreNote")->text(), "Oldest samples dropped");
    int index = 0;
    // Dropping does not renumber the samples. Sample 1 is gone, and the newest is still found as
    // number 240.
    EXPECT_EQ(pid->plot().Store.find(1, index), nullptr);
    EXPECT_NE(pid->plot().Store.find(240, index), nullptr);
}

TEST_F(PidFormTest, TheRecorderNeverStartsAMotionBeyondTheTravelLimits) {
    open();
    pid->plot().Button1Click();
    EXPECT_EQ(cycle(), 162) << "the recorder's reset leaves the configured cycle";
    EXPECT_EQ(dialogs.boxTexts().last(),
              "According to the current motion parameters, S will exceed the limit");
    // The recorder keeps running although its motion was refused, so it has to be stopped below
    // even though the axes never moved.
    EXPECT_TRUE(pid->recorderTimer()->isActive());
    // 3.24 s of card time, long enough for a motion that had been started after all to show in the
    // positions of the two axes.
    runCycles(20000);
    for (std::uint16_t axis : {1, 2}) {
        std::int32_t position = 0;
        ASSERT_EQ(QX_Axis(axis), crOk);
        ASSERT_EQ(QX_GetAtlPos(&position), crOk);
        EXPECT_EQ(position, 0) << axis;
    }
    // The recorder's timer handler is run once by hand, so the later message about missing data
    // comes after a real poll.
    pid->plot().Timer1Timer();
    dialogs.boxes.clear();
    pid->plot().Button2Click();
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"no data catched, no data saved"});
    EXPECT_FALSE(pid->recorderTimer()->isActive());
}

} // namespace
} // namespace kelmor::test
