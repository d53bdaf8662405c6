// The options window, the input dialog, the about window and the picture windows, shown from
// the main window as the operator shows them, against the simulated card.
#include "about_form.h"
#include "main_form_fixture.h"
#include "mdi_child.h"
#include "session.h"
#include "window_driver.h"

#include "platform/card_protocol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

using qxprotocol::codes::kSetMtrCmd;

// Each test drives the real main window through its named actions and reads the results back from
// what the inherited fixture records: commands in log(), message boxes in dialogs and files in
// home.
class SmallWindowsTest : public MainFormTest {
protected:
    // Finds a child of a tool window by object name and by type, so a right name with the wrong
    // Control type is a miss too. A miss is recorded as a non-fatal failure and null is returned,
    // while most callers dereference the result at once, so the name must match the window
    // exactly.
    template <typename Control> Control* control(ToolWindow window, const char* name) {
        QWidget* shown = form->toolWindow(window);
        EXPECT_NE(shown, nullptr);
        auto* found = shown != nullptr ? shown->findChild<Control*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Runs `open`, which shows a modal window, and `whileOpen` inside that window's loop; the
    // window is closed afterwards if `whileOpen` left it open. False when no window came up.
    static bool withModal(const std::function<void()>& open,
                          const std::function<void(QWidget*)>& whileOpen) {
        // Stays false when open() returns without a modal window having been active, which is how
        // a caller learns that nothing came up.
        bool shown = false;
        // A timer of this call's own, so that it cannot fire after the call returned.
        QTimer inside;
        // A repeating timer with a zero interval would fire again within the same modal loop and
        // run whileOpen a second time.
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            // Gives the innermost modal window, so a nested call picks up the window opened last
            // and not the one beneath it.
            QWidget* modal = QApplication::activeModalWidget();
            shown = modal != nullptr;
            if (modal != nullptr) {
                whileOpen(modal);
                // whileOpen often closes the window itself by clicking a button. If it did not,
                // the window has to be closed here, because open() returns only when the modal
                // loop ends.
                if (QApplication::activeModalWidget() == modal) {
                    modal->close();
                }
            }
        });
        // Must be started before open(), which blocks while the window is up. The timeout needs a
        // running event loop, so it is first delivered inside the modal window's own loop.
        inside.start(0);
        open();
        return shown;
    }
};

TEST_F(SmallWindowsTest, TheInputDialogRefuses40000AndSendsMinus100) {
    start();
    action("Tb_New")->trigger();
    form->session().InputDlgKind = 3;
    // Drops what starting up and opening the document logged, so the count below covers the dialog
    // alone.
    log().clear();
    QString caption;
    bool stayedOpen = false;
    const bool shown = withModal([&] { form->showToolWindow(ToolWindow::InputDlg); },
                                 [&](QWidget* dialog) {
                                     caption = dialog->windowTitle();
                                     auto* field = dialog->findChild<QLineEdit*>("Ed_Input");
                                     typeInto(field, "40000");
                                     dialog->findChild<QPushButton*>("Bt_Ok")->click();
                                     // Has to be read while the modal loop is still running, since
                                     // the accepted value that follows hides the dialog.
                                     stayedOpen = dialog->isVisible();
                                     typeInto(field, "-100");
                                     QTest::keyClick(field, Qt::Key_Return); // Enter is OK
                                 });
    ASSERT_TRUE(shown);
    EXPECT_EQ(caption, "Input for servo out");
    EXPECT_TRUE(stayedOpen);
    // Exactly one box is expected: 40000 lies above 32767 and raises it, while -100 is in range
    // and raises none.
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input value between -32767 and 32767"});
    const auto commands = log().commands();
    // A fatal check, because back() on an empty command list would be undefined.
    ASSERT_EQ(log().countCommands(kSetMtrCmd), 1u);
    // The cast reads the low 16 bits of the argument as a signed number: -100 travels as 0xFF9C,
    // which is 65436 unsigned.
    EXPECT_EQ(static_cast<std::int16_t>(commands.back().argument), -100);
    EXPECT_EQ(form->activeDocument()->lines(), QStringList{"QX_SetMtrCmd(-100)"});
    EXPECT_FALSE(form->toolWindow(ToolWindow::InputDlg)->isVisible());
    // Hiding emptied the field: the next showing starts blank.
    EXPECT_TRUE(control<QLineEdit>(ToolWindow::InputDlg, "Ed_Input")->text().isEmpty());
}

