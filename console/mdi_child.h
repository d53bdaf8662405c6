// A document window of the main window: one plain-text editor holding a command file, a G-code
// program or any other text file. Its caption is the file name, or "NONAME  " and a number for
// a document that was never saved.
#pragma once

#include "document_encoding.h"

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
    // Adds a line after the last one, as a recorded call does. A text that ends with a line
    // break gets the line in place of the empty line the editor shows after it, so that a
    // file opened and then recorded into gets no blank line before the recorded call.
    void appendLine(const QString& line);

    // Loads the file's text in the form it is written (encoding, line ends), which a save
    // keeps. A file that cannot be read, or that is not text (it holds NUL bytes), shows an
    // error box and leaves the editor empty.
    bool loadFromFile(const QString& fileName);
    // False after a load that failed.
    bool loadedOk() const { return loadedOk_; }
    // True after a load refused because the file is not text: the window must not stay open,
    // or a save would replace the file with nothing.
    bool refusedAsNotText() const { return refusedAsNotText_; }
    // How the document's file is written; a new document is UTF-8 with LF line ends.
    const kelmor::DocumentForm& form() const { return form_; }
    // Writes the text to the file atomically in the document's form; a failure shows an error
    // box. LastSaveOk tells.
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

    // The editor's text exactly as it stands (no blank replaces a no-break space).
    QString rawText() const;

    QPlainTextEdit* RichEdit1;
    bool loadedOk_ = true;
    bool refusedAsNotText_ = false;
    kelmor::DocumentForm form_;
    // A file whose form the model cannot hold exactly (mixed line ends) is written back as it
    // came while its text is unchanged.
    QByteArray inexactFileBytes_;
    QString inexactFileText_;
};

namespace kelmor {

// The prefix of unnamed documents' captions: "NONAME" and two blanks, in the edition's words.
inline constexpr char kUnnamedCaptionPrefix[] = "NONAME  ";
QString unnamedCaptionPrefix();

// The file dialogs' filter list; entry 1 command files, entry 2 G-code files.
QString documentFileFilters();

// A chosen file name with the default extension "cmd" added when it has none.
QString withDefaultExtension(const QString& fileName);

} // namespace kelmor
