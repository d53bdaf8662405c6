// A row of the table of tool windows (toolwindows/tool_window_registry.cpp): everything that
// names a window and how the main window's items open it. The main window builds its toolbar
// item and its View item from the row and opens the window of the loaded start-up option; the
// options window lists the rows' start-up options.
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

    // The start-up option that opens the window through its toolbar item: the DlgStart value
    // that "QXCmd.ini" keeps for it (a ControlWindowCode) and the options window's text of it.
    std::int32_t startOption = kNoStartOption;
    const char* startOptionText = nullptr;
};

} // namespace kelmor
