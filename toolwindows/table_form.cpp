#include "table_form.h"

#include "base_window_calls.h"
#include "operator_dialogs.h"
#include "option_window_calls.h"
#include "session.h"
#include "status_frame.h"
#include "table_gcode_run.h"
#include "table_jog_and_homing.h"
#include "table_single_block.h"
#include "text_set.h"
#include "xytable_config.h"

#include "palvane.h"
#include "qx820.h"

#include "platform/clock.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace kelmor {

namespace {

// The window measures 554 x 470 with its frame: this client area.
constexpr QSize kWindowSize(546, 443);
constexpr QPoint kDesignedPlace(331, 202);
// Margins and spacing of the window's two columns.
constexpr int kWindowMargin = 4;
constexpr int kColumnSpacing = 4;

// The pauses of the opening sequence, in milliseconds: the card is given time to close, open
// and reset, and to take the senses.
constexpr std::uint32_t kAfterCloseMs = 200;
constexpr std::uint32_t kAfterOpenMs = 100;
constexpr std::uint32_t kAfterResetMs = 300;
constexpr std::uint32_t kAfterSenseMs = 20;
constexpr std::uint32_t kAfterAxisSetUpMs = 2;
constexpr std::uint32_t kAfterClearMs = 1;
// The card type whose encoder sense is not sent (as the base window's set-up).
constexpr bool sendsEncoderSense(std::uint8_t cardType) {
    return cardType != kCardTypeRB && cardType != kCardTypeRD;
}
// The status frame's pages.
constexpr int kCrdStatusPage = 0;
constexpr int kAxisStatusPage = 1;

// The tool windows that the table window keeps disabled while it has the card.
constexpr ToolWindow kWindowsHeldOff[] = {ToolWindow::Axis, ToolWindow::Crd, ToolWindow::Io,
                                          ToolWindow::Option, ToolWindow::Base};

} // namespace

ToolWindowUnit* createTableForm(const ToolWindowContext& context) {
    return new TTableForm(context);
}

TTableForm::TTableForm(const ToolWindowContext& context) : TToolForm(context, "TableForm") {
    setWindowTitle("XY平台控制");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The table's settings are read once, when the window is made at start-up; a first start
    // gets the starter file so that the library finds a table it can drive.
    CreateStarterXYTableIni(session());
    LoadXYTableConfig(session());
    const TablePartContext parts{*this, session(), host(), *this};
    jog_ = std::make_unique<TableJogAndHoming>(parts);
    run_ = std::make_unique<TableGCodeRun>(parts);
    singleBlock_ = std::make_unique<TableSingleBlock>(parts, *run_);
    buildControls();
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    setTableLimitControls(this);
    jog_->installKeyHook();
}

TTableForm::~TTableForm() {
    if (tableLimitControls() == this) {
        setTableLimitControls(nullptr);
    }
}

