/*
 * Moves the table by hand in three ways: a jog that lasts as long as a button or arrow key is
 * held, a move by a typed increment, and homing. A jog returns to the event loop at once and ends
 * with its release, while a move or homing blocks inside its click handler. Other handlers can run
 * during that wait, so each way first asks the shared activity state whether it may begin. A
 * manual stop halts the path and records a request; the blocked handler then returns, restores the
 * buttons and ends in finishWaitingActivity.
 */
#include "table_jog_and_homing.h"

#include "ini_editor_calls.h"
#include "jog_button.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "session.h"
#include "table_held_jog.h"
#include "text_set.h"
#include "xytable_config.h"

#include "card_stop_reason.h"
#include "palvane.h"
#include "qx820.h"

#include "platform/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdlib>
#include <span>
#include <tuple>

namespace kelmor {

namespace {

const char* const kIncrementItems[] = {"0.001", "0.01", "0.1", "1", "2", "5", "10", "20"};
const char* const kSpeedItems[] = {"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1", "0.2",
                                   "0.5",   "1",     "2",     "5",    "10",   "20",   "50",  "100"};
constexpr const char* kInitialIncrement = "5";
constexpr int kJogButtonMinWidth = 48;
constexpr const char* kInitialSpeed = "50";

// A jog's release stops the path and gives it this long before the buttons follow the flags.
constexpr std::uint32_t kAfterJogStopMs = 50;
// A move's line is given this long before its wait begins.
constexpr std::uint32_t kBeforeMoveWaitMs = 20;
// The wait for a move polls the card this often.
constexpr std::uint32_t kMoveWaitPollMs = 1;
// After a stopped homing: twenty short pauses.
constexpr int kHomingSettlePauses = 20;
constexpr std::uint32_t kHomingSettlePauseMs = 1;

// The arrow keys and the jogs they hold; no key moves Z.
struct ArrowKey {
    int key;
    JogSource source;
    TableDirection direction;
};
constexpr ArrowKey kArrowKeys[] = {
    {Qt::Key_Left, JogSource::KeyLeft, kXMinus},
    {Qt::Key_Right, JogSource::KeyRight, kXPlus},
    {Qt::Key_Up, JogSource::KeyUp, kYPlus},
    {Qt::Key_Down, JogSource::KeyDown, kYMinus},
};

const ArrowKey* arrowKey(int key) {
    for (const ArrowKey& arrow : kArrowKeys) {
        if (arrow.key == key) {
            return &arrow;
        }
    }
    return nullptr;
}

// The jog button of a direction and the homing button of an axis and direction, by the limit
// flag they run towards.
constexpr TableButton kJogButtons[] = {TableButton::XInc, TableButton::XDec, TableButton::YInc,
                                       TableButton::YDec, TableButton::ZInc, TableButton::ZDec};
// A button's place in either array is its limit flag's value, so both must keep the order of
// LimitFlagIndex. Index 3, for example, pairs YDec with YHomeNeg; swapping entries would tie a
// button to another direction's switch.
constexpr TableButton kHomeButtons[] = {TableButton::XHomePos, TableButton::XHomeNeg,
                                        TableButton::YHomePos, TableButton::YHomeNeg,
                                        TableButton::ZHomePos, TableButton::ZHomeNeg};

// Searches both arrays at once. The twelve buttons that button() knows are all in them, so the
// fallback kXPlus does not arise for those.
LimitFlagIndex flagOf(TableButton button) {
    for (int flag = 0; flag < kLimitFlagCount; ++flag) {
        if (kJogButtons[flag] == button || kHomeButtons[flag] == button) {
            return static_cast<LimitFlagIndex>(flag);
        }
    }
    return kXPlus;
}

bool isZButton(TableButton button) {
    const LimitFlagIndex flag = flagOf(button);
    return flag == kZPlus || flag == kZMinus;
}

} // namespace

TableJogAndHoming::TableJogAndHoming(const TablePartContext& context)
    : TableWindowPart(context), heldJog_(new TableHeldJog(context.session, this)) {}

// ---- the manual group ----

TJogButton* TableJogAndHoming::addJogButton(const char* name, const char* caption,
                                            Handler mouseDown, Handler click) {
    auto* jog = new TJogButton(QString::fromUtf8(caption), FlatGroupBox4);
    jog->setObjectName(name);
    // Narrower than a default button: the captions are two characters.
    jog->setMinimumWidth(kJogButtonMinWidth);
    // Both the press and the click are connected for good, and the mode decides which one acts:
    // startJog returns in incremental mode, moveIncrement in continuous mode.
    connect(jog, &TJogButton::mouseDown, this, mouseDown);
    connect(jog, &TJogButton::mouseUp, this, &TableJogAndHoming::endJog);
    connect(jog, &QPushButton::clicked, this, click);
    return jog;
}

QPushButton* TableJogAndHoming::addHomeButton(const char* name, const char* caption,
                                              Handler click) {
    auto* homing = new QPushButton(QString::fromUtf8(caption), FlatGroupBox4);
    homing->setObjectName(name);
    connect(homing, &QPushButton::clicked, this, click);
    return homing;
}

QGroupBox* TableJogAndHoming::createManualGroup() {
    FlatGroupBox4 = new QGroupBox("手动操作", &window());
    FlatGroupBox4->setObjectName("FlatGroupBox4");
    Bt_CardParaSetting = new QPushButton("控制卡参数设置", FlatGroupBox4);
    Bt_CardParaSetting->setObjectName("Bt_CardParaSetting");
    connect(Bt_CardParaSetting, &QPushButton::clicked, this,
            &TableJogAndHoming::Bt_CardParaSettingClick);
    Rb_IncMode1 = new QRadioButton("手动增量", FlatGroupBox4);
    Rb_IncMode1->setObjectName("Rb_IncMode1");
    Rb_IncMode2 = new QRadioButton("手动连续", FlatGroupBox4);
    Rb_IncMode2->setObjectName("Rb_IncMode2");
    // Radio buttons with the same parent exclude each other, so the tests of Rb_IncMode1 in
    // startJog and of Rb_IncMode2 in moveIncrement are complementary.
    Rb_IncMode2->setChecked(true);

    lblIncrement = new QLabel("增量值(mm):", FlatGroupBox4);
    lblIncrement->setObjectName("lblIncrement");
    CB_IncUnit = new QComboBox(FlatGroupBox4);
    CB_IncUnit->setObjectName("CB_IncUnit");
    Label1 = new QLabel("进给速度(mm/s):", FlatGroupBox4);
    Label1->setObjectName("Label1");
    Cb_Vel = new QComboBox(FlatGroupBox4);
    Cb_Vel->setObjectName("Cb_Vel");
    for (auto [box, items, initial] :
         {std::tuple{CB_IncUnit, std::span<const char* const>(kIncrementItems), kInitialIncrement},
          std::tuple{Cb_Vel, std::span<const char* const>(kSpeedItems), kInitialSpeed}}) {
        // Making the box editable creates its line edit and a default completer, so this must
        // precede setCompleter; readStepOrSpeed reads from that line edit.
        box->setEditable(true);
        // The box holds what the operator typed: an inline completion would turn a typed "0"
        // into the first item, "0.001".
        box->setCompleter(nullptr);
        for (const char* item : items) {
            box->addItem(item);
        }
        box->setCurrentText(initial);
    }

    using Part = TableJogAndHoming;
    Bt_XInc = addJogButton("Bt_XInc", "X+", &Part::Bt_XIncMouseDown, &Part::Bt_XIncClick);
    Bt_XDec = addJogButton("Bt_XDec", "X-", &Part::Bt_XDecMouseDown, &Part::Bt_XDecClick);
    Bt_YInc = addJogButton("Bt_YInc", "Y+", &Part::Bt_YIncMouseDown, &Part::Bt_YIncClick);
    Bt_YDec = addJogButton("Bt_YDec", "Y-", &Part::Bt_YDecMouseDown, &Part::Bt_YDecClick);
    Bt_ZInc = addJogButton("Bt_ZInc", "Z+", &Part::Bt_ZIncMouseDown, &Part::Bt_ZIncClick);
    Bt_ZDec = addJogButton("Bt_ZDec", "Z-", &Part::Bt_ZDecMouseDown, &Part::Bt_ZDecClick);
    Bt_XHomePos = addHomeButton("Bt_XHomePos", "X正向回零", &Part::Bt_XHomePosClick);
    Bt_XHomeNeg = addHomeButton("Bt_XHomeNeg", "X负向回零", &Part::Bt_XHomeNegClick);
    Bt_YHomePos = addHomeButton("Bt_YHomePos", "Y正向回零", &Part::Bt_YHomePosClick);
    Bt_YHomeNeg = addHomeButton("Bt_YHomeNeg", "Y负向回零", &Part::Bt_YHomeNegClick);
    Bt_ZHomePos = addHomeButton("Bt_ZHomePos", "Z正向回零", &Part::Bt_ZHomePosClick);
    Bt_ZHomeNeg = addHomeButton("Bt_ZHomeNeg", "Z负向回零", &Part::Bt_ZHomeNegClick);
    for (QPushButton* zButton : {static_cast<QPushButton*>(Bt_ZInc),
                                 static_cast<QPushButton*>(Bt_ZDec), Bt_ZHomePos, Bt_ZHomeNeg}) {
        // setZButtonsEnabled changes nothing on a two-axis table, so the Z buttons keep this state
        // there.
        zButton->setEnabled(false);
    }
    Bt_StopManual = new QPushButton("  Stop", FlatGroupBox4);
    Bt_StopManual->setObjectName("Bt_StopManual");
    Bt_StopManual->setEnabled(false);
    connect(Bt_StopManual, &QPushButton::clicked, this, &TableJogAndHoming::Bt_StopManualClick);

    auto* layout = new QGridLayout(FlatGroupBox4);
    tighten(layout);
    layout->addWidget(Bt_CardParaSetting, 0, 0, 1, 4);
    layout->addWidget(Rb_IncMode1, 1, 0, 1, 2);
    layout->addWidget(Rb_IncMode2, 1, 2, 1, 2);
    layout->addWidget(lblIncrement, 2, 0, 1, 2);
    layout->addWidget(CB_IncUnit, 2, 2, 1, 2);
    layout->addWidget(Label1, 3, 0, 1, 2);
    layout->addWidget(Cb_Vel, 3, 2, 1, 2);
    // The jog buttons as a cross with the manual stop at its centre, Z beside it.
    layout->addWidget(Bt_YInc, 4, 1);
    layout->addWidget(Bt_XDec, 5, 0);
    layout->addWidget(Bt_StopManual, 5, 1);
    layout->addWidget(Bt_XInc, 5, 2);
    layout->addWidget(Bt_YDec, 6, 1);
    layout->addWidget(Bt_ZInc, 4, 3);
    layout->addWidget(Bt_ZDec, 6, 3);
    layout->addWidget(Bt_XHomePos, 7, 0, 1, 2);
    layout->addWidget(Bt_XHomeNeg, 7, 2, 1, 2);
    layout->addWidget(Bt_YHomePos, 8, 0, 1, 2);
    layout->addWidget(Bt_YHomeNeg, 8, 2, 1, 2);
    layout->addWidget(Bt_ZHomePos, 9, 0, 1, 2);
    layout->addWidget(Bt_ZHomeNeg, 9, 2, 1, 2);
    layout->setRowStretch(10, 1);
    return FlatGroupBox4;
}

// ---- the buttons by the window's enabling routines ----

QPushButton* TableJogAndHoming::button(TableButton which) const {
    switch (which) {
    case TableButton::XInc: return Bt_XInc;
    case TableButton::XDec: return Bt_XDec;
    case TableButton::YInc: return Bt_YInc;
    case TableButton::YDec: return Bt_YDec;
    case TableButton::ZInc: return Bt_ZInc;
    case TableButton::ZDec: return Bt_ZDec;
    case TableButton::XHomePos: return Bt_XHomePos;
    case TableButton::XHomeNeg: return Bt_XHomeNeg;
    case TableButton::YHomePos: return Bt_YHomePos;
    case TableButton::YHomeNeg: return Bt_YHomeNeg;
    case TableButton::ZHomePos: return Bt_ZHomePos;
    case TableButton::ZHomeNeg: return Bt_ZHomeNeg;
    }
    std::abort();
}

void TableJogAndHoming::setZButtonsEnabled(bool enabled,
                                           std::initializer_list<QPushButton*> buttons) {
    if (!threeAxes()) {
        return;
    }
    for (QPushButton* zButton : buttons) {
        zButton->setEnabled(enabled);
    }
}

void TableJogAndHoming::setJogButtonsEnabled(bool enabled) {
    setAllEnabled({Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec}, enabled);
    setZButtonsEnabled(enabled, {Bt_ZInc, Bt_ZDec});
}

void TableJogAndHoming::setHomeButtonsEnabled(bool enabled) {
    setAllEnabled({Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos}, enabled);
    setZButtonsEnabled(enabled, {Bt_ZHomePos, Bt_ZHomeNeg});
}

void TableJogAndHoming::setManualSettingsEnabled(bool enabled) {
    setAllEnabled({Rb_IncMode2, Rb_IncMode1, lblIncrement, Label1, CB_IncUnit, Cb_Vel}, enabled);
    // During a move the homing buttons are left as they are. moveIncrement is still in that state
    // when it restores the controls, which is why it enables them itself.
    if (!activity().TableMoveActive()) {
        setHomeButtonsEnabled(enabled);
    }
}

void TableJogAndHoming::setParameterButtonEnabled(bool enabled) {
    Bt_CardParaSetting->setEnabled(enabled);
}

void TableJogAndHoming::disableManualGroup() {
    // The controls are disabled one by one besides their group: in Qt a child disabled explicitly
    // stays off when only its parent is enabled again.
    setAllEnabled(
        {FlatGroupBox4, Rb_IncMode1, Rb_IncMode2, lblIncrement, CB_IncUnit, Label1, Cb_Vel}, false);
    setJogButtonsEnabled(false);
    setHomeButtonsEnabled(false);
    setParameterButtonEnabled(false);
}

void TableJogAndHoming::enableManualGroup() {
    setAllEnabled(
        {FlatGroupBox4, Rb_IncMode1, Rb_IncMode2, lblIncrement, CB_IncUnit, Label1, Cb_Vel}, true);
    setHomeButtonsEnabled(true);
    setParameterButtonEnabled(true);
    // The jog buttons come back by their switches and not all at once, so a direction whose limit
    // is set stays off.
    enableByLimitFlags({TableButton::XInc, TableButton::XDec, TableButton::YInc, TableButton::YDec,
                        TableButton::ZInc, TableButton::ZDec});
}

void TableJogAndHoming::enableZButtons() {
    setZButtonsEnabled(true, {Bt_ZInc, Bt_ZDec, Bt_ZHomeNeg, Bt_ZHomePos});
}

void TableJogAndHoming::enableByLimitFlags(std::initializer_list<TableButton> buttons) {
    for (TableButton which : buttons) {
        if (isZButton(which) && !threeAxes()) {
            continue;
        }
        // With only LimitFlags[kXPlus] set, XInc and XHomePos go off while XDec and XHomeNeg come
        // on, so the table can still be driven off the switch.
        button(which)->setEnabled(!session().LimitFlags[flagOf(which)]);
    }
}

// ---- the arrow keys ----

void TableJogAndHoming::installKeyHook() {
    // A filter on the application sees events before the widget they are meant for, so the arrow
    // keys can jog without a jog button having the focus, and a release is noticed even when its
    // button is disabled.
    qApp->installEventFilter(this);
}

void TableJogAndHoming::endJogWithoutRelease() {
    jogKey_.forget();
    if (activity().TableJogActive()) {
        endJog();
    }
}

bool TableJogAndHoming::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const ArrowKey* arrow = arrowKey(key->key())) {
            // A taken key goes no further; otherwise Qt would also use the arrow to move the focus
            // between the buttons.
            if (arrowKeyTaken(*key, arrow->direction, arrow->source)) {
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A button disabled while it was held (its switch triggered) no longer takes its own
        // release: the jog still ends with it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            activity().jogSource() == JogSource::Mouse) {
            // The event still travels on to the button. If that reports the release as well, the
            // second endJog finds no held jog and returns.
            endJog();
        }
        break;
    default: break;
    }
    return TableWindowPart::eventFilter(watched, event);
}

