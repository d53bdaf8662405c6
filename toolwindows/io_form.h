// The I/O window: switches the card's sixteen digital outputs one bit at a time and shows the
// sixteen digital inputs, which the status frame reads and colours while the window is shown.
// Every output change sends the whole word from the session's output image, the one image of
// the outputs that command files keep up to date as well.
#pragma once

#include "tool_form.h"

#include <QPoint>

#include <array>
#include <cstdint>

class QGridLayout;
class QLabel;
class QRadioButton;

namespace kelmor {

class TIoForm final : public TToolForm {
    Q_OBJECT
public:
    static constexpr int kBits = 16;
    static constexpr int kFormWidth = 554;
    static constexpr int kFormHeight = 470;
    static constexpr QPoint kDesignedPlace{160, 120};

    explicit TIoForm(const ToolWindowContext& context);
    ~TIoForm() override;

    // Sets (level 1) or clears (level 0) one output bit of the image and sends the word; the
    // image takes it only when the card accepts it.
    void SetOutputBit(int bit, int level);

    QLabel* inputIndicator(int bit) const {
        return inputIndicators_[static_cast<std::size_t>(bit)];
    }
    // The radio button of a bit's level ("Rb_Bit" bit level).
    QRadioButton* outputButton(int bit, int level) const;

public slots:
    void Rb_Bit00Click() { SetOutputBit(0, 0); }
    void Rb_Bit01Click() { SetOutputBit(0, 1); }
    void Rb_Bit10Click() { SetOutputBit(1, 0); }
    void Rb_Bit11Click() { SetOutputBit(1, 1); }
    void Rb_Bit20Click() { SetOutputBit(2, 0); }
    void Rb_Bit21Click() { SetOutputBit(2, 1); }
    void Rb_Bit30Click() { SetOutputBit(3, 0); }
    void Rb_Bit31Click() { SetOutputBit(3, 1); }
    void Rb_Bit40Click() { SetOutputBit(4, 0); }
    void Rb_Bit41Click() { SetOutputBit(4, 1); }
    void Rb_Bit50Click() { SetOutputBit(5, 0); }
    void Rb_Bit51Click() { SetOutputBit(5, 1); }
    void Rb_Bit60Click() { SetOutputBit(6, 0); }
    void Rb_Bit61Click() { SetOutputBit(6, 1); }
    void Rb_Bit70Click() { SetOutputBit(7, 0); }
    void Rb_Bit71Click() { SetOutputBit(7, 1); }
    void Rb_Bit80Click() { SetOutputBit(8, 0); }
    void Rb_Bit81Click() { SetOutputBit(8, 1); }
    void Rb_Bit90Click() { SetOutputBit(9, 0); }
    void Rb_Bit91Click() { SetOutputBit(9, 1); }
    void Rb_Bit100Click() { SetOutputBit(10, 0); }
    void Rb_Bit101Click() { SetOutputBit(10, 1); }
    void Rb_Bit110Click() { SetOutputBit(11, 0); }
    void Rb_Bit111Click() { SetOutputBit(11, 1); }
    void Rb_Bit120Click() { SetOutputBit(12, 0); }
    void Rb_Bit121Click() { SetOutputBit(12, 1); }
    void Rb_Bit130Click() { SetOutputBit(13, 0); }
    void Rb_Bit131Click() { SetOutputBit(13, 1); }
    void Rb_Bit140Click() { SetOutputBit(14, 0); }
    void Rb_Bit141Click() { SetOutputBit(14, 1); }
    void Rb_Bit150Click() { SetOutputBit(15, 0); }
    void Rb_Bit151Click() { SetOutputBit(15, 1); }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildInputs(QGridLayout* grid);
    void buildOutputs(QGridLayout* grid);
    // Checks the buttons of the image's levels, sending nothing.
    void showOutputImage();
    // Hands the indicators to the main window's status frame, which colours them.
    void registerInputIndicators();

    std::array<QLabel*, kBits> inputIndicators_{};
    std::array<std::array<QRadioButton*, 2>, kBits> outputButtons_{};
};

} // namespace kelmor