void TTableForm::buildControls() {
    // The groups are made in the order of the window's focus chain.
    auto* left = new QVBoxLayout();
    left->setSpacing(kColumnSpacing);
    left->addWidget(singleBlock_->createSingleBlockGroup(), 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(kColumnSpacing);
    right->addWidget(run_->createAutoGroup());
    left->addWidget(run_->runningModeGroup());
    right->addWidget(jog_->createManualGroup(), 1);
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    whole->setSpacing(kColumnSpacing);
    whole->addLayout(left, 1);
    whole->addLayout(right, 1);
    // No button of this window is pressed by Enter: Enter in a field (a typed NC line, a
    // coordinate) must never start a run, a move or a block.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

TableActivityState& TTableForm::activity() const {
    return session().TableActivity;
}

// ---- the status frame's view ----

bool TTableForm::buttonEnabled(TableButton which) const {
    return jog_->button(which)->isEnabled();
}

void TTableForm::setButtonEnabled(TableButton which, bool enabled) {
    jog_->button(which)->setEnabled(enabled);
}

bool TTableForm::jogActive() const {
    return activity().TableJogActive();
}

bool TTableForm::moveActive() const {
    return activity().TableMoveActive();
}

int TTableForm::tableAxes() const {
    return session().XYTableConfig.TableAxes;
}

bool TTableForm::jogMustStop(const LimitFlagSet& flags) {
    return activity().jogMustStop(flags);
}

// ---- enabling routines ----

void TTableForm::DisableJogButtons() {
    jog_->setJogButtonsEnabled(false);
    setSingleBlockEnabled(false);
}

void TTableForm::EnableJogButtons() {
    jog_->setJogButtonsEnabled(true);
    setSingleBlockEnabled(true);
}

void TTableForm::DisableHomeButtons() {
    jog_->setHomeButtonsEnabled(false);
    setSingleBlockEnabled(false);
}

void TTableForm::EnableHomeButtons() {
    jog_->setHomeButtonsEnabled(true);
    setSingleBlockEnabled(true);
}

void TTableForm::DisableAutoControls() {
    run_->setAutoControlsEnabled(false);
    jog_->setParameterButtonEnabled(false);
    setSingleBlockEnabled(false);
}

void TTableForm::EnableAutoControls() {
    run_->setAutoControlsEnabled(true);
    jog_->setParameterButtonEnabled(true);
    setSingleBlockEnabled(true);
}

void TTableForm::DisableManualSettings() {
    jog_->setManualSettingsEnabled(false);
    setSingleBlockEnabled(false);
}

void TTableForm::EnableManualSettings() {
    jog_->setManualSettingsEnabled(true);
    setSingleBlockEnabled(true);
}

void TTableForm::DisableTableControls() {
    run_->setZeroAndModeEnabled(false);
    jog_->disableManualGroup();
    setSingleBlockEnabled(false);
}

void TTableForm::EnableTableControls() {
    run_->setZeroAndModeEnabled(true);
    jog_->enableManualGroup();
    setSingleBlockEnabled(true);
}

void TTableForm::setSingleBlockEnabled(bool enabled) {
    singleBlock_->setEnabled(enabled);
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
    jog_->enableZButtons();
    host().applyCardTypeLayout(session().XYTableConfig.CardType);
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
    run_->enableRun();
    tableKeysActive_ = true;
    activateWindow();
    setFocus();
}

bool TTableForm::openCardForTable() {
    const TXYTableConfig& table = session().XYTableConfig;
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
    run_->readTableMap();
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
    if (run_->controller().runActive()) {
        // A G-code command owns its loop underneath: the controller stops the motion and the
        // command ends; the closing runs once it has returned and freed its blocks.
        run_->controller().requestClose();
        table.requestWindowClose();
        tableKeysActive_ = false;
        return;
    }
    switch (table.closing()) {
    case ClosingStep::CloseNow: break;
    case ClosingStep::EndJogThenClose: jog_->endJog(); break;
    case ClosingStep::StopAndDefer:
        // A move or homing waits for the card underneath: it is stopped, and its handler runs
        // the closing once its wait has returned. The card is neither reset nor closed before.
        jog_->stopForDeferredClosing();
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

void TTableForm::carryOutDeferredClosings() {
    TableActivityState& table = activity();
    if (table.takeWindowClose() && !isVisible()) {
        runClosingSequence();
    }
    if (table.takeProgramClose()) {
        host().closeProgramLater();
    }
}

void TTableForm::ProgramCloseQuery() {
    run_->controller().requestClose();
}

void TTableForm::pressRun() {
    run_->pressRun();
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
    jog_->installKeyHook();
}

void TTableForm::FormDeactivate() {
    tableKeysActive_ = false;
    // A key or button released in another window never reaches this one.
    jog_->endJogWithoutRelease();
}

void TTableForm::hideEvent(QHideEvent* event) {
    // Also when the window is minimised with the program: no jog outlives its window.
    jog_->endJogWithoutRelease();
    TToolForm::hideEvent(event);
}

} // namespace kelmor