bool TableJogAndHoming::arrowKeyTaken(const QKeyEvent& key, TableDirection direction,
                                      JogSource source) {
    // In a text field or a list the keys move the cursor or the choice, never the table.
    const bool keysActive = owner().TableKeysActive() && !takesArrowKeys(window().focusWidget());
    switch (jogKey_.step(key, keysActive)) {
    case HeldJogKey::Step::PassOn: return false;
    case HeldJogKey::Step::Take: break;
    case HeldJogKey::Step::StartJog: {
        QPushButton* jog = button(kJogButtons[direction]);
        if (activity().idle() && jog->isEnabled()) {
            jog->setFocus();
            startJog(direction, source);
        }
        break;
    }
    // The source is compared so that releasing one arrow key does not end a jog held by another
    // key or by the mouse.
    case HeldJogKey::Step::EndJog:
        // The key's own jog ends wherever the focus went meanwhile.
        if (activity().jogSource() == source) {
            endJog();
        }
        break;
    }
    return true;
}

// ---- continuous jog ----

void TableJogAndHoming::Bt_XIncMouseDown() {
    startJog(kXPlus, JogSource::Mouse);
}
void TableJogAndHoming::Bt_XDecMouseDown() {
    startJog(kXMinus, JogSource::Mouse);
}
void TableJogAndHoming::Bt_YIncMouseDown() {
    startJog(kYPlus, JogSource::Mouse);
}
void TableJogAndHoming::Bt_YDecMouseDown() {
    startJog(kYMinus, JogSource::Mouse);
}
void TableJogAndHoming::Bt_ZIncMouseDown() {
    startJog(kZPlus, JogSource::Mouse);
}
void TableJogAndHoming::Bt_ZDecMouseDown() {
    startJog(kZMinus, JogSource::Mouse);
}