TEST_F(SmallWindowsTest, TheInputDialogOfAnotherKindOnlyClosesAndCancelSendsNothing) {
    start();
    log().clear();
    // Two ways of sending nothing: kind 1 confirmed with OK, and kind 3, the one that does send,
    // left by its cancel button. The value 5 is within range, so a refusal cannot be the reason.
    for (const auto& [kind, button] : {std::pair{1, "Bt_Ok"}, std::pair{3, "BT_Cancle"}}) {
        form->session().InputDlgKind = kind;
        EXPECT_TRUE(withModal([&] { form->showToolWindow(ToolWindow::InputDlg); },
                              [&](QWidget* dialog) {
                                  typeInto(dialog->findChild<QLineEdit*>("Ed_Input"), "5");
                                  dialog->findChild<QPushButton*>(button)->click();
                              }));
    }
    EXPECT_EQ(log().countCommands(kSetMtrCmd), 0u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SmallWindowsTest, TheOptionsWindowShowsTheLoadedOptionsAndTheInterpreterActsAtOnce) {
    // The file has to exist before start() for its values to show up as the loaded options.
    home.write("QXCmd.ini", "[START OPTION]\nDlgStart=2\nNewDocument=0\nCompiler select=1\n");
    start();
    action("Tb_Option")->trigger();
    QWidget* options = form->toolWindow(ToolWindow::Option);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->windowTitle(), "Option");
    EXPECT_TRUE(control<QRadioButton>(ToolWindow::Option, "Rb_StartOption2")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(ToolWindow::Option, "Cb_DocNew")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(ToolWindow::Option, "Rb_Compiler1")->isChecked());

    control<QRadioButton>(ToolWindow::Option, "Rb_Compiler2")->click();
    // The choice reaches the session on the click itself, before Bt_OK is pressed.
    EXPECT_EQ(form->session().CompilerSelect, kGCodeCompiler);
    action("Tb_Open")->trigger(); // cancelled by the recorder
    // The file dialog preselects the filter that matches the interpreter just chosen.
    EXPECT_EQ(dialogs.lastFilterIndex, kGCodeCompiler);

    // A start choice lasts only until the window shows the loaded options again.
    control<QRadioButton>(ToolWindow::Option, "Rb_StartOption1")->click();
    control<QPushButton>(ToolWindow::Option, "Bt_OK")->click();
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(action("Tb_Option")->isChecked());
    // A second action for the same window; showing it this way also checks Tb_Option again.
    action("OptionForm1")->trigger();
    EXPECT_TRUE(control<QRadioButton>(ToolWindow::Option, "Rb_StartOption2")->isChecked());
    EXPECT_TRUE(action("Tb_Option")->isChecked());
}

TEST_F(SmallWindowsTest, TheStartButtonsListEveryStartOptionUnderItsDlgStartValue) {
    start();
    auto* startGroup = control<QGroupBox>(ToolWindow::Option, "FlatGroupBox2");
    // As designed, before the window first shows the loaded option.
    EXPECT_TRUE(control<QRadioButton>(ToolWindow::Option, "Rb_StartOption1")->isChecked());
    action("Tb_Option")->trigger();
    // findChildren returns the buttons in object tree order, which need not be their order on
    // screen, hence the sort by vertical position.
    QList<QRadioButton*> buttons = startGroup->findChildren<QRadioButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QWidget* above, const QWidget* below) { return above->y() < below->y(); });
    QStringList listed;
    for (const QRadioButton* button : buttons) {
        listed << button->objectName() + " " + button->text();
    }
    // Pairs each button's number with its caption from top to bottom. The two spaces in the last
    // caption are part of the expected text.
    EXPECT_EQ(listed, (QStringList{"Rb_StartOption0 No Control Dialog Open",
                                   "Rb_StartOption1 Open Axis Control Dialog",
                                   "Rb_StartOption2 Open Crd Control Dialog",
                                   "Rb_StartOption3 Open I/O Control Dialog",
                                   "Rb_StartOption4 Open XY Table  Dialog"}));
}

