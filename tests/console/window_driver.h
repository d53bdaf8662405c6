// Typing into and leaving the controls of a window as the operator does, for window tests.
#pragma once

#include "command_table.h"
#include "field_binding.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <span>

namespace kelmor::test {

// Replaces the field's text as typed keys.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The focus leaves the field for another control of its window (Tab), as leaving it does.
inline void leaveField(QLineEdit* edit) {
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &leaving);
}

inline void typeAndLeave(QLineEdit* edit, const QString& text) {
    typeInto(edit, text);
    leaveField(edit);
}

// Opens the box's list and clicks the item, as the operator chooses one.
inline void chooseItem(QComboBox* combo, int item) {
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const QRect place = list->visualRect(list->model()->index(item, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); })) << "the list stayed open";
}

// A key's press or release to the window's focused control (the window itself when none has the
// focus), as the window system delivers it; autoRepeat marks half of the key's auto-repeat.
inline void sendKey(QWidget* window, QEvent::Type type, int key, bool autoRepeat = false) {
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

// Every recorded name runs again in the interpreter as the same card function; a name that is
// not an interpreter command must be listed as such.
inline void
expectRowsRecordInterpreterCommands(std::span<const FieldRow> rows,
                                    std::initializer_list<const char*> notCommands = {}) {
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.field);
        const CommandEntry* command = findCommand(row.name);
        bool exempt = false;
        for (const char* name : notCommands) {
            exempt = exempt || std::string_view(name) == row.name;
        }
        if (exempt) {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr) << row.name;
        EXPECT_EQ(command->call, row.interpreterCall) << row.name;
    }
}

inline void expectRowsRecordInterpreterCommands(std::span<const SwitchRow> rows) {
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(row.box);
        for (const auto& [name, call] : {std::pair{row.onName, row.onInterpreterCall},
                                         std::pair{row.offName, row.offInterpreterCall}}) {
            const CommandEntry* command = findCommand(name);
            ASSERT_NE(command, nullptr) << name;
            EXPECT_EQ(command->call, call) << name;
        }
    }
}

} // namespace kelmor::test
