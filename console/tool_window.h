// What a tool window is to the main window, and what it gets from it.
//
// Adding a tool window:
//   1. Write its unit in toolwindows/: a class deriving from TToolForm (tool_form.h) or, for a
//      window that is no QDialog, from QWidget and ToolWindowUnit; give it a factory
//          ToolWindowUnit* createXxxForm(const ToolWindowContext& context);
//      that builds it with context.parent as its Qt parent.
//   2. Name it in ToolWindow below and give it its row in toolwindows/tool_window_registry.cpp
//      (tool_window_row.h): the factory and, when the operator opens it from the main window,
//      its toolbar item's name, caption and hint, its View item's name and text, how the items
//      act and its start-up option: the DlgStart value that opens it and the option's text.
//   3. Give its texts their Chinese in the Chinese text set (texts/chinese_*.cpp).
// Nothing else changes: the main window creates every window of the table at start-up in the
// table's order, builds its toolbar item and View item from the row, shows and closes it from
// them, runs its card-type layout, and unchecks its item when it closes; the options window
// lists its start-up option. A row without a factory keeps its toolbar item toggling with
// nothing to show, until the window is built.
// Windows reach the main window only through ToolWindowHost, and each other through
// windowCalls<Calls>(host) and the interface a window implements for the others
// (axis_window_calls.h, base_window_calls.h, ini_editor_calls.h, input_dialog_calls.h,
// option_window_calls.h, pid_warning_calls.h, table_window_calls.h): each interface names its
// window, so an interface cannot be asked of the wrong one.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

class QWidget;
class TMDIChild;
class TStatusFrm;

namespace kelmor {

class Session;

// The program's tool windows, one per row of the table.
enum class ToolWindow {
    Axis,
    Crd,
    Io,
    Base,
    Option,
    About,
    Girl,
    InputDlg,
    IniGenerate,
    LandScape,
    StageControl,
    PID,
    PIDWarning,
    Count
};

// What a tool window may ask of the main window.
class ToolWindowHost {
public:
    virtual ~ToolWindowHost() = default;
    // Another tool window, or nullptr while it is not built (or not created yet).
    virtual QWidget* toolWindow(ToolWindow which) const = 0;
    // Shows a window as its toolbar item would (modally when it says so), and checks the item.
    virtual void showToolWindow(ToolWindow which) = 0;
    // Closes a window as the operator's closing would; nothing while it is not built.
    virtual void closeToolWindow(ToolWindow which) = 0;
    // A window that closed unchecks its toolbar item (TToolForm calls this itself).
    virtual void toolWindowClosed(ToolWindow which) = 0;
    // Every built window arranges itself for the card type (1 servo card, 2..4 pulse cards),
    // then the status frame's loop caption follows.
    virtual void applyCardTypeLayout(std::uint8_t cardType) = 0;
    // Destroys a window and creates it again, hidden (the base-parameter window's reload).
    virtual void destroyToolWindow(ToolWindow which) = 0;
    virtual void createToolWindow(ToolWindow which) = 0;
    // The status frame at the main window's right edge, or nullptr without one.
    virtual TStatusFrm* statusFrame() const = 0;
    // The active document window, or nullptr.
    virtual TMDIChild* activeDocument() const = 0;
    // Runs the main window's first showing again: the card opened, reset and set up, then the
    // start-up options (the PID assistant hands the card back this way when it closes).
    virtual void runFirstShowAgain() = 0;
    // Once the running handler has returned: the open dialog, as the toolbar's Open item runs
    // it (the XY-table window's Run with no document).
    virtual void openDocumentLater() = 0;
    // Once the running handler has returned: the main window closes as its close box closes it
    // (the XY-table window's deferred program close).
    virtual void closeProgramLater() = 0;
};

// The window that implements Calls (Calls::kWindow names it), or nullptr while that window is
// not built or not created yet. A window that exists without implementing its interface is a
// fault of the program's own table, and stops the program rather than let a call do nothing.
template <class Calls> Calls* windowCalls(const ToolWindowHost& host) {
    QWidget* window = host.toolWindow(Calls::kWindow);
    if (window == nullptr) {
        return nullptr;
    }
    auto* calls = dynamic_cast<Calls*>(window);
    if (calls == nullptr) {
        qFatal("A tool window lacks the interface its callers ask of it");
    }
    return calls;
}

// Everything a tool window is handed when it is created.
struct ToolWindowContext {
    ToolWindow id;
    Session& session; // the program-wide records; lives as long as the main window
    ToolWindowHost& host;
    QWidget* parent; // the main window: Qt parent, so tool windows stay on top of it
};

// The small interface every tool window implements besides being a QWidget.
class ToolWindowUnit {
public:
    virtual ~ToolWindowUnit() = default;
    // The window itself.
    virtual QWidget* widget() = 0;
    // Enables, shows and relabels the controls that the card type calls for (1 servo card,
    // 2..4 pulse cards). Runs whether the window is shown or not; sends nothing to the card.
    virtual void applyCardTypeLayout(std::uint8_t /*cardType*/) {}
    // Shown with exec() by the main window (the about window, the PID assistant).
    virtual bool showsModally() const { return false; }
};

// The factory of a registry row.
using ToolWindowFactory = ToolWindowUnit* (*)(const ToolWindowContext& context);

} // namespace kelmor
