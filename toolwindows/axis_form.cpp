/*
 * Lets the operator set up and command one axis at a time. The constructor builds the controls and
 * then binds the fields and switches to the session's records. ShowAxisParams fills the window
 * from the record of an axis, and applyLayout shows or enables what the card type uses. Most
 * choices follow one path: compare with the current axis's record, call the card, report the
 * result, and change the record if the card accepted. Controls are found by object name, so these
 * names must agree with the binding and layout tables.
 */
#include "axis_form.h"

#include "axis_form_tables.h"
#include "call_reports.h"
#include "field_binding.h"
#include "input_dialog_calls.h"
#include "number_entry.h"
#include "session.h"
#include "text_set.h"

#include "qx820.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kelmor {
namespace {

constexpr QSize kWindowSize(554, 470);
constexpr QPoint kDesignedPlace(120, 90);
// Positions take up to eleven characters.
constexpr int kPositionFieldWidth = 82;
constexpr int kMargin = 6;
constexpr std::int32_t kFirstMasterAxis = 1;
constexpr std::int32_t kLastMasterAxis = 4;
// ShowAxisParams has no row for Ed_PulseTime, so this text is not replaced when another axis is
// shown.
constexpr const char* kPulseWidthDesignText = "4096";

constexpr const char* kAxisItems[] = {"Axis 1", "Axis 2", "Axis 3", "Axis 4"};
constexpr const char* kControlModeItems[] = {"0 Servo Motor", "1 Step Motor"};

// The gain and limit labels and fields that only the servo card uses.
constexpr const char* kServoCardControls[] = {
    "Lb_Kp",         "Lb_Ki",         "Lb_Kd",     "Lb_Kaff",    "Lb_Kvff",   "Lb_ILmt",
    "Lb_MtrBias",    "Lb_MtrLmt",     "Lb_PosErr", "Ed_Kp",      "Ed_Ki",     "Ed_Kd",
    "Ed_Kaff",       "Ed_Kvff",       "Ed_Ilmt",   "Ed_MtrBias", "Ed_MtrLmt", "Ed_PosErr",
    "Cb_AutoStopOn", "Cb_LoopClosed", "Bt_SVOut",
};

// The on/off boxes in the order of the window, with the flag each shows.
struct SwitchCaption {
    const char* box;
    const char* caption;
    // A pointer to the member, so one loop can read a different flag of the same record for each
    // box.
    std::uint8_t TAxisParamRec::*flag;
};
// The spaces that lead the first caption are part of its lookup key. That caption lasts until
// applyLayout, which sets the text of Cb_AxisOn from the layout.
constexpr SwitchCaption kSwitchCaptions[] = {
    {"Cb_AxisOn", "   Servo On/Off", &TAxisParamRec::AxisOnFlag},
    {"Cb_LoopClosed", "Loop Closed/Open", &TAxisParamRec::LoopClosedFlag},
    {"Cb_AutoStopOn", "Auto Stop On/Off", &TAxisParamRec::AutoStopFlag},
    {"Cb_AutoUpdtOn", "Auto Update On/Off", &TAxisParamRec::AutoUpdateFlag},
    {"Cb_LimitOn", "Limits On/Off", &TAxisParamRec::LimitsOnFlag},
};

// A control and its English caption.
struct ControlCaption {
    const char* control;
    const char* caption;
};

// Buttons the window carries for the card's further inputs; they have no function here.
constexpr ControlCaption kInertButtons[] = {
    {"Bt_AInput", "Analog Input"},
    {"Bt_EncPos", "Encode  Pos"},
    {"Bt_btEncVel", "Encode Vel"},
    {"Bt_GetProb", "Prob Capture"},
};

// The profile pages in tab order (tab index = PrflMode - 1).
constexpr ControlCaption kProfilePages[] = {
    {"Ts_PrflT", "T-Curve"},
    {"Ts_PrflS", "S-Curve"},
    {"Ts_PrflV", "Vel contouring"},
    {"Ts_PrflG", "G-Mode"},
};

QString shownReal(double value) {
    return writtenReal(value);
}
QString shownInteger(std::int32_t value) {
    return QString::number(value);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(T(caption), parent);
    button->setObjectName(name);
    // In a dialog, Enter typed in a field presses an auto-default button. Here that could send a
    // command to the card while the operator is entering a number.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ToolWindowUnit* createAxisForm(const ToolWindowContext& context) {
    return new TAxisForm(context);
}

TAxisForm::TAxisForm(const ToolWindowContext& context) : TToolForm(context, "AxisForm") {
    setWindowTitle(T("Axis Control"));

    // Gains and positions on the left; the profile pages over the switches and the command
    // buttons on the right.
    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    columns->setSpacing(kMargin);
    columns->addWidget(createGainsColumn());
    auto* right = new QGridLayout;
    right->setSpacing(kMargin);
    right->addWidget(createProfilePages(), 0, 0, 1, 2);
    right->addWidget(createSwitchesColumn(), 1, 0);
    right->addWidget(createCommandButtons(), 1, 1);
    right->setRowStretch(2, 1);
    columns->addLayout(right, 1);
    setLayout(columns);
    // The edition's texts differ in length, so the window grows beyond its designed size when the
    // controls need more room.
    resize(kWindowSize.expandedTo(minimumSizeHint()));

    // Binding comes last because the controls must already exist under this form.
    bindFields(this, axisFormFields(), session());
    bindSwitches(this, axisFormSwitches(), session());
}

// Puts the label at the given column and the field one to its right, so a second pair in the same
// row starts at column 2. Neither gets a parent here; the layout gives them one once it belongs to
// a widget. The field is returned for callers that keep a pointer to it.
QLineEdit* TAxisForm::addField(QGridLayout* grid, int row, int column, const char* label,
                               const char* caption, const char* field, int width) {
    auto* text = new QLabel(T(caption));
    text->setObjectName(label);
    auto* edit = new QLineEdit;
    edit->setObjectName(field);
    edit->setFixedWidth(width);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

QWidget* TAxisForm::createGainsColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    Cb_AxisSelect = new QComboBox(column);
    Cb_AxisSelect->setObjectName("Cb_AxisSelect");
    for (const char* item : kAxisItems) {
        Cb_AxisSelect->addItem(T(item));
    }
    // The signal activated comes from the operator's choice and not from setCurrentIndex, so
    // showing a record does not select an axis on the card.
    connect(Cb_AxisSelect, &QComboBox::activated, this, &TAxisForm::CB_AxisSelectChange);
    layout->addWidget(Cb_AxisSelect);

    auto* gains = new QGroupBox(T("Servo Filter Para"), column);
    gains->setObjectName("FlatGroupBox1");
    auto* grid = new QGridLayout(gains);
    const std::tuple<const char*, const char*, const char*> gainRows[] = {
        {"Lb_Kp", "Kp：", "Ed_Kp"},
        {"Lb_Ki", "Ki：", "Ed_Ki"},
        {"Lb_Kd", "Kd：", "Ed_Kd"},
        {"Lb_Kvff", "Kvff：", "Ed_Kvff"},
        {"Lb_Kaff", "Kaff：", "Ed_Kaff"},
        {"Lb_ILmt", "Intergration Limit：", "Ed_Ilmt"},
        {"Lb_MtrLmt", "Motion Limit：", "Ed_MtrLmt"},
        {"Lb_MtrBias", "Motion Bias：", "Ed_MtrBias"},
        {"Lb_PosErr", "Pos Error Limit：", "Ed_PosErr"},
        {"Lb_PulseTime", "Pulse Width：", "Ed_PulseTime"},
    };
    int row = 0;
    for (const auto& [label, caption, field] : gainRows) {
        addField(grid, row++, 0, label, caption, field);
    }
    // The pulse width opens only for the card type that takes one.
    auto* pulseWidth = findChild<QLineEdit*>("Ed_PulseTime");
    // The lookup above works because the grid already belongs to the group box, which made the new
    // field a descendant of this form.
    pulseWidth->setText(kPulseWidthDesignText);
    pulseWidth->setEnabled(false);
    findChild<QLabel*>("Lb_PulseTime")->setEnabled(false);
    layout->addWidget(gains);

    auto* positions = new QGridLayout;
    addField(positions, 0, 0, "Lb_SetActlPos", "Actual Position：", "Ed_SetActlPos",
             kPositionFieldWidth);
    addField(positions, 1, 0, "Lb_SetAccLmt", "Acc Limit：", "Ed_SetAccLmt", kPositionFieldWidth);
    addField(positions, 2, 0, "Lb_SetBrkCn", "Brk Position：", "Ed_SetBrkCn", kPositionFieldWidth);
    addField(positions, 3, 0, "Lb_IntrMask", "Intr Mask：", "Ed_IntrMask", kPositionFieldWidth);
    // This grid had no widget until now; adding it to the column's layout gives its labels and
    // fields their parent, and findChild can then reach them.
    layout->addLayout(positions);
    layout->addStretch();
    return column;
}

QWidget* TAxisForm::createSwitchesColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    for (const SwitchCaption& entry : kSwitchCaptions) {
        auto* box = new QCheckBox(T(entry.caption), column);
        box->setObjectName(entry.box);
        layout->addWidget(box);
    }

