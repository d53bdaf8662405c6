#include "table_form.h"

#include "base_form.h"
#include "field_binding.h"
#include "ini_form.h"
#include "jog_button.h"
#include "mdi_child.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "option_form.h"
#include "session.h"
#include "status_frame.h"
#include "text_set.h"
#include "xytable_config.h"

#include "palvane.h"
#include "qx820.h"

#include "platform/clock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <span>
#include <tuple>
#include <utility>

namespace kelmor {

namespace {

// The window measures 554 x 470 with its frame: this client area.
constexpr QSize kWindowSize(546, 443);
constexpr QPoint kDesignedPlace(331, 202);
// Margins and spacings of the window's layouts, small enough for its designed size.
constexpr int kWindowMargin = 4;
constexpr int kColumnSpacing = 4;
constexpr int kGroupMargin = 6;
constexpr int kGroupSpacing = 4;

// The pauses of the opening sequence, in milliseconds: the card is given time to close, open
// and reset, and to take the senses.
constexpr std::uint32_t kAfterCloseMs = 200;
constexpr std::uint32_t kAfterOpenMs = 100;
constexpr std::uint32_t kAfterResetMs = 300;
constexpr std::uint32_t kAfterSenseMs = 20;
constexpr std::uint32_t kAfterAxisSetUpMs = 2;
constexpr std::uint32_t kAfterClearMs = 1;
// A jog's release stops the path and gives it this long before the buttons follow the flags.
constexpr std::uint32_t kAfterJogStopMs = 50;
// A move's line is given this long before its wait begins.
constexpr std::uint32_t kBeforeMoveWaitMs = 20;
// The wait for a move polls the card this often.
constexpr std::uint32_t kMoveWaitPollMs = 1;
// After a stopped homing: twenty short pauses with messages let through.
constexpr int kHomingSettlePauses = 20;
constexpr std::uint32_t kHomingSettlePauseMs = 1;
// The card type whose encoder sense is not sent (as the base window's set-up).
constexpr bool sendsEncoderSense(std::uint8_t cardType) {
    return cardType != kCardTypeRB && cardType != kCardTypeRD;
}
// The status frame's pages.
constexpr int kCrdStatusPage = 0;
constexpr int kAxisStatusPage = 1;

const char* const kIncrementItems[] = {"0.001", "0.01", "0.1", "1", "2", "5", "10", "20"};
const char* const kSpeedItems[] = {"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1", "0.2",
                                   "0.5",   "1",     "2",     "5",    "10",   "20",   "50",  "100"};
constexpr const char* kInitialIncrement = "5";
constexpr int kJogButtonMinWidth = 48;
constexpr const char* kInitialSpeed = "50";

// The arrow keys and the jogs they hold; no key moves Z.
struct ArrowKey {
    int key;
    JogSource source;
    TableDirection direction;
};
constexpr ArrowKey kArrowKeys[] = {
    {Qt::Key_Left, JogSource::KeyLeft, kXMinus},
    {Qt::Key_Right, JogSource::KeyRight, kXPlus},
    {Qt::Key_Up, JogSource::KeyUp, kYPlus},
    {Qt::Key_Down, JogSource::KeyDown, kYMinus},
};

const ArrowKey* arrowKey(int key) {
    for (const ArrowKey& arrow : kArrowKeys) {
        if (arrow.key == key) {
            return &arrow;
        }
    }
    return nullptr;
}

// The jog button of a direction and the homing button of an axis and direction, by the limit
// flag they run towards.
constexpr TableButton kJogButtons[] = {TableButton::XInc, TableButton::XDec, TableButton::YInc,
                                       TableButton::YDec, TableButton::ZInc, TableButton::ZDec};
constexpr TableButton kHomeButtons[] = {TableButton::XHomePos, TableButton::XHomeNeg,
                                        TableButton::YHomePos, TableButton::YHomeNeg,
                                        TableButton::ZHomePos, TableButton::ZHomeNeg};

LimitFlagIndex flagOf(TableButton button) {
    for (int flag = 0; flag < kLimitFlagCount; ++flag) {
        if (kJogButtons[flag] == button || kHomeButtons[flag] == button) {
            return static_cast<LimitFlagIndex>(flag);
        }
    }
    return kXPlus;
}

bool isZButton(TableButton button) {
    const LimitFlagIndex flag = flagOf(button);
    return flag == kZPlus || flag == kZMinus;
}

void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

// The single block's labels and fields by the value they hold, in BlockField order. The numbers
// are read when the go button is pressed (leaving a field does nothing); the angle is tested
// against its range as it is read.
struct BlockFieldControl {
    const char* label;
    const char* caption;
    FieldRow row; // the field's name and how it reads (the direction list reads no number)
};

constexpr FieldRow blockRow(const char* field, FieldRange range = kNoRange) {
    return {field, FieldKind::Real, range, nullptr, nullptr, 0, nullptr, nullptr};
}

constexpr std::array<BlockFieldControl, kBlockFieldCount> kBlockFieldControls = {{
    {"Lb_Xe", "X终点：", blockRow("Ed_Xe")},
    {"Lb_Ye", "Y终点：", blockRow("Ed_Ye")},
    {"Lb_Ze", "Z终点：", blockRow("Ed_Ze")},
    {"Lb_Xc", "X圆心：", blockRow("Ed_Xc")},
    {"Lb_Yc", "Y圆心：", blockRow("Ed_Yc")},
    {"Lb_Zc", "Z圆心：", blockRow("Ed_Zc")},
    {"Lb_Angle", "角度：", blockRow("Ed_Angle", FieldRange{kMinArcAngle, kMaxArcAngle})},
    {"Lb_R", "半径：", blockRow("Ed_R")},
    {"Lb_ArcDir", "顺时针/逆时针：", blockRow("Ed_ArcDir")},
}};

constexpr std::size_t indexOf(BlockField field) {
    return static_cast<std::size_t>(field);
}

constexpr const char* kInitialBlockValue = "0.000";
constexpr const char* kWidestBlockValue = "-0000.000";
constexpr int kFieldTextMargin = 12;

// A control that takes the arrow keys for itself (a text cursor, a list's choice): there the
// keys change the control and jog nothing.
bool usesArrowKeys(const QWidget* focus) {
    return qobject_cast<const QLineEdit*>(focus) != nullptr ||
           qobject_cast<const QComboBox*>(focus) != nullptr;
}

// The tool windows that the table window keeps disabled while it has the card.
constexpr ToolWindow kWindowsHeldOff[] = {ToolWindow::Axis, ToolWindow::Crd, ToolWindow::Io,
                                          ToolWindow::Option, ToolWindow::Base};

// A group's layout with the window's small margins and spacing.
void tighten(QLayout* layout) {
    layout->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    layout->setSpacing(kGroupSpacing);
}

} // namespace

ToolWindowUnit* createTableForm(const ToolWindowContext& context) {
    return new TTableForm(context);
}

TTableForm::TTableForm(const ToolWindowContext& context)
    : TToolForm(context, "TableForm"), gcodeActivity_(context.session.TableActivity) {
    setWindowTitle("XY平台控制");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The table's settings are read once, when the window is made at start-up; a first start
    // gets the starter file so that the library finds a table it can drive.
    CreateStarterXYTableIni(session());
    LoadXYTableConfig(session());
    const Session& records = session();
    gcode_ = std::make_unique<GCodeRunController>(
        gcodeActivity_, TableAxes{{1, 2, 3}, threeAxes() ? kThreeTableAxes : kTwoTableAxes},
        [&records] {
            const auto& flags = records.LimitFlags;
            return flags[kXPlus] || flags[kXMinus] || flags[kYPlus] || flags[kYMinus];
        });
    buildControls();
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    setTableLimitControls(this);
    qApp->installEventFilter(this);
}

TTableForm::~TTableForm() {
    if (tableLimitControls() == this) {
        setTableLimitControls(nullptr);
    }
}

// ---- controls ----

void TTableForm::buildControls() {
    // Two columns in the window's designed client area: the single block with the run mode
    // beneath it, and the run buttons above the manual controls.
    auto* left = new QVBoxLayout();
    left->setSpacing(kColumnSpacing);
    left->addWidget(createSingleBlockGroup(), 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(kColumnSpacing);
    right->addWidget(createAutoGroup());
    left->addWidget(GB_RunningMode);
    right->addWidget(createManualGroup(), 1);
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    whole->setSpacing(kColumnSpacing);
    whole->addLayout(left, 1);
    whole->addLayout(right, 1);
    // No button of this window is pressed by Enter: Enter in a field (a typed NC line, a
    // coordinate) must never start a run, a move or a block.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

QGroupBox* TTableForm::createAutoGroup() {
    FlatGroupBox3 = new QGroupBox("自动操作", this);
    FlatGroupBox3->setObjectName("FlatGroupBox3");
    BT_Run = new QPushButton(" Run  ", FlatGroupBox3);
    BT_Run->setObjectName("BT_Run");
    BT_Pause = new QPushButton("Pause", FlatGroupBox3);
    BT_Pause->setObjectName("BT_Pause");
    Bt_Stop = new QPushButton("  Stop", FlatGroupBox3);
    Bt_Stop->setObjectName("Bt_Stop");
    BT_ZeroCrd = new QPushButton("坐标清零", FlatGroupBox3);
    BT_ZeroCrd->setObjectName("BT_ZeroCrd");
    GB_RunningMode = new QGroupBox("运行模式", this);
    GB_RunningMode->setObjectName("GB_RunningMode");
    RB_RunLowSpeed = new QRadioButton("负载运行", GB_RunningMode);
    RB_RunLowSpeed->setObjectName("RB_RunLowSpeed");
    RB_RunHighSpeed = new QRadioButton("模拟运行", GB_RunningMode);
    RB_RunHighSpeed->setObjectName("RB_RunHighSpeed");
    RB_RunSimulate = new QRadioButton("高速空走", GB_RunningMode);
    RB_RunSimulate->setObjectName("RB_RunSimulate");
    RB_RunLowSpeed->setChecked(true);
    auto* modes = new QHBoxLayout(GB_RunningMode);
    tighten(modes);
    for (QRadioButton* mode : {RB_RunLowSpeed, RB_RunHighSpeed, RB_RunSimulate}) {
        modes->addWidget(mode);
    }
    auto* layout = new QGridLayout(FlatGroupBox3);
    tighten(layout);
    layout->addWidget(BT_Run, 0, 0);
    layout->addWidget(BT_Pause, 0, 1);
    layout->addWidget(Bt_Stop, 1, 0);
    layout->addWidget(BT_ZeroCrd, 1, 1);
    connect(BT_Run, &QPushButton::clicked, this, &TTableForm::BT_RunClick);
    connect(BT_Pause, &QPushButton::clicked, this, &TTableForm::BT_PauseClick);
    connect(Bt_Stop, &QPushButton::clicked, this, &TTableForm::Bt_StopClick);
    connect(BT_ZeroCrd, &QPushButton::clicked, this, &TTableForm::BT_ZeroCrdClick);
    return FlatGroupBox3;
}

QGroupBox* TTableForm::createSingleBlockGroup() {
    FlatGroupBox1 = new QGroupBox("单段运行", this);
    FlatGroupBox1->setObjectName("FlatGroupBox1");
    const auto named = [](auto* control, const char* name) {
        control->setObjectName(name);
        return control;
    };
    // Two radio buttons of one choice of their own, the first checked.
    const auto choice = [this, named](std::pair<const char*, const char*> checked,
                                      std::pair<const char*, const char*> other) {
        auto* group = new QButtonGroup(FlatGroupBox1);
        std::pair<QRadioButton*, QRadioButton*> buttons;
        for (auto [button, caption] :
             {std::pair{&buttons.first, checked}, std::pair{&buttons.second, other}}) {
            *button = named(new QRadioButton(caption.second, FlatGroupBox1), caption.first);
            group->addButton(*button);
        }
        buttons.first->setChecked(true);
        return buttons;
    };
    std::tie(RB_NCInput2, RB_NCInput1) =
        choice({"RB_NCInput2", "参数选择输入"}, {"RB_NCInput1", "NC代码输入"});
    Lb_NCCode = named(new QLabel("G代码:", FlatGroupBox1), "Lb_NCCode");
    edtNCCode = named(new QLineEdit(FlatGroupBox1), "edtNCCode");
    Lb_NCCode->setBuddy(edtNCCode);
    Lb_MoveModeSelect = named(new QLabel("运动方式选择:", FlatGroupBox1), "Lb_MoveModeSelect");
    CmbMoveModeSelect = named(new QComboBox(FlatGroupBox1), "CmbMoveModeSelect");
    for (int type = 0; type < kMotionTypeCount; ++type) {
        CmbMoveModeSelect->addItem(QString::fromUtf8(motionType(type)->item));
    }
    CmbMoveModeSelect->setCurrentIndex(0);
    Lb_MoveModeSelect->setBuddy(CmbMoveModeSelect);
    std::tie(RB_NCSpeed2, RB_NCSpeed1) =
        choice({"RB_NCSpeed2", "加工速度"}, {"RB_NCSpeed1", "快移速度"});
    btnRun = named(new QPushButton("开始运动", FlatGroupBox1), "btnRun");

    auto* layout = new QGridLayout(FlatGroupBox1);
    tighten(layout);
    layout->addWidget(RB_NCInput2, 0, 0, 1, 2);
    layout->addWidget(RB_NCInput1, 0, 2, 1, 2);
    layout->addWidget(Lb_NCCode, 1, 0);
    layout->addWidget(edtNCCode, 1, 1, 1, 3);
    layout->addWidget(Lb_MoveModeSelect, 2, 0, 1, 2);
    layout->addWidget(CmbMoveModeSelect, 3, 0, 1, 4);
    layout->addWidget(RB_NCSpeed2, 4, 0, 1, 2);
    layout->addWidget(RB_NCSpeed1, 4, 2, 1, 2);
    // End points on the left, centres on the right.
    addBlockField(BlockField::Xe, layout, 5, 0);
    addBlockField(BlockField::Ye, layout, 6, 0);
    addBlockField(BlockField::Ze, layout, 7, 0);
    addBlockField(BlockField::Xc, layout, 5, 2);
    addBlockField(BlockField::Yc, layout, 6, 2);
    addBlockField(BlockField::Zc, layout, 7, 2);
    addBlockField(BlockField::Angle, layout, 8, 0);
    addBlockField(BlockField::R, layout, 8, 2);
    addBlockField(BlockField::ArcDir, layout, 9, 0, 2, 2);
    layout->addWidget(btnRun, 10, 0, 1, 4);
    layout->setRowStretch(11, 1);

    connect(btnRun, &QPushButton::clicked, this, &TTableForm::btnRunClick);
    connect(CmbMoveModeSelect, &QComboBox::currentIndexChanged, this,
            &TTableForm::CmbMoveModeSelectChange);
    CmbMoveModeSelectChange();
    return FlatGroupBox1;
}

void TTableForm::addBlockField(BlockField field, QGridLayout* layout, int row, int column,
                               int labelColumns, int fieldColumns) {
    const BlockFieldControl& control = kBlockFieldControls[indexOf(field)];
    auto* label = new QLabel(QString::fromUtf8(control.caption), FlatGroupBox1);
    label->setObjectName(control.label);
    QWidget* input = nullptr;
    if (field == BlockField::ArcDir) {
        Ed_ArcDir = new QComboBox(FlatGroupBox1);
        for (const char* item : kArcDirectionItems) {
            Ed_ArcDir->addItem(QString::fromUtf8(item));
        }
        Ed_ArcDir->setCurrentIndex(0);
        input = Ed_ArcDir;
    } else {
        auto* edit = new QLineEdit(kInitialBlockValue, FlatGroupBox1);
        // Wide enough for a signed coordinate with three decimals.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(kWidestBlockValue) +
                              kFieldTextMargin);
        input = edit;
    }
    input->setObjectName(control.row.field);
    label->setBuddy(input);
    blockLabels_[indexOf(field)] = label;
    blockFields_[indexOf(field)] = input;
    layout->addWidget(label, row, column, 1, labelColumns);
    layout->addWidget(input, row, column + labelColumns, 1, fieldColumns);
}

TJogButton* TTableForm::addJogButton(const char* name, const char* caption,
                                     TableDirection direction) {
    auto* jog = new TJogButton(QString::fromUtf8(caption), FlatGroupBox4);
    jog->setObjectName(name);
    // Narrower than a default button: the captions are two characters.
    jog->setMinimumWidth(kJogButtonMinWidth);
    connect(jog, &TJogButton::mouseDown, this,
            [this, direction] { startJog(direction, JogSource::Mouse); });
    connect(jog, &TJogButton::mouseUp, this, &TTableForm::Bt_XIncMouseUp);
    connect(jog, &QPushButton::clicked, this, [this, direction] { moveIncrement(direction); });
    return jog;
}

QPushButton* TTableForm::addHomeButton(const char* name, const char* caption,
                                       std::int16_t axisCode) {
    auto* homing = new QPushButton(QString::fromUtf8(caption), FlatGroupBox4);
    homing->setObjectName(name);
    connect(homing, &QPushButton::clicked, this, [this, axisCode] { home(axisCode); });
    return homing;
}

QGroupBox* TTableForm::createManualGroup() {
    FlatGroupBox4 = new QGroupBox("手动操作", this);
    FlatGroupBox4->setObjectName("FlatGroupBox4");
    Bt_CardParaSetting = new QPushButton("控制卡参数设置", FlatGroupBox4);
    Bt_CardParaSetting->setObjectName("Bt_CardParaSetting");
    connect(Bt_CardParaSetting, &QPushButton::clicked, this, &TTableForm::Bt_CardParaSettingClick);
    Rb_IncMode1 = new QRadioButton("手动增量", FlatGroupBox4);
    Rb_IncMode1->setObjectName("Rb_IncMode1");
    Rb_IncMode2 = new QRadioButton("手动连续", FlatGroupBox4);
    Rb_IncMode2->setObjectName("Rb_IncMode2");
    Rb_IncMode2->setChecked(true);

    lblIncrement = new QLabel("增量值(mm):", FlatGroupBox4);
    lblIncrement->setObjectName("lblIncrement");
    CB_IncUnit = new QComboBox(FlatGroupBox4);
    CB_IncUnit->setObjectName("CB_IncUnit");
    Label1 = new QLabel("进给速度(mm/s):", FlatGroupBox4);
    Label1->setObjectName("Label1");
    Cb_Vel = new QComboBox(FlatGroupBox4);
    Cb_Vel->setObjectName("Cb_Vel");
    for (auto [box, items, initial] :
         {std::tuple{CB_IncUnit, std::span<const char* const>(kIncrementItems), kInitialIncrement},
          std::tuple{Cb_Vel, std::span<const char* const>(kSpeedItems), kInitialSpeed}}) {
        box->setEditable(true);
        // The box holds what the operator typed: an inline completion would turn a typed "0"
        // into the first item, "0.001".
        box->setCompleter(nullptr);
        for (const char* item : items) {
            box->addItem(item);
        }
        box->setCurrentText(initial);
    }

    Bt_XInc = addJogButton("Bt_XInc", "X+", kXPlus);
    Bt_XDec = addJogButton("Bt_XDec", "X-", kXMinus);
    Bt_YInc = addJogButton("Bt_YInc", "Y+", kYPlus);
    Bt_YDec = addJogButton("Bt_YDec", "Y-", kYMinus);
    Bt_ZInc = addJogButton("Bt_ZInc", "Z+", kZPlus);
    Bt_ZDec = addJogButton("Bt_ZDec", "Z-", kZMinus);
    Bt_XHomePos = addHomeButton("Bt_XHomePos", "X正向回零", 1);
    Bt_XHomeNeg = addHomeButton("Bt_XHomeNeg", "X负向回零", -1);
    Bt_YHomePos = addHomeButton("Bt_YHomePos", "Y正向回零", 2);
    Bt_YHomeNeg = addHomeButton("Bt_YHomeNeg", "Y负向回零", -2);
    Bt_ZHomePos = addHomeButton("Bt_ZHomePos", "Z正向回零", 3);
    Bt_ZHomeNeg = addHomeButton("Bt_ZHomeNeg", "Z负向回零", -3);
    for (QPushButton* zButton : {static_cast<QPushButton*>(Bt_ZInc),
                                 static_cast<QPushButton*>(Bt_ZDec), Bt_ZHomePos, Bt_ZHomeNeg}) {
        zButton->setEnabled(false);
    }
    Bt_StopManual = new QPushButton("  Stop", FlatGroupBox4);
    Bt_StopManual->setObjectName("Bt_StopManual");
    Bt_StopManual->setEnabled(false);
    connect(Bt_StopManual, &QPushButton::clicked, this, &TTableForm::Bt_StopManualClick);

    auto* layout = new QGridLayout(FlatGroupBox4);
    tighten(layout);
    layout->addWidget(Bt_CardParaSetting, 0, 0, 1, 4);
    layout->addWidget(Rb_IncMode1, 1, 0, 1, 2);
    layout->addWidget(Rb_IncMode2, 1, 2, 1, 2);
    layout->addWidget(lblIncrement, 2, 0, 1, 2);
    layout->addWidget(CB_IncUnit, 2, 2, 1, 2);
    layout->addWidget(Label1, 3, 0, 1, 2);
    layout->addWidget(Cb_Vel, 3, 2, 1, 2);
    // The jog buttons as a cross with the manual stop at its centre, Z beside it.
    layout->addWidget(Bt_YInc, 4, 1);
    layout->addWidget(Bt_XDec, 5, 0);
    layout->addWidget(Bt_StopManual, 5, 1);
    layout->addWidget(Bt_XInc, 5, 2);
    layout->addWidget(Bt_YDec, 6, 1);
    layout->addWidget(Bt_ZInc, 4, 3);
    layout->addWidget(Bt_ZDec, 6, 3);
    layout->addWidget(Bt_XHomePos, 7, 0, 1, 2);
    layout->addWidget(Bt_XHomeNeg, 7, 2, 1, 2);
    layout->addWidget(Bt_YHomePos, 8, 0, 1, 2);
    layout->addWidget(Bt_YHomeNeg, 8, 2, 1, 2);
    layout->addWidget(Bt_ZHomePos, 9, 0, 1, 2);
    layout->addWidget(Bt_ZHomeNeg, 9, 2, 1, 2);
    layout->setRowStretch(10, 1);
    return FlatGroupBox4;
}

// ---- records ----

const TXYTableConfig& TTableForm::tableConfig() const {
    return session().XYTableConfig;
}

bool TTableForm::threeAxes() const {
    return tableConfig().TableAxes == kThreeTableAxes;
}

TableActivityState& TTableForm::activity() const {
    return session().TableActivity;
}

// ---- the status frame's view ----

QPushButton* TTableForm::button(TableButton which) const {
    switch (which) {
    case TableButton::XInc: return Bt_XInc;
    case TableButton::XDec: return Bt_XDec;
    case TableButton::YInc: return Bt_YInc;
    case TableButton::YDec: return Bt_YDec;
    case TableButton::ZInc: return Bt_ZInc;
    case TableButton::ZDec: return Bt_ZDec;
    case TableButton::XHomePos: return Bt_XHomePos;
    case TableButton::XHomeNeg: return Bt_XHomeNeg;
    case TableButton::YHomePos: return Bt_YHomePos;
    case TableButton::YHomeNeg: return Bt_YHomeNeg;
    case TableButton::ZHomePos: return Bt_ZHomePos;
    case TableButton::ZHomeNeg: return Bt_ZHomeNeg;
    }
    std::abort();
}

bool TTableForm::buttonEnabled(TableButton which) const {
    return button(which)->isEnabled();
}

void TTableForm::setButtonEnabled(TableButton which, bool enabled) {
    button(which)->setEnabled(enabled);
}

bool TTableForm::jogActive() const {
    return activity().TableJogActive();
}

bool TTableForm::moveActive() const {
    return activity().TableMoveActive();
}

int TTableForm::tableAxes() const {
    return tableConfig().TableAxes;
}

bool TTableForm::jogMustStop(const LimitFlagSet& flags) {
    return activity().jogMustStop(flags);
}

// ---- enabling routines ----

void TTableForm::setZButtonsEnabled(bool enabled, std::initializer_list<QPushButton*> buttons) {
    if (!threeAxes()) {
        return;
    }
    for (QPushButton* zButton : buttons) {
        zButton->setEnabled(enabled);
    }
}

void TTableForm::DisableJogButtons() {
    setAllEnabled({Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec}, false);
    setZButtonsEnabled(false, {Bt_ZInc, Bt_ZDec});
    setSingleBlockEnabled(false);
}

void TTableForm::EnableJogButtons() {
    setAllEnabled({Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec}, true);
    setZButtonsEnabled(true, {Bt_ZInc, Bt_ZDec});
    setSingleBlockEnabled(true);
}

void TTableForm::DisableHomeButtons() {
    setAllEnabled({Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos}, false);
    setZButtonsEnabled(false, {Bt_ZHomePos, Bt_ZHomeNeg});
    setSingleBlockEnabled(false);
}

void TTableForm::EnableHomeButtons() {
    setAllEnabled({Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos}, true);
    setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    setSingleBlockEnabled(true);
}

void TTableForm::DisableAutoControls() {
    setAllEnabled({FlatGroupBox3, BT_Run, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                   RB_RunHighSpeed, RB_RunSimulate, Bt_CardParaSetting},
                  false);
    setSingleBlockEnabled(false);
}

void TTableForm::EnableAutoControls() {
    setAllEnabled({FlatGroupBox3, BT_Run, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                   RB_RunHighSpeed, RB_RunSimulate, Bt_CardParaSetting},
                  true);
    setSingleBlockEnabled(true);
}

void TTableForm::DisableManualSettings() {
    setAllEnabled({Rb_IncMode2, Rb_IncMode1, lblIncrement, Label1, CB_IncUnit, Cb_Vel}, false);
    if (!activity().TableMoveActive()) {
        setAllEnabled({Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg}, false);
        setZButtonsEnabled(false, {Bt_ZHomePos, Bt_ZHomeNeg});
    }
    setSingleBlockEnabled(false);
}

void TTableForm::EnableManualSettings() {
    setAllEnabled({Rb_IncMode2, Rb_IncMode1, lblIncrement, Label1, CB_IncUnit, Cb_Vel}, true);
    if (!activity().TableMoveActive()) {
        setAllEnabled({Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg}, true);
        setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    }
    setSingleBlockEnabled(true);
}

void TTableForm::DisableTableControls() {
    setAllEnabled({lblIncrement,      CB_IncUnit,      BT_ZeroCrd,     GB_RunningMode,
                   RB_RunLowSpeed,    RB_RunHighSpeed, RB_RunSimulate, FlatGroupBox4,
                   Rb_IncMode1,       Rb_IncMode2,     Label1,         Cb_Vel,
                   Bt_XInc,           Bt_XDec,         Bt_YInc,        Bt_YDec,
                   Bt_XHomePos,       Bt_XHomeNeg,     Bt_YHomePos,    Bt_YHomeNeg,
                   Bt_CardParaSetting},
                  false);
    setZButtonsEnabled(false, {Bt_ZInc, Bt_ZDec, Bt_ZHomePos, Bt_ZHomeNeg});
    setSingleBlockEnabled(false);
}

void TTableForm::EnableTableControls() {
    setAllEnabled({lblIncrement, CB_IncUnit, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                   RB_RunHighSpeed, RB_RunSimulate, FlatGroupBox4, Rb_IncMode1, Rb_IncMode2, Label1,
                   Cb_Vel, Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg, Bt_CardParaSetting},
                  true);
    setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    enableByLimitFlags({TableButton::XInc, TableButton::XDec, TableButton::YInc, TableButton::YDec,
                        TableButton::ZInc, TableButton::ZDec});
    setSingleBlockEnabled(true);
}

void TTableForm::setSingleBlockEnabled(bool enabled) {
    // The fields keep their own state by motion type beneath the group's.
    FlatGroupBox1->setEnabled(enabled);
    btnRun->setEnabled(enabled);
}

void TTableForm::enableByLimitFlags(std::initializer_list<TableButton> buttons) {
    for (TableButton which : buttons) {
        if (isZButton(which) && !threeAxes()) {
            continue;
        }
        setButtonEnabled(which, !session().LimitFlags[flagOf(which)]);
    }
}

// ---- opening and closing ----

void TTableForm::FormShow() {
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    placeByScreenWidth(kDesignedPlace);
    if (!activity().idle()) {
        // Shown again while the handler of a closing that waits has not returned: the window
        // never closed, so it stays as it is and keeps the card.
        activity().withdrawWindowClose();
        return;
    }
    for (ToolWindow held : kWindowsHeldOff) {
        if (QWidget* window = host().toolWindow(held)) {
            window->setEnabled(false);
        }
    }
    setZButtonsEnabled(true, {Bt_ZInc, Bt_ZDec, Bt_ZHomeNeg, Bt_ZHomePos});
    host().applyCardTypeLayout(tableConfig().CardType);
    if (!openCardForTable()) {
        showPlainMessage(T("QX device open failed!"));
        return;
    }
    Session& records = session();
    records.CompilerSelect = kGCodeCompiler;
    if (auto* options = qobject_cast<TOptionForm*>(host().toolWindow(ToolWindow::Option))) {
        options->showInterpreter();
    }
    records.ActiveControlWindow = kTableControlWindow;
    for (std::uint16_t axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(axis);
        QX_ClrSts();
        qxplatform::sleepMilliseconds(kAfterClearMs);
    }
    QX_Axis(1);
    records.LimitFlags.fill(false);
    if (TStatusFrm* frame = host().statusFrame()) {
        frame->pages()->setCurrentIndex(kCrdStatusPage);
    }
    records.StatusShowsAxisPage = false;
    EnableAutoControls();
    EnableTableControls();
    records.TableWindowOpen = true;
    BT_Run->setEnabled(true);
    BT_Run->setDown(false);
    tableKeysActive_ = true;
    activateWindow();
    setFocus();
}

bool TTableForm::openCardForTable() {
    const TXYTableConfig& table = tableConfig();
    QX_Close();
    qxplatform::sleepMilliseconds(kAfterCloseMs);
    const TCardResult opened = QX_Open();
    qxplatform::sleepMilliseconds(kAfterOpenMs);
    const TCardResult reset = QX_Reset();
    qxplatform::sleepMilliseconds(kAfterResetMs);
    if (opened != crOk || reset != crOk) {
        return false;
    }
    QX_LmtSns(table.LimitSense);
    qxplatform::sleepMilliseconds(kAfterSenseMs);
    if (sendsEncoderSense(table.CardType)) {
        QX_EncSns(table.EncoderSense);
    }
    qxplatform::sleepMilliseconds(kAfterSenseMs);
    QX_Update();
    for (std::uint16_t axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(axis);
        QX_SetIntrMsk(0);
        QX_DrvRst();
        QX_ClrSts();
        qxplatform::sleepMilliseconds(kAfterAxisSetUpMs);
    }
    QX_Axis(1);
    QX_MltiUpdt(kAllAxesMask);
    QXInit();
    return true;
}

void TTableForm::FormClose() {
    TableActivityState& table = activity();
    if (gcode_->runActive()) {
        // A G-code command owns its loop underneath: the controller stops the motion and the
        // command ends; the closing runs once it has returned and freed its blocks.
        gcode_->requestClose();
        table.requestWindowClose();
        tableKeysActive_ = false;
        return;
    }
    switch (table.closing()) {
    case ClosingStep::CloseNow: break;
    case ClosingStep::EndJogThenClose: Bt_XIncMouseUp(); break;
    case ClosingStep::StopAndDefer:
        // A move or homing waits for the card underneath: it is stopped, and its handler runs
        // the closing once its wait has returned. The card is neither reset nor closed before.
        if (!table.stopRequested()) {
            StopTableMotion(table);
            table.requestStop();
        }
        Bt_StopManual->setEnabled(false);
        table.requestWindowClose();
        tableKeysActive_ = false;
        return;
    }
    runClosingSequence();
}

void TTableForm::runClosingSequence() {
    tableKeysActive_ = false;
    for (ToolWindow held : kWindowsHeldOff) {
        if (QWidget* window = host().toolWindow(held)) {
            window->setEnabled(true);
        }
    }
    Session& records = session();
    records.TableWindowOpen = false;
    host().applyCardTypeLayout(records.currentCardConfig().CardType);
    if (auto* base = qobject_cast<TBaseForm*>(host().toolWindow(ToolWindow::Base))) {
        base->Bt_ResetClick();
    }
    records.CompilerSelect = records.CompilerSelectAtStart;
    records.ActiveControlWindow = kNoControlWindow;
    if (TStatusFrm* frame = host().statusFrame()) {
        frame->pages()->setCurrentIndex(kAxisStatusPage);
    }
    records.StatusShowsAxisPage = true;
}

// ---- activation and the arrow keys ----

bool TTableForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    } else if (event->type() == QEvent::WindowDeactivate) {
        FormDeactivate();
    }
    return TToolForm::event(event);
}

