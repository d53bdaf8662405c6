// A row of the table of tool windows (toolwindows/tool_window_registry.cpp): everything that
// names a window and how the main window's items open it. The main window builds its toolbar
// item, its View item and its start-up option from the row.
#pragma once

#include "tool_window.h"

#include <cstdint>

namespace kelmor {

constexpr std::int32_t kNoStartOption = -1;

// How a window's toolbar item acts.
enum class ToolbarItemKind {
    Toggle, // a check mark that follows the window: checked shows it, unchecked closes it
    Opens,  // no check mark: shows the window (modally when it says so)
};

struct ToolWindowRow {
    ToolWindow id;
    ToolWindowFactory create; // nullptr: not built yet

    // The control toolbar's item: its objectName (nullptr: the window has no items), caption
    // and hint. The window's closing unchecks it.
    const char* toolbarItem = nullptr;
    const char* caption = nullptr;
    const char* hint = nullptr;
    ToolbarItemKind toolbarKind = ToolbarItemKind::Toggle;
    // The View menu's item: its objectName and text. It shows the window and checks the
    // toolbar item without the refusals below, unless it clicks the toolbar item instead.
    const char* viewItem = nullptr;
    const char* viewText = nullptr;
    bool viewClicksToolbarItem = false;

    // Every window is arranged for the current card type before this one shows from an item.
    bool arrangesFirst = false;
    // The toolbar item refuses the window while the XY-table window is open.
    bool refusedWhileTableOpen = false;
    // The message with which the toolbar item refuses the window on a card that is not the
    // servo card; nullptr: every card type.
    const char* servoCardOnly = nullptr;

    // The DlgStart value that opens the window at start-up through its toolbar item.
    std::int32_t startOption = kNoStartOption;
};

} // namespace kelmor