    auto* captures = new QHBoxLayout;
    QPushButton* home = makeButton(column, "Sb_HomeCapt", "Home Capt");
    connect(home, &QPushButton::clicked, this, &TAxisForm::Sb_HomeCaptClick);
    QPushButton* index = makeButton(column, "Sb_IndexCapt", "Index Capt");
    connect(index, &QPushButton::clicked, this, &TAxisForm::Sb_IndexCaptClick);
    captures->addWidget(home);
    captures->addWidget(index);
    layout->addLayout(captures);

    auto* breakGroup = new QGroupBox(T("Brk Pnt Mode"), column);
    breakGroup->setObjectName("FlatGroupBox2");
    auto* breakLayout = new QVBoxLayout(breakGroup);
    breakLayout->setSpacing(1);
    breakModes_ = new QButtonGroup(this);
    for (const BreakModeRow& entry : axisFormBreakModes()) {
        auto* button = new QRadioButton(T(entry.caption), breakGroup);
        button->setObjectName(entry.button);
        // The mode serves as the button's id, by which ShowAxisParams finds the button for a
        // record. The group also keeps at most one button checked.
        breakModes_->addButton(button, entry.mode);
        breakLayout->addWidget(button);
        // Acts when the operator checks a button that was not checked; ShowAxisParams checks
        // buttons with the signals blocked.
        connect(button, &QRadioButton::toggled, this, [this, &entry](bool checked) {
            // A change toggles two buttons, the one released and the one checked. Acting on the
            // checked one sends a single command. The slot holds a reference to its row, so the
            // rows must outlive the window.
            if (checked) {
                Gb_BrkModeClick(entry);
            }
        });
    }
    layout->addWidget(breakGroup);

