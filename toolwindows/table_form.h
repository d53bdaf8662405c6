// The XY-table control window: drives a two- or three-axis table in millimetres through the
// card's coordinate system. Continuous jogs by mouse and by the arrow keys, incremental moves,
// homing of single axes through the NC library, the manual stop, the button that opens the
// table's parameter editor, and the G-code runs of the active document (Run, Pause, Stop, zero
// coordinates) through the G-code run controller, and the single block: one typed NC line, or one
// line or arc from the parameter fields. Showing it takes the card over for the table
// (re-open, reset, set-up from the table's settings, the NC library's QXInit); closing it hands the
// card back through the base-parameter window's Reset.
//
// What the table does lives in the session's TableActivity (console/table_activity.h): every
// handler asks it first, and a handler that runs inside another one's wait for the card only
// stops the motion and records a request there.
#pragma once

#include "gcode_run_controller.h"
#include "held_jog_key.h"
#include "limit_switches.h"
#include "table_activity.h"
#include "table_gcode_activity.h"
#include "table_moves.h"
#include "table_window_calls.h"
#include "tool_form.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelmor {

class TJogButton;
struct TXYTableConfig;

class TTableForm final : public TToolForm, public TableLimitControls, public TableWindowCalls {
    Q_OBJECT
public:
    explicit TTableForm(const ToolWindowContext& context);
    ~TTableForm() override;

    // TableLimitControls: the status frame's view of the jog and homing buttons.
    bool buttonEnabled(TableButton button) const override;
    void setButtonEnabled(TableButton button, bool enabled) override;
    bool jogActive() const override;
    bool moveActive() const override;
    int tableAxes() const override;
    bool jogMustStop(const LimitFlagSet& flags) override;

    // The arrow-key hook acts.
    bool TableKeysActive() const { return tableKeysActive_; }

    // The enabling routines; the Z controls only on a three-axis table.
    void DisableJogButtons();
    void EnableJogButtons();
    void DisableHomeButtons();
    void EnableHomeButtons();
    void DisableAutoControls();
    void EnableAutoControls();
    void DisableManualSettings();
    void EnableManualSettings();
    void DisableTableControls();
    // As DisableTableControls enables, each jog button only while its switch is clear.
    void EnableTableControls();

public slots:
    void FormActivate();
    void FormDeactivate();
    void Bt_XIncMouseDown();
    void Bt_XDecMouseDown();
    void Bt_YIncMouseDown();
    void Bt_YDecMouseDown();
    void Bt_ZIncMouseDown();
    void Bt_ZDecMouseDown();
    // The release of any jog button (or of the arrow key that holds a jog).
    void Bt_XIncMouseUp();
    void Bt_XIncClick();
    void Bt_XDecClick();
    void Bt_YIncClick();
    void Bt_YDecClick();
    void Bt_ZIncClick();
    void Bt_ZDecClick();
    void Bt_XHomePosClick();
    void Bt_XHomeNegClick();
    void Bt_YHomePosClick();
    void Bt_YHomeNegClick();
    void Bt_ZHomePosClick();
    void Bt_ZHomeNegClick();
    void Bt_StopManualClick();
    void Bt_CardParaSettingClick();
    void BT_RunClick();
    void BT_PauseClick();
    void Bt_StopClick();
    void BT_ZeroCrdClick();
    // The single block: the typed NC line, or the line or arc of the parameter fields.
    void btnRunClick();
    // The fields of the chosen motion type enabled, the others disabled.
    void CmbMoveModeSelectChange();
    // TableWindowCalls: the main window's Run, and its closing.
    void pressRun() override;
    void ProgramCloseQuery() override;

protected:
    void FormShow() override;
    void FormClose() override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The arrow-key hook (TableArrowKeyHook): sees every key and mouse event of the program; an
    // arrow key it takes for a jog (its press, its repeats and its release) reaches no control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QGroupBox* createAutoGroup();
    QGroupBox* createManualGroup();
    QGroupBox* createSingleBlockGroup();
    // A jog button runs its mouse-down and click handlers, and the shared mouse-up one; a
    // homing button its click handler.
    using Handler = void (TTableForm::*)();
    TJogButton* addJogButton(const char* name, const char* caption, Handler mouseDown,
                             Handler click);
    QPushButton* addHomeButton(const char* name, const char* caption, Handler click);
    void addBlockField(BlockField field, QGridLayout* layout, int row, int column,
                       int labelColumns = 1, int fieldColumns = 1);

    const TXYTableConfig& tableConfig() const;
    bool threeAxes() const;
    TableActivityState& activity() const;

    // The opening sequence; false when the card could not be opened again.
    bool openCardForTable();
    // The closing sequence: the other windows back, the card handed back through the base
    // window's Reset.
    void runClosingSequence();

