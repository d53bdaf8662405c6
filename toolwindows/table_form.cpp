#include "table_form.h"
#include "table_form_layout.h"

#include "base_window_calls.h"
#include "field_binding.h"
#include "ini_editor_calls.h"
#include "jog_button.h"
#include "mdi_child.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "option_window_calls.h"
#include "session.h"
#include "status_frame.h"
#include "text_set.h"
#include "xytable_config.h"

#include "palvane.h"
#include "qx820.h"

#include "platform/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace kelmor {

namespace {

// The window measures 554 x 470 with its frame: this client area.
constexpr QSize kWindowSize(546, 443);
constexpr QPoint kDesignedPlace(331, 202);

// The pauses of the opening sequence, in milliseconds: the card is given time to close, open
// and reset, and to take the senses.
constexpr std::uint32_t kAfterCloseMs = 200;
constexpr std::uint32_t kAfterOpenMs = 100;
constexpr std::uint32_t kAfterResetMs = 300;
constexpr std::uint32_t kAfterSenseMs = 20;
constexpr std::uint32_t kAfterAxisSetUpMs = 2;
constexpr std::uint32_t kAfterClearMs = 1;
// A jog's release stops the path and gives it this long before the buttons follow the flags.
constexpr std::uint32_t kAfterJogStopMs = 50;
// A move's line is given this long before its wait begins.
constexpr std::uint32_t kBeforeMoveWaitMs = 20;
// The wait for a move polls the card this often.
constexpr std::uint32_t kMoveWaitPollMs = 1;
// After a stopped homing: twenty short pauses with messages let through.
constexpr int kHomingSettlePauses = 20;
constexpr std::uint32_t kHomingSettlePauseMs = 1;
// The card type whose encoder sense is not sent (as the base window's set-up).
constexpr bool sendsEncoderSense(std::uint8_t cardType) {
    return cardType != kCardTypeRB && cardType != kCardTypeRD;
}
// The status frame's pages.
constexpr int kCrdStatusPage = 0;
constexpr int kAxisStatusPage = 1;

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
constexpr TableButton kHomeButtons[] = {TableButton::XHomePos, TableButton::XHomeNeg,
                                        TableButton::YHomePos, TableButton::YHomeNeg,
                                        TableButton::ZHomePos, TableButton::ZHomeNeg};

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

void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

// The tool windows that the table window keeps disabled while it has the card.
constexpr ToolWindow kWindowsHeldOff[] = {ToolWindow::Axis, ToolWindow::Crd, ToolWindow::Io,
                                          ToolWindow::Option, ToolWindow::Base};

} // namespace

ToolWindowUnit* createTableForm(const ToolWindowContext& context) {
    return new TTableForm(context);
}

TTableForm::TTableForm(const ToolWindowContext& context)
    : TToolForm(context, "TableForm"), gcodeActivity_(context.session.TableActivity) {
    setWindowTitle("XY平台控制");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The table's settings are read once, when the window is made at start-up; a first start
    // gets the starter file so that the library finds a table it can drive.
    CreateStarterXYTableIni(session());
    LoadXYTableConfig(session());
    const Session& records = session();
    gcode_ = std::make_unique<GCodeRunController>(
        gcodeActivity_, TableAxes{{1, 2, 3}, threeAxes() ? kThreeTableAxes : kTwoTableAxes},
        [&records] {
            const auto& flags = records.LimitFlags;
            return flags[kXPlus] || flags[kXMinus] || flags[kYPlus] || flags[kYMinus];
        });
    buildControls();
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    setTableLimitControls(this);
    qApp->installEventFilter(this);
}

TTableForm::~TTableForm() {
    if (tableLimitControls() == this) {
        setTableLimitControls(nullptr);
    }
}

// ---- records ----

const TXYTableConfig& TTableForm::tableConfig() const {
    return session().XYTableConfig;
}

bool TTableForm::threeAxes() const {
    return tableConfig().TableAxes == kThreeTableAxes;
}

TableActivityState& TTableForm::activity() const {
    return session().TableActivity;
}

// ---- the status frame's view ----

