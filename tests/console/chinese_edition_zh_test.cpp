// The Chinese edition as a Chinese operator finds it: files from a Chinese Windows machine
// (GBK) read and written right, Qt's own buttons in Chinese, the running line in Chinese.
#include "card_records.h"
#include "document_encoding.h"
#include "main_form_fixture.h"
#include "main_status_bar.h"
#include "mdi_child.h"
#include "operator_dialogs.h"
#include "paint_watch.h"
#include "qt_translations.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace kelmor::test {
namespace {

// "QX_Axis(1) ;中文注释" and a second line, as a Chinese Windows editor writes them (GBK, CR LF).
const std::string kGbkFile =
    "QX_Axis(1) ;\xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD\r\nQX_ClrSts() ;\xC7\xE5\xB3\xFD\r\n";

class ChineseEditionTest : public MainFormTest {
protected:
    ChineseEditionTest() { start(); }
    // The observer set in a test captures that test's locals by reference. Taking it off here,
    // before the base fixture is torn down, keeps a late card request from calling into variables
    // that no longer exist.
    ~ChineseEditionTest() override { log().setObserver({}); }

    // Queues the path first, because the recorder hands out queued names in order and answers an
    // empty queue as a cancelled dialog. The result is whichever document is active afterwards, so
    // callers check it for null before use.
    TMDIChild* open(const std::string& name) {
        dialogs.fileNames.push_back(QString::fromStdString(home.file(name)));
        action("Tb_Open")->trigger();
        return form->activeDocument();
    }
};

TEST_F(ChineseEditionTest, AGbkFileShowsItsChineseCommentAndIsSavedByteForByte) {
    // GB18030 extends GBK, so the two-byte characters in the test file decode under it without a
    // separate GBK setting.
    EXPECT_EQ(editionCodePage(), "GB18030");
    home.write("job.cmd", kGbkFile);
    TMDIChild* document = open("job.cmd");
    ASSERT_NE(document, nullptr);
    // The editor holds plain line feeds; the CR LF pairs of the file come back only on saving,
    // which the byte comparison below proves.
    EXPECT_EQ(document->editor()->toPlainText(),
              QString::fromUtf8("QX_Axis(1) ;中文注释\nQX_ClrSts() ;清除\n"));
    action("Tb_Save")->trigger();
    EXPECT_TRUE(session().LastSaveOk);
    EXPECT_EQ(home.read("job.cmd"), kGbkFile);

    // A recorded call lands in the same form.
    document->editor()->moveCursor(QTextCursor::End);
    // The file ended in a line break, so the end of the text is an empty last line and the call
    // starts at its beginning. It is inserted without a line end, yet the saved file closes it
    // with CR LF.
    document->editor()->insertPlainText(QString::fromUtf8("QX_Axis(2) ;轴"));
    action("Tb_Save")->trigger();
    EXPECT_EQ(home.read("job.cmd"), kGbkFile + "QX_Axis(2) ;\xD6\xE1\r\n");
}

TEST_F(ChineseEditionTest, DocumentsDialogsAndTheStatusBarSpeakChinese) {
    action("Tb_New")->trigger();
    TMDIChild* document = form->activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->caption(), QString::fromUtf8("未命名  1"));
    EXPECT_TRUE(document->isUnnamed());
    // Saving an unnamed document asks for its name in the Chinese dialog.
    action("Tb_Save")->trigger();
    // No file name was queued, so the recorder cancels both dialogs here and only their titles are
    // examined.
    EXPECT_EQ(dialogs.lastTitle, QString::fromUtf8("另存为"));
    action("Tb_Open")->trigger();
    EXPECT_EQ(dialogs.lastTitle, QString::fromUtf8("打开"));
    EXPECT_EQ(action("Tb_Open")->text(), "Open") << "the toolbar stays English";
    auto* numLock = qobject_cast<QLabel*>(form->statusBar1()->panel(TMainStatusBar::kNumLockPanel));
    ASSERT_NE(numLock, nullptr);
    EXPECT_EQ(numLock->text(), QString::fromUtf8(" 数字 "));
}