    auto* inert = new QGridLayout;
    inert->setSpacing(3);
    int place = 0;
    for (const ControlCaption& entry : kInertButtons) {
        QPushButton* button = makeButton(column, entry.control, entry.caption);
        button->setEnabled(false);
        // Fills two columns row by row: the third button, place 2, goes to row 1, column 0.
        inert->addWidget(button, place / 2, place % 2);
        ++place;
    }
    layout->addLayout(inert);
    layout->addStretch();
    return column;
}

// The pulse cards choose pulse or direction output, the servo card the motor an axis drives;
// a card shows one of the two.
QLayout* TAxisForm::createModeControls(QWidget* parent) {
    auto* modes = new QVBoxLayout;
    auto* pulseRow = new QHBoxLayout;
    pulseModes_ = new QButtonGroup(this);
    const std::pair<const char*, const char*> pulseButtons[] = {{"Sb_PulseMode", "P模式"},
                                                                {"Sb_DirMode", "D模式"}};
    for (const auto& [name, caption] : pulseButtons) {
        auto* button = new QToolButton(parent);
        button->setObjectName(name);
        button->setText(QString::fromUtf8(caption));
        button->setCheckable(true);
        // Disabled until applyLayout has found that the card offers the choice.
        button->setEnabled(false);
        pulseModes_->addButton(button);
        pulseRow->addWidget(button);
    }
    // The signal clicked is not sent by setChecked, so applyLayout can press either button to show
    // a record without a command going to the card.
    connect(findChild<QToolButton*>("Sb_PulseMode"), &QToolButton::clicked, this,
            &TAxisForm::Sb_PulseModeClick);
    connect(findChild<QToolButton*>("Sb_DirMode"), &QToolButton::clicked, this,
            &TAxisForm::Sb_DirModeClick);
    auto* controlModeLabel = new QLabel(T("Control Mode:"), parent);
    controlModeLabel->setObjectName("Lb_CtrlMode");
    Cb_CtrlMode = new QComboBox(parent);
    Cb_CtrlMode->setObjectName("Cb_CtrlMode");
    for (const char* item : kControlModeItems) {
        Cb_CtrlMode->addItem(T(item));
    }
    connect(Cb_CtrlMode, &QComboBox::activated, this, &TAxisForm::Cb_CtrlModeChange);
    pulseRow->addStretch();
    modes->addLayout(pulseRow);
    modes->addWidget(controlModeLabel);
    modes->addWidget(Cb_CtrlMode);
    return modes;
}