QPushButton* TTableForm::button(TableButton which) const {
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

bool TTableForm::buttonEnabled(TableButton which) const {
    return button(which)->isEnabled();
}

void TTableForm::setButtonEnabled(TableButton which, bool enabled) {
    button(which)->setEnabled(enabled);
}

bool TTableForm::jogActive() const {
    return activity().TableJogActive();
}

bool TTableForm::moveActive() const {
    return activity().TableMoveActive();
}

int TTableForm::tableAxes() const {
    return tableConfig().TableAxes;
}

bool TTableForm::jogMustStop(const LimitFlagSet& flags) {
    return activity().jogMustStop(flags);
}

// ---- enabling routines ----

void TTableForm::setZButtonsEnabled(bool enabled, std::initializer_list<QPushButton*> buttons) {
    if (!threeAxes()) {
        return;
    }
    for (QPushButton* zButton : buttons) {
        zButton->setEnabled(enabled);
    }
}

void TTableForm::DisableJogButtons() {
    setAllEnabled({Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec}, false);
    setZButtonsEnabled(false, {Bt_ZInc, Bt_ZDec});
    setSingleBlockEnabled(false);
}

void TTableForm::EnableJogButtons() {
    setAllEnabled({Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec}, true);
    setZButtonsEnabled(true, {Bt_ZInc, Bt_ZDec});
    setSingleBlockEnabled(true);
}

void TTableForm::DisableHomeButtons() {
    setAllEnabled({Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos}, false);
    setZButtonsEnabled(false, {Bt_ZHomePos, Bt_ZHomeNeg});
    setSingleBlockEnabled(false);
}

void TTableForm::EnableHomeButtons() {
    setAllEnabled({Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos}, true);
    setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    setSingleBlockEnabled(true);
}

void TTableForm::DisableAutoControls() {
    setAllEnabled({FlatGroupBox3, BT_Run, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                   RB_RunHighSpeed, RB_RunSimulate, Bt_CardParaSetting},
                  false);
    setSingleBlockEnabled(false);
}

void TTableForm::EnableAutoControls() {
    setAllEnabled({FlatGroupBox3, BT_Run, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                   RB_RunHighSpeed, RB_RunSimulate, Bt_CardParaSetting},
                  true);
    setSingleBlockEnabled(true);
}

void TTableForm::DisableManualSettings() {
    setAllEnabled({Rb_IncMode2, Rb_IncMode1, lblIncrement, Label1, CB_IncUnit, Cb_Vel}, false);
    if (!activity().TableMoveActive()) {
        setAllEnabled({Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg}, false);
        setZButtonsEnabled(false, {Bt_ZHomePos, Bt_ZHomeNeg});
    }
    setSingleBlockEnabled(false);
}

void TTableForm::EnableManualSettings() {
    setAllEnabled({Rb_IncMode2, Rb_IncMode1, lblIncrement, Label1, CB_IncUnit, Cb_Vel}, true);
    if (!activity().TableMoveActive()) {
        setAllEnabled({Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg}, true);
        setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    }
    setSingleBlockEnabled(true);
}

void TTableForm::DisableTableControls() {
    setAllEnabled({lblIncrement,      CB_IncUnit,      BT_ZeroCrd,     GB_RunningMode,
                   RB_RunLowSpeed,    RB_RunHighSpeed, RB_RunSimulate, FlatGroupBox4,
                   Rb_IncMode1,       Rb_IncMode2,     Label1,         Cb_Vel,
                   Bt_XInc,           Bt_XDec,         Bt_YInc,        Bt_YDec,
                   Bt_XHomePos,       Bt_XHomeNeg,     Bt_YHomePos,    Bt_YHomeNeg,
                   Bt_CardParaSetting},
                  false);
    setZButtonsEnabled(false, {Bt_ZInc, Bt_ZDec, Bt_ZHomePos, Bt_ZHomeNeg});
    setSingleBlockEnabled(false);
}

void TTableForm::EnableTableControls() {
    setAllEnabled({lblIncrement, CB_IncUnit, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                   RB_RunHighSpeed, RB_RunSimulate, FlatGroupBox4, Rb_IncMode1, Rb_IncMode2, Label1,
                   Cb_Vel, Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg, Bt_CardParaSetting},
                  true);
    setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    enableByLimitFlags({TableButton::XInc, TableButton::XDec, TableButton::YInc, TableButton::YDec,
                        TableButton::ZInc, TableButton::ZDec});
    setSingleBlockEnabled(true);
}

void TTableForm::setSingleBlockEnabled(bool enabled) {
    // The fields keep their own state by motion type beneath the group's.
    FlatGroupBox1->setEnabled(enabled);
    btnRun->setEnabled(enabled);
}

void TTableForm::enableByLimitFlags(std::initializer_list<TableButton> buttons) {
    for (TableButton which : buttons) {
        if (isZButton(which) && !threeAxes()) {
            continue;
        }
        setButtonEnabled(which, !session().LimitFlags[flagOf(which)]);
    }
}

// ---- opening and closing ----

void TTableForm::FormShow() {
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    placeByScreenWidth(kDesignedPlace);
    if (!activity().idle()) {
        // Shown again while the handler of a closing that waits has not returned: the window
        // never closed, so it stays as it is and keeps the card.
        activity().withdrawWindowClose();
        return;
    }
    for (ToolWindow held : kWindowsHeldOff) {
        if (QWidget* window = host().toolWindow(held)) {
            window->setEnabled(false);
        }
    }
    setZButtonsEnabled(true, {Bt_ZInc, Bt_ZDec, Bt_ZHomeNeg, Bt_ZHomePos});
    host().applyCardTypeLayout(tableConfig().CardType);
    if (!openCardForTable()) {
        showPlainMessage(T("QX device open failed!"));
        return;
    }
    Session& records = session();
    records.CompilerSelect = kGCodeCompiler;
    if (auto* options = windowCalls<OptionWindowCalls>(host())) {
        options->showInterpreter();
    }
    records.ActiveControlWindow = kTableControlWindow;
    for (std::uint16_t axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(axis);
        QX_ClrSts();
        qxplatform::sleepMilliseconds(kAfterClearMs);
    }
    QX_Axis(1);
    records.LimitFlags.fill(false);
    if (TStatusFrm* frame = host().statusFrame()) {
        frame->pages()->setCurrentIndex(kCrdStatusPage);
    }
    records.StatusShowsAxisPage = false;
    EnableAutoControls();
    EnableTableControls();
    records.TableWindowOpen = true;
    BT_Run->setEnabled(true);
    BT_Run->setDown(false);
    tableKeysActive_ = true;
    activateWindow();
    setFocus();
}

bool TTableForm::openCardForTable() {
    const TXYTableConfig& table = tableConfig();
    QX_Close();
    qxplatform::sleepMilliseconds(kAfterCloseMs);
    const TCardResult opened = QX_Open();
    qxplatform::sleepMilliseconds(kAfterOpenMs);
    const TCardResult reset = QX_Reset();
    qxplatform::sleepMilliseconds(kAfterResetMs);
    if (opened != crOk || reset != crOk) {
        return false;
    }
    QX_LmtSns(table.LimitSense);
    qxplatform::sleepMilliseconds(kAfterSenseMs);
    if (sendsEncoderSense(table.CardType)) {
        QX_EncSns(table.EncoderSense);
    }
    qxplatform::sleepMilliseconds(kAfterSenseMs);
    QX_Update();
    for (std::uint16_t axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(axis);
        QX_SetIntrMsk(0);
        QX_DrvRst();
        QX_ClrSts();
        qxplatform::sleepMilliseconds(kAfterAxisSetUpMs);
    }
    QX_Axis(1);
    QX_MltiUpdt(kAllAxesMask);
    QXInit();
    // The NC library names a value of "XYTable.ini" that the table cannot work with; every run
    // is refused with the same text until the file is mended and the window opened again.
    TErrorInfo settings{nullptr, 0};
    GetErrorInfo(&settings);
    if (settings.Msg != nullptr && std::strcmp(settings.Msg, PALVANE_NO_ERROR_TEXT) != 0) {
        showErrorMessage(QString::fromUtf8(settings.Msg));
    }
    return true;
}

void TTableForm::FormClose() {
    TableActivityState& table = activity();
    if (gcode_->runActive()) {
        // A G-code command owns its loop underneath: the controller stops the motion and the
        // command ends; the closing runs once it has returned and freed its blocks.
        gcode_->requestClose();
        table.requestWindowClose();
        tableKeysActive_ = false;
        return;
    }
    switch (table.closing()) {
    case ClosingStep::CloseNow: break;
    case ClosingStep::EndJogThenClose: Bt_XIncMouseUp(); break;
    case ClosingStep::StopAndDefer:
        // A move or homing waits for the card underneath: it is stopped, and its handler runs
        // the closing once its wait has returned. The card is neither reset nor closed before.
        if (!table.stopRequested()) {
            StopTableMotion(table);
            table.requestStop();
        }
        Bt_StopManual->setEnabled(false);
        table.requestWindowClose();
        tableKeysActive_ = false;
        return;
    }
    runClosingSequence();
}

void TTableForm::runClosingSequence() {
    tableKeysActive_ = false;
    for (ToolWindow held : kWindowsHeldOff) {
        if (QWidget* window = host().toolWindow(held)) {
            window->setEnabled(true);
        }
    }
    Session& records = session();
    records.TableWindowOpen = false;
    host().applyCardTypeLayout(records.currentCardConfig().CardType);
    if (auto* base = windowCalls<BaseWindowCalls>(host())) {
        base->resetCardAndReload();
    }
    records.CompilerSelect = records.CompilerSelectAtStart;
    records.ActiveControlWindow = kNoControlWindow;
    if (TStatusFrm* frame = host().statusFrame()) {
        frame->pages()->setCurrentIndex(kAxisStatusPage);
    }
    records.StatusShowsAxisPage = true;
}

// ---- activation and the arrow keys ----

bool TTableForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    } else if (event->type() == QEvent::WindowDeactivate) {
        FormDeactivate();
    }
    return TToolForm::event(event);
}

