// What the axis window asks of the one-value input dialog, which implements it (tests put a
// stand-in in its place).
#pragma once

#include "tool_window.h"

#include <cstdint>

namespace kelmor {

class InputDialogCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::InputDlg;
    // The InputDlgKind of the servo output: the dialog reads it, range tests it and sends it
    // with QX_SetMtrCmd.
    static constexpr std::int32_t kServoOutputKind = 3;

    virtual ~InputDialogCalls() = default;
    // Runs the dialog modally for the session's InputDlgKind; returns when it closed. Its OK
    // sends and reports the value itself.
    virtual void runModally() = 0;
};

} // namespace kelmor
