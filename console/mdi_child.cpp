/*
 * Keeps one text document in an editor window and carries it between file and screen. Loading
 * decodes the bytes, remembers the form they were written in and tests whether encoding would
 * reproduce them; saving relies on that result. Closing a changed document asks first and may
 * start a save, whose outcome comes back through the session's LastSaveOk flag, so the flag is
 * cleared before each attempt. Key presses in the editor also send the caret position to the
 * status bar.
 */
#include "mdi_child.h"

#include "main_window_services.h"
#include "operator_dialogs.h"
#include "program_icon.h"
#include "session.h"
#include "text_set.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr int kLinePanel = 5;
constexpr int kColumnPanel = 6;

} // namespace

namespace kelmor {

QString documentFileFilters() {
    // Qt filters by the pattern in the parentheses, so the names before it can follow the
    // edition's wording. The order matters too, since the dialogs pick an entry by its number.
    return QStringList{T("QX Command Files *.cmd") + " (*.cmd)", T("G Code Files *.nc") + " (*.nc)",
                       T("Text Files *.txt") + " (*.txt)", T("Ini Files *.ini") + " (*.ini)",
                       T("All Files *.*") + " (*)"}
        .join(";;");
}

QString withDefaultExtension(const QString& fileName) {
    // "run" becomes "run.cmd" and "part.nc" stays as it is. An empty name must stay empty, as
    // saveWithDialog takes that for a cancelled dialog.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) {
        return fileName;
    }
    return fileName + ".cmd";
}

} // namespace kelmor

using namespace kelmor;

TMDIChild::TMDIChild(const QString& caption, QWidget* parent)
    : QMdiSubWindow(parent), RichEdit1(new QPlainTextEdit(this)) {
    setObjectName("MDIChild");
    // An accepted close deletes the window together with its editor, so pointers to either must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->installEventFilter(this);
    setWidget(RichEdit1);
    setWindowTitle(caption);
}

QString kelmor::unnamedCaptionPrefix() {
    return T(kUnnamedCaptionPrefix);
}

bool TMDIChild::isUnnamed() const {
    return caption().startsWith(unnamedCaptionPrefix());
}

bool TMDIChild::isModified() const {
    return RichEdit1->document()->isModified();
}

void TMDIChild::setModified(bool modified) {
    RichEdit1->document()->setModified(modified);
}

QStringList TMDIChild::lines() const {
    // As an edit control counts lines: none in an empty text, and a last line break does not
    // begin another line.
    const QString text = RichEdit1->toPlainText();
    if (text.isEmpty()) {
        return QStringList();
    }
    // "a\nb\n" splits into a, b and an empty piece, which is dropped to give two lines; "a\n\n"
    // still keeps one blank line after a.
    QStringList result = text.split('\n');
    if (result.last().isEmpty()) {
        result.removeLast();
    }
    return result;
}

void TMDIChild::appendLine(const QString& line) {
    QTextDocument* text = RichEdit1->document();
    if (!text->lastBlock().text().isEmpty()) {
        RichEdit1->appendPlainText(line);
        return;
    }
    QTextCursor end(text);
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    RichEdit1->ensureCursorVisible();
}

QString TMDIChild::rawText() const {
    return RichEdit1->document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
}

bool TMDIChild::loadFromFile(const QString& fileName) {
    QFile file(fileName);
    loadedOk_ = false;
    refusedAsNotText_ = false;
    if (!file.open(QIODevice::ReadOnly)) {
        showErrorMessage(T("Cannot open file %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so this test is what keeps a
    // partial text out of the editor.
    if (file.error() != QFileDevice::NoError) {
        showErrorMessage(T("Cannot open file %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    const std::optional<DecodedDocument> decoded = decodeDocument(bytes, editionCodePage());
    if (!decoded) {
        refusedAsNotText_ = true;
        showErrorMessage(T("File %1 is not a text file, it was not opened").arg(fileName));
        return false;
    }
    form_ = decoded->form;
    RichEdit1->setPlainText(decoded->text);
    // The round trip works on a copy, leaving form_ as decoded. If it does not give back the same
    // bytes, the bytes and the text are both kept for saveToFile; otherwise both are left empty
    // and saving encodes the text.
    DocumentForm check = form_;
    const bool exact = encodeDocument(rawText(), check) == bytes;
    inexactFileBytes_ = exact ? QByteArray() : bytes;
    inexactFileText_ = exact ? QString() : rawText();
    loadedOk_ = true;
    return true;
}

bool TMDIChild::saveToFile(const QString& fileName) {
    // A failed attempt must never count as saved, or closing would drop the changes.
    session().LastSaveOk = false;
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        const QString text = rawText();
        DocumentForm written = form_;
        // The text itself is compared, not the modified mark, so an edit that was taken back still
        // writes the original bytes.
        const QByteArray bytes = !inexactFileBytes_.isEmpty() && text == inexactFileText_
                                     ? inexactFileBytes_
                                     : encodeDocument(text, written);
        // A short write skips commit, and QSaveFile then leaves the existing file as it was. The
        // form and the modified mark change only once commit has succeeded.
        if (file.write(bytes) == bytes.size() && file.commit()) {
            form_ = written;
            setModified(false);
            session().LastSaveOk = true;
            return true;
        }
    }
    showErrorMessage(T("Cannot save file %1: %2").arg(fileName, file.errorString()));
    return false;
}

bool TMDIChild::saveWithDialog() {
    session().LastSaveOk = false;
    int filterIndex = session().CompilerSelect;
    const QString suggested = isUnnamed() ? QString() : caption();
    const QString chosen = withDefaultExtension(operatorDialogs().saveFileName(
        T("Save As"), suggested, documentFileFilters(), filterIndex));
    if (chosen.isEmpty()) {
        return false;
    }
    if (!saveToFile(chosen)) {
        return false;
    }
    // The caption is also the file name that later saves write to, so it changes only after this
    // save succeeded.
    setWindowTitle(chosen);
    return true;
}

bool TMDIChild::saveUnderCaption() {
    return saveToFile(caption());
}

bool TMDIChild::FormCloseQuery() {
    if (!isModified()) {
        return true;
    }
    const int answer =
        operatorDialogs().messageBox(T("File ") + caption() + T(" is changed, save or not?"),
                                     QApplication::applicationDisplayName(),
                                     qxplatform::kMbYesNoCancel | qxplatform::kMbIconQuestion);
    if (answer == qxplatform::kIdYes) {
        if (isUnnamed()) {
            saveWithDialog();
        } else {
            saveUnderCaption();
        }
        // Yes closes the window only if the save went through; a failed save or a cancelled save
        // dialog keeps it open with its changes.
        return session().LastSaveOk;
    }
    return answer == qxplatform::kIdNo;
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        RichEdit1KeyDown();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TMDIChild::RichEdit1KeyDown() {
    MainWindowServices* services = mainWindowServices();
    if (services == nullptr) {
        return;
    }
    // Both numbers count from zero, so a caret at the very start of the text shows 0 and 0.
    const QTextCursor cursor = RichEdit1->textCursor();
    services->setStatusPanelText(
        kLinePanel, QString::asprintf(qPrintable(T("Line: %d")), cursor.blockNumber()));
    services->setStatusPanelText(
        kColumnPanel, QString::asprintf(qPrintable(T("Column: %d")), cursor.positionInBlock()));
}