void TableJogAndHoming::startJog(TableDirection direction, JogSource source) {
    if (Rb_IncMode1->isChecked()) {
        return;
    }
    double speed = 0.0;
    // idle() is asked first, so a press during another activity returns before the speed is read
    // and can raise no message about it.
    if (!activity().idle() || !readStepOrSpeed(Cb_Vel, speed)) {
        return;
    }
    // press() is true even when the line has to wait or the switches refuse it. The single block
    // then stays off until endJog, whose release() is true for the same jog.
    if (heldJog_->press(direction, source, speed)) {
        owner().setSingleBlockEnabled(false);
    }
}

void TableJogAndHoming::endJog() {
    // Whatever the mode buttons show now: a jog that was held is always stopped.
    if (!heldJog_->release()) {
        // No held jog means nothing was switched off, so a repeated call does not enable the
        // single block or pause again.
        return;
    }
    owner().setSingleBlockEnabled(true);
    qxplatform::sleepMilliseconds(kAfterJogStopMs);
    enableByLimitFlags({TableButton::XDec, TableButton::XInc, TableButton::YDec, TableButton::YInc,
                        TableButton::ZDec, TableButton::ZInc});
    enableByLimitFlags({TableButton::XHomeNeg, TableButton::XHomePos, TableButton::YHomeNeg,
                        TableButton::YHomePos, TableButton::ZHomeNeg, TableButton::ZHomePos});
}