TEST_F(SmallWindowsTest, ClosingTheProgramWritesTheOptionsAsTheWindowHoldsThem) {
    start();
    action("Tb_Option")->trigger();
    control<QRadioButton>(ToolWindow::Option, "Rb_StartOption4")->click();
    // click() toggles, so the NewDocument=1 expected below relies on the box being clear when the
    // window comes up.
    control<QCheckBox>(ToolWindow::Option, "Cb_DocNew")->click();
    control<QRadioButton>(ToolWindow::Option, "Rb_Compiler2")->click();
    // The options window is still open and Bt_OK was never pressed; closing the main window is
    // what writes the file.
    form->close();
    const std::string saved = home.read("QXCmd.ini");
    EXPECT_NE(saved.find("DlgStart=4"), std::string::npos) << saved;
    EXPECT_NE(saved.find("NewDocument=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Compiler select=2"), std::string::npos) << saved;
}

TEST_F(SmallWindowsTest, TheHelpItemsShowTheAboutWindowModally) {
    start();
    // Tb_Exit is among them: it shows the about window and leaves the program running, which the
    // last check of the loop confirms.
    for (const char* item : {"Tb_Exit", "About1", "About2"}) {
        QString version;
        EXPECT_TRUE(withModal([&] { action(item)->trigger(); },
                              [&](QWidget* about) {
                                  EXPECT_EQ(about->objectName(), "AboutForm");
                                  version = about->findChild<QLabel*>("Lb_VersionInfo")->text();
                                  about->findChild<QPushButton*>("FlatButton1")->click();
                              }))
            << item;
        EXPECT_EQ(version, "Kelmor R3.1-PCI for RB/RC and RA");
        EXPECT_FALSE(form->toolWindow(ToolWindow::About)->isVisible());
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(SmallWindowsTest, ADoubleClickOnTheDateLineOffersThePictureWindows) {
    start();
    struct Case {
        int answer;
        const char* shown; // the picture window that comes up, or nullptr
    };
    const Case cases[] = {
        {qxplatform::kIdCancel, nullptr},
        {qxplatform::kIdYes, "GirlForm"},
        {qxplatform::kIdNo, "LandScapeForm"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.answer);
        // Each pass expects exactly one box, so the previous pass's box has to go first.
        dialogs.boxes.clear();
        // The answer must be in place before the double click, which raises the question.
        dialogs.answers = {test.answer};
        QString pictureWindow;
        bool maximised = false;
        withModal([&] { action("About1")->trigger(); },
                  [&](QWidget* about) {
                      auto* dateLine = about->findChild<QLabel*>("Label1");
                      // A modal loop inside the about window's loop. With kIdCancel no picture
                      // window opens, so the inner callback never runs and pictureWindow stays
                      // empty.
                      withModal([&] { QTest::mouseDClick(dateLine, Qt::LeftButton); },
                                [&](QWidget* picture) {
                                    pictureWindow = picture->objectName();
                                    maximised = picture->isMaximized();
                                    picture->findChild<QPushButton*>("FlatButton1")->click();
                                });
                  });
        EXPECT_EQ(dialogs.boxTexts(),
                  QStringList{"want to enjoy a girls show or a landscape show?"});
        EXPECT_EQ(pictureWindow, test.shown ? QString(test.shown) : QString());
        // Only the landscape window comes up maximised; for kIdCancel both sides are false.
        EXPECT_EQ(maximised, test.answer == qxplatform::kIdNo);
    }
}

// The targets come from static functions, so neither start() nor a window is needed. Only the
// schemes and the start of the mail query are checked, which leaves the addresses free to change
// with the build.
TEST_F(SmallWindowsTest, TheLinksLeadWhereTheBuildSettingsSay) {
    EXPECT_EQ(TAboutForm::webTarget().scheme(), "https");
    EXPECT_EQ(TAboutForm::mailTarget().scheme(), "mailto");
    EXPECT_TRUE(TAboutForm::mailTarget().query().startsWith("subject="));
}

} // namespace
} // namespace kelmor::test
