// The base-parameter window: the current card's card-wide parameters (limit and encoder sense,
// interrupt time, servo sample time, timer or event interrupt), the card number and card type
// the program works with, and opening, closing and resetting the card. It keeps no state of
// its own: every value lives in the session's CardConfig and CurrentCardNo.
#pragma once

#include "base_window_calls.h"
#include "tool_form.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelmor {

struct TCardConfig;

class TBaseForm final : public TToolForm, public BaseWindowCalls {
    Q_OBJECT
public:
    explicit TBaseForm(const ToolWindowContext& context);

    // ToolWindowUnit: the servo layout for type 1, the pulse layout otherwise.
    void applyCardTypeLayout(std::uint8_t cardType) override;

    // This window's part of the two card-type layouts; both take the type-3 and type-4
    // distinctions and the field values from the current card's record. The whole layout, the
    // axis window's part and the status frame's loop caption included, is the host's
    // applyCardTypeLayout(), which reaches every window through its ToolWindowUnit.
    void ApplyServoCardLayout();
    void ApplyStepCardLayout();
    // BaseWindowCalls: the Reset button's work, and the fields filled from a card's record
    // (the card switch, the XY-table editor).
    void resetCardAndReload() override;
    void ShowCardParams(std::uint8_t card) override;

public slots:
    void Bt_OKClick();
    void Cb_CardNoSelectChange(int index);
    void CB_CardTypeChange(int index);
    void Bt_OpenDeviceClick();
    void Bt_CloseDeviceClick();
    void Bt_HardRstClick();
    void Bt_ResetClick();

protected:
    void FormShow() override;

private:
    void buildControls();
    void applyLayout(std::uint8_t cardType);
    void fillFields(const TCardConfig& card, bool withSampleTime);
    // Reloads the settings and sets the card up again; the coordinate, axis and I/O windows
    // are made anew around it.
    void reload();

    QLineEdit* Ed_LmtSns = nullptr;
    QLineEdit* Ed_EncSns = nullptr;
    QLineEdit* Ed_IntrTm = nullptr;
    QLineEdit* Ed_SmplTm = nullptr;
    QCheckBox* Cb_IsTimeIntr = nullptr;
    QComboBox* Cb_CardNoSelect = nullptr;
    QComboBox* CB_CardType = nullptr;
    QLineEdit* Ed_Address = nullptr;
    QLineEdit* Ed_Irq = nullptr;
    QPushButton* Bt_OpenDevice = nullptr;
    QPushButton* Bt_CloseDevice = nullptr;
    QPushButton* Bt_HardRst = nullptr;
    QPushButton* Bt_Reset = nullptr;
    QPushButton* Bt_OK = nullptr;
};

} // namespace kelmor