// ---- incremental moves ----

void TableJogAndHoming::Bt_XIncClick() {
    moveIncrement(kXPlus);
}
void TableJogAndHoming::Bt_XDecClick() {
    moveIncrement(kXMinus);
}
void TableJogAndHoming::Bt_YIncClick() {
    moveIncrement(kYPlus);
}
void TableJogAndHoming::Bt_YDecClick() {
    moveIncrement(kYMinus);
}
void TableJogAndHoming::Bt_ZIncClick() {
    moveIncrement(kZPlus);
}
void TableJogAndHoming::Bt_ZDecClick() {
    moveIncrement(kZMinus);
}

bool TableJogAndHoming::readStepOrSpeed(QComboBox* box, double& value) const {
    double read = 0.0;
    if (!ReadFloatEdit(box->lineEdit(), read)) {
        return false;
    }
    // A negative step or speed would run against the button. Zero is taken: it moves nothing.
    if (!(read >= 0.0)) {
        // The negated test also refuses a NaN, for which read >= 0.0 is false.
        showPlainMessage(T("Please input correct number"));
        box->setFocus();
        return false;
    }
    value = read;
    return true;
}

void TableJogAndHoming::moveIncrement(TableDirection direction) {
    // The idle test matters for nesting: WaitMotionDone processes events, so another click can
    // arrive here while a move is still waiting below.
    if (Rb_IncMode2->isChecked() || !activity().idle()) {
        return;
    }
    // Both numbers are read before anything is disabled or sent.
    double step = 0.0;
    double speed = 0.0;
    if (!readStepOrSpeed(CB_IncUnit, step) || !readStepOrSpeed(Cb_Vel, speed)) {
        return;
    }
    owner().DisableAutoControls();
    // Called before the change to Move, because setManualSettingsEnabled switches the homing
    // buttons only while no move is active.
    owner().DisableManualSettings();
    owner().DisableJogButtons();
    // From here the status frame leaves the jog buttons alone until the move has ended.
    activity().change(TableActivity::Move);
    const TableMovePlan plan = planTableMove(direction, session().LimitFlags, true);
    // A direction the switches refuse skips the card altogether, yet still passes through the
    // restoring calls after this block.
    if (plan.allowed) {
        if (plan.autoStopOn) {
            QX_CrdAuStpOn();
        } else {
            QX_CrdAuStpOff();
        }
        std::array<double, 4> point{};
        QX_GetPrfPnt(point.data());
        const double servoCycle = tableConfig().ServoCycle;
        const double velocity = pathVelocity(speed, servoCycle);
        // A velocity the card refuses (a speed of 0) leaves the last one in force: the line
        // is not sent at a speed the operator did not ask for. A step of 0 has no line.
        const bool velocitySet = QX_SetSynVel(velocity) == crOk;
        QX_SetSynAcc(kManualPathAcceleration);
        // The margin lengthens the line beyond the step: a step of 5 with a margin of 0.5 is sent,
        // and timed below, as 5.5.
        const std::array<double, 3> target = lineTarget(point, direction, step + plan.margin);
        // crRefused stands in for a line that was never sent, so the one test of line below covers
        // both that and a refusal by the card.
        const TCardResult line = velocitySet && step + plan.margin > 0.0
                                     ? QX_LnXYZ(target[0], target[1], target[2])
                                     : TCardResult{crRefused};
        // The stop button can be pressed from here, but its click is handled only once
        // WaitMotionDone processes events, since the pause does not.
        Bt_StopManual->setEnabled(true);
        qxplatform::sleepMilliseconds(kBeforeMoveWaitMs);
        // A line the card refused runs nothing to wait for.
        if (line == crOk) {
            WaitMotionDone(moveWaitLimitMicroseconds(step + plan.margin, velocity,
                                                     kManualPathAcceleration, servoCycle));
        }
    }
    Bt_StopManual->setEnabled(false);
    owner().EnableAutoControls();
    owner().EnableManualSettings();
    setHomeButtonsEnabled(true);
    owner().EnableJogButtons();
    // Last, so that the activity stays Move until the buttons are restored and closings wait until
    // the handler has no more to do.
    finishWaitingActivity();
}

