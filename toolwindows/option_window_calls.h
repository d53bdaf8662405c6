// What the XY-table window asks of the options window, which implements it.
#pragma once

#include "tool_window.h"

namespace kelmor {

class OptionWindowCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::Option;

    virtual ~OptionWindowCalls() = default;
    // Checks the interpreter button of the session's CompilerSelect, also while the window is
    // hidden (the XY-table window has switched to the G-code interpreter).
    virtual void showInterpreter() = 0;
};

} // namespace kelmor
