// The Run command: executes the active document as a command file, line by line through the
// interpreter, with the progress gauge and "Now running line" in the status bar, and stops at
// the first line that fails, naming it. With the G-code interpreter selected it hands over to
// the XY-table window instead. Runs on the GUI thread and keeps it busy until it ends.
#pragma once

#include <QStringList>

#include <functional>

namespace kelmor {

enum class RunOutcome {
    NotStarted, // no document and the open dialog cancelled, or the G-code hand-over
    Finished,   // every line ran
    Stopped,    // a line failed; the lines after it did not run
};

class CommandFileRun {
public:
    // What the main window does for the run beyond its services.
    struct MainWindowActions {
        // CompilerSelect 2: shows the XY-table window, its Run button pressed and disabled,
        // and performs that button's action.
        std::function<void()> startGCodeRun;
        // No active document: the open dialog (filter index CompilerSelect) and the chosen file
        // in a new document window; false when cancelled or the file could not be read.
        std::function<bool()> openDocumentForRun;
        // The active document's lines as they stand, unsaved changes included.
        std::function<QStringList()> activeDocumentLines;
    };

    explicit CommandFileRun(MainWindowActions actions);

    // The whole command, as Tb_RunClick and RunCurrentFile1Click perform it.
    RunOutcome run();

    // Runs these lines: the main window disabled, each line shown and interpreted, the first
    // failure reported with its line number, the main window enabled again in every case.
    static RunOutcome runLines(const QStringList& lines);

private:
    MainWindowActions actions_;
};

} // namespace kelmor
