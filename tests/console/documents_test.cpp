// Document windows of the main window: numbering, saving, the close questions and the caret
// position in the status bar, clicked and typed as the operator does.
#include "main_form_fixture.h"
#include "main_status_bar.h"
#include "mdi_child.h"
#include "program_icon.h"
#include "session.h"

#include <QFile>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

using qxplatform::kIdCancel;
using qxplatform::kIdNo;
using qxplatform::kIdYes;

class DocumentsTest : public MainFormTest {
protected:
    // Google Test builds a new fixture for each test, so each one begins with its own main window
    // and numbering from 1.
    DocumentsTest() { start(); }

    // Clicks a toolbar item's button as the operator does.
    void click(const char* item) {
        QAction* itemAction = action(item);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(itemAction, nullptr) << item;
        for (QToolBar* bar : form->findChildren<QToolBar*>()) {
            if (QWidget* button = bar->widgetForAction(itemAction)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // Reached when no toolbar shows a button for the action, which is then triggered directly.
        itemAction->trigger();
    }

    QStringList captions() const {
        QStringList list;
        for (TMDIChild* document : form->documents()) {
            list << document->caption();
        }
        return list;
    }

    // Writes the file and opens it with the Open item; the new document, or nullptr.
    TMDIChild* openFile(const std::string& name, const std::string& bytes) {
        home.write(name, bytes);
        // Queued before the click, because the Open item asks for the name while the click is
        // being handled. An empty queue acts as a cancelled dialog.
        dialogs.fileNames.push_back(QString::fromStdString(home.file(name)));
        click("Tb_Open");
        // This is whatever document is active afterwards, so a refused file gives nullptr in a
        // test that has no other document open.
        return form->activeDocument();
    }

    // The text is typed key by key, which marks the document as changed; setPlainText would leave
    // it unmodified and the close questions would not come.
    TMDIChild* typeIntoNewDocument(const QString& text) {
        click("Tb_New");
        TMDIChild* document = form->activeDocument();
        document->editor()->setFocus();
        QTest::keyClicks(document->editor(), text);
        return document;
    }
};

TEST_F(DocumentsTest, NewNumbersDocumentsByTheWindowsOpen) {
    click("Tb_New");
    click("Tb_New");
    click("Tb_New");
    EXPECT_EQ(captions(), QStringList({"NONAME  1", "NONAME  2", "NONAME  3"}));

    // With the second window closed two are left, so the next number is 2 + 1 = 3, although a
    // NONAME  3 is already open. Numbers follow the count of windows and can repeat.
    form->documents()[1]->close();
    click("Tb_New");
    EXPECT_EQ(captions(), QStringList({"NONAME  1", "NONAME  3", "NONAME  3"}));
    EXPECT_FALSE(form->activeDocument()->isModified());
}

TEST_F(DocumentsTest, SaveOfAnUnnamedDocumentAsksForAFileAndCancelSavesNothing) {
    TMDIChild* document = typeIntoNewDocument("QX_Axis(1)");
    // Set to true first, so that the false found below can only come from the cancelled save. No
    // file name is queued, which cancels the dialog.
    session().LastSaveOk = true;
    click("Tb_Save");
    EXPECT_EQ(dialogs.lastFilterIndex, session().CompilerSelect);
    EXPECT_TRUE(dialogs.lastFilters.startsWith("QX Command Files *.cmd (*.cmd);;G Code Files"));
    EXPECT_FALSE(session().LastSaveOk);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(document->caption(), "NONAME  1");
}

TEST_F(DocumentsTest, SaveAsWritesTheTextAndTakesTheNameWithTheDefaultExtension) {
    TMDIChild* document = typeIntoNewDocument("QX_Axis(2)");
    // The name has no extension; the save adds .cmd, and the caption then shows the full path.
    dialogs.fileNames.push_back(QString::fromStdString(home.file("first")));
    click("Tb_SaveAs");
    EXPECT_TRUE(session().LastSaveOk);
    EXPECT_EQ(document->caption(), QString::fromStdString(home.file("first.cmd")));
    // The line break was not typed: a new document's form puts one after the last line.
    EXPECT_EQ(home.read("first.cmd"), "QX_Axis(2)\n");
    EXPECT_FALSE(document->isModified());

    // No file name is queued here, so this save succeeds only if the document remembers its file
    // and opens no dialog.
    QTest::keyClicks(document->editor(), ";x");
    click("Tb_Save");
    EXPECT_EQ(home.read("first.cmd"), "QX_Axis(2);x\n");
}

TEST_F(DocumentsTest, OpenLoadsTheChosenFileUnchanged) {
    home.write("job.cmd", "QX_Axis(1)\r\nQX_ClrSts()\r\n");
    dialogs.fileNames.push_back(QString::fromStdString(home.file("job.cmd")));
    click("Tb_Open");
    TMDIChild* document = form->activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->editor()->toPlainText(), "QX_Axis(1)\nQX_ClrSts()\n");
    EXPECT_FALSE(document->isModified());

    // The first Open used up the queued name, so this one finds none and must add no window.
    click("Tb_Open"); // cancelled
    EXPECT_EQ(form->documents().size(), 1);
}

TEST_F(DocumentsTest, ClosingAChangedDocumentAsksAndFollowsTheAnswer) {
    // answers feeds the message boxes and files the save dialog. A yes with no file queued is a
    // save that was cancelled, so the document has to stay open.
    struct Case {
        const char* name;
        std::deque<int> answers;
        std::deque<QString> files;
        bool staysOpen;
    };
    const Case cases[] = {
        {"cancel", {kIdCancel}, {}, true},
        {"no", {kIdNo}, {}, false},
        {"yes, save dialog cancelled", {kIdYes}, {}, true},
        {"yes, saved", {kIdYes}, {QString::fromStdString(home.file("kept.cmd"))}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        typeIntoNewDocument("QX_ClrSts()");
        // The question of the row before is still recorded, and the check below expects exactly
        // one.
        dialogs.boxes.clear();
        dialogs.answers = test.answers;
        dialogs.fileNames = test.files;
        form->findChild<QAction*>("Close1")->trigger();
        ASSERT_EQ(dialogs.boxTexts().size(), 1);
        EXPECT_EQ(dialogs.boxTexts()[0], "File NONAME  1 is changed, save or not?");
        EXPECT_EQ(form->documents().size(), test.staysOpen ? 1 : 0);
        // A window deleted with deleteLater goes only when its deferred-delete event is delivered.
        // No event loop runs here, so the test delivers it by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (test.staysOpen) {
            // Marked unchanged so that closing asks nothing. The area must be empty again for the
            // next row's document to be called NONAME  1.
            form->activeDocument()->setModified(false);
            form->activeDocument()->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Only the last row names this file, so its content comes from the yes that was saved.
    EXPECT_EQ(home.read("kept.cmd"), "QX_ClrSts()\n");
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheChangedDocumentOpen) {
    typeIntoNewDocument("QX_ClrSts()");
    dialogs.answers = {kIdYes};
    // The directory is never created, so the file cannot be written. The first box is the close
    // question, the second the error.
    dialogs.fileNames = {QString::fromStdString(home.file("missing-directory/job.cmd"))};
    session().LastSaveOk = true;
    form->findChild<QAction*>("Close1")->trigger();
    ASSERT_EQ(dialogs.boxTexts().size(), 2);
    EXPECT_TRUE(dialogs.boxTexts()[1].startsWith("Cannot save file"));
    EXPECT_FALSE(session().LastSaveOk);
    EXPECT_EQ(form->documents().size(), 1);
}

TEST_F(DocumentsTest, CancelAtTheFirstDocumentStopsTheExitAndKeepsTheCardOpen) {
    typeIntoNewDocument("first");
    typeIntoNewDocument("second");
    // One answer is enough: the cancel at the first document ends the round, and the second is not
    // asked about.
    dialogs.answers = {kIdCancel};
    click("Tb_About"); // the toolbar item with the hint "Exit"
    ASSERT_EQ(dialogs.boxTexts(), QStringList({"File NONAME  1 is changed, save or not?"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(sim().isOpen(0));

    dialogs.boxes.clear();
    // Both documents are still changed after the cancelled exit, so both questions come again, in
    // the order of opening. Only now do the window and card 0 close.
    dialogs.answers = {kIdNo, kIdNo};
    click("Tb_About");
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"File NONAME  1 is changed, save or not?",
                                               "File NONAME  2 is changed, save or not?"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(sim().isOpen(0));
}

TEST_F(DocumentsTest, AKeyShowsTheCaretPositionBeforeItTakesEffect) {
    TMDIChild* document = typeIntoNewDocument("one");
    document->editor()->setPlainText("one\ntwo\nthree");
    // Block numbers start at 0, so this is the start of "three", and the panel shows the same
    // number, 2.
    QTextCursor cursor(document->editor()->document()->findBlockByNumber(2));
    document->editor()->setTextCursor(cursor);
    QTest::keyClick(document->editor(), Qt::Key_X);
    EXPECT_EQ(form->statusBar1()->panelText(5), "Line: 2");
    // The X moves the caret to column 1, yet the panel shows 0: it is filled in before the editor
    // handles the key.
    EXPECT_EQ(form->statusBar1()->panelText(6), "Column: 0");
}

TEST_F(DocumentsTest, RecordedLinesGoToTheCurrentDocumentEvenWithoutFocus) {
    click("Tb_New");
    // The editor was never given the focus. In an empty document the call takes the first line,
    // with no line break before or after it.
    form->appendToActiveDocument("QX_SetKp(10)");
    EXPECT_EQ(form->activeDocument()->editor()->toPlainText(), "QX_SetKp(10)");
    EXPECT_TRUE(form->activeDocument()->isModified());
}

TEST_F(DocumentsTest, ARecordedCallFollowsTheLastLineOfAFileWithoutABlankLine) {
    TMDIChild* document = openFile("job.cmd", "QX_Axis(1)\r\n");
    ASSERT_NE(document, nullptr);
    // The loaded text ends in a line break, so its last line is empty and the first call fills it.
    // The second finds a filled line and starts a new one.
    form->appendToActiveDocument("QX_SetKp(10)");
    form->appendToActiveDocument("QX_Update()");
    EXPECT_EQ(document->lines(), QStringList({"QX_Axis(1)", "QX_SetKp(10)", "QX_Update()"}));
    click("Tb_Save");
    EXPECT_EQ(home.read("job.cmd"), "QX_Axis(1)\r\nQX_SetKp(10)\r\nQX_Update()\r\n");
}

TEST_F(DocumentsTest, AFileOpenedAndSavedWithoutAnEditKeepsEveryByte) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Only bytes are compared, so the GBK row holds whatever characters the edition's code page
    // shows for it. The mixed row must get back CR LF, LF, CR and CR LF each in its place,
    // although the editor's text has plain line breaks.
    const Case cases[] = {
        {"GBK comment", "QX_Axis(1) ;\xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD\r\nQX_ClrSts()\r\n"},
        {"Latin-1 comment", "QX_Axis(2) ;r\xE9glage \xA0\xB0\nQX_ClrSts()\n"},
        {"CR LF", "QX_Axis(1)\r\nQX_ClrSts()\r\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBFQX_Axis(1) ;\xE8\xBD\xB4\nQX_ClrSts()\n"},
        {"no last line break", "QX_Axis(1)\nQX_ClrSts()"},
        {"mixed line ends", "QX_Axis(1)\r\nQX_ClrSts()\nQX_Axis(2)\rQX_ClrSts()\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TMDIChild* document = openFile("job.cmd", test.bytes);
        ASSERT_NE(document, nullptr);
        EXPECT_FALSE(document->isModified());
        click("Tb_Save");
        EXPECT_TRUE(session().LastSaveOk);
        EXPECT_EQ(home.read("job.cmd"), test.bytes);
        // The document is unchanged, so no question comes. The next row writes and opens the same
        // file name again.
        document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DocumentsTest, AnEditIsSavedInTheFormTheFileCameIn) {
    TMDIChild* document = openFile("job.cmd", "QX_Axis(2) ;r\xE9glage\r\n");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->editor()->toPlainText(), QString::fromUtf8("QX_Axis(2) ;réglage\n"));
    // The end lies on the empty line after the final break, so the typed call becomes a second
    // line. On saving, its é is written as E9 like the first, and the line gets its own CR LF.
    document->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(document->editor(), "QX_ClrSts() ;");
    document->editor()->insertPlainText(QString::fromUtf8("é"));
    click("Tb_Save");
    EXPECT_EQ(home.read("job.cmd"), "QX_Axis(2) ;r\xE9glage\r\nQX_ClrSts() ;\xE9\r\n");
}

TEST_F(DocumentsTest, AFileThatIsNotTextIsRefusedWithoutAWindow) {
    // The length 5 keeps the NUL and the bytes after it; a plain literal would end after QX.
    EXPECT_EQ(openFile("picture.cmd", std::string("QX\0\x01\x02", 5)), nullptr);
    EXPECT_TRUE(form->documents().isEmpty());
    ASSERT_EQ(dialogs.boxTexts().size(), 1);
    EXPECT_EQ(dialogs.boxTexts()[0], "File " + QString::fromStdString(home.file("picture.cmd")) +
                                         " is not a text file, it was not opened");
    EXPECT_EQ(home.read("picture.cmd"), std::string("QX\0\x01\x02", 5));
}

TEST_F(DocumentsTest, NewDocumentWindowsOpenWhollyInsideTheDocumentArea) {
    QMdiArea* area = form->mdiArea();
    const QRect visible = area->viewport()->rect();
    // An area that has not been laid out has no width, and every window below would then fail for
    // that reason alone.
    ASSERT_GT(visible.width(), 0);
    for (int count = 1; count <= 12; ++count) {
        click("Tb_New");
        TMDIChild* document = form->activeDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(visible.contains(document->frameGeometry())) << "window " << count;
    }
    // Each new window stands apart from the one before, so its title bar can be reached.
    const QList<TMDIChild*> windows = form->documents();
    EXPECT_NE(windows[0]->geometry().topLeft(), windows[1]->geometry().topLeft());
}

TEST_F(DocumentsTest, DocumentWindowsCarryTheProgramsIcon) {
    click("Tb_New");
    const QIcon icon = form->activeDocument()->windowIcon();
    // Checked first, because two null icons would give equal empty images. QIcon has no comparison
    // of its own, so the icons are compared as drawn at 32 pixels.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32).toImage(), programIcon().pixmap(32).toImage());
    EXPECT_EQ(form->windowIcon().pixmap(32).toImage(), programIcon().pixmap(32).toImage());
}

} // namespace
} // namespace kelmor::test
