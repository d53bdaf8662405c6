// The XY-table parameter editor: shows the XY table's settings (XYTableConfig), checks each
// field as the operator leaves it, writes the settings to "XYTable.ini", sends them to the
// current card, and on closing copies the card part into card 0's records. Its window texts
// are Chinese in both editions; its messages follow the edition. It neither reports nor
// records its card calls.
#pragma once

#include "ini_editor_calls.h"
#include "tool_form.h"
#include "xytable_config.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelmor {

class TIniForm final : public TToolForm, public IniEditorCalls {
    Q_OBJECT
public:
    explicit TIniForm(const ToolWindowContext& context);

    bool showsModally() const override { return true; }
    // IniEditorCalls: the editor as the XY-table window's parameter button opens it.
    void openFromTable() override;

    // The button that sends the settings to the card (the default button when the XY-table
    // window opens the editor).
    QPushButton* sendButton() const { return Bt_SetPara; }

    void ApplyEditorServoLayout();
    void ApplyEditorStepLayout();
    void ShowCommandError();

public slots:
    void CB_CardTypeChange(int index);
    void Bt_WriteIniClick();
    void Bt_SetParaClick();
    void Bt_CancelClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildControls();
    // The fields converted into a copy of the record, with the card type of the combo box
    // (the record's own when no item is picked); nullopt after a field's message.
    std::optional<TXYTableConfig> convertedFields();
    void copyIntoCardZero();

    bool EditorCancelled = false;
    // The card type when the editor was shown: Cancel puts it back.
    std::uint8_t cardTypeWhenShown_ = 0;

    QGroupBox* GB_1 = nullptr;
    QLineEdit* Ed_EncSns = nullptr;
    QLabel* Lb_EncSns = nullptr;
    QLabel* Lb_Main5 = nullptr;
    QLabel* Lb_Main6 = nullptr;
    QLineEdit* Ed_Address = nullptr;
    QLineEdit* Ed_Irq = nullptr;
    QComboBox* CB_CardType = nullptr;
    QPushButton* Bt_WriteIni = nullptr;
    QPushButton* Bt_SetPara = nullptr;
    QPushButton* Bt_Cancel = nullptr;
};

} // namespace kelmor
