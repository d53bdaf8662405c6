// The options window: which interpreter Run uses (at once) and the start-up options that
// the program writes to QXCmd.ini when it closes: the start without a window, then the start-up
// option of each row of the table of tool windows that has one, in the table's order.
#pragma once

#include "option_window_calls.h"
#include "tool_form.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace kelmor {

class TOptionForm final : public TToolForm, public OptionWindowCalls {
    Q_OBJECT
public:
    explicit TOptionForm(const ToolWindowContext& context);

    // Checks the interpreter button of the session's CompilerSelect (also while hidden: the
    // XY-table window switches to the G-code interpreter).
    void showInterpreter() override;

public slots:
    void Bt_OKClick();
    void Rb_Compiler1Click();
    void Rb_Compiler2Click();

protected:
    // Places the window and shows the interpreter and the loaded start options again.
    void FormShow() override;

private:
    QRadioButton* Rb_Compiler1;
    QRadioButton* Rb_Compiler2;
    // The start buttons (Rb_StartOption0 and on), each with its DlgStart value as its id.
    QButtonGroup* startButtons_;
    QCheckBox* Cb_DocNew;
    QPushButton* Bt_OK;
};

} // namespace kelmor
