// What the main window asks of the XY-table control window, which implements it: the main
// window knows the window only by this interface.
#pragma once

#include "tool_window.h"

namespace kelmor {

class TableWindowCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::StageControl;

    virtual ~TableWindowCalls() = default;
    // The window's Run button pressed, when it is enabled: runs the active document.
    virtual void pressRun() = 0;
    // The main window is closing: a G-code run in progress is stopped and ends its loop; the
    // program closes once the run's command has returned.
    virtual void ProgramCloseQuery() = 0;
};

} // namespace kelmor
