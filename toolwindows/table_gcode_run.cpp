/*
 * Turns presses of the run buttons into calls of the G-code controller and acts on the outcome
 * each call returns. Starting a run and zeroing pass through one frame, which switches the table's
 * controls off, blocks in the command, restores the controls, shows the boxes and then carries out
 * waiting closings. Pause, Stop and a resuming Run bypass that frame and call the controller
 * directly, because the framed command is still running beneath them. The button pointers are null
 * until createAutoGroup has run, so it must precede the other uses of the controls.
 */
#include "table_gcode_run.h"

#include "mdi_child.h"
#include "operator_dialogs.h"
#include "session.h"
#include "table_activity.h"
#include "tool_window.h"
#include "xytable_config.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace kelmor {

namespace {

// The card axes of X, Y and Z as "Map Axes" gives them: the axes whose status tells why the
// card stopped a run, named with the table axis they carry.
TableAxes tableAxesOf(const TXYTableConfig& config) {
    TableAxes axes;
    for (std::size_t axis = 0; axis < axes.cardAxis.size(); ++axis) {
        axes.cardAxis[axis] = static_cast<std::uint16_t>(config.TableCardAxes[axis]);
    }
    // Any configured axis count other than three is taken as two: 0 or 5 gives a two-axis table.
    axes.count = config.TableAxes == kThreeTableAxes ? kThreeTableAxes : kTwoTableAxes;
    return axes;
}

} // namespace

// gcodeActivity_ has to be constructed before gcode_, which receives it, so their order in the
// class matters. The lambda refers to the session and reads the flags at each call, so the
// controller sees the X and Y switches as they stand then.
TableGCodeRun::TableGCodeRun(const TablePartContext& context)
    : TableWindowPart(context), gcodeActivity_(context.session.TableActivity),
      gcode_(gcodeActivity_, tableAxesOf(tableConfig()), [&records = context.session] {
          const auto& flags = records.LimitFlags;
          return flags[kXPlus] || flags[kXMinus] || flags[kYPlus] || flags[kYMinus];
      }) {}

void TableGCodeRun::readTableMap() {
    LoadXYTableMap(session());
    gcode_.setTableAxes(tableAxesOf(tableConfig()));
}

QGroupBox* TableGCodeRun::createAutoGroup() {
    FlatGroupBox3 = new QGroupBox("自动操作", &window());
    FlatGroupBox3->setObjectName("FlatGroupBox3");
    BT_Run = new QPushButton(" Run  ", FlatGroupBox3);
    BT_Run->setObjectName("BT_Run");
    BT_Pause = new QPushButton("Pause", FlatGroupBox3);
    BT_Pause->setObjectName("BT_Pause");
    Bt_Stop = new QPushButton("  Stop", FlatGroupBox3);
    Bt_Stop->setObjectName("Bt_Stop");
    BT_ZeroCrd = new QPushButton("坐标清零", FlatGroupBox3);
    BT_ZeroCrd->setObjectName("BT_ZeroCrd");
    GB_RunningMode = new QGroupBox("运行模式", &window());
    GB_RunningMode->setObjectName("GB_RunningMode");
    RB_RunLowSpeed = new QRadioButton("负载运行", GB_RunningMode);
    RB_RunLowSpeed->setObjectName("RB_RunLowSpeed");
    RB_RunHighSpeed = new QRadioButton("模拟运行", GB_RunningMode);
    RB_RunHighSpeed->setObjectName("RB_RunHighSpeed");
    RB_RunSimulate = new QRadioButton("高速空走", GB_RunningMode);
    RB_RunSimulate->setObjectName("RB_RunSimulate");
    RB_RunLowSpeed->setChecked(true);
    auto* modes = new QHBoxLayout(GB_RunningMode);
    tighten(modes);
    for (QRadioButton* mode : {RB_RunLowSpeed, RB_RunHighSpeed, RB_RunSimulate}) {
        modes->addWidget(mode);
    }
    auto* layout = new QGridLayout(FlatGroupBox3);
    tighten(layout);
    layout->addWidget(BT_Run, 0, 0);
    layout->addWidget(BT_Pause, 0, 1);
    layout->addWidget(Bt_Stop, 1, 0);
    layout->addWidget(BT_ZeroCrd, 1, 1);
    connect(BT_Run, &QPushButton::clicked, this, &TableGCodeRun::BT_RunClick);
    connect(BT_Pause, &QPushButton::clicked, this, &TableGCodeRun::BT_PauseClick);
    connect(Bt_Stop, &QPushButton::clicked, this, &TableGCodeRun::Bt_StopClick);
    connect(BT_ZeroCrd, &QPushButton::clicked, this, &TableGCodeRun::BT_ZeroCrdClick);
    return FlatGroupBox3;
}

