// The table of the program's tool windows and the main window's set of their instances.
// See tool_window.h for how a window is added.
#pragma once

#include "tool_window.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmor {

struct ToolWindowRow {
    ToolWindow id;
    const char* toolbarItem;  // objectName of the main window's item that shows it and that
                              // its closing unchecks; nullptr when it has none
    std::int32_t startOption; // the DlgStart value that opens it at start-up; kNoStartOption
    ToolWindowFactory create; // nullptr: not built yet
};

constexpr std::int32_t kNoStartOption = -1;

// Every tool window, in the order the program creates them at start-up.
std::span<const ToolWindowRow> toolWindowRows();
const ToolWindowRow& toolWindowRow(ToolWindow which);

// The instances of the tool windows of one main window.
class ToolWindowSet {
public:
    ToolWindowSet(Session& session, ToolWindowHost& host, QWidget* parent);

    // Every row's window, in the table's order (rows without a factory are skipped).
    void createAll();
    // One window, hidden; a window that exists already is kept.
    void create(ToolWindow which);
    // Deletes a window this set created, at once, and forgets an installed one; its toolbar
    // item is left as it is.
    void destroy(ToolWindow which);
    // Puts a window of the caller's in a row's place (a test's stand-in); the caller keeps
    // it. nullptr empties the place.
    void install(ToolWindow which, QWidget* window);

    QWidget* window(ToolWindow which) const;
    // The window's ToolWindowUnit, or nullptr (not built, or a stand-in without one).
    ToolWindowUnit* unit(ToolWindow which) const;

    // Shows the window and brings it to the front; a modal unit runs with exec() and this
    // returns when it closed. Nothing when the row has no window.
    void show(ToolWindow which);
    void close(ToolWindow which);
    // Every window's card-type layout, in the table's order.
    void applyCardTypeLayout(std::uint8_t cardType);

private:
    static std::size_t slot(ToolWindow which) { return static_cast<std::size_t>(which); }

    Session& session_;
    ToolWindowHost& host_;
    QWidget* parent_;
    std::array<QPointer<QWidget>, static_cast<std::size_t>(ToolWindow::Count)> windows_{};
    std::array<bool, static_cast<std::size_t>(ToolWindow::Count)> created_{};
};

} // namespace kelmor
