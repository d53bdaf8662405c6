// What the main window offers the routines that report card calls and run command files:
// its status-bar panels, the progress gauge, the active document and its enabled state.
#pragma once

#include <QString>

namespace kelmor {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // Text of one of the status bar's panels (panel 1 carries call reports and run progress).
    virtual void setStatusPanelText(int panel, const QString& text) = 0;
    // The progress gauge in panel 0, 0 to 100.
    virtual void setProgress(int percent) = 0;
    // Whether a document window is the active child window.
    virtual bool hasActiveDocument() const = 0;
    // Appends a line as the new last line of the active document; dropped when there is none.
    virtual void appendToActiveDocument(const QString& line) = 0;
    // Enables or disables the main window (disabled while a command file runs).
    virtual void setMainWindowEnabled(bool enabled) = 0;
};

// The main window's services, or nullptr before it exists (reports then only go nowhere).
MainWindowServices* mainWindowServices();
void setMainWindowServices(MainWindowServices* services);

} // namespace kelmor
