// The one-value input dialog: the axis window's servo output (InputDlgKind 3) is read, range
// tested and sent with QX_SetMtrCmd; its caption follows InputDlgKind.
#pragma once

#include "input_dialog_calls.h"
#include "tool_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelmor {

class TInputDlgForm final : public TToolForm, public InputDialogCalls {
    Q_OBJECT
public:
    explicit TInputDlgForm(const ToolWindowContext& context);

    bool showsModally() const override { return true; }
    // InputDialogCalls: the dialog run modally (the axis window's servo output).
    void runModally() override;

public slots:
    void BT_OKClick();
    void BT_CancleClick();

protected:
    // Centres the window, takes the caption of InputDlgKind and focuses the field.
    void FormShow() override;
    // Hiding empties the field: the dialog keeps no value between showings.
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape acts as Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Enter in the field acts as OK.
    bool Ed_InputKeyDown(int key);

    QLabel* Label1;
    QLineEdit* Ed_Input;
    QPushButton* Bt_Ok;
    QPushButton* BT_Cancle;
};

} // namespace kelmor
