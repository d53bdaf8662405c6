// A document window of the main window: one plain-text editor holding a command file, a G-code
// program or any other text file. Its caption is the file name, or "NONAME  " and a number for
// a document that was never saved.
#pragma once

#include <QMdiSubWindow>

class QPlainTextEdit;

class TMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TMDIChild(const QString& caption, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return RichEdit1; }
    QString caption() const { return windowTitle(); }
    // True for a document that has no file yet (its caption begins with "NONAME  ").
    bool isUnnamed() const;
    bool isModified() const;
    void setModified(bool modified);
    // The editor's lines as they stand, unsaved changes included.
    QStringList lines() const;

    // Loads the file's lines as plain text; a file that cannot be read shows an error box.
    bool loadFromFile(const QString& fileName);
    // False after a load that failed.
    bool loadedOk() const { return loadedOk_; }
    // Writes the text to the file atomically; a failure shows an error box. LastSaveOk tells.
    bool saveToFile(const QString& fileName);
    // Asks for a file name with the save dialog, saves there and takes it as caption.
    // Cancelling leaves LastSaveOk false.
    bool saveWithDialog();
    // Saves to the file named by the caption.
    bool saveUnderCaption();

public slots:
    // Asks about a changed document; true when the window may close.
    bool FormCloseQuery();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The caret's line and column to the status bar, before a key takes effect.
    void RichEdit1KeyDown();

    QPlainTextEdit* RichEdit1;
    bool loadedOk_ = true;
};

namespace kelmor {

// The prefix of unnamed documents' captions: "NONAME" and two blanks.
inline constexpr char kUnnamedCaptionPrefix[] = "NONAME  ";

// The file dialogs' filter list; entry 1 command files, entry 2 G-code files.
QString documentFileFilters();

// A chosen file name with the default extension "cmd" added when it has none.
QString withDefaultExtension(const QString& fileName);

} // namespace kelmor
