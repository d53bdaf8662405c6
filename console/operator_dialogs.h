// How the program's windows talk to the operator: modal message boxes and file dialogs. The
// program uses Qt's; tests install a recorder that answers as scripted.
#pragma once

#include <QString>

class QDialog;

namespace kelmor {

class OperatorDialogs {
public:
    virtual ~OperatorDialogs() = default;
    // A modal box; flags and the answer use the Windows values of platform/message_hooks.h.
    virtual int messageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // The file the operator chose to open, or an empty string when cancelled. filterIndex is
    // 1-based into the ";;"-separated filter list and is updated to the operator's choice.
    virtual QString openFileName(const QString& title, const QString& filters,
                                 int& filterIndex) = 0;
    // The same for saving, starting from a suggested file name.
    virtual QString saveFileName(const QString& title, const QString& suggestedName,
                                 const QString& filters, int& filterIndex) = 0;
};

// The installed dialogs: Qt's unless a test installed others.
OperatorDialogs& operatorDialogs();
// Installs dialogs (nullptr restores Qt's); the caller keeps ownership.
void installOperatorDialogs(OperatorDialogs* dialogs);

// A dialog stays on top as the XY-table window does, so that no window of the program covers
// the question it waits on: a window manager stacks a window that stays on top of the others
// above every window that does not. The boxes and file dialogs here do, and so does every other
// dialog the XY-table window opens.
void keepOnTop(QDialog& dialog);

// Shortcuts for the boxes the program shows most.
int showPlainMessage(const QString& text);
int showErrorMessage(const QString& text);

} // namespace kelmor
