// The XY-table window's G-code run: the run group ("自动操作": Run, Pause, Stop, zero
// coordinates) and the run mode, and the frame that every G-code command of the window runs in,
// the single block's as well: the table's controls held off while the command runs, its boxes
// shown, then the closings requested meanwhile carried out. The commands themselves are the
// G-code run controller's (gcode_run_controller.h), which this part owns. The window's handlers
// run inside the NC library's waits, where Pause, Stop and the closings only record a request
// with the controller.
#pragma once

#include "gcode_run_controller.h"
#include "table_gcode_activity.h"
#include "table_window_part.h"

#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelmor {

class TableGCodeRun final : public TableWindowPart {
    Q_OBJECT
public:
    explicit TableGCodeRun(const TablePartContext& context);

    // Builds the run group and the run-mode group (which the window lays out apart).
    QGroupBox* createAutoGroup();
    QGroupBox* runningModeGroup() const { return GB_RunningMode; }

    GCodeRunController& controller() { return gcode_; }
    // The card axes that carry X, Y and Z, read again from "XYTable.ini" when the NC library
    // has read them (QXInit): a stop is named with the table axis the library moves there.
    void readTableMap();

    // A G-code command of the controller from start to end: the table's controls held off while
    // it runs, its boxes shown, then the closings requested meanwhile carried out. A single
    // block also holds the run controls (Pause and Stop included) off.
    void runGCodeCommand(const std::function<GCodeOutcome()>& command,
                         bool holdRunControls = false);

    // The main window's Run: the Run button pressed, when it is enabled.
    void pressRun();
    // Run enabled and shown released (the window's showing).
    void enableRun();
    // The controls as the window's enabling routines switch them: the run group with Run, zero
    // and the run mode; zero and the run mode alone.
    void setAutoControlsEnabled(bool enabled);
    void setZeroAndModeEnabled(bool enabled);

public slots:
    void BT_RunClick();
    void BT_PauseClick();
    void Bt_StopClick();
    void BT_ZeroCrdClick();

private:
    // The main window's active document as the run takes it.
    GCodeDocument activeDocument() const;
    std::uint8_t runMode() const;
    // The boxes of an outcome through the program's message boxes, and what it asks of the
    // window.
    void showOutcome(const GCodeOutcome& outcome);

    QGroupBox* FlatGroupBox3 = nullptr;
    QPushButton* BT_Run = nullptr;
    QPushButton* BT_Pause = nullptr;
    QPushButton* Bt_Stop = nullptr;
    QPushButton* BT_ZeroCrd = nullptr;
    QGroupBox* GB_RunningMode = nullptr;
    QRadioButton* RB_RunLowSpeed = nullptr;
    QRadioButton* RB_RunHighSpeed = nullptr;
    QRadioButton* RB_RunSimulate = nullptr;

    TableGCodeActivity gcodeActivity_;
    GCodeRunController gcode_;
};

} // namespace kelmor