// ---- enabling ----

void TableGCodeRun::setAutoControlsEnabled(bool enabled) {
    // Pause and Stop are not named here, but as children of FlatGroupBox3 they are switched off
    // along with it.
    setAllEnabled({FlatGroupBox3, BT_Run}, enabled);
    setZeroAndModeEnabled(enabled);
}

void TableGCodeRun::setZeroAndModeEnabled(bool enabled) {
    // The mode group is a child of the window, not of the run group, so disabling the run group
    // does not reach it.
    setAllEnabled({BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed, RB_RunHighSpeed, RB_RunSimulate},
                  enabled);
}

void TableGCodeRun::enableRun() {
    BT_Run->setEnabled(true);
    BT_Run->setDown(false);
}

void TableGCodeRun::pressRun() {
    if (BT_Run->isEnabled()) {
        BT_Run->click();
    }
}

// ---- the run's buttons ----

GCodeDocument TableGCodeRun::activeDocument() const {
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
    // The size test comes first, so a document of one line never reaches lines[1]; a second line
    // of blanks counts as empty too.
    document.secondLineEmpty = lines.size() < 2 || lines[1].trimmed().isEmpty();
    return document;
}

// The result follows the captions, not the names: RB_RunHighSpeed is captioned 模拟运行 and gives
// kRunSimulated, RB_RunSimulate is captioned 高速空走 and gives kRunDry. With neither checked the mode
// is kRunLoad.
std::uint8_t TableGCodeRun::runMode() const {
    if (RB_RunHighSpeed->isChecked()) {
        return kRunSimulated;
    }
    return RB_RunSimulate->isChecked() ? kRunDry : kRunLoad;
}

void TableGCodeRun::BT_RunClick() {
    if (gcode_.paused()) {
        // The run's command is still underneath: it carries on from here.
        const GCodeOutcome resumed = gcode_.run(GCodeDocument{}, runMode());
        // After any other answer Run stays enabled, so the resume can be tried again.
        if (resumed.end == GCodeEnd::Resumed) {
            BT_Run->setEnabled(false);
        }
        showOutcome(resumed);
        return;
    }
    runGCodeCommand([this] { return gcode_.run(activeDocument(), runMode()); });
}

void TableGCodeRun::BT_PauseClick() {
    const GCodeOutcome outcome = gcode_.pause();
    if (outcome.end == GCodeEnd::Paused) {
        enableRun();
    }
    showOutcome(outcome);
}

void TableGCodeRun::Bt_StopClick() {
    showOutcome(gcode_.stop());
}

void TableGCodeRun::BT_ZeroCrdClick() {
    runGCodeCommand([this] { return gcode_.zeroCoordinates(); });
}

// ---- a command from start to end ----

void TableGCodeRun::runGCodeCommand(const std::function<GCodeOutcome()>& command,
                                    bool holdRunControls) {
    if (!activity().idle()) {
        return;
    }
    // Run is disabled on its own because, without holdRunControls, the run group stays on and
    // Pause and Stop can be pressed while the command blocks.
    BT_Run->setEnabled(false);
    if (holdRunControls) {
        owner().DisableAutoControls();
    }
    owner().DisableTableControls();
    const GCodeOutcome outcome = command();
    // The window may have been closed while the command ran, or be about to close; its controls
    // then stay off.
    if (!outcome.closeTableWindow && window().isVisible()) {
        if (holdRunControls) {
            owner().EnableAutoControls();
        }
        owner().EnableTableControls();
        enableRun();
    }
    showOutcome(outcome);
    if (outcome.end == GCodeEnd::NeedsDocument) {
        host().openDocumentLater();
    }
    owner().carryOutDeferredClosings();
}

void TableGCodeRun::showOutcome(const GCodeOutcome& outcome) {
    for (const GCodeMessage& message : outcome.messages) {
        const QString caption =
            message.caption.isEmpty() ? QApplication::applicationDisplayName() : message.caption;
        operatorDialogs().messageBox(message.text, caption, message.flags);
    }
    if (outcome.closeTableWindow && window().isVisible()) {
        window().close();
    }
}

} // namespace kelmor
