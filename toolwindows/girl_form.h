// The first picture window: one of our own pictures, a machine, centred on the screen.
#pragma once

#include "tool_form.h"

class QLabel;
class QPushButton;

namespace kelmor {

class TBlinkingLabel;

class TGirlForm final : public TToolForm {
    Q_OBJECT
public:
    explicit TGirlForm(const ToolWindowContext& context);

    bool showsModally() const override { return true; }

public slots:
    void FlatButton1Click();

protected:
    void FormShow() override;

private:
    QLabel* Image1;
    TBlinkingLabel* Label1;
    QPushButton* FlatButton1;
};

} // namespace kelmor
