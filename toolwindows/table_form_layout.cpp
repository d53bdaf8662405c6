/*
 * Creates the table window's controls, lays them out in two columns and connects their signals to
 * the form's slots. buildControls asks three creators for a group box each; a creator stores its
 * box in a member first, because the helpers that add fields and buttons use that member as the Qt
 * parent. The control pointers stay in members for the handlers, while Qt's parent-child tree owns
 * the widgets. Signals are connected after the initial values are set wherever setting them would
 * otherwise call a handler too early.
 */
#include "table_form_layout.h"
#include "table_form.h"

#include "jog_button.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <span>
#include <tuple>
#include <utility>

namespace kelmor {

namespace {

// Margins and spacings of the window's layouts, small enough for its designed size.
constexpr int kWindowMargin = 4;
constexpr int kColumnSpacing = 4;
constexpr int kGroupMargin = 6;
constexpr int kGroupSpacing = 4;

// Millimetres, kept as text because the boxes are editable and hold what is typed.
const char* const kIncrementItems[] = {"0.001", "0.01", "0.1", "1", "2", "5", "10", "20"};
// Millimetres per second, in steps of 1, 2 and 5 per decade from 0.001 to 100.
const char* const kSpeedItems[] = {"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1", "0.2",
                                   "0.5",   "1",     "2",     "5",    "10",   "20",   "50",  "100"};
constexpr const char* kInitialIncrement = "5";
constexpr int kJogButtonMinWidth = 48;
constexpr const char* kInitialSpeed = "50";

constexpr const char* kInitialBlockValue = "0.000";
constexpr const char* kWidestBlockValue = "-0000.000";
// Pixels added to the measured text width, which does not include the edit's frame.
constexpr int kFieldTextMargin = 12;

// A group's layout with the window's small margins and spacing.
void tighten(QLayout* layout) {
    // Taking the base class lets the grids and the run-mode row share these values; in a grid the
    // spacing applies to rows and columns alike.
    layout->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    layout->setSpacing(kGroupSpacing);
}

} // namespace

void TTableForm::buildControls() {
    // Two columns in the window's designed client area: the single block with the run mode
    // beneath it, and the run buttons above the manual controls.
    auto* left = new QVBoxLayout();
    left->setSpacing(kColumnSpacing);
    // The stretch of 1 gives this group the column's spare height; the run-mode box below it has
    // no stretch and stays near its preferred height.
    left->addWidget(createSingleBlockGroup(), 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(kColumnSpacing);
    right->addWidget(createAutoGroup());
    // createAutoGroup makes this box as a side result and does not return it, so that call has to
    // come first; before it the member does not point to the new box.
    left->addWidget(GB_RunningMode);
    right->addWidget(createManualGroup(), 1);
    // Constructed on the window, this becomes its top-level layout. The two columns have no parent
    // until addLayout hands them over.
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    whole->setSpacing(kColumnSpacing);
    whole->addLayout(left, 1);
    whole->addLayout(right, 1);
    // No button of this window is pressed by Enter: Enter in a field (a typed NC line, a
    // coordinate) must never start a run, a move or a block.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // The search is recursive and finds only buttons that exist by now, jog buttons included,
        // so it has to follow the creation of all three groups. A button added later needs the
        // same two calls.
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
    // A child of the window and not of FlatGroupBox3, because it is placed in the other column.
    GB_RunningMode = new QGroupBox("运行模式", this);
    GB_RunningMode->setObjectName("GB_RunningMode");
    RB_RunLowSpeed = new QRadioButton("负载运行", GB_RunningMode);
    RB_RunLowSpeed->setObjectName("RB_RunLowSpeed");
    RB_RunHighSpeed = new QRadioButton("模拟运行", GB_RunningMode);
    RB_RunHighSpeed->setObjectName("RB_RunHighSpeed");
    RB_RunSimulate = new QRadioButton("高速空走", GB_RunningMode);
    RB_RunSimulate->setObjectName("RB_RunSimulate");
    // The three modes share one parent, which is enough for Qt to make them exclusive: checking
    // one unchecks the others, and the group starts with a choice made.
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
    // Hands the control back with its own pointer type, so creating, naming and assigning fit in
    // one expression.
    const auto named = [](auto* control, const char* name) {
        control->setObjectName(name);
        return control;
    };
    // Two radio buttons of one choice of their own, the first checked.
    const auto choice = [this, named](std::pair<const char*, const char*> checked,
                                      std::pair<const char*, const char*> other) {
        // All four radio buttons of this box have the same parent, and Qt would treat them as a
        // single exclusive set. With a button group per pair, choosing a speed leaves the choice
        // of input alone.
        auto* group = new QButtonGroup(FlatGroupBox1);
        std::pair<QRadioButton*, QRadioButton*> buttons;
        // Each step pairs the address of a result slot with its texts, so the assignment through
        // the pointer fills the returned pair. In a caption pair the first text is the object name
        // and the second the visible label.
        for (auto [button, caption] :
             {std::pair{&buttons.first, checked}, std::pair{&buttons.second, other}}) {
            *button = named(new QRadioButton(caption.second, FlatGroupBox1), caption.first);
            group->addButton(*button);
        }
        buttons.first->setChecked(true);
        return buttons;
    };
    // The order on both sides matters: the first pair is the checked button, so RB_NCInput2 starts
    // checked and RB_NCInput1 does not.
    std::tie(RB_NCInput2, RB_NCInput1) =
        choice({"RB_NCInput2", "参数选择输入"}, {"RB_NCInput1", "NC代码输入"});
    Lb_NCCode = named(new QLabel("G代码:", FlatGroupBox1), "Lb_NCCode");
    edtNCCode = named(new QLineEdit(FlatGroupBox1), "edtNCCode");
    Lb_NCCode->setBuddy(edtNCCode);
    Lb_MoveModeSelect = named(new QLabel("运动方式选择:", FlatGroupBox1), "Lb_MoveModeSelect");
    CmbMoveModeSelect = named(new QComboBox(FlatGroupBox1), "CmbMoveModeSelect");
    // Items are added in type order, so item n of the box is motionType(n) and the current index
    // can serve as the type number. Sorting or inserting items would break that match.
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
    // The label spans columns 0 and 1, and the box starts at 0 + 2 = 2 and spans columns 2 and 3,
    // so the direction fills a row of its own.
    addBlockField(BlockField::ArcDir, layout, 9, 0, 2, 2);
    layout->addWidget(btnRun, 10, 0, 1, 4);
    // Row 11 is empty and takes the spare height, which keeps the rows above together at the top.
    layout->setRowStretch(11, 1);

    connect(btnRun, &QPushButton::clicked, this, &TTableForm::btnRunClick);
    // Connected only now because adding the first item already changes the index from -1 to 0, at
    // a time when the block fields did not exist.
    connect(CmbMoveModeSelect, &QComboBox::currentIndexChanged, this,
            &TTableForm::CmbMoveModeSelectChange);
    // The initial selection raised no call through the connection, so the handler is run once by
    // hand, after every block field is in place.
    CmbMoveModeSelectChange();
    return FlatGroupBox1;
}

// Makes the label and input of one block parameter from its row in kBlockFieldControls. The same
// index picks the row and the slots in blockLabels_ and blockFields_, so the three must keep one
// order. FlatGroupBox1 has to exist already, since it becomes the parent.
void TTableForm::addBlockField(BlockField field, QGridLayout* layout, int row, int column,
                               int labelColumns, int fieldColumns) {
    const BlockFieldControl& control = kBlockFieldControls[indexOf(field)];
    auto* label = new QLabel(QString::fromUtf8(control.caption), FlatGroupBox1);
    label->setObjectName(control.label);
    // The common base type lets blockFields_ hold both kinds of input: a combo box for ArcDir and
    // a line edit for the rest. Code that reads a value has to tell them apart.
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

// Makes one jog button in FlatGroupBox4, which must exist. Press and click go to handlers of the
// button's own, while the release of every jog button goes to the one shared slot. A press
// released over the button raises clicked as well, so a single use reaches the press, release and
// click handlers.
TJogButton* TTableForm::addJogButton(const char* name, const char* caption, Handler mouseDown,
                                     Handler click) {
    auto* jog = new TJogButton(QString::fromUtf8(caption), FlatGroupBox4);
    jog->setObjectName(name);
    // Narrower than a default button: the captions are two characters.
    jog->setMinimumWidth(kJogButtonMinWidth);
    connect(jog, &TJogButton::mouseDown, this, mouseDown);
    connect(jog, &TJogButton::mouseUp, this, &TTableForm::Bt_XIncMouseUp);
    connect(jog, &QPushButton::clicked, this, click);
    return jog;
}

// Homing reacts to the finished click alone, so unlike a jog button it has no press or release
// handler.
QPushButton* TTableForm::addHomeButton(const char* name, const char* caption, Handler click) {
    auto* homing = new QPushButton(QString::fromUtf8(caption), FlatGroupBox4);
    homing->setObjectName(name);
    connect(homing, &QPushButton::clicked, this, click);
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
    // These two are the only radio buttons directly in this box, so the shared parent makes them
    // exclusive without a button group. The window starts in the continuous mode.
    Rb_IncMode2->setChecked(true);

    lblIncrement = new QLabel("增量值(mm):", FlatGroupBox4);
    lblIncrement->setObjectName("lblIncrement");
    CB_IncUnit = new QComboBox(FlatGroupBox4);
    CB_IncUnit->setObjectName("CB_IncUnit");
    Label1 = new QLabel("进给速度(mm/s):", FlatGroupBox4);
    Label1->setObjectName("Label1");
    Cb_Vel = new QComboBox(FlatGroupBox4);
    Cb_Vel->setObjectName("Cb_Vel");
    // The lists have 8 and 16 items; as spans both have one type, so the two tuples fit in the
    // same braced list.
    for (auto [box, items, initial] :
         {std::tuple{CB_IncUnit, std::span<const char* const>(kIncrementItems), kInitialIncrement},
          std::tuple{Cb_Vel, std::span<const char* const>(kSpeedItems), kInitialSpeed}}) {
        // Has to come before setCompleter: the line edit, and the completer Qt gives it, exist
        // only once the box is editable.
        box->setEditable(true);
        // The box holds what the operator typed: an inline completion would turn a typed "0"
        // into the first item, "0.001".
        box->setCompleter(nullptr);
        for (const char* item : items) {
            box->addItem(item);
        }
        // Comes after the items, as adding the first one puts its text in the edit. In an editable
        // box this sets only the text: the index stays 0, the "0.001" item, while the box shows
        // "5" or "50". Read the text, not the index.
        box->setCurrentText(initial);
    }

    Bt_XInc =
        addJogButton("Bt_XInc", "X+", &TTableForm::Bt_XIncMouseDown, &TTableForm::Bt_XIncClick);
    Bt_XDec =
        addJogButton("Bt_XDec", "X-", &TTableForm::Bt_XDecMouseDown, &TTableForm::Bt_XDecClick);
    Bt_YInc =
        addJogButton("Bt_YInc", "Y+", &TTableForm::Bt_YIncMouseDown, &TTableForm::Bt_YIncClick);
    Bt_YDec =
        addJogButton("Bt_YDec", "Y-", &TTableForm::Bt_YDecMouseDown, &TTableForm::Bt_YDecClick);
    Bt_ZInc =
        addJogButton("Bt_ZInc", "Z+", &TTableForm::Bt_ZIncMouseDown, &TTableForm::Bt_ZIncClick);
    Bt_ZDec =
        addJogButton("Bt_ZDec", "Z-", &TTableForm::Bt_ZDecMouseDown, &TTableForm::Bt_ZDecClick);
    Bt_XHomePos = addHomeButton("Bt_XHomePos", "X正向回零", &TTableForm::Bt_XHomePosClick);
    Bt_XHomeNeg = addHomeButton("Bt_XHomeNeg", "X负向回零", &TTableForm::Bt_XHomeNegClick);
    Bt_YHomePos = addHomeButton("Bt_YHomePos", "Y正向回零", &TTableForm::Bt_YHomePosClick);
    Bt_YHomeNeg = addHomeButton("Bt_YHomeNeg", "Y负向回零", &TTableForm::Bt_YHomeNegClick);
    Bt_ZHomePos = addHomeButton("Bt_ZHomePos", "Z正向回零", &TTableForm::Bt_ZHomePosClick);
    Bt_ZHomeNeg = addHomeButton("Bt_ZHomeNeg", "Z负向回零", &TTableForm::Bt_ZHomeNegClick);
    // The casts give the braced list a single element type. The Z buttons start disabled because
    // the table may have only two axes.
    for (QPushButton* zButton : {static_cast<QPushButton*>(Bt_ZInc),
                                 static_cast<QPushButton*>(Bt_ZDec), Bt_ZHomePos, Bt_ZHomeNeg}) {
        zButton->setEnabled(false);
    }
    Bt_StopManual = new QPushButton("  Stop", FlatGroupBox4);
    Bt_StopManual->setObjectName("Bt_StopManual");
    // No manual motion is under way while the window is being built, so there is nothing to stop
    // yet.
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
    // The empty row 10 takes the spare height, so the jog cross and the homing buttons stay close
    // together.
    layout->setRowStretch(10, 1);
    return FlatGroupBox4;
}

} // namespace kelmor