QWidget* TAxisForm::createProfilePages() {
    Pc_ModeSelect = new QTabWidget(this);
    Pc_ModeSelect->setObjectName("Pc_ModeSelect");
    std::array<QGridLayout*, 4> grids{};
    for (std::size_t index = 0; index < grids.size(); ++index) {
        auto* page = new QWidget;
        page->setObjectName(kProfilePages[index].control);
        grids[index] = new QGridLayout(page);
        Pc_ModeSelect->addTab(page, T(kProfilePages[index].caption));
    }
    // Two label-field pairs per row keep the pages low.
    addField(grids[0], 0, 0, "Lb_TgtPosT", "Position：", "Ed_TgtPosT", kPositionFieldWidth);
    addField(grids[0], 0, 2, "Lb_VelT", "Velocity：", "Ed_VelT");
    addField(grids[0], 1, 0, "Lb_AccT", "Acceleration：", "Ed_AccT");
    addField(grids[1], 0, 0, "Lb_TgtPosS", "Position：", "Ed_TgtPosS", kPositionFieldWidth);
    addField(grids[1], 0, 2, "Lb_VelS", "Velocity：", "Ed_VelS");
    addField(grids[1], 1, 0, "Lb_AccMaxS", "Max Acc：", "Ed_AccMaxS");
    addField(grids[1], 1, 2, "Lb_JerkS", "Jerk：", "Ed_JerkS");
    addField(grids[2], 0, 0, "Lb_VelV", "Velocity：", "Ed_VelV");
    addField(grids[2], 0, 2, "Lb_AccV", "Acceleration：", "Ed_AccV");
    Ed_MasterAxis = addField(grids[3], 0, 0, "Label19", "Master Axis：", "Ed_MasterAxis");
    addField(grids[3], 0, 2, "Label20", "Ratio：", "Ed_Ratio");
    // The grid takes the button over from the tab widget and places it on the gear page, so it
    // shows with that page alone.
    QPushButton* apply = makeButton(Pc_ModeSelect, "btGearApply", "OK");
    connect(apply, &QPushButton::clicked, this, &TAxisForm::btGearApplyClick);
    grids[3]->addWidget(apply, 1, 3);
    for (QGridLayout* grid : grids) {
        grid->setRowStretch(2, 1);
        grid->setColumnStretch(4, 1);
    }

    // Connected after the pages are added, because adding the first one already changes the
    // current tab from -1 to 0 and would call Ts_PrflTShow during construction. Opening one of the
    // first three pages selects its profile at once; the gear profile needs a master axis first.
    connect(Pc_ModeSelect, &QTabWidget::currentChanged, this, [this](int index) {
        switch (index) {
        case kProfileT - 1: Ts_PrflTShow(); break;
        case kProfileS - 1: Ts_PrflSShow(); break;
        case kProfileV - 1: Ts_PrflVShow(); break;
        default: break; // the gear page acts through its OK button
        }
    });
    return Pc_ModeSelect;
}

QWidget* TAxisForm::createCommandButtons() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    int index = 0;
    // Each button takes the next row; index goes on counting through the groups that follow.
    auto place = [&](QPushButton* button) { grid->addWidget(button, index++, 0); };
    for (const CommandButtonRow& row : axisFormCommandButtons()) {
        QPushButton* button = makeButton(panel, row.button, row.caption);
        // The row is held by reference, so the table behind axisFormCommandButtons must live as
        // long as the button.
        connect(button, &QPushButton::clicked, this, [this, &row] { commandButtonClick(row); });
        place(button);
    }
    const std::pair<const char*, const char*> readButtons[] = {{"Bt_PosCapt", "Get Capture"},
                                                               {"Bt_CmdStatus", "Cmd Status"}};
    for (const auto& [name, caption] : readButtons) {
        place(makeButton(panel, name, caption));
    }
    connect(findChild<QPushButton*>("Bt_PosCapt"), &QPushButton::clicked, this,
            &TAxisForm::Bt_PosCaptClick);
    connect(findChild<QPushButton*>("Bt_CmdStatus"), &QPushButton::clicked, this,
            &TAxisForm::Bt_CmdStatusClick);
    QPushButton* servoOutput = makeButton(panel, "Bt_SVOut", "Servo Output");
    connect(servoOutput, &QPushButton::clicked, this, &TAxisForm::Bt_SVOutClick);
    place(servoOutput);
    // An empty row takes up the spare height and pushes the mode controls to the bottom of the
    // panel.
    grid->setRowStretch(index++, 1);
    grid->addLayout(createModeControls(panel), index, 0);
    return panel;
}

