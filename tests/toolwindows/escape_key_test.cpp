// Escape in the tool windows: every window of the program's table, shown as the main window
// shows it (modally where it runs modally), stays shown and sends nothing to the card when the
// operator presses Escape; the input dialog, where Escape is Cancel, is the one that closes.
#include "input_dialog_calls.h"
#include "main_form_fixture.h"
#include "tool_window_registry.h"
#include "window_driver.h"

#include <QLineEdit>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace kelmor::test {
namespace {

class EscapeKeyTest : public MainFormTest {
protected:
    EscapeKeyTest() { start(); }

    struct AfterEscape {
        bool pressed = false;
        bool shown = false;
        std::size_t sent = 0;
    };

    // Shows the window from the main window, lets `beforeEscape` act on it, presses Escape into
    // its focused control while it is shown, and closes it again.
    AfterEscape escapeInto(ToolWindow which,
                           const std::function<void(QWidget*)>& beforeEscape = {}) {
        AfterEscape after;
        QWidget* window = form->toolWindow(which);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return after;
        }
        // A timer of this call's own: it fires inside a modal window's loop, or right after a
        // modeless window has been shown.
        QTimer inside;
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            // Some windows start the status frame's poll again: only the key's effect counts.
            form->statusFrame()->timer()->stop();
            if (beforeEscape) {
                beforeEscape(window);
            }
            log().clear();
            sendKey(window, QEvent::KeyPress, Qt::Key_Escape);
            sendKey(window, QEvent::KeyRelease, Qt::Key_Escape);
            QCoreApplication::processEvents();
            after = {true, window->isVisible(), log().commands().size()};
            window->close();
            form->statusFrame()->timer()->stop();
        });
        inside.start(0);
        form->showToolWindow(which);
        EXPECT_TRUE(QTest::qWaitFor([&after] { return after.pressed; }));
        return after;
    }
};

TEST_F(EscapeKeyTest, EscapeLeavesEveryToolWindowShownAndSendsNothing) {
    for (const ToolWindowRow& row : toolWindowRows()) {
        if (row.id == ToolWindow::InputDlg) {
            continue; // Escape is its Cancel
        }
        SCOPED_TRACE(form->toolWindow(row.id)->objectName().toStdString());
        const AfterEscape after = escapeInto(row.id);
        EXPECT_TRUE(after.pressed);
        EXPECT_TRUE(after.shown) << "Escape closed the window";
        EXPECT_EQ(after.sent, 0u) << "Escape sent something to the card";
    }
}

TEST_F(EscapeKeyTest, EscapeCancelsTheInputDialog) {
    form->session().InputDlgKind = InputDialogCalls::kServoOutputKind;
    // A servo output typed, which OK would send.
    const AfterEscape after = escapeInto(ToolWindow::InputDlg, [](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("Ed_Input");
        ASSERT_NE(field, nullptr);
        typeInto(field, "100");
        field->setFocus();
    });
    EXPECT_TRUE(after.pressed);
    EXPECT_FALSE(after.shown) << "Escape is the dialog's Cancel";
    EXPECT_EQ(after.sent, 0u);
}

} // namespace
} // namespace kelmor::test