    void startJog(TableDirection direction, JogSource source);
    // An arrow key's press or release as the hook sees it: the key's jog started or ended; true
    // when the window takes the key event, false when the focused control gets it.
    bool arrowKeyTaken(const QKeyEvent& key, TableDirection direction, JogSource source);
    void moveIncrement(TableDirection direction);
    void home(std::int16_t axisCode);
    // Reads the step or speed box as a number of 0 or more; false after the message.
    bool readStepOrSpeed(QComboBox* box, double& value) const;
    // Polls the coordinated status until the segment is done, the card reports a fault, a
    // manual stop has brought the path to rest, or the time limit has passed; messages are let
    // through meanwhile.
    void WaitMotionDone(std::int64_t limitMicroseconds);
    // The end of a move or homing once its wait has returned: the activity ends, then the
    // requests recorded meanwhile are carried out (the homing follow-up of a manual stop, a
    // deferred closing of this window or of the program).
    void finishWaitingActivity();
    void homingFollowUp();
    // Each button of the table enabled when its own switch is clear.
    void enableByLimitFlags(std::initializer_list<TableButton> buttons);
    void ShowTableCmdError();

    // The main window's active document as the run takes it.
    GCodeDocument activeDocument() const;
    std::uint8_t runMode() const;
    // A G-code command of the controller from start to end: the table's controls held off while
    // it runs, its boxes shown, then the closings requested meanwhile carried out.
    // A single block also holds the run controls (Pause and Stop included) off.
    void runGCodeCommand(const std::function<GCodeOutcome()>& command,
                         bool holdRunControls = false);
    // The parameter fields of the chosen motion type, read in its order; false after the
    // first field that fails, with its message and the focus on it.
    bool readParameterBlock(ParameterBlock& block) const;
    // The single-block group and its button, as the enabling routines switch btnRun.
    void setSingleBlockEnabled(bool enabled);
    // The boxes of an outcome through the program's message boxes, and what it asks of the
    // window.
    void showOutcome(const GCodeOutcome& outcome);
    // After a run's command has returned: a deferred closing of this window or of the program.
    void carryOutDeferredClosings();

    QPushButton* button(TableButton which) const;
    void setZButtonsEnabled(bool enabled, std::initializer_list<QPushButton*> buttons);

    QGroupBox* FlatGroupBox3 = nullptr;
    QPushButton* BT_Run = nullptr;
    QPushButton* BT_Pause = nullptr;
    QPushButton* Bt_Stop = nullptr;
    QPushButton* BT_ZeroCrd = nullptr;
    QGroupBox* GB_RunningMode = nullptr;
    QRadioButton* RB_RunLowSpeed = nullptr;
    QRadioButton* RB_RunHighSpeed = nullptr;
    QRadioButton* RB_RunSimulate = nullptr;
    QGroupBox* FlatGroupBox4 = nullptr;
    QPushButton* Bt_CardParaSetting = nullptr;
    QRadioButton* Rb_IncMode1 = nullptr;
    QRadioButton* Rb_IncMode2 = nullptr;
    QLabel* lblIncrement = nullptr;
    QComboBox* CB_IncUnit = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cb_Vel = nullptr;
    TJogButton* Bt_XInc = nullptr;
    TJogButton* Bt_XDec = nullptr;
    TJogButton* Bt_YInc = nullptr;
    TJogButton* Bt_YDec = nullptr;
    TJogButton* Bt_ZInc = nullptr;
    TJogButton* Bt_ZDec = nullptr;
    QPushButton* Bt_XHomePos = nullptr;
    QPushButton* Bt_XHomeNeg = nullptr;
    QPushButton* Bt_YHomePos = nullptr;
    QPushButton* Bt_YHomeNeg = nullptr;
    QPushButton* Bt_ZHomePos = nullptr;
    QPushButton* Bt_ZHomeNeg = nullptr;
    QPushButton* Bt_StopManual = nullptr;
    QGroupBox* FlatGroupBox1 = nullptr;
    QRadioButton* RB_NCInput2 = nullptr;
    QRadioButton* RB_NCInput1 = nullptr;
    QLabel* Lb_NCCode = nullptr;
    QLineEdit* edtNCCode = nullptr;
    QLabel* Lb_MoveModeSelect = nullptr;
    QComboBox* CmbMoveModeSelect = nullptr;
    QRadioButton* RB_NCSpeed2 = nullptr;
    QRadioButton* RB_NCSpeed1 = nullptr;
    // The labels and fields of the parameter single block by the value they hold (Lb_Xe and
    // Ed_Xe ... Lb_ArcDir and Ed_ArcDir); Ed_ArcDir is the direction list.
    std::array<QLabel*, kBlockFieldCount> blockLabels_{};
    std::array<QWidget*, kBlockFieldCount> blockFields_{};
    QComboBox* Ed_ArcDir = nullptr;
    QPushButton* btnRun = nullptr;

    bool tableKeysActive_ = false;
    // The arrow key taken for a jog, from its press to its release.
    HeldJogKey jogKey_;
    TableGCodeActivity gcodeActivity_;
    std::unique_ptr<GCodeRunController> gcode_;
};

} // namespace kelmor