// Polls the coordinated status until the segment is done, the card shows a fault stop, a requested
// stop has come to rest, or the limit has passed. The caller is not told which of these ended the
// wait.
void TableJogAndHoming::WaitMotionDone(std::int64_t limitMicroseconds) {
    const std::int64_t started = qxplatform::nowMicroseconds();
    for (;;) {
        std::uint16_t status = 0;
        QX_GetCrdSts(&status);
        if ((status & CrdSegDone) != 0) {
            return;
        }
        // The card stopped the path itself on a fault.
        if (palvane::coordinatedStopShown(status)) {
            return;
        }
        // A manual stop has brought the path to rest without finishing the segment.
        if (activity().stopRequested() && (status & CrdAllDone) != 0) {
            return;
        }
        // Bounds the wait when no end is ever reported. With a limit of 2000000 the loop returns
        // at the first check after more than two seconds.
        if (qxplatform::nowMicroseconds() - started > limitMicroseconds) {
            return;
        }
        // Without this the manual stop's click could not be delivered and the window would freeze.
        // It also lets other handlers run in the middle of a move, which is why they test the
        // activity first.
        QApplication::processEvents();
        qxplatform::sleepMilliseconds(kMoveWaitPollMs);
    }
}

// ---- homing ----

void TableJogAndHoming::Bt_XHomePosClick() {
    home(1);
}
void TableJogAndHoming::Bt_XHomeNegClick() {
    home(-1);
}
void TableJogAndHoming::Bt_YHomePosClick() {
    home(2);
}
void TableJogAndHoming::Bt_YHomeNegClick() {
    home(-2);
}
void TableJogAndHoming::Bt_ZHomePosClick() {
    home(3);
}
void TableJogAndHoming::Bt_ZHomeNegClick() {
    home(-3);
}

