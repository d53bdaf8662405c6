// The XY-table control window: drives a two- or three-axis table in millimetres through the
// card's coordinate system. The window is made of three parts, each a unit of its own with its
// group of controls and their handlers:
//   - jog and homing (table_jog_and_homing.h): continuous jogs by mouse and by the arrow keys,
//     incremental moves, homing of single axes through the NC library, the manual stop, and the
//     button that opens the table's parameter editor;
//   - the G-code run (table_gcode_run.h): Run, Pause, Stop and zero coordinates of the active
//     document through the G-code run controller, in the chosen run mode;
//   - the single block (table_single_block.h): one typed NC line, or one line or arc from the
//     parameter fields.
// The window itself makes the parts and lays out their groups, switches their controls with the
// enabling routines, and hands the card over and back: showing it takes the card over for the
// table (re-open, reset, set-up from the table's settings, the NC library's QXInit); closing it
// hands the card back through the base-parameter window's Reset.
//
// What the table does lives in the session's TableActivity (console/table_activity.h): every
// handler asks it first, and a handler that runs inside another one's wait for the card only
// stops the motion and records a request there.
#pragma once

#include "limit_switches.h"
#include "table_activity.h"
#include "table_window_calls.h"
#include "table_window_part.h"
#include "tool_form.h"

#include <memory>

class QHideEvent;

namespace kelmor {

class TableGCodeRun;
class TableJogAndHoming;
class TableSingleBlock;

class TTableForm final : public TToolForm,
                         public TableLimitControls,
                         public TableWindowCalls,
                         public TablePartHost {
    Q_OBJECT
public:
    explicit TTableForm(const ToolWindowContext& context);
    ~TTableForm() override;

    // The jog and homing part, for callers that run its handlers directly.
    TableJogAndHoming& jogAndHoming() const { return *jog_; }

    // TableLimitControls: the status frame's view of the jog and homing buttons.
    bool buttonEnabled(TableButton button) const override;
    void setButtonEnabled(TableButton button, bool enabled) override;
    bool jogActive() const override;
    bool moveActive() const override;
    int tableAxes() const override;
    bool jogMustStop(const LimitFlagSet& flags) override;

    // TablePartHost: the arrow-key hook acts; the enabling routines, which the Z controls follow
    // only on a three-axis table; the closings deferred until a part's handler has returned.
    bool TableKeysActive() const override { return tableKeysActive_; }
    void DisableJogButtons() override;
    void EnableJogButtons() override;
    void DisableHomeButtons() override;
    void EnableHomeButtons() override;
    void DisableAutoControls() override;
    void EnableAutoControls() override;
    void DisableManualSettings() override;
    void EnableManualSettings() override;
    void DisableTableControls() override;
    void EnableTableControls() override;
    void setSingleBlockEnabled(bool enabled) override;
    void carryOutDeferredClosings() override;

public slots:
    void FormActivate();
    void FormDeactivate();
    // TableWindowCalls: the main window's Run, and its closing.
    void pressRun() override;
    void ProgramCloseQuery() override;

protected:
    void FormShow() override;
    void FormClose() override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The parts' groups in two columns: the single block with the run mode beneath it, and the
    // run buttons above the manual controls.
    void buildControls();

    TableActivityState& activity() const;

    // The opening sequence; false when the card could not be opened again.
    bool openCardForTable();
    // The closing sequence: the other windows back, the card handed back through the base
    // window's Reset.
    void runClosingSequence();

    bool tableKeysActive_ = false;
    std::unique_ptr<TableJogAndHoming> jog_;
    std::unique_ptr<TableGCodeRun> run_;
    std::unique_ptr<TableSingleBlock> singleBlock_;
};

} // namespace kelmor
