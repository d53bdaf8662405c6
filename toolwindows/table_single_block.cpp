/*
 * Builds the group for running one block and turns a press of its button into a single G-code
 * command. The chosen motion type drives both sides: its list of fields decides which inputs are
 * enabled and, later, which are read and in what order. Labels and inputs sit in two arrays
 * indexed by the field enum, filled while the group is built, so the group must exist before any
 * other method runs. A press either passes on the typed line or gathers the fields into a block,
 * then hands the G-code run a callable that does the work.
 */
#include "table_single_block.h"

#include "field_binding.h"
#include "session.h"
#include "table_activity.h"
#include "table_gcode_run.h"
#include "xytable_config.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstddef>
#include <tuple>
#include <utility>

namespace kelmor {

namespace {

// The labels and fields by the value they hold, in BlockField order. The numbers are read when
// the go button is pressed (leaving a field does nothing); the angle is tested against its
// range as it is read.
struct BlockFieldControl {
    // Object name of the label; the text the operator sees is the caption.
    const char* label;
    const char* caption;
    FieldRow row; // the field's name and how it reads (the direction list reads no number)
};

constexpr FieldRow blockRow(const char* field, FieldRange range = kNoRange) {
    return {field, FieldKind::Real, range, nullptr, nullptr, 0, nullptr, nullptr};
}

// Looked up by the enum's number, so a row moved out of order would give a field another one's
// caption, name and range. Just the angle carries limits.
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

} // namespace

TableSingleBlock::TableSingleBlock(const TablePartContext& context, TableGCodeRun& run)
    : TableWindowPart(context), run_(run) {}

// ---- the group ----

QGroupBox* TableSingleBlock::createSingleBlockGroup() {
    FlatGroupBox1 = new QGroupBox("单段运行", &window());
    FlatGroupBox1->setObjectName("FlatGroupBox1");
    const auto named = [](auto* control, const char* name) {
        control->setObjectName(name);
        return control;
    };
    // Two radio buttons of one choice of their own, the first checked.
    const auto choice = [this, named](std::pair<const char*, const char*> checked,
                                      std::pair<const char*, const char*> other) {
        // Radio buttons under one parent exclude each other by default. Without a button group per
        // pair, choosing a speed would clear the choice of input.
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
    // The checked button comes first in each pair, so the group starts with parameter input, and
    // below with the cutting speed.
    std::tie(RB_NCInput2, RB_NCInput1) =
        choice({"RB_NCInput2", "参数选择输入"}, {"RB_NCInput1", "NC代码输入"});
    Lb_NCCode = named(new QLabel("G代码:", FlatGroupBox1), "Lb_NCCode");
    edtNCCode = named(new QLineEdit(FlatGroupBox1), "edtNCCode");
    Lb_NCCode->setBuddy(edtNCCode);
    Lb_MoveModeSelect = named(new QLabel("运动方式选择:", FlatGroupBox1), "Lb_MoveModeSelect");
    CmbMoveModeSelect = named(new QComboBox(FlatGroupBox1), "CmbMoveModeSelect");
    // Items are added in type order, so the list's index is itself the motion type number that the
    // handlers pass to motionType.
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

    connect(btnRun, &QPushButton::clicked, this, &TableSingleBlock::btnRunClick);
    connect(CmbMoveModeSelect, &QComboBox::currentIndexChanged, this,
            &TableSingleBlock::CmbMoveModeSelectChange);
    // The index was set before the signal was connected, so the first enabling has to be made by
    // hand. It must follow the addBlockField calls, because the handler goes through every entry
    // of both arrays.
    CmbMoveModeSelectChange();
    return FlatGroupBox1;
}

// The input starts right after the label's columns: the direction list, with two label columns
// from column 0, lands in column 2 and spans two.
void TableSingleBlock::addBlockField(BlockField field, QGridLayout* layout, int row, int column,
                                     int labelColumns, int fieldColumns) {
    const BlockFieldControl& control = kBlockFieldControls[indexOf(field)];
    auto* label = new QLabel(QString::fromUtf8(control.caption), FlatGroupBox1);
    label->setObjectName(control.label);
    QWidget* input = nullptr;
    if (field == BlockField::ArcDir) {
        // Kept twice: as a combo box for reading its index, and in the widget array so that
        // enabling treats it like the other fields.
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

// Qt keeps a child's own disabled state when its parent is enabled again, so fields the motion
// type doesn't use stay grey. The button has a state of its own and is switched explicitly.
void TableSingleBlock::setEnabled(bool enabled) {
    FlatGroupBox1->setEnabled(enabled);
    btnRun->setEnabled(enabled);
}

void TableSingleBlock::CmbMoveModeSelectChange() {
    // Everything is switched off first, so no field of the previous type stays enabled; an index
    // without a motion type leaves them all off.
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

// ---- the block ----

void TableSingleBlock::btnRunClick() {
    // A press is dropped while another table activity is under way, before any input is read.
    if (!activity().idle()) {
        return;
    }
    GCodeRunController& gcode = run_.controller();
    if (RB_NCInput1->isChecked()) {
        // The text is copied at the press and held by the callable, so the line that runs is the
        // one the operator confirmed, even if the box changes afterwards.
        const QString typedLine = edtNCCode->text();
        run_.runGCodeCommand(
            [this, &gcode, typedLine] {
                GCodeOutcome outcome = gcode.singleBlock(typedLine);
                // A block that ran leaves the field ready for the next line.
                if (!outcome.ncCodeText.isEmpty()) {
                    edtNCCode->setText(outcome.ncCodeText);
                }
                return outcome;
            },
            true);
        return;
    }
    // Every field is read before anything is disabled or sent.
    ParameterBlock block;
    if (!readParameterBlock(block)) {
        return;
    }
    const TXYTableConfig& config = tableConfig();
    // Speeds and servo cycle are copied out of the configuration here, so the callable holds its
    // own values and needs neither this frame nor the configuration later.
    const TableSpeeds speeds{config.RapidSpeed, config.CutSpeed, config.ServoCycle};
    run_.runGCodeCommand([&gcode, block, speeds] { return gcode.singleBlock(block, speeds); },
                         true);
}

// Reads just the fields the type lists, so bad text in a disabled field can't block a run. On
// false the block may be half filled, and the caller must discard it.
bool TableSingleBlock::readParameterBlock(ParameterBlock& block) const {
    block.motionType = CmbMoveModeSelect->currentIndex();
    const MotionType* type = motionType(block.motionType);
    if (type == nullptr) {
        return false;
    }
    block.rapid = RB_NCSpeed1->isChecked();
    for (const BlockField field : type->reads) {
        // A null pointer marks the field that has no number to fill, the arc direction, which is
        // taken from the list's index instead.
        double* value = blockValue(block.values, field);
        if (value == nullptr) {
            block.values.direction = arcDirection(Ed_ArcDir->currentIndex());
            continue;
        }
        FieldValue read;
        // The cast holds because addBlockField makes a line edit for every field except the
        // direction list, which must already have left through the branch above.
        auto* edit = static_cast<QLineEdit*>(blockFields_[indexOf(field)]);
        if (!ReadFieldValue(kBlockFieldControls[indexOf(field)].row, edit, read)) {
            return false;
        }
        *value = read.real;
    }
    return true;
}

} // namespace kelmor
