// The I/O window against the simulated card: the output word its clicks send from the one
// output image (which command files keep up to date too), the inputs the status frame colours
// while it is shown, and the window surviving the reload's destroy and re-create.
#include "command_file_run.h"
#include "cord_form.h"
#include "exec_cmd_line.h"
#include "io_form.h"
#include "session.h"
#include "tool_window_registry.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "main_form_fixture.h"
#include "platform/card_protocol.h"
#include "qt_application.h"
#include "support/sim_card_fixture.h"
#include "tool_window_host_stub.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

using qxprotocol::codes::kExOpt;

const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

class IoFormTest : public qxtest::SimCardTest {
protected:
    IoFormTest() {
        ensureQtApplication();
        EXPECT_EQ(QX_Open(), crOk);
        log().clear();
    }

    void clickOutput(int bit, int level) { form->outputButton(bit, level)->click(); }
    std::uint16_t cardOutputs() { return card().firmware().digitalOutputs(); }

    ScopedSession records;
    FakeMainWindow window;
    DialogRecorder dialogs;
    ToolWindowHostStub host;
    std::unique_ptr<TIoForm> form =
        std::make_unique<TIoForm>(ToolWindowContext{ToolWindow::Io, records.get(), host, nullptr});
};

TEST_F(IoFormTest, EachClickSendsTheImageWithOneBitChanged) {
    form->show();
    struct Case {
        int bit;
        int level;
        std::uint16_t sent;
    };
    const Case cases[] = {{0, 0, 65534}, {0, 1, 65535}, {15, 0, 32767}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sent);
        clickOutput(test.bit, test.level);
        EXPECT_EQ(cardOutputs(), test.sent);
        EXPECT_EQ(records->OutputImage, test.sent);
        EXPECT_EQ(window.document.last(), QStringLiteral("QX_ExOpt(%1)").arg(test.sent));
        EXPECT_EQ(window.lastPanelText(), QStringLiteral("0=QX_ExOpt(%1)").arg(test.sent));
    }
    // A click on the button already checked sends nothing.
    log().clear();
    clickOutput(15, 0);
    EXPECT_TRUE(log().commands().empty());
}

TEST_F(IoFormTest, ACommandFilesOutputsStayWhenTheWindowChangesOneBit) {
    ASSERT_EQ(CommandFileRun::runLines({"QX_ExOpt(255) ; spindle and clamps"}),
              RunOutcome::Finished);
    EXPECT_EQ(records->OutputImage, 255);
    form->show();
    // The window shows the image it will change.
    EXPECT_TRUE(form->outputButton(7, 1)->isChecked());
    EXPECT_TRUE(form->outputButton(8, 0)->isChecked());
    EXPECT_EQ(log().countCommands(kExOpt), 1u);
    clickOutput(3, 0);
    EXPECT_EQ(cardOutputs(), 255 & ~(1 << 3));
    EXPECT_EQ(window.document.last(), "QX_ExOpt(247)");
    // A reset in a command file sets the card's outputs high, and the image with them.
    ASSERT_EQ(CommandFileRun::runLines({"QX_Reset()"}), RunOutcome::Finished);
    EXPECT_EQ(cardOutputs(), 0xFFFF);
    EXPECT_EQ(records->OutputImage, 0xFFFF);
    clickOutput(0, 0);
    EXPECT_EQ(cardOutputs(), 0xFFFE);
}

TEST_F(IoFormTest, ARefusedChangeKeepsTheImage) {
    form->show();
    card().faults().refusedCodes = {kExOpt};
    clickOutput(0, 0);
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Command executing error 1=QX_ExOpt(65534)"});
    EXPECT_EQ(records->OutputImage, 0xFFFF);
    EXPECT_TRUE(window.document.isEmpty());
    card().faults().refusedCodes.clear();
    clickOutput(1, 0);
    EXPECT_EQ(cardOutputs(), 0xFFFD);
    // A refused command-file line leaves the image too.
    card().faults().refusedCodes = {kExOpt};
    std::int32_t status = 0;
    ExecCmdLine("QX_ExOpt(0)", status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(records->OutputImage, 0xFFFD);
}

TEST_F(IoFormTest, ShowingAndHidingFollowTheInputPollFlag) {
    form->show();
    EXPECT_TRUE(records->IoFormVisible);
    EXPECT_EQ(records->ActiveControlWindow, kIoControlWindow);
    form->close();
    EXPECT_FALSE(records->IoFormVisible);
    EXPECT_EQ(records->ActiveControlWindow, kNoControlWindow);
    EXPECT_EQ(host.closed.size(), 1u);
    form->show();
    form.reset();
    EXPECT_FALSE(records->IoFormVisible);
}

// The windows as the main window creates, shows, destroys and re-creates them.
class IoWindowInMainFormTest : public MainFormTest {
protected:
    IoWindowInMainFormTest() {
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        settings[0].digitalInputs = 0x00F5;
        configureCards(settings);
        start();
    }
    TIoForm* io() const { return dynamic_cast<TIoForm*>(form->toolWindow(ToolWindow::Io)); }
    QColor colour(int bit) const {
        return io()->inputIndicator(bit)->palette().color(QPalette::WindowText);
    }
    void poll() { form->statusFrame()->Timer1Timer(); }
};

TEST_F(IoWindowInMainFormTest, TheCardsInputsAreShownInTheirColoursWhileTheWindowIsShown) {
    ASSERT_NE(io(), nullptr);
    action("Tb_Io")->trigger();
    ASSERT_TRUE(io()->isVisible());
    poll();
    for (int bit = 0; bit < TIoForm::kBits; ++bit) {
        EXPECT_EQ(colour(bit), (0x00F5 >> bit) & 1 ? kRed : kGrey) << bit;
    }
    action("Tb_Io")->trigger();
    EXPECT_FALSE(io()->isVisible());
    card().firmware().setDigitalInputs(0xFF00);
    poll();
    EXPECT_EQ(colour(0), kRed);
    EXPECT_EQ(colour(15), kGrey);
}

TEST_F(IoWindowInMainFormTest, TheWindowsSurviveBeingDestroyedAndCreatedAgain) {
    ASSERT_NE(dynamic_cast<TCordForm*>(form->toolWindow(ToolWindow::Crd)), nullptr);
    action("Tb_Io")->trigger();
    action("Tb_Crd")->trigger();
    poll();
    // The reload destroys them while shown; the status frame's next poll must not reach the
    // old indicators.
    form->destroyToolWindow(ToolWindow::Crd);
    form->destroyToolWindow(ToolWindow::Io);
    EXPECT_FALSE(form->session().IoFormVisible);
    form->session().IoFormVisible = true; // even a stale flag reaches no deleted indicator
    poll();
    form->session().IoFormVisible = false;
    form->createToolWindow(ToolWindow::Crd);
    form->createToolWindow(ToolWindow::Io);
    ASSERT_NE(io(), nullptr);
    EXPECT_FALSE(io()->isVisible());
    auto* crd = dynamic_cast<TCordForm*>(form->toolWindow(ToolWindow::Crd));
    ASSERT_NE(crd, nullptr);
    EXPECT_EQ(crd->listState(), CrdListState::Immediate);
    form->showToolWindow(ToolWindow::Io);
    ASSERT_TRUE(io()->isVisible());
    poll();
    EXPECT_EQ(colour(0), kRed);
    EXPECT_EQ(colour(1), kGrey);
}

} // namespace
} // namespace kelmor::test
