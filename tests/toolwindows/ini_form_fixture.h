// The XY-table parameter editor in the running main window, against the simulated card, with
// "XYTable.ini" in the test's program directory loaded as the table window loads it.
#pragma once

#include "ini_form.h"
#include "main_form_fixture.h"
#include "window_driver.h"
#include "xytable_config.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kelmor::test {

class IniFormTest : public MainFormTest {
protected:
    // Starts the program with this "XYTable.ini" (none for nullptr) and loads it.
    void startWith(const char* tableIni) {
        if (tableIni != nullptr) {
            home.write("XYTable.ini", tableIni);
        }
        start();
        if (tableIni == nullptr) {
            // The start writes the program's starter file; without it the editor's write
            // makes a file of its own.
            std::filesystem::remove(home.file("XYTable.ini"));
        }
        LoadXYTableConfig(records());
        log().clear();
        dialogs.boxes.clear();
    }
    // Shows the editor as the table window's button does, without running its modal loop.
    void showEditor() {
        ASSERT_NE(editor(), nullptr);
        editor()->show();
        log().clear();
        dialogs.boxes.clear();
    }

    Session& records() { return form->session(); }
    const TXYTableConfig& table() { return records().XYTableConfig; }
    TIniForm* editor() const {
        return qobject_cast<TIniForm*>(form->toolWindow(ToolWindow::IniGenerate));
    }
    template <typename Control = QLineEdit> Control* control(const char* name) const {
        auto* found = editor()->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // Picks a card type from the box's list, as the operator does.
    void chooseCardType(int item) { chooseItem(control<QComboBox>("CB_CardType"), item); }
    std::string tableFile() const { return home.read("XYTable.ini"); }
};

} // namespace kelmor::test
