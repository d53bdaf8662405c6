// The main window's set of tool-window instances, made from the rows of the table of tool
// windows that the program hands it.
#pragma once

#include "tool_window.h"
#include "tool_window_row.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmor {

class ToolWindowSet {
public:
    // The rows hold every ToolWindow exactly once and outlive the set.
    ToolWindowSet(std::span<const ToolWindowRow> rows, Session& session, ToolWindowHost& host,
                  QWidget* parent);

    std::span<const ToolWindowRow> rows() const { return rows_; }
    const ToolWindowRow& row(ToolWindow which) const;
    // The row whose start-up option is the DlgStart value, or nullptr: the start without a
    // window, or a value that no row has.
    const ToolWindowRow* rowOfStartOption(std::int32_t dlgStart) const;

    // Every row's window, in the table's order (rows without a factory are skipped).
    void createAll();
    // One window, hidden; a window that exists already is kept.
    void create(ToolWindow which);
    // Deletes a window this set created, at once, and forgets an installed one; its toolbar
    // item is left as it is.
    void destroy(ToolWindow which);
    // Deletes every window this set created, in the table's order.
    void destroyAll();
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

    std::span<const ToolWindowRow> rows_;
    Session& session_;
    ToolWindowHost& host_;
    QWidget* parent_;
    std::array<QPointer<QWidget>, static_cast<std::size_t>(ToolWindow::Count)> windows_{};
    std::array<bool, static_cast<std::size_t>(ToolWindow::Count)> created_{};
};

} // namespace kelmor