void TTableForm::FormActivate() {
    tableKeysActive_ = true;
    // Installed again on every activation, so that the hook sees the events first.
    qApp->installEventFilter(this);
}

void TTableForm::FormDeactivate() {
    tableKeysActive_ = false;
    // A key or button released in another window never reaches this one: the jog ends now.
    jogKey_.forget();
    if (activity().TableJogActive()) {
        Bt_XIncMouseUp();
    }
}

void TTableForm::hideEvent(QHideEvent* event) {
    // Also when the window is minimised with the program: no jog outlives its window.
    jogKey_.forget();
    if (activity().TableJogActive()) {
        Bt_XIncMouseUp();
    }
    TToolForm::hideEvent(event);
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const ArrowKey* arrow = arrowKey(key->key())) {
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
            Bt_XIncMouseUp();
        }
        break;
    default: break;
    }
    return TToolForm::eventFilter(watched, event);
}

bool TTableForm::arrowKeyTaken(const QKeyEvent& key, TableDirection direction, JogSource source) {
    // In a text field or a list the keys move the cursor or the choice, never the table.
    const bool keysActive = tableKeysActive_ && !takesArrowKeys(focusWidget());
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
    case HeldJogKey::Step::EndJog:
        // The key's own jog ends wherever the focus went meanwhile.
        if (activity().jogSource() == source) {
            Bt_XIncMouseUp();
        }
        break;
    }
    return true;
}

