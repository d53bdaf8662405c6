// What the PID assistant asks of its warning window, which implements it.
#pragma once

#include "tool_window.h"

namespace kelmor {

class PidWarningCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::PIDWarning;

    virtual ~PidWarningCalls() = default;
    // Before a continuous test that will move the axis one way overall: shows the one figure
    // or the other, then the window modally. True: the operator continues the start.
    virtual bool ask(bool firstFigure) = 0;
};

} // namespace kelmor
