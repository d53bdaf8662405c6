// The axis window: one axis of the current card at a time. The operator selects the axis, sets
// its gains, limits and positions, chooses its profile and break-point mode, switches its on/off
// flags and its pulse-output or control mode, and issues single commands. Every call is shown
// in the status bar and, when the card accepts it, recorded in the active document; the axis
// record keeps only what the card accepted, and the window shows the record of the axis it
// shows.
//
// Most controls are rows of the tables in axis_form_tables.h; the slots below are the controls
// that do more than call one function.
#pragma once

#include "axis_form_layout.h"
#include "axis_window_calls.h"
#include "tool_form.h"

#include "qx820.h"

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace kelmor {

struct BreakModeRow;
struct CommandButtonRow;

class TAxisForm final : public TToolForm, public AxisWindowCalls {
    Q_OBJECT
public:
    explicit TAxisForm(const ToolWindowContext& context);

    // Arranges the controls for the card type; sends nothing.
    void applyCardTypeLayout(std::uint8_t cardType) override;
    // AxisWindowCalls: the axis box's handler, run for the base-parameter window.
    void takeUpChosenAxis() override { CB_AxisSelectChange(); }

public slots:
    // Fills the window from the stored record of the current card's axis 1..4, selects the
    // card's current axis in the axis box and arranges the window for the card's type. Sends
    // nothing to the card.
    void ShowAxisParams(int axis) override;
    // The operator chose an axis: nothing while the box shows the current axis.
    void CB_AxisSelectChange();

    void Ts_PrflTShow();
    void Ts_PrflSShow();
    void Ts_PrflVShow();
    void btGearApplyClick();
    void Cb_CtrlModeChange();
    void Sb_PulseModeClick();
    void Sb_DirModeClick();
    void Bt_PosCaptClick();
    void Bt_CmdStatusClick();
    void Sb_HomeCaptClick();
    void Sb_IndexCaptClick();
    void Bt_SVOutClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    static constexpr int kFieldWidth = 60;

    QWidget* createGainsColumn();
    QWidget* createSwitchesColumn();
    QWidget* createProfilePages();
    QWidget* createCommandButtons();
    QLayout* createModeControls(QWidget* parent);
    QLineEdit* addField(QGridLayout* grid, int row, int column, const char* label,
                        const char* caption, const char* field, int width = kFieldWidth);

    void applyLayout(const AxisFormLayout& layout, bool withModeSelections);
    void setEnabledByName(const char* name, bool enabled);
    void setShownByName(const char* name, bool shown);

    // A profile page was selected: its mode is sent unless the axis already holds it.
    void selectProfile(std::uint8_t mode, TCardResult (*call)(), const char* name);
    void Gb_BrkModeClick(const BreakModeRow& row);
    void commandButtonClick(const CommandButtonRow& row);
    // The capture buttons: the last capture read (and dropped), then the capture armed.
    void armCapture(TCardResult (*arm)(), const char* name);

    QComboBox* Cb_AxisSelect = nullptr;
    QComboBox* Cb_CtrlMode = nullptr;
    QTabWidget* Pc_ModeSelect = nullptr;
    QButtonGroup* breakModes_ = nullptr;
    QButtonGroup* pulseModes_ = nullptr;
    QLineEdit* Ed_MasterAxis = nullptr;
};

} // namespace kelmor
