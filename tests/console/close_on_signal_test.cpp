// TERM, INT and HUP close the program as its close button does, without a question: documents
// with unsaved changes stay as last saved, a box open at that moment is closed (the close button's
// own question too), and the start-up does not go on after a close that came while its warning
// was open. A signal the program was started with ignored stays ignored; the handlers go when the
// closer goes, and after a signal came the signals stay ignored. A signal before the closer was
// made, once the handlers were installed, closes the program all the same.
#include "close_on_signal.h"
#include "main_form_fixture.h"
#include "mdi_child.h"
#include "operator_dialogs.h"

#include "cardsim/sim_settings.h"
#include "platform/card_protocol.h"
#include "platform/message_hooks.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace kelmor::test {
namespace {

constexpr std::uint16_t kCodeReset = qxprotocol::codes::kReset;
constexpr int kCloseWaitMs = 5000;

// What each signal did before the test, put back after it; the test starts from the default.
class SignalDispositions {
public:
    SignalDispositions() {
        for (std::size_t index = 0; index < CloseOnSignal::kSignals.size(); ++index) {
            struct sigaction defaults {};
            defaults.sa_handler = SIG_DFL;
            sigemptyset(&defaults.sa_mask);
            sigaction(CloseOnSignal::kSignals[index], &defaults, &before_[index]);
        }
    }
    ~SignalDispositions() {
        for (std::size_t index = 0; index < CloseOnSignal::kSignals.size(); ++index) {
            sigaction(CloseOnSignal::kSignals[index], &before_[index], nullptr);
        }
    }

private:
    std::array<struct sigaction, CloseOnSignal::kSignals.size()> before_{};
};

void (*handlerOf(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

class CloseOnSignalTest : public MainFormTest {
protected:
    ~CloseOnSignalTest() override { installOperatorDialogs(&dialogs); }

    // The program's wiring (kelmor/main.cpp): the closer's request closes the main window.
    void connectCloser(CloseOnSignal& closer) {
        QObject::connect(&closer, &CloseOnSignal::closeRequested, form.get(),
                         &TMainForm::closeWithoutQuestions);
    }

    bool waitForClose() {
        return QTest::qWaitFor([this] { return !form->isVisible(); }, kCloseWaitMs);
    }

    SignalDispositions dispositions;
};

TEST_F(CloseOnSignalTest, EachSignalClosesLikeTheCloseButtonAndLeavesChangedDocumentsAsSaved) {
    const std::string saved = "QX_Reset()\nQX_Close()\n";
    for (const int signal : CloseOnSignal::kSignals) {
        SCOPED_TRACE(signal);
        installOperatorDialogs(&dialogs);
        dialogs.boxes.clear();
        home.write("notes.cmd", saved);
        home.write("QXCmd.ini", "[START OPTION]\nDlgStart=0\n");
        start();
        TMDIChild* notes = form->OpenDocument(QString::fromStdString(home.file("notes.cmd")));
        ASSERT_NE(notes, nullptr);
        QTest::keyClicks(notes->editor(), "QX_Delay(1) ; not saved");
        ASSERT_TRUE(notes->isModified());
        form->Tb_NewClick();
        QTest::keyClicks(form->activeDocument()->editor(), "unnamed, not saved");

        const SignalDispositions freshProgram; // as a program started anew
        CloseOnSignal closer;
        connectCloser(closer);
        log().clear();
        std::raise(signal);
        EXPECT_TRUE(CloseOnSignal::received());
        ASSERT_TRUE(waitForClose());

        EXPECT_EQ(home.read("notes.cmd"), saved);
        EXPECT_EQ(log().countCommands(kCodeReset), 1u);
        // The start options were saved: only that writes the NewDocument key.
        EXPECT_NE(home.read("QXCmd.ini").find("NewDocument=0"), std::string::npos);
        form.reset();
    }
}

// A box open when the signal comes is closed and the close goes on without an answer; a second
// signal meanwhile starts nothing again.
TEST_F(CloseOnSignalTest, AnOpenBoxIsClosedAndASecondSignalStartsNoSecondClose) {
    start();
    CloseOnSignal closer;
    connectCloser(closer);
    QSignalSpy requests(&closer, &CloseOnSignal::closeRequested);
    installOperatorDialogs(nullptr); // Qt's own boxes
    bool returned = false;
    bool answeredByTest = false;
    QTimer::singleShot(0, form.get(), [&returned, &answeredByTest] {
        QTimer::singleShot(100, [] {
            std::raise(SIGTERM);
            std::raise(SIGINT);
        });
        // Should the box stay, the test answers it, so that it fails instead of waiting forever.
        QTimer::singleShot(kCloseWaitMs, [&answeredByTest] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                answeredByTest = true;
                box->reject();
            }
        });
        operatorDialogs().messageBox("A question nobody answers", "Kelmor",
                                     qxplatform::kMbYesNo | qxplatform::kMbIconQuestion);
        returned = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned; }, 2 * kCloseWaitMs));
    EXPECT_FALSE(answeredByTest);
    EXPECT_TRUE(waitForClose());
    std::raise(SIGHUP);
    QTest::qWait(50);
    EXPECT_EQ(requests.count(), 1);
}

