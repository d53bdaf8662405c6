// The warning window of the PID assistant's test motions: the operator continues a start that
// will move the axis in one direction overall, or goes back to the parameters.
#pragma once

#include "pid_warning_calls.h"
#include "tool_form.h"

class QLabel;
class QTimer;

namespace kelmor {

class TPIDWarningForm : public TToolForm, public PidWarningCalls {
    Q_OBJECT
public:
    explicit TPIDWarningForm(const ToolWindowContext& context);

    // The answer: true continue the test. Every showing starts from false, so closing the
    // window by its title bar cancels the start.
    bool PIDWarningContinue = false;
    // PidWarningCalls: shows the one figure or the other, then the window modally; returns the
    // answer.
    bool ask(bool firstFigure) override;
    QTimer* timer() const { return Timer1; }

public slots:
    void Timer1Timer();
    void FlatButton1Click();
    void FlatButton2Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QLabel* Warn1;
    QLabel* Warn2;
    QLabel* BUBlinkingLabel1;
    QTimer* Timer1;
    QTimer* blinkTimer_;
};

} // namespace kelmor
