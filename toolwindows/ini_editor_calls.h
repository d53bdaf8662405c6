// What the XY-table window asks of the XY-table parameter editor, which implements it.
#pragma once

#include "tool_window.h"

namespace kelmor {

class IniEditorCalls {
public:
    static constexpr ToolWindow kWindow = ToolWindow::IniGenerate;

    virtual ~IniEditorCalls() = default;
    // The editor opened from the XY-table window's parameter button: titled "QX820 Card
    // Parameter Setting" in the edition's text, its send button the default one and focused,
    // shown modally; returns once the editor has closed.
    virtual void openFromTable() = 0;
};

} // namespace kelmor