TEST_F(ChineseEditionTest, TheRunningLineIsOnScreenInChineseBeforeItsCall) {
    constexpr int kFirstPosition = 2001;
    // Each line moves to its own position, so that a logged request tells which line sent it.
    home.write("run.cmd", "QX_SetPos(2001) ;\xB5\xDA\xD2\xBB\r\nQX_SetPos(2002)\r\n");
    ASSERT_NE(open("run.cmd"), nullptr);
    PaintWatch text(form->statusBar1()->panel(TMainStatusBar::kReportPanel));
    std::map<int, QString> shown;
    // Runs while a request is being logged, so it captures the status text as it stood at that
    // moment and not after the run.
    log().setObserver([&](const cardsim::LoggedRequest& request) {
        const int line = request.argument - kFirstPosition + 1;
        if ((line == 1 || line == 2) && shown.count(line) == 0) {
            shown[line] = text.painted;
        }
    });
    action("Tb_Run")->trigger();
    // A line whose request never came yields an empty string from the map, so the comparison
    // fails.
    EXPECT_EQ(shown[1].toStdString(), "   正在执行第1行");
    EXPECT_EQ(shown[2].toStdString(), "   正在执行第2行");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{QString::fromUtf8("程序全部执行完毕")});
}

TEST_F(ChineseEditionTest, QtsOwnButtonsReadChinese) {
    // Installed before the button box is built, so that its standard buttons are created with the
    // translated labels.
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
    for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes,
                              QDialogButtonBox::No}) {
        const QString label = buttons.button(button)->text();
        // One Han character is enough: a label may also hold Latin letters for its shortcut key,
        // and the exact wording belongs to Qt's translation.
        const bool chinese = std::any_of(label.begin(), label.end(),
                                         [](QChar ch) { return ch.script() == QChar::Script_Han; });
        EXPECT_TRUE(chinese) << label.toStdString();
    }
}

TEST_F(ChineseEditionTest, AShortBoxIsWideEnoughForItsTitle) {
    installOperatorDialogs(nullptr); // Qt's own boxes
    int boxWidth = 0;
    int titleWidth = 0;
    // Scheduled before the box is shown, because showing it blocks; the timer then fires inside
    // the box's own event loop, measures it and clicks it away. A failed ASSERT leaves only this
    // lambda, and the title width stays 0 for the check below to catch.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QFont titleFont = box->font();
        titleFont.setBold(true);
        titleWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle());
        boxWidth = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    showPlainMessage(QString::fromUtf8("完毕"));
    // The recorder goes back in before the checks, so whatever follows is answered by script again
    // and cannot wait for an operator.
    installOperatorDialogs(&dialogs);
    EXPECT_GT(titleWidth, 0);
    // The title, the window manager's icon and its three buttons.
    EXPECT_GE(boxWidth, titleWidth + 3 * 24 + 16);
}

using ChineseStartTest = MainFormTest;

// Uses the plain fixture, which has not started the program yet, so the environment can still be
// changed before start().
TEST_F(ChineseStartTest, AnUnwritableSettingsFolderIsNamedInChinese) {
    // A regular file stands where the folder should be. Unlike a folder with its write permission
    // removed, this also fails for a test run as root.
    home.write("a-file", "");
    setenv("KELMOR_HOME", home.file("a-file").c_str(), 1);
    start();
    ASSERT_FALSE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.boxes.front().text,
              QString::fromUtf8("设置文件夹%1不可写：Kelmor无法在其中保存设置。请将KELMOR_HOME设为"
                                "可写的文件夹（例如~/.config/kelmor），然后重新启动Kelmor。")
                  .arg(QString::fromStdString(home.file("a-file"))));
}

} // namespace
} // namespace kelmor::test