// The code's size is the axis and its sign the direction: home(-2) comes from the Y negative
// button, begins homing for axis 2 and hands -2 on to Retract.
void TableJogAndHoming::home(std::int16_t axisCode) {
    TableActivityState& table = activity();
    if (!table.beginHoming(std::abs(axisCode))) {
        return;
    }
    // Enabled before Retract because this handler does not return until the homing has ended, and
    // the stop must be usable meanwhile.
    Bt_StopManual->setEnabled(true);
    owner().DisableAutoControls();
    owner().DisableHomeButtons();
    owner().DisableJogButtons();
    Retract(axisCode);
    owner().EnableAutoControls();
    owner().EnableHomeButtons();
    owner().EnableJogButtons();
    Bt_StopManual->setEnabled(false);
    finishWaitingActivity();
}

// ---- the manual stop and the end of a wait ----

void TableJogAndHoming::Bt_StopManualClick() {
    TableActivityState& table = activity();
    // Only these two activities have a handler of this part waiting for the request; a jog or a
    // G-code run is stopped by other means.
    if (table.activity() != TableActivity::Move && table.activity() != TableActivity::Homing) {
        return;
    }
    if (StopTableMotion(table) != crOk) {
        // The button stays, so the operator can press it again.
        ShowTableCmdError();
        return;
    }
    Bt_StopManual->setEnabled(false);
    // The handler of the move or homing waits underneath: it ends, and then carries out the
    // rest of the stop (the homing follow-up re-initialises the NC library, which must not
    // happen beneath a live homing).
    table.requestStop();
}