// ---- continuous jog ----

void TTableForm::Bt_XIncMouseDown() {
    startJog(kXPlus, JogSource::Mouse);
}
void TTableForm::Bt_XDecMouseDown() {
    startJog(kXMinus, JogSource::Mouse);
}
void TTableForm::Bt_YIncMouseDown() {
    startJog(kYPlus, JogSource::Mouse);
}
void TTableForm::Bt_YDecMouseDown() {
    startJog(kYMinus, JogSource::Mouse);
}
void TTableForm::Bt_ZIncMouseDown() {
    startJog(kZPlus, JogSource::Mouse);
}
void TTableForm::Bt_ZDecMouseDown() {
    startJog(kZMinus, JogSource::Mouse);
}

void TTableForm::startJog(TableDirection direction, JogSource source) {
    if (Rb_IncMode1->isChecked()) {
        return;
    }
    double speed = 0.0;
    if (!activity().idle() || !readStepOrSpeed(Cb_Vel, speed)) {
        return;
    }
    const LimitFlagSet& flags = session().LimitFlags;
    // Held until released, also when the switches refuse the motion.
    if (!activity().beginJog(source, flags)) {
        return;
    }
    setSingleBlockEnabled(false);
    const TableMovePlan plan = planTableMove(direction, flags, false);
    if (!plan.allowed) {
        return;
    }
    if (plan.autoStopOn) {
        QX_CrdAuStpOn();
    } else {
        QX_CrdAuStpOff();
    }
    std::array<double, 4> point{};
    if (QX_GetPrfPnt(point.data()) != crOk) {
        return;
    }
    if (QX_SetSynVel(pathVelocity(speed, tableConfig().ServoCycle)) != crOk) {
        return;
    }
    QX_SetSynAcc(kManualPathAcceleration);
    const std::array<double, 3> target = lineTarget(point, direction, kJogTravel);
    QX_LnXYZ(target[0], target[1], target[2]);
}

