// The ground of the main-window tests: the simulated card, a fresh program directory for the
// settings files, the recorded operator dialogs, and the main window started as the program
// starts it.
#pragma once

#include "dialog_recorder.h"
#include "main_form.h"
#include "status_frame.h"
#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"
#include "tool_window_registry.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <span>

namespace kelmor::test {

class MainFormTest : public qxtest::SimCardTest {
protected:
    MainFormTest() { setenv("KELMOR_HOME", home.path().c_str(), 1); }
    ~MainFormTest() override {
        if (form) {
            form->startupTimer()->stop();
            form->close();
            form.reset();
        }
        unsetenv("KELMOR_HOME");
    }

    // Creates and shows the main window and waits until its start-up has run: the status
    // frame polls, or the window has closed. The poll is stopped again so that tests see only
    // the card calls they cause.
    // The tool windows are the program's table unless a test hands rows of its own.
    TMainForm& start(std::span<const ToolWindowRow> rows = toolWindowRows()) {
        // The old window goes first: it hands back the session it installed.
        form.reset();
        form = std::make_unique<TMainForm>(rows);
        form->show();
        const bool settled = QTest::qWaitFor(
            [this] { return form->statusFrame()->timer()->isActive() || !form->isVisible(); },
            5000);
        EXPECT_TRUE(settled) << "the start-up did not finish";
        form->statusFrame()->timer()->stop();
        return *form;
    }

    QAction* action(const char* name) const { return form->findChild<QAction*>(name); }

    qxtest::TempDir home;
    DialogRecorder dialogs;
    std::unique_ptr<TMainForm> form;
};

} // namespace kelmor::test