// Differs from the button in that the request is recorded whatever the card answers and no error
// box is shown. A stop already requested is not sent a second time.
void TableJogAndHoming::stopForDeferredClosing() {
    TableActivityState& table = activity();
    if (!table.stopRequested()) {
        StopTableMotion(table);
        table.requestStop();
    }
    Bt_StopManual->setEnabled(false);
}

void TableJogAndHoming::finishWaitingActivity() {
    TableActivityState& table = activity();
    // Read before finish(), which ends the activity that the request belongs to.
    // TableHomingStarted is asked after finish() and is cleared by homingFollowUp, so a stopped
    // homing can still be recognised here.
    const bool stopped = table.stopRequested();
    table.finish();
    if (stopped && table.TableHomingStarted()) {
        homingFollowUp();
    }
    // Closings put off during the wait run now that the activity is over and the library has been
    // set up again if needed.
    owner().carryOutDeferredClosings();
}

void TableJogAndHoming::homingFollowUp() {
    // Twenty pauses of 1 ms give the axes at least about 20 ms before the library is initialised
    // again.
    for (int pause = 0; pause < kHomingSettlePauses; ++pause) {
        qxplatform::sleepMilliseconds(kHomingSettlePauseMs);
    }
    setAllEnabled(
        {Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos, Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec},
        true);
    QXInit();
    // Cleared last, once QXInit has returned, so a later stopped move does not repeat this
    // follow-up.
    activity().clearHomingStarted();
}

void TableJogAndHoming::ShowTableCmdError() {
    showPlainMessage(T("QX command executing error!"));
}

// ---- the parameter editor ----

void TableJogAndHoming::Bt_CardParaSettingClick() {
    if (!activity().idle()) {
        return;
    }
    // A null answer means there is no editor to open, and the press does nothing.
    if (auto* editor = windowCalls<IniEditorCalls>(host())) {
        editor->openFromTable();
    }
}

} // namespace kelmor