void TTableForm::Bt_XIncMouseUp() {
    TableActivityState& table = activity();
    if (!table.TableJogActive()) {
        return;
    }
    // Whatever the mode buttons show now: a jog that started is always stopped.
    StopTableMotion(table);
    table.finish();
    setSingleBlockEnabled(true);
    qxplatform::sleepMilliseconds(kAfterJogStopMs);
    enableByLimitFlags({TableButton::XDec, TableButton::XInc, TableButton::YDec, TableButton::YInc,
                        TableButton::ZDec, TableButton::ZInc});
    enableByLimitFlags({TableButton::XHomeNeg, TableButton::XHomePos, TableButton::YHomeNeg,
                        TableButton::YHomePos, TableButton::ZHomeNeg, TableButton::ZHomePos});
}

// ---- incremental moves ----

void TTableForm::Bt_XIncClick() {
    moveIncrement(kXPlus);
}
void TTableForm::Bt_XDecClick() {
    moveIncrement(kXMinus);
}
void TTableForm::Bt_YIncClick() {
    moveIncrement(kYPlus);
}
void TTableForm::Bt_YDecClick() {
    moveIncrement(kYMinus);
}
void TTableForm::Bt_ZIncClick() {
    moveIncrement(kZPlus);
}
void TTableForm::Bt_ZDecClick() {
    moveIncrement(kZMinus);
}

bool TTableForm::readStepOrSpeed(QComboBox* box, double& value) const {
    double read = 0.0;
    if (!ReadFloatEdit(box->lineEdit(), read)) {
        return false;
    }
    // A negative step or speed would run against the button. Zero is taken: it moves nothing.
    if (!(read >= 0.0)) {
        showPlainMessage(T("Please input correct number"));
        box->setFocus();
        return false;
    }
    value = read;
    return true;
}

void TTableForm::moveIncrement(TableDirection direction) {
    if (Rb_IncMode2->isChecked() || !activity().idle()) {
        return;
    }
    // Both numbers are read before anything is disabled or sent.
    double step = 0.0;
    double speed = 0.0;
    if (!readStepOrSpeed(CB_IncUnit, step) || !readStepOrSpeed(Cb_Vel, speed)) {
        return;
    }
    DisableAutoControls();
    DisableManualSettings();
    DisableJogButtons();
    // From here the status frame leaves the jog buttons alone until the move has ended.
    activity().change(TableActivity::Move);
    const TableMovePlan plan = planTableMove(direction, session().LimitFlags, true);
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
        const std::array<double, 3> target = lineTarget(point, direction, step + plan.margin);
        const TCardResult line = velocitySet && step + plan.margin > 0.0
                                     ? QX_LnXYZ(target[0], target[1], target[2])
                                     : TCardResult{crRefused};
        Bt_StopManual->setEnabled(true);
        qxplatform::sleepMilliseconds(kBeforeMoveWaitMs);
        // A line the card refused runs nothing to wait for.
        if (line == crOk) {
            WaitMotionDone(moveWaitLimitMicroseconds(step + plan.margin, velocity,
                                                     kManualPathAcceleration, servoCycle));
        }
    }
    Bt_StopManual->setEnabled(false);
    EnableAutoControls();
    EnableManualSettings();
    setAllEnabled({Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg}, true);
    setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    EnableJogButtons();
    finishWaitingActivity();
}

