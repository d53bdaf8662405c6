// The table of the program's tool windows, one row per window, in the order the main window
// creates them. See tool_window.h for how a window is added.
#pragma once

#include "tool_window_row.h"

#include <span>

namespace kelmor {

// Every tool window, in the order the program creates them at start-up.
std::span<const ToolWindowRow> toolWindowRows();
const ToolWindowRow& toolWindowRow(ToolWindow which);

} // namespace kelmor
