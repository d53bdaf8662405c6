// The second picture window: five of our own landscape drawings, each named by a green
// caption, opened maximised.
#pragma once

#include "tool_form.h"

#include <array>

class QLabel;
class QPushButton;

namespace kelmor {

class TBlinkingLabel;

class TLandScapeForm final : public TToolForm {
    Q_OBJECT
public:
    static constexpr int kPictureCount = 5;

    explicit TLandScapeForm(const ToolWindowContext& context);

    bool showsModally() const override { return true; }

public slots:
    void FlatButton1Click();

protected:
    void FormShow() override;

private:
    std::array<QLabel*, kPictureCount> Images{};
    TBlinkingLabel* Lb_Blink;
    QLabel* Lb_Author;
    QPushButton* FlatButton1;
};

} // namespace kelmor