void TTableForm::WaitMotionDone(std::int64_t limitMicroseconds) {
    const std::int64_t started = qxplatform::nowMicroseconds();
    for (;;) {
        std::uint16_t status = 0;
        QX_GetCrdSts(&status);
        if ((status & CrdSegDone) != 0) {
            return;
        }
        // The card stopped the path itself on a fault.
        if ((status & (CrdMtnErr | CrdAxisErr)) != 0) {
            return;
        }
        // A manual stop has brought the path to rest without finishing the segment.
        if (activity().stopRequested() && (status & CrdAllDone) != 0) {
            return;
        }
        if (qxplatform::nowMicroseconds() - started > limitMicroseconds) {
            return;
        }
        QApplication::processEvents();
        qxplatform::sleepMilliseconds(kMoveWaitPollMs);
    }
}

// ---- homing ----

void TTableForm::Bt_XHomePosClick() {
    home(1);
}
void TTableForm::Bt_XHomeNegClick() {
    home(-1);
}
void TTableForm::Bt_YHomePosClick() {
    home(2);
}
void TTableForm::Bt_YHomeNegClick() {
    home(-2);
}
void TTableForm::Bt_ZHomePosClick() {
    home(3);
}
void TTableForm::Bt_ZHomeNegClick() {
    home(-3);
}

void TTableForm::home(std::int16_t axisCode) {
    TableActivityState& table = activity();
    if (!table.beginHoming(std::abs(axisCode))) {
        return;
    }
    Bt_StopManual->setEnabled(true);
    DisableAutoControls();
    DisableHomeButtons();
    DisableJogButtons();
    Retract(axisCode);
    EnableAutoControls();
    EnableHomeButtons();
    EnableJogButtons();
    Bt_StopManual->setEnabled(false);
    finishWaitingActivity();
}

// ---- the manual stop and the end of a wait ----