void TTableForm::FormActivate() {
    tableKeysActive_ = true;
    // Installed again on every activation, so that the hook sees the events first.
    qApp->installEventFilter(this);
}

void TTableForm::FormDeactivate() {
    tableKeysActive_ = false;
    // A key or button released in another window never reaches this one: the jog ends now.
    if (activity().TableJogActive()) {
        Bt_XIncMouseUp();
    }
}

void TTableForm::hideEvent(QHideEvent* event) {
    // Also when the window is minimised with the program: no jog outlives its window.
    if (activity().TableJogActive()) {
        Bt_XIncMouseUp();
    }
    TToolForm::hideEvent(event);
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const ArrowKey* arrow = arrowKey(key->key());
        if (arrow != nullptr && pendingKeyRelease_ == arrow->source) {
            // Pressed again straight after its release: the key is held and repeats.
            pendingKeyRelease_.reset();
            break;
        }
        // One jog per press: the key's auto-repeat starts nothing. In a text field or a list
        // the keys move the cursor or the choice, never the table.
        if (arrow == nullptr || key->isAutoRepeat() || !tableKeysActive_ || !activity().idle() ||
            usesArrowKeys(focusWidget())) {
            break;
        }
        QPushButton* jog = button(kJogButtons[arrow->direction]);
        if (jog->isEnabled()) {
            jog->setFocus();
            startJog(arrow->direction, arrow->source);
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const ArrowKey* arrow = arrowKey(key->key());
        // The release of the key that holds the jog ends it wherever the focus went; the
        // releases of the auto-repeat do not. An X server sends the repeat as release and press
        // pairs that Qt does not always mark, so a release counts once no press has followed.
        if (arrow != nullptr && !key->isAutoRepeat() && activity().jogSource() == arrow->source &&
            !pendingKeyRelease_) {
            pendingKeyRelease_ = arrow->source;
            QMetaObject::invokeMethod(this, &TTableForm::settleKeyRelease, Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A button disabled while it was held (its switch triggered) no longer takes its own
        // release: the jog still ends with it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            activity().jogSource() == JogSource::Mouse) {
            Bt_XIncMouseUp();
        }
        break;
    default: break;
    }
    return TToolForm::eventFilter(watched, event);
}

void TTableForm::settleKeyRelease() {
    if (!pendingKeyRelease_) {
        return;
    }
    // The window system hands over what it has sent so far: the press of a repeat pair is sent
    // together with its release.
    QGuiApplication::sync();
    const std::optional<JogSource> released = std::exchange(pendingKeyRelease_, std::nullopt);
    if (released && activity().jogSource() == *released) {
        Bt_XIncMouseUp();
    }
}

// ---- continuous jog ----

void TTableForm::Bt_XIncMouseDown() {
    startJog(kXPlus, JogSource::Mouse);
}
void TTableForm::Bt_XDecMouseDown() {
    startJog(kXMinus, JogSource::Mouse);
}
void TTableForm::Bt_YIncMouseDown() {
    startJog(kYPlus, JogSource::Mouse);
}
void TTableForm::Bt_YDecMouseDown() {
    startJog(kYMinus, JogSource::Mouse);
}
void TTableForm::Bt_ZIncMouseDown() {
    startJog(kZPlus, JogSource::Mouse);
}
void TTableForm::Bt_ZDecMouseDown() {
    startJog(kZMinus, JogSource::Mouse);
}

void TTableForm::startJog(TableDirection direction, JogSource source) {
    if (Rb_IncMode1->isChecked()) {
        return;
    }
    double speed = 0.0;
    if (!activity().idle() || !readStepOrSpeed(Cb_Vel, speed)) {
        return;
    }
    const LimitFlagSet& flags = session().LimitFlags;
    // Held until released, also when the switches refuse the motion.
    if (!activity().beginJog(source, flags)) {
        return;
    }
    setSingleBlockEnabled(false);
    const TableMovePlan plan = planTableMove(direction, flags, false);
    if (!plan.allowed) {
        return;
    }
    if (plan.autoStopOn) {
        QX_CrdAuStpOn();
    } else {
        QX_CrdAuStpOff();
    }
    std::array<double, 4> point{};
    if (QX_GetPrfPnt(point.data()) != crOk) {
        return;
    }
    if (QX_SetSynVel(pathVelocity(speed, tableConfig().ServoCycle)) != crOk) {
        return;
    }
    QX_SetSynAcc(kManualPathAcceleration);
    const std::array<double, 3> target = lineTarget(point, direction, kJogTravel);
    QX_LnXYZ(target[0], target[1], target[2]);
}

void TTableForm::Bt_XIncMouseUp() {
    TableActivityState& table = activity();
    if (!table.TableJogActive()) {
        return;
    }
    // Whatever the mode buttons show now: a jog that started is always stopped.
    StopTableMotion(table);
    table.finish();
    setSingleBlockEnabled(true);
    qxplatform::sleepMilliseconds(kAfterJogStopMs);
    enableByLimitFlags({TableButton::XDec, TableButton::XInc, TableButton::YDec, TableButton::YInc,
                        TableButton::ZDec, TableButton::ZInc});
    enableByLimitFlags({TableButton::XHomeNeg, TableButton::XHomePos, TableButton::YHomeNeg,
                        TableButton::YHomePos, TableButton::ZHomeNeg, TableButton::ZHomePos});
}

// ---- incremental moves ----

void TTableForm::Bt_XIncClick() {
    moveIncrement(kXPlus);
}
void TTableForm::Bt_XDecClick() {
    moveIncrement(kXMinus);
}
void TTableForm::Bt_YIncClick() {
    moveIncrement(kYPlus);
}
void TTableForm::Bt_YDecClick() {
    moveIncrement(kYMinus);
}
void TTableForm::Bt_ZIncClick() {
    moveIncrement(kZPlus);
}
void TTableForm::Bt_ZDecClick() {
    moveIncrement(kZMinus);
}

bool TTableForm::readStepOrSpeed(QComboBox* box, double& value) const {
    double read = 0.0;
    if (!ReadFloatEdit(box->lineEdit(), read)) {
        return false;
    }
    // A negative step or speed would run against the button. Zero is taken: it moves nothing.
    if (!(read >= 0.0)) {
        showPlainMessage(T("Please input correct number"));
        box->setFocus();
        return false;
    }
    value = read;
    return true;
}

void TTableForm::moveIncrement(TableDirection direction) {
    if (Rb_IncMode2->isChecked() || !activity().idle()) {
        return;
    }
    // Both numbers are read before anything is disabled or sent.
    double step = 0.0;
    double speed = 0.0;
    if (!readStepOrSpeed(CB_IncUnit, step) || !readStepOrSpeed(Cb_Vel, speed)) {
        return;
    }
    DisableAutoControls();
    DisableManualSettings();
    DisableJogButtons();
    // From here the status frame leaves the jog buttons alone until the move has ended.
    activity().change(TableActivity::Move);
    const TableMovePlan plan = planTableMove(direction, session().LimitFlags, true);
    if (plan.allowed) {
        if (plan.autoStopOn) {
            QX_CrdAuStpOn();
        } else {
            QX_CrdAuStpOff();
        }
        std::array<double, 4> point{};
        QX_GetPrfPnt(point.data());
        const double servoCycle = tableConfig().ServoCycle;
        const double velocity = pathVelocity(speed, servoCycle);
        // A velocity the card refuses (a speed of 0) leaves the last one in force: the line
        // is not sent at a speed the operator did not ask for. A step of 0 has no line.
        const bool velocitySet = QX_SetSynVel(velocity) == crOk;
        QX_SetSynAcc(kManualPathAcceleration);
        const std::array<double, 3> target = lineTarget(point, direction, step + plan.margin);
        const TCardResult line = velocitySet && step + plan.margin > 0.0
                                     ? QX_LnXYZ(target[0], target[1], target[2])
                                     : TCardResult{crRefused};
        Bt_StopManual->setEnabled(true);
        qxplatform::sleepMilliseconds(kBeforeMoveWaitMs);
        // A line the card refused runs nothing to wait for.
        if (line == crOk) {
            WaitMotionDone(moveWaitLimitMicroseconds(step + plan.margin, velocity,
                                                     kManualPathAcceleration, servoCycle));
        }
    }
    Bt_StopManual->setEnabled(false);
    EnableAutoControls();
    EnableManualSettings();
    setAllEnabled({Bt_XHomePos, Bt_XHomeNeg, Bt_YHomePos, Bt_YHomeNeg}, true);
    setZButtonsEnabled(true, {Bt_ZHomePos, Bt_ZHomeNeg});
    EnableJogButtons();
    finishWaitingActivity();
}

void TTableForm::WaitMotionDone(std::int64_t limitMicroseconds) {
    const std::int64_t started = qxplatform::nowMicroseconds();
    for (;;) {
        std::uint16_t status = 0;
        QX_GetCrdSts(&status);
        if ((status & CrdSegDone) != 0) {
            return;
        }
        // The card stopped the path itself on a fault.
        if ((status & (CrdMtnErr | CrdAxisErr)) != 0) {
            return;
        }
        // A manual stop has brought the path to rest without finishing the segment.
        if (activity().stopRequested() && (status & CrdAllDone) != 0) {
            return;
        }
        if (qxplatform::nowMicroseconds() - started > limitMicroseconds) {
            return;
        }
        QApplication::processEvents();
        qxplatform::sleepMilliseconds(kMoveWaitPollMs);
    }
}

// ---- homing ----

void TTableForm::Bt_XHomePosClick() {
    home(1);
}
void TTableForm::Bt_XHomeNegClick() {
    home(-1);
}
void TTableForm::Bt_YHomePosClick() {
    home(2);
}
void TTableForm::Bt_YHomeNegClick() {
    home(-2);
}
void TTableForm::Bt_ZHomePosClick() {
    home(3);
}
void TTableForm::Bt_ZHomeNegClick() {
    home(-3);
}

void TTableForm::home(std::int16_t axisCode) {
    TableActivityState& table = activity();
    if (!table.beginHoming(std::abs(axisCode))) {
        return;
    }
    Bt_StopManual->setEnabled(true);
    DisableAutoControls();
    DisableHomeButtons();
    DisableJogButtons();
    Retract(axisCode);
    EnableAutoControls();
    EnableHomeButtons();
    EnableJogButtons();
    Bt_StopManual->setEnabled(false);
    finishWaitingActivity();
}

// ---- the manual stop and the end of a wait ----

void TTableForm::Bt_StopManualClick() {
    TableActivityState& table = activity();
    if (table.activity() != TableActivity::Move && table.activity() != TableActivity::Homing) {
        return;
    }
    if (StopTableMotion(table) != crOk) {
        // The button stays, so the operator can press it again.
        ShowTableCmdError();
        return;
    }
    Bt_StopManual->setEnabled(false);
    // The handler of the move or homing waits underneath: it ends, and then carries out the
    // rest of the stop (the homing follow-up re-initialises the NC library, which must not
    // happen beneath a live homing).
    table.requestStop();
}

void TTableForm::finishWaitingActivity() {
    TableActivityState& table = activity();
    const bool stopped = table.stopRequested();
    table.finish();
    if (stopped && table.TableHomingStarted()) {
        homingFollowUp();
    }
    carryOutDeferredClosings();
}

void TTableForm::carryOutDeferredClosings() {
    TableActivityState& table = activity();
    if (table.takeWindowClose() && !isVisible()) {
        runClosingSequence();
    }
    if (table.takeProgramClose()) {
        host().closeProgramLater();
    }
}

void TTableForm::homingFollowUp() {
    for (int pause = 0; pause < kHomingSettlePauses; ++pause) {
        qxplatform::sleepMilliseconds(kHomingSettlePauseMs);
    }
    setAllEnabled(
        {Bt_YHomeNeg, Bt_YHomePos, Bt_XHomeNeg, Bt_XHomePos, Bt_YInc, Bt_YDec, Bt_XInc, Bt_XDec},
        true);
    QXInit();
    activity().clearHomingStarted();
}

void TTableForm::ShowTableCmdError() {
    showPlainMessage(T("QX command executing error!"));
}

// ---- the parameter editor ----

void TTableForm::Bt_CardParaSettingClick() {
    if (!activity().idle()) {
        return;
    }
    auto* editor = qobject_cast<TIniForm*>(host().toolWindow(ToolWindow::IniGenerate));
    if (editor == nullptr) {
        return;
    }
    editor->setWindowTitle(T("QX820 Card Parameter Setting"));
    editor->sendButton()->setDefault(true);
    editor->sendButton()->setFocus();
    editor->exec();
}

// ---- G-code runs ----

GCodeDocument TTableForm::activeDocument() const {
    GCodeDocument document;
    const TMDIChild* child = host().activeDocument();
    if (child == nullptr) {
        return document;
    }
    const QStringList lines = child->lines();
    document.present = true;
    document.fileName = child->caption().toStdString();
    // A document that has no file yet must be saved before it runs, as a changed one.
    document.modified = child->isModified() || child->isUnnamed();
    document.secondLineEmpty = lines.size() < 2 || lines[1].trimmed().isEmpty();
    return document;
}

std::uint8_t TTableForm::runMode() const {
    if (RB_RunHighSpeed->isChecked()) {
        return kRunSimulated;
    }
    return RB_RunSimulate->isChecked() ? kRunDry : kRunLoad;
}

void TTableForm::BT_RunClick() {
    if (gcode_->paused()) {
        // The run's command is still underneath: it carries on from here.
        const GCodeOutcome resumed = gcode_->run(GCodeDocument{}, runMode());
        if (resumed.end == GCodeEnd::Resumed) {
            BT_Run->setEnabled(false);
        }
        showOutcome(resumed);
        return;
    }
    runGCodeCommand([this] { return gcode_->run(activeDocument(), runMode()); });
}

void TTableForm::BT_PauseClick() {
    const GCodeOutcome outcome = gcode_->pause();
    if (outcome.end == GCodeEnd::Paused) {
        BT_Run->setEnabled(true);
        BT_Run->setDown(false);
    }
    showOutcome(outcome);
}

void TTableForm::Bt_StopClick() {
    showOutcome(gcode_->stop());
}

void TTableForm::BT_ZeroCrdClick() {
    runGCodeCommand([this] { return gcode_->zeroCoordinates(); });
}

void TTableForm::ProgramCloseQuery() {
    gcode_->requestClose();
}

void TTableForm::pressRun() {
    if (BT_Run->isEnabled()) {
        BT_Run->click();
    }
}

void TTableForm::btnRunClick() {
    if (!activity().idle()) {
        return;
    }
    if (RB_NCInput1->isChecked()) {
        const QString typedLine = edtNCCode->text();
        runGCodeCommand([this, typedLine] { return gcode_->singleBlock(typedLine); }, true);
        return;
    }
    // Every field is read before anything is disabled or sent: a field that is no number
    // leaves the card untouched.
    ParameterBlock block;
    if (!readParameterBlock(block)) {
        return;
    }
    const TXYTableConfig& config = tableConfig();
    const TableSpeeds speeds{config.RapidSpeed, config.CutSpeed, config.ServoCycle};
    runGCodeCommand([this, block, speeds] { return gcode_->singleBlock(block, speeds); }, true);
}

bool TTableForm::readParameterBlock(ParameterBlock& block) const {
    block.motionType = CmbMoveModeSelect->currentIndex();
    const MotionType* type = motionType(block.motionType);
    if (type == nullptr) {
        return false;
    }
    block.rapid = RB_NCSpeed1->isChecked();
    for (const BlockField field : type->reads) {
        double* value = blockValue(block.values, field);
        if (value == nullptr) {
            block.values.direction = arcDirection(Ed_ArcDir->currentIndex());
            continue;
        }
        FieldValue read;
        auto* edit = static_cast<QLineEdit*>(blockFields_[indexOf(field)]);
        if (!ReadFieldValue(kBlockFieldControls[indexOf(field)].row, edit, read)) {
            return false;
        }
        *value = read.real;
    }
    return true;
}

void TTableForm::CmbMoveModeSelectChange() {
    for (std::size_t field = 0; field < kBlockFieldCount; ++field) {
        blockLabels_[field]->setEnabled(false);
        blockFields_[field]->setEnabled(false);
    }
    const MotionType* type = motionType(CmbMoveModeSelect->currentIndex());
    if (type == nullptr) {
        return;
    }
    for (const BlockField field : type->reads) {
        blockLabels_[indexOf(field)]->setEnabled(true);
        blockFields_[indexOf(field)]->setEnabled(true);
    }
}

void TTableForm::runGCodeCommand(const std::function<GCodeOutcome()>& command,
                                 bool holdRunControls) {
    if (!activity().idle()) {
        return;
    }
    BT_Run->setEnabled(false);
    if (holdRunControls) {
        DisableAutoControls();
    }
    DisableTableControls();
    const GCodeOutcome outcome = command();
    if (!outcome.closeTableWindow && isVisible()) {
        if (holdRunControls) {
            EnableAutoControls();
        }
        EnableTableControls();
        BT_Run->setEnabled(true);
        BT_Run->setDown(false);
    }
    if (!outcome.ncCodeText.isEmpty()) {
        edtNCCode->setText(outcome.ncCodeText);
    }
    showOutcome(outcome);
    if (outcome.end == GCodeEnd::NeedsDocument) {
        host().openDocumentLater();
    }
    carryOutDeferredClosings();
}

void TTableForm::showOutcome(const GCodeOutcome& outcome) {
    for (const GCodeMessage& message : outcome.messages) {
        const QString caption =
            message.caption.isEmpty() ? QApplication::applicationDisplayName() : message.caption;
        operatorDialogs().messageBox(message.text, caption, message.flags);
    }
    if (outcome.closeTableWindow && isVisible()) {
        close();
    }
}

} // namespace kelmor
