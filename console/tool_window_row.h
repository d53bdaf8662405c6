// A row of the table of tool windows (toolwindows/tool_window_registry.cpp): what names a window
// and how the main window opens it.
#pragma once

#include "tool_window.h"

#include <cstdint>

namespace kelmor {

struct ToolWindowRow {
    ToolWindow id;
    const char* toolbarItem;  // objectName of the main window's item that shows it and that
                              // its closing unchecks; nullptr when it has none
    std::int32_t startOption; // the DlgStart value that opens it at start-up; kNoStartOption
    ToolWindowFactory create; // nullptr: not built yet
};

constexpr std::int32_t kNoStartOption = -1;

} // namespace kelmor