// ---- showing ----

void TAxisForm::FormShow() {
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    placeByScreenWidth(kDesignedPlace);
    // Marks this window as the active control window in the session until FormClose clears the
    // mark.
    session().ActiveControlWindow = kAxisControlWindow;
    ShowAxisParams(session().currentCardConfig().CurrentAxis);
}

void TAxisForm::FormClose() {
    session().ActiveControlWindow = kNoControlWindow;
}

// Shows a record without changing it; an axis outside 1 to kAxesPerCard leaves the window as it
// is. The fields come from the axis given, but the selection box from CurrentAxis, so a caller
// must set CurrentAxis first, as CB_AxisSelectChange does.
void TAxisForm::ShowAxisParams(int axis) {
    if (axis < 1 || axis > kAxesPerCard) {
        return;
    }
    Session& records = session();
    const TAxisParamRec& record = records.axisParams(records.CurrentCardNo, axis);
    {
        const QSignalBlocker blocker(Cb_AxisSelect);
        Cb_AxisSelect->setCurrentIndex(records.currentCardConfig().CurrentAxis - 1);
    }

    const std::pair<const char*, QString> shown[] = {
        {"Ed_Kp", shownReal(record.Kp)},
        {"Ed_Ki", shownReal(record.Ki)},
        {"Ed_Kd", shownReal(record.Kd)},
        {"Ed_Kaff", shownReal(record.Kaff)},
        {"Ed_Kvff", shownReal(record.Kvff)},
        {"Ed_Ilmt", shownInteger(record.ILmt)},
        {"Ed_MtrLmt", shownInteger(record.MtrLmt)},
        {"Ed_MtrBias", shownInteger(record.MtrBias)},
        {"Ed_PosErr", shownInteger(record.PosErr)},
        {"Ed_SetAccLmt", shownReal(record.AccLmt)},
        {"Ed_SetBrkCn", shownInteger(record.BrkCn)},
        {"Ed_SetActlPos", shownInteger(record.ActlPos)},
        {"Ed_TgtPosT", shownInteger(record.TgtPosT)},
        {"Ed_VelT", shownReal(record.VelT)},
        {"Ed_AccT", shownReal(record.AccT)},
        {"Ed_TgtPosS", shownInteger(record.TgtPosS)},
        {"Ed_AccMaxS", shownReal(record.AccMaxS)},
        {"Ed_VelS", shownReal(record.VelS)},
        {"Ed_JerkS", shownReal(record.JerkS)},
        {"Ed_VelV", shownReal(record.VelV)},
        {"Ed_AccV", shownReal(record.AccV)},
        {"Ed_MasterAxis", shownInteger(record.MasterAxis)},
        {"Ed_Ratio", shownReal(record.Ratio)},
        {"Ed_IntrMask", shownInteger(record.IntrMask)},
    };
    for (const auto& [field, text] : shown) {
        // The result of findChild is used unchecked, so each name in the list above must be one
        // that addField was given.
        findChild<QLineEdit*>(field)->setText(text);
    }

    for (const SwitchCaption& entry : kSwitchCaptions) {
        // Any nonzero flag shows as checked.
        findChild<QCheckBox*>(entry.box)->setChecked(record.*entry.flag != 0);
    }
    // A mode without a button leaves the choice untouched. Blocking the new button's signals keeps
    // Gb_BrkModeClick from running; the button it releases may still signal, but its slot ignores
    // being unchecked.
    if (QAbstractButton* button = breakModes_->button(record.BrkMode)) {
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    {
        // Unlike the combo boxes' activated, currentChanged is also sent for a change made by
        // code, and its slot may send a profile command.
        const QSignalBlocker blocker(Pc_ModeSelect);
        Pc_ModeSelect->setCurrentIndex(record.PrflMode - 1);
    }
    applyLayout(axisFormLayout(records.currentCardConfig().CardType, record), true);
}

// ---- card-type layout ----

void TAxisForm::applyCardTypeLayout(std::uint8_t cardType) {
    applyLayout(axisFormLayout(cardType, session().currentAxisParams()), false);
}

void TAxisForm::setEnabledByName(const char* name, bool enabled) {
    // A name that no control carries is passed over.
    if (auto* control = findChild<QWidget*>(name)) {
        control->setEnabled(enabled);
    }
}

void TAxisForm::setShownByName(const char* name, bool shown) {
    if (auto* control = findChild<QWidget*>(name)) {
        control->setVisible(shown);
    }
}

void TAxisForm::applyLayout(const AxisFormLayout& layout, bool withModeSelections) {
    for (const char* name : kServoCardControls) {
        setEnabledByName(name, layout.servoControlsEnabled);
    }
    setEnabledByName("Sb_IndexCapt", layout.indexCaptureEnabled);
    setEnabledByName("Lb_PulseTime", layout.pulseWidthEnabled);
    setEnabledByName("Ed_PulseTime", layout.pulseWidthEnabled);
    for (const char* name : {"Sb_PulseMode", "Sb_DirMode"}) {
        setShownByName(name, layout.pulseModeShown);
        // Hidden and disabled go together, so a mode button that the card does not offer cannot be
        // pressed.
        setEnabledByName(name, layout.pulseModeShown);
    }
    setShownByName("Lb_CtrlMode", layout.controlModeShown);
    setShownByName("Cb_CtrlMode", layout.controlModeShown);
    setEnabledByName("Cb_CtrlMode", layout.controlModeShown);
    findChild<QCheckBox*>("Cb_AxisOn")->setText(T(layout.axisOnCaption));

    if (withModeSelections) {
        // Both buttons belong to one exclusive group, so checking one releases the other.
        findChild<QToolButton*>(layout.pulseModeDown ? "Sb_PulseMode" : "Sb_DirMode")
            ->setChecked(true);
        const QSignalBlocker blocker(Cb_CtrlMode);
        Cb_CtrlMode->setCurrentIndex(layout.controlModeIndex);
    }
}

// ---- the operator's choices ----

void TAxisForm::CB_AxisSelectChange() {
    Session& records = session();
    TCardConfig& card = records.currentCardConfig();
    const int axis = Cb_AxisSelect->currentIndex() + 1;
    if (axis == card.CurrentAxis) {
        return;
    }
    const TCardResult status = QX_Axis(static_cast<std::uint16_t>(axis));
    ReportCallInt(status, "QX_Axis", axis);
    if (status != crOk) {
        const QSignalBlocker blocker(Cb_AxisSelect);
        Cb_AxisSelect->setCurrentIndex(card.CurrentAxis - 1);
        return;
    }
    // Set before ShowAxisParams, which reads it for the selection box.
    card.CurrentAxis = static_cast<std::uint8_t>(axis);
    ShowAxisParams(axis);
}

// Serves the three profile pages, which differ in mode, card call and reported name. A page whose
// mode the record already holds sends nothing. After a failure the record keeps the old mode, so
// opening the page again repeats the call.
void TAxisForm::selectProfile(std::uint8_t mode, TCardResult (*call)(), const char* name) {
    TAxisParamRec& record = session().currentAxisParams();
    if (record.PrflMode == mode) {
        return;
    }
    const TCardResult status = call();
    ReportCall(status, name);
    if (status == crOk) {
        record.PrflMode = mode;
    }
}

void TAxisForm::Ts_PrflTShow() {
    selectProfile(kProfileT, QX_PrflT, "QX_PrflT");
}
void TAxisForm::Ts_PrflSShow() {
    selectProfile(kProfileS, QX_PrflS, "QX_PrflS");
}
void TAxisForm::Ts_PrflVShow() {
    selectProfile(kProfileV, QX_PrflV, "QX_PrflV");
}

// Sends the gear profile with its master axis. Text that cannot be read or an axis outside 1 to 4
// ends the method before the card is called. Unlike the other profiles it does not compare with
// the record, so pressing OK again sends the call again. The ratio is not part of this call.
void TAxisForm::btGearApplyClick() {
    std::int32_t master = 0;
    if (!ReadIntEdit(Ed_MasterAxis, master)) {
        return;
    }
    if (!CheckIntRange(kFirstMasterAxis, kLastMasterAxis, master)) {
        Ed_MasterAxis->setFocus();
        return;
    }
    const TCardResult status = QX_PrflG(static_cast<std::uint16_t>(master));
    ReportCallInt(status, "QX_PrflG", master);
    if (status == crOk) {
        TAxisParamRec& record = session().currentAxisParams();
        record.PrflMode = kProfileG;
        // The range check above ensures that the value fits the narrower type.
        record.MasterAxis = static_cast<std::uint8_t>(master);
    }
}

void TAxisForm::Gb_BrkModeClick(const BreakModeRow& row) {
    TAxisParamRec& record = session().currentAxisParams();
    // Choosing the mode that the record already holds costs no card call.
    if (record.BrkMode == row.mode) {
        return;
    }
    const TCardResult status = row.call();
    ReportCall(status, row.name);
    if (status == crOk) {
        record.BrkMode = row.mode;
    }
}

void TAxisForm::Cb_CtrlModeChange() {
    TAxisParamRec& record = session().currentAxisParams();
    // The position in the list is itself the mode sent to the card, so the order of
    // kControlModeItems must not change.
    const std::int32_t mode = Cb_CtrlMode->currentIndex();
    if (mode == record.CtrlMode) {
        return;
    }
    const TCardResult status = QX_CtrlMode(mode);
    ReportCallInt(status, "QX_CtrlMode", mode);
    if (status == crOk) {
        record.CtrlMode = mode;
    }
}

void TAxisForm::Sb_PulseModeClick() {
    TAxisParamRec& record = session().currentAxisParams();
    if (record.PulseMode != 0) {
        return;
    }
    const TCardResult status = QX_StepPulse();
    // PulseMode was 0 on entry, so a refused call leaves the record as it was. Sb_DirModeClick
    // mirrors this: it starts from a nonzero value and keeps 1 on failure.
    record.PulseMode = status == crOk ? 1 : 0;
    ReportCall(status, "QX_StepPulse");
}

void TAxisForm::Sb_DirModeClick() {
    TAxisParamRec& record = session().currentAxisParams();
    if (record.PulseMode == 0) {
        return;
    }
    const TCardResult status = QX_StepDir();
    record.PulseMode = status == crOk ? 0 : 1;
    ReportCall(status, "QX_StepDir");
}

// ---- command buttons ----

void TAxisForm::commandButtonClick(const CommandButtonRow& row) {
    // These commands leave the session's records alone; what they do depends on the row's call.
    ReportCall(row.call(), row.name);
}

void TAxisForm::Bt_PosCaptClick() {
    // Starts at 0 because the value is passed to the report even when the call fails.
    std::int32_t position = 0;
    const TCardResult status = QX_GetCapt(&position);
    ReportCallGet(status, "QX_GetCapt", position);
}

void TAxisForm::Bt_CmdStatusClick() {
    std::int16_t word = 0;
    const TCardResult status = QX_GetCmdSts(&word);
    // The status word is shown as the card holds it, 0 to 65535.
    ReportCallGet(status, "QX_GetCmdSts", static_cast<std::uint16_t>(word));
}

void TAxisForm::armCapture(TCardResult (*arm)(), const char* name) {
    // The capture still held is read and dropped, then the new one armed; the second call is
    // made whatever the first returned.
    std::int32_t dropped = 0;
    ReportCall(QX_GetCapt(&dropped), "QX_GetCapt");
    ReportCall(arm(), name);
}

void TAxisForm::Sb_HomeCaptClick() {
    armCapture(QX_CaptHome, "QX_CaptHome");
}

void TAxisForm::Sb_IndexCaptClick() {
    armCapture(QX_CaptIndex, "QX_CaptIndex");
}

void TAxisForm::Bt_SVOutClick() {
    // The kind is set before the dialog runs, so that it is in the session when the dialog starts.
    // If the host has no input dialog to offer, nothing opens and no value is sent.
    session().InputDlgKind = InputDialogCalls::kServoOutputKind;
    // The input dialog reads the value, sends it and reports the call itself.
    if (auto* dialog = windowCalls<InputDialogCalls>(host())) {
        dialog->runModally();
    }
}

} // namespace kelmor
