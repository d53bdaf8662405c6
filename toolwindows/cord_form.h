// The coordinate window: maps card axes onto the coordinates X, Y, Z, A, sends single lines
// and arcs in nine interpolation modes, builds a segment list and starts it, sets the path
// velocity and acceleration, switches the coordinated automatic stop and stops coordinated
// motion. Every card call is reported and, when accepted, recorded as a command line.
#pragma once

#include "crd_list_state.h"
#include "tool_form.h"

#include <QPoint>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelmor {

class TCordForm final : public TToolForm {
    Q_OBJECT
public:
    static constexpr int kModes = 9;
    static constexpr int kFormWidth = 554;
    static constexpr int kFormHeight = 470;
    static constexpr QPoint kDesignedPlace{160, 120};

    explicit TCordForm(const ToolWindowContext& context);

    // Enables the parameter fields (and their labels) that mode 0..8 reads, disables the rest.
    void SetInterpFieldsForMode(int mode);

    CrdListState listState() const { return state_; }
    // The highest-numbered checked mode button, 0 when none is.
    int interpMode() const;

public slots:
    void RB_Axis1Click() { fillMapPreset(1); }
    void RB_Axis2Click() { fillMapPreset(2); }
    void RB_Axis3Click() { fillMapPreset(3); }
    void RB_Axis4Click() { fillMapPreset(4); }
    void Bt_MapAxisClick();
    void Rb_InterpMode0Click() { SetInterpFieldsForMode(0); }
    void Rb_InterpMode1Click() { SetInterpFieldsForMode(1); }
    void Rb_InterpMode2Click() { SetInterpFieldsForMode(2); }
    void Rb_InterpMode3Click() { SetInterpFieldsForMode(3); }
    void Rb_InterpMode4Click() { SetInterpFieldsForMode(4); }
    void Rb_InterpMode5Click() { SetInterpFieldsForMode(5); }
    void Rb_InterpMode6Click() { SetInterpFieldsForMode(6); }
    void Rb_InterpMode7Click() { SetInterpFieldsForMode(7); }
    void Rb_InterpMode8Click() { SetInterpFieldsForMode(8); }
    void Bt_ImdInterpStrtClick();
    void Bt_StrtListClick();
    void RB_MvXYClick() { enableStartPointFields(2); }
    void RB_MvXYZClick() { enableStartPointFields(3); }
    void RB_MvXYZAClick() { enableStartPointFields(4); }
    void Bt_MvXYZAClick();
    void Bt_EndListClick();
    void Bt_AddListClick();
    void Bt_StrtMtnClick();
    void Bt_StpMtnClick();
    void Bt_EStpMtnClick();
    void Rb_CrdAutoStopOnClick();
    void Rb_CrdAutoStopOffClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // Xe, Ye, Ze, Ae, Xc, Yc, Zc, Angle, R and the arc direction.
    static constexpr std::size_t kParamFields = 10;

    QWidget* buildMapGroup();
    QWidget* buildModeGroup();
    QWidget* buildParamGroup();
    QWidget* buildAutoStopGroup();
    QWidget* buildStateGroup();
    QLineEdit* addEdit(const char* name, const char* text = "0.000");
    QLabel* addLabel(const char* name, const char* english);
    // A control's click handler.
    using Handler = void (TCordForm::*)();
    QRadioButton* addRadio(const char* name, const char* english, Handler handler);
    QPushButton* addButton(const char* name, const char* english, Handler handler);

    void fillMapPreset(int axis);
    // Enables the start-point fields of the first `coordinates` coordinates, disables the rest.
    void enableStartPointFields(int coordinates);
    int startPointCoordinates() const;
    // Runs a list or stop call's report and the state change it makes.
    void listCall(CrdListEvent event, TCardResult status, const char* name);
    // Shows the list state: captions and the enabled controls.
    void applyListState();

    CrdListState state_ = CrdListState::Immediate;
    std::array<QLineEdit*, 5> mapFields_{};
    std::array<QLabel*, 4> mapLabels_{};
    std::array<QRadioButton*, 4> axisButtons_{};
    std::array<QRadioButton*, kModes> modeButtons_{};
    std::array<QWidget*, kParamFields> paramFields_{};
    std::array<QLabel*, kParamFields> paramLabels_{};
    std::array<QLineEdit*, 4> startFields_{};
    std::array<QLabel*, 4> startLabels_{};
    std::array<QRadioButton*, 3> startKinds_{};
    QComboBox* Ed_ArcDir = nullptr;
    QLineEdit* Ed_MixedVel = nullptr;
    QLineEdit* Ed_MixedAcc = nullptr;
    QGroupBox* Gb_InterpMode = nullptr;
    QGroupBox* Gb_CrdAutoStopMode = nullptr;
    QGroupBox* GB_InterpState = nullptr;
    QPushButton* Bt_MapAxis = nullptr;
    QPushButton* Bt_ImdInterpStrt = nullptr;
    QPushButton* Bt_StrtList = nullptr;
    QPushButton* Bt_MvXYZA = nullptr;
    QPushButton* Bt_EndList = nullptr;
};

} // namespace kelmor