// The operator closed the window, or the changed document itself, and its question is open when
// the signal comes: the question closes unanswered, the document stays as saved and the program
// closes to its end.
TEST_F(CloseOnSignalTest, ASignalWhileACloseAsksAboutADocumentClosesWithoutAnAnswer) {
    const std::string saved = "QX_Reset()\n";
    for (const bool wholeWindow : {true, false}) {
        SCOPED_TRACE(wholeWindow ? "the main window's close" : "the document's close");
        const SignalDispositions freshProgram;
        installOperatorDialogs(&dialogs);
        home.write("notes.cmd", saved);
        home.write("QXCmd.ini", "[START OPTION]\nDlgStart=0\n");
        start();
        TMDIChild* notes = form->OpenDocument(QString::fromStdString(home.file("notes.cmd")));
        ASSERT_NE(notes, nullptr);
        QTest::keyClicks(notes->editor(), "changed ");
        CloseOnSignal closer;
        connectCloser(closer);
        installOperatorDialogs(nullptr); // Qt's own boxes
        log().clear();
        QTimer::singleShot(300, [] { std::raise(SIGTERM); });
        QWidget* closed = wholeWindow ? static_cast<QWidget*>(form.get()) : notes;
        QTimer::singleShot(0, closed, [closed] { closed->close(); });
        ASSERT_TRUE(waitForClose());
        EXPECT_EQ(home.read("notes.cmd"), saved);
        EXPECT_EQ(log().countCommands(kCodeReset), 1u);
        EXPECT_NE(home.read("QXCmd.ini").find("NewDocument=0"), std::string::npos);
        form.reset();
    }
}

// The start-up warning is open when the signal comes: the close runs, and the start-up timer,
// the start-up window and the status frame's poll do not start after it.
TEST_F(CloseOnSignalTest, ACloseWhileTheStartUpWarningIsOpenEndsTheStartUp) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].axes[2].positiveLimit = 0; // axis 3 stands on its positive switch
    configureCards(settings);
    home.write("QXCmd.ini", "[START OPTION]\nDlgStart=1\n");
    installOperatorDialogs(nullptr);
    form = std::make_unique<TMainForm>(toolWindowRows());
    CloseOnSignal closer;
    connectCloser(closer);
    QTimer::singleShot(300, [] { std::raise(SIGTERM); });
    form->show();
    ASSERT_TRUE(waitForClose());
    QTest::qWait(400); // longer than the start-up timer's delay
    EXPECT_FALSE(form->startupTimer()->isActive());
    EXPECT_FALSE(form->statusFrame()->timer()->isActive());
    EXPECT_FALSE(form->toolWindow(ToolWindow::Axis)->isVisible());
    // No start options were loaded into the options window: none are saved.
    EXPECT_EQ(home.read("QXCmd.ini"), "[START OPTION]\nDlgStart=1\n");
}

TEST(CloseOnSignalHandlers, AnIgnoredSignalStaysIgnoredAndTheHandlersGoWithTheCloser) {
    SignalDispositions dispositions;
    std::signal(SIGHUP, SIG_IGN);
    {
        CloseOnSignal closer;
        QSignalSpy requests(&closer, &CloseOnSignal::closeRequested);
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
        std::raise(SIGHUP);
        QTest::qWait(50);
        EXPECT_FALSE(CloseOnSignal::received());
        EXPECT_EQ(requests.count(), 0);
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
}

// The program installs the handlers before it has an application object: a signal then is noted,
// and the closer made later closes the program once events are let through.
TEST(CloseOnSignalHandlers, ASignalBeforeTheCloserIsMadeClosesOnceEventsAreLetThrough) {
    SignalDispositions dispositions;
    CloseOnSignal::installHandlers();
    EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    std::raise(SIGTERM);
    EXPECT_TRUE(CloseOnSignal::received());
    {
        CloseOnSignal closer;
        QSignalSpy requests(&closer, &CloseOnSignal::closeRequested);
        EXPECT_TRUE(requests.wait(kCloseWaitMs));
        EXPECT_EQ(requests.count(), 1);
    }
    installOperatorDialogs(nullptr);
}

// Once a signal closed the program, a further one cannot end it half-way through its exit.
TEST(CloseOnSignalHandlers, AfterASignalCameTheSignalsStayIgnored) {
    SignalDispositions dispositions;
    {
        CloseOnSignal closer;
        std::raise(SIGTERM);
        QTest::qWait(50);
        ASSERT_TRUE(CloseOnSignal::received());
    }
    for (const int signal : CloseOnSignal::kSignals) {
        EXPECT_EQ(handlerOf(signal), SIG_IGN) << signal;
    }
}

} // namespace
} // namespace kelmor::test