void TTableForm::Bt_StopManualClick() {
    TableActivityState& table = activity();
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

void TTableForm::finishWaitingActivity() {
    TableActivityState& table = activity();
    const bool stopped = table.stopRequested();
    table.finish();
    if (stopped && table.TableHomingStarted()) {
        homingFollowUp();
    }
    carryOutDeferredClosings();
}

void TTableForm::carryOutDeferredClosings() {
    TableActivityState& table = activity();
    if (table.takeWindowClose() && !isVisible()) {
        runClosingSequence();
    }
    if (table.takeProgramClose()) {
        host().closeProgramLater();
    }
}

void TTableForm::homingFollowUp() {
    for (int pause = 0; pause < kHomingSettlePauses; ++pause) {
        qxplatform::sleepMilliseconds(kHomingSettlePauseMs);
    }
    setAllEnabled(
        {Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos, Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec},
        true);
    QXInit();
    activity().clearHomingStarted();
}

void TTableForm::ShowTableCmdError() {
    showPlainMessage(T("QX command executing error!"));
}

// ---- the parameter editor ----

void TTableForm::Bt_CardParaSettingClick() {
    if (!activity().idle()) {
        return;
    }
    if (auto* editor = windowCalls<IniEditorCalls>(host())) {
        editor->openFromTable();
    }
}

// ---- G-code runs ----

GCodeDocument TTableForm::activeDocument() const {
    GCodeDocument document;
    const TMDIChild* child = host().activeDocument();
    if (child == nullptr) {
        return document;
    }
    const QStringList lines = child->lines();
    document.present = true;
    document.fileName = child->caption().toStdString();
    // A document that has no file yet must be saved before it runs, as a changed one.
    document.modified = child->isModified() || child->isUnnamed();
    document.secondLineEmpty = lines.size() < 2 || lines[1].trimmed().isEmpty();
    return document;
}

std::uint8_t TTableForm::runMode() const {
    if (RB_RunHighSpeed->isChecked()) {
        return kRunSimulated;
    }
    return RB_RunSimulate->isChecked() ? kRunDry : kRunLoad;
}

void TTableForm::BT_RunClick() {
    if (gcode_->paused()) {
        // The run's command is still underneath: it carries on from here.
        const GCodeOutcome resumed = gcode_->run(GCodeDocument{}, runMode());
        if (resumed.end == GCodeEnd::Resumed) {
            BT_Run->setEnabled(false);
        }
        showOutcome(resumed);
        return;
    }
    runGCodeCommand([this] { return gcode_->run(activeDocument(), runMode()); });
}

void TTableForm::BT_PauseClick() {
    const GCodeOutcome outcome = gcode_->pause();
    if (outcome.end == GCodeEnd::Paused) {
        BT_Run->setEnabled(true);
        BT_Run->setDown(false);
    }
    showOutcome(outcome);
}

void TTableForm::Bt_StopClick() {
    showOutcome(gcode_->stop());
}

void TTableForm::BT_ZeroCrdClick() {
    runGCodeCommand([this] { return gcode_->zeroCoordinates(); });
}

void TTableForm::ProgramCloseQuery() {
    gcode_->requestClose();
}

void TTableForm::pressRun() {
    if (BT_Run->isEnabled()) {
        BT_Run->click();
    }
}

void TTableForm::btnRunClick() {
    if (!activity().idle()) {
        return;
    }
    if (RB_NCInput1->isChecked()) {
        const QString typedLine = edtNCCode->text();
        runGCodeCommand([this, typedLine] { return gcode_->singleBlock(typedLine); }, true);
        return;
    }
    // Every field is read before anything is disabled or sent: a field that is no number
    // leaves the card untouched.
    ParameterBlock block;
    if (!readParameterBlock(block)) {
        return;
    }
    const TXYTableConfig& config = tableConfig();
    const TableSpeeds speeds{config.RapidSpeed, config.CutSpeed, config.ServoCycle};
    runGCodeCommand([this, block, speeds] { return gcode_->singleBlock(block, speeds); }, true);
}

bool TTableForm::readParameterBlock(ParameterBlock& block) const {
    block.motionType = CmbMoveModeSelect->currentIndex();
    const MotionType* type = motionType(block.motionType);
    if (type == nullptr) {
        return false;
    }
    block.rapid = RB_NCSpeed1->isChecked();
    for (const BlockField field : type->reads) {
        double* value = blockValue(block.values, field);
        if (value == nullptr) {
            block.values.direction = arcDirection(Ed_ArcDir->currentIndex());
            continue;
        }
        FieldValue read;
        auto* edit = static_cast<QLineEdit*>(blockFields_[indexOf(field)]);
        if (!ReadFieldValue(kBlockFieldControls[indexOf(field)].row, edit, read)) {
            return false;
        }
        *value = read.real;
    }
    return true;
}

void TTableForm::CmbMoveModeSelectChange() {
    for (std::size_t field = 0; field < kBlockFieldCount; ++field) {
        blockLabels_[field]->setEnabled(false);
        blockFields_[field]->setEnabled(false);
    }
    const MotionType* type = motionType(CmbMoveModeSelect->currentIndex());
    if (type == nullptr) {
        return;
    }
    for (const BlockField field : type->reads) {
        blockLabels_[indexOf(field)]->setEnabled(true);
        blockFields_[indexOf(field)]->setEnabled(true);
    }
}

void TTableForm::runGCodeCommand(const std::function<GCodeOutcome()>& command,
                                 bool holdRunControls) {
    if (!activity().idle()) {
        return;
    }
    BT_Run->setEnabled(false);
    if (holdRunControls) {
        DisableAutoControls();
    }
    DisableTableControls();
    const GCodeOutcome outcome = command();
    if (!outcome.closeTableWindow && isVisible()) {
        if (holdRunControls) {
            EnableAutoControls();
        }
        EnableTableControls();
        BT_Run->setEnabled(true);
        BT_Run->setDown(false);
    }
    if (!outcome.ncCodeText.isEmpty()) {
        edtNCCode->setText(outcome.ncCodeText);
    }
    showOutcome(outcome);
    if (outcome.end == GCodeEnd::NeedsDocument) {
        host().openDocumentLater();
    }
    carryOutDeferredClosings();
}

void TTableForm::showOutcome(const GCodeOutcome& outcome) {
    for (const GCodeMessage& message : outcome.messages) {
        const QString caption =
            message.caption.isEmpty() ? QApplication::applicationDisplayName() : message.caption;
        operatorDialogs().messageBox(message.text, caption, message.flags);
    }
    if (outcome.closeTableWindow && isVisible()) {
        close();
    }
}

} // namespace kelmor
