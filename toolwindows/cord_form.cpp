/*
 * Builds the coordinate-motion window and turns its fields into card calls: axis projection, line
 * and arc segments, the move to a start point, and the command list. A table describes the segment
 * modes, and one handler reads, tests, reorders and sends for all of them. The list calls and the
 * move pass their status through nextCrdListState() into state_, and applyListState() then sets
 * captions and enabled controls from it. The group builders create the widgets that everything
 * else reaches through member pointers, so they run before the field bindings and the first
 * applyListState().
 */
#include "cord_form.h"

#include "call_reports.h"
#include "field_binding.h"
#include "number_entry.h"
#include "session.h"
#include "text_set.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdint>
#include <iterator>
#include <vector>

namespace kelmor {
namespace {

// The context of the window's own texts in the edition's text set.
constexpr const char* kTexts = "coordinate window";

// Tested with both signs: the three centre/angle modes compare their angle with -360 and +360, so
// one segment turns at most once around in either direction.
constexpr double kMaxArcAngle = 360.0;
constexpr int kEditWidth = 62;
constexpr int kMapEditWidth = 46;
// Marks an unused slot in both arrays of a mode. The argument loop stops at the first one it
// meets, so the used slots must stand in front without a gap.
constexpr int kNoField = -1;
// Lies outside 0 to 3, the positions of the read values, so it cannot be taken for one of them.
constexpr int kDirectionArgument = 99; // stands for the arc direction in an argument order

QString windowText(const char* english) {
    return TIn(kTexts, english);
}

// One interpolation mode: the fields read, in the order they are read (the first that does
// not hold a number stops the segment), the card call with its arguments taken from them, and
// whether the angle is tested or a direction follows.
using SegmentArguments = std::array<double, 4>;
// argumentOrder holds positions in the list of values read, not ParamField numbers. The call gets
// its arguments already reordered, so a[0] is the card call's first parameter.
struct SegmentMode {
    std::array<int, 4> fields; // parameter fields, kNoField when fewer
    const char* name;
    std::array<int, 4> argumentOrder; // read-value index per argument, kNoField when fewer
    bool angleTested;
    TCardResult (*call)(const SegmentArguments& a);
};

// The parameter fields, in the order of the window's field arrays.
enum ParamField { kXe, kYe, kZe, kAe, kXc, kYc, kZc, kAngle, kR, kArcDir };
constexpr int kDir = kDirectionArgument;

// Gets 1.0 or -1.0, worked out from the index of the two-item combo box, so the cast loses
// nothing.
std::int16_t direction(double value) {
    return static_cast<std::int16_t>(value);
}

// A row's place is its mode number: Rb_InterpMode4 runs row 4, so the rows must keep the order of
// the captions and handlers in buildModeGroup(). The arguments a lambda passes must match the used
// slots of argumentOrder, because the report takes its count from those.
constexpr SegmentMode kSegmentModes[TCordForm::kModes] = {
    {{kXe, kYe, kNoField, kNoField},
     "QX_LnXY",
     {0, 1, kNoField, kNoField},
     false,
     [](const SegmentArguments& a) { return QX_LnXY(a[0], a[1]); }},
    {{kXe, kYe, kZe, kNoField},
     "QX_LnXYZ",
     {0, 1, 2, kNoField},
     false,
     [](const SegmentArguments& a) { return QX_LnXYZ(a[0], a[1], a[2]); }},
    {{kXe, kYe, kZe, kAe},
     "QX_LnXYZA",
     {0, 1, 2, 3},
     false,
     [](const SegmentArguments& a) { return QX_LnXYZA(a[0], a[1], a[2], a[3]); }},
    {{kXc, kYc, kAngle, kNoField},
     "QX_ArcXY",
     {0, 1, 2, kNoField},
     true,
     [](const SegmentArguments& a) { return QX_ArcXY(a[0], a[1], a[2]); }},
    // The Z centre is read before the Y centre; the call takes Y first.
    {{kZc, kYc, kAngle, kNoField},
     "QX_ArcYZ",
     {1, 0, 2, kNoField},
     true,
     [](const SegmentArguments& a) { return QX_ArcYZ(a[0], a[1], a[2]); }},
    {{kZc, kXc, kAngle, kNoField},
     "QX_ArcZX",
     {0, 1, 2, kNoField},
     true,
     [](const SegmentArguments& a) { return QX_ArcZX(a[0], a[1], a[2]); }},
    // The Y end is read before the X end; the call takes X first.
    {{kYe, kXe, kR, kNoField},
     "QX_ArcXYP",
     {1, 0, 2, kDir},
     false,
     [](const SegmentArguments& a) { return QX_ArcXYP(a[0], a[1], a[2], direction(a[3])); }},
    {{kYe, kZe, kR, kNoField},
     "QX_ArcYZP",
     {0, 1, 2, kDir},
     false,
     [](const SegmentArguments& a) { return QX_ArcYZP(a[0], a[1], a[2], direction(a[3])); }},
    {{kXe, kZe, kR, kNoField},
     "QX_ArcZXP",
     {1, 0, 2, kDir},
     false,
     [](const SegmentArguments& a) { return QX_ArcZXP(a[0], a[1], a[2], direction(a[3])); }},
};

// The fields a mode reads, in order.
std::vector<int> fieldsRead(int mode) {
    std::vector<int> fields;
    // Packs the used slots together in reading order: mode 3 gives kXc, kYc, kAngle. A field's
    // place in this result is the index argumentOrder refers to, so changing the order of a row's
    // fields means changing its argumentOrder too.
    for (int field : kSegmentModes[mode].fields) {
        if (field != kNoField) {
            fields.push_back(field);
        }
    }
    return fields;
}

// Looks at the fourth slot alone, where the three End/R modes have the direction. A row with it in
// another slot would leave Ed_ArcDir disabled.
bool takesDirection(int mode) {
    return kSegmentModes[mode].argumentOrder[3] == kDir;
}

// The names must match the object names buildParamGroup() gives the two edits. Bt_MvXYZAClick()
// reads the same edits itself and passes their values with the move.
constexpr FieldRow kPathFields[] = {
    realField<QX_SetSynVel, kNoRecord>("Ed_MixedVel", kNoRange, "QX_SetSynVel"),
    realField<QX_SetSynAcc, kNoRecord>("Ed_MixedAcc", kNoRange, "QX_SetSynAcc"),
};

struct ParamFieldText {
    const char* edit;
    const char* label;
    const char* english;
};
// Indexed by ParamField, so a row moved here would put its names and caption on another
// parameter's control.
constexpr ParamFieldText kParamTexts[] = {
    {"Ed_Xe", "Lb_Xe", "X End："},    {"Ed_Ye", "Lb_Ye", "Y End："},
    {"Ed_Ze", "Lb_Ze", "Z End："},    {"Ed_Ae", "Lb_Ae", "a End："},
    {"Ed_Xc", "Lb_Xc", "X Center："}, {"Ed_Yc", "Lb_Yc", "Y Center："},
    {"Ed_Zc", "Lb_Zc", "Z Center："}, {"Ed_Angle", "Lb_Angle", "Angle："},
    {"Ed_R", "Lb_R", "Radius："},     {"Ed_ArcDir", "Lb_ArcDir", "Direction："},
};

} // namespace

ToolWindowUnit* createCrdForm(const ToolWindowContext& context) {
    return new TCordForm(context);
}

TCordForm::TCordForm(const ToolWindowContext& context) : TToolForm(context, "CordForm") {
    setWindowTitle(T("Coordination Control"));
    setFixedSize(kFormWidth, kFormHeight);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(buildMapGroup(), 0, 0, 1, 2);
    layout->addWidget(buildModeGroup(), 1, 0);
    layout->addWidget(buildParamGroup(), 1, 1);
    layout->addWidget(buildAutoStopGroup(), 2, 0);
    layout->addWidget(buildStateGroup(), 2, 1);
    layout->setColumnStretch(1, 1);

    // The lambda looks at state_ when it is called, not when the fields are bound, so the answer
    // follows the command list as it is opened and ended.
    bindFields(this, kPathFields, session(),
               [this](const FieldRow&) { return crdListView(state_).pathFieldsSend; });
    // The form: every field enabled; the labels of the fields that "Line XY" does not read and
    // the start-point labels disabled.
    for (std::size_t field = kZe; field < kParamFields; ++field) {
        paramLabels_[field]->setEnabled(false);
    }
    for (QLabel* label : startLabels_) {
        label->setEnabled(false);
    }
    applyListState();
    // Creation shows the form as designed: every parameter field enabled.
    for (QWidget* field : paramFields_) {
        // Has to come after applyListState(), which has just enabled or disabled these same
        // fields. The labels keep what it gave them, and the next SetInterpFieldsForMode() brings
        // fields and labels into step again.
        field->setEnabled(true);
    }
}

QLineEdit* TCordForm::addEdit(const char* name, const char* text) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), this);
    edit->setObjectName(name);
    edit->setFixedWidth(kEditWidth);
    return edit;
}

QLabel* TCordForm::addLabel(const char* name, const char* english) {
    auto* label = new QLabel(windowText(english), this);
    label->setObjectName(name);
    return label;
}

// Qt makes radio buttons exclusive among children of one parent. They start as children of the
// form and move to their group box when the layout takes them, so each group is laid out before
// the next one is built and the groups do not uncheck each other.
QRadioButton* TCordForm::addRadio(const char* name, const char* english, Handler handler) {
    auto* button = new QRadioButton(windowText(english), this);
    button->setObjectName(name);
    // A radio button acts when it becomes checked by a click (not when already checked).
    connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
        // The button that loses the check emits toggled as well, with false; without this test one
        // choice would also run the handler of the option just left.
        if (checked) {
            (this->*handler)();
        }
    });
    return button;
}

QPushButton* TCordForm::addButton(const char* name, const char* english, Handler handler) {
    auto* button = new QPushButton(windowText(english), this);
    button->setObjectName(name);
    // In a dialog, Enter presses an auto-default button; with this off, Enter typed in a field
    // does not send a card call through one of these buttons.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

QWidget* TCordForm::buildMapGroup() {
    auto* group = new QGroupBox(windowText("Crd Projection"), this);
    group->setObjectName("FlatGroupBox1");
    auto* layout = new QVBoxLayout(group);
    auto* axes = new QHBoxLayout;
    static constexpr const char* kAxisNames[] = {"Rb_Axis1", "Rb_Axis2", "Rb_Axis3", "Rb_Axis4"};
    static constexpr const char* kAxisTexts[] = {"Axis 1", "Axis 2", "Axis 3", "Axis 4"};
    static constexpr Handler kAxisHandlers[] = {
        &TCordForm::RB_Axis1Click, &TCordForm::RB_Axis2Click, &TCordForm::RB_Axis3Click,
        &TCordForm::RB_Axis4Click};
    for (std::size_t axis = 0; axis < axisButtons_.size(); ++axis) {
        axisButtons_[axis] = addRadio(kAxisNames[axis], kAxisTexts[axis], kAxisHandlers[axis]);
        axes->addWidget(axisButtons_[axis]);
    }
    {
        // toggled also fires when code sets the check, so the blocker keeps the axis handler from
        // running before the map fields exist. The inner block ends it at once, and later clicks
        // act as usual.
        const QSignalBlocker quiet(axisButtons_[0]);
        axisButtons_[0]->setChecked(true);
    }
    axes->addStretch();
    Bt_MapAxis = addButton("Bt_MapAxis", "Crd Projection", &TCordForm::Bt_MapAxisClick);
    axes->addWidget(Bt_MapAxis);
    layout->addLayout(axes);

    // axis = MapX·X + MapY·Y + MapZ·Z + MapA·A + MapC
    auto* sum = new QHBoxLayout;
    sum->setSpacing(2);
    static constexpr const char* kMapNames[] = {"Ed_MapX", "Ed_MapY", "Ed_MapZ", "Ed_MapA",
                                                "Ed_MapC"};
    static constexpr const char* kMapTexts[] = {"1", "0", "0", "0", "0"};
    static constexpr const char* kLabelNames[] = {"Lb_Cord1", "Lb_Cord2", "Lb_Cord3", "Lb_Cord4"};
    static constexpr const char* kLabelTexts[] = {"*Axis X＋", "*Axis Y＋", "*AxisZ＋",
                                                  "*Axis A＋"};
    for (std::size_t term = 0; term < mapFields_.size(); ++term) {
        mapFields_[term] = addEdit(kMapNames[term], kMapTexts[term]);
        mapFields_[term]->setFixedWidth(kMapEditWidth);
        sum->addWidget(mapFields_[term]);
        // There is one field more than there are labels: the fifth field is the constant offset,
        // which multiplies no axis.
        if (term < mapLabels_.size()) {
            mapLabels_[term] = addLabel(kLabelNames[term], kLabelTexts[term]);
            sum->addWidget(mapLabels_[term]);
        }
    }
    sum->addStretch();
    layout->addLayout(sum);
    return group;
}

QWidget* TCordForm::buildModeGroup() {
    Gb_InterpMode = new QGroupBox(windowText("Interp Mode"), this);
    Gb_InterpMode->setObjectName("Gb_InterpMode");
    auto* layout = new QVBoxLayout(Gb_InterpMode);
    layout->setSpacing(2);
    static constexpr const char* kModeTexts[] = {
        "Line XY",
        "Line XYZ",
        "Line XYZA",
        "ARC XY(Center/Angle)",
        "ARC YZ(Center/Angle)",
        "ARC ZX(Center/Angle)",
        "ARC XY(End/R)",
        "ARC YZ(End/R)",
        "ARC ZX(End/R)",
    };
    static constexpr Handler kModeHandlers[] = {
        &TCordForm::Rb_InterpMode0Click, &TCordForm::Rb_InterpMode1Click,
        &TCordForm::Rb_InterpMode2Click, &TCordForm::Rb_InterpMode3Click,
        &TCordForm::Rb_InterpMode4Click, &TCordForm::Rb_InterpMode5Click,
        &TCordForm::Rb_InterpMode6Click, &TCordForm::Rb_InterpMode7Click,
        &TCordForm::Rb_InterpMode8Click,
    };
    for (int mode = 0; mode < kModes; ++mode) {
        // The byte array has to stay in a local variable, since addRadio() gets only a pointer
        // into it.
        const QByteArray name = QStringLiteral("Rb_InterpMode%1").arg(mode).toLatin1();
        QRadioButton* button = addRadio(name.constData(), kModeTexts[mode], kModeHandlers[mode]);
        modeButtons_[static_cast<std::size_t>(mode)] = button;
        layout->addWidget(button);
    }
    // The parameter fields are built after this group, so the mode handler must not run yet.
    const QSignalBlocker quiet(modeButtons_[0]);
    modeButtons_[0]->setChecked(true);
    layout->addStretch();
    return Gb_InterpMode;
}

QWidget* TCordForm::buildParamGroup() {
    auto* group = new QGroupBox(windowText("Interpolation Parameters"), this);
    group->setObjectName("FlatGroupBox4");
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    for (int field = 0; field < static_cast<int>(kParamFields); ++field) {
        const ParamFieldText& text = kParamTexts[field];
        QWidget* control = nullptr;
        if (field == kArcDir) {
            // The one parameter control that is not a line edit. The sign is computed from the
            // item's index and not from its text, so the order of the two items matters.
            Ed_ArcDir = new QComboBox(this);
            Ed_ArcDir->setObjectName(text.edit);
            // The direction's own signs, the same in every edition.
            Ed_ArcDir->addItems({QStringLiteral(" 1"), QStringLiteral("-1")});
            Ed_ArcDir->setFixedWidth(kEditWidth);
            control = Ed_ArcDir;
        } else {
            control = addEdit(text.edit);
        }
        paramFields_[static_cast<std::size_t>(field)] = control;
        paramLabels_[static_cast<std::size_t>(field)] = addLabel(text.label, text.english);
    }
    // Ends on the left, centres and the arc values on the right.
    const std::array<std::array<int, 2>, 5> rows = {{
        {kXe, kXc},
        {kYe, kYc},
        {kZe, kZc},
        {kAe, kAngle},
        {kArcDir, kR},
    }};
    // Each parameter takes two grid columns, label then control: in row 0, Xe uses columns 0 and 1
    // and Xc uses columns 2 and 3. The path velocity and acceleration follow in row 5.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < 2; ++column) {
            const auto field = static_cast<std::size_t>(rows[row][column]);
            grid->addWidget(paramLabels_[field], static_cast<int>(row),
                            static_cast<int>(column * 2));
            grid->addWidget(paramFields_[field], static_cast<int>(row),
                            static_cast<int>(column * 2 + 1));
        }
    }
    Ed_MixedVel = addEdit("Ed_MixedVel");
    Ed_MixedAcc = addEdit("Ed_MixedAcc");
    const int pathRow = static_cast<int>(rows.size());
    grid->addWidget(addLabel("Lb_MixedVel", "Mixed Vel："), pathRow, 0);
    grid->addWidget(Ed_MixedVel, pathRow, 1);
    grid->addWidget(addLabel("Lb_MixedAcc", "Mixed Acc："), pathRow, 2);
    grid->addWidget(Ed_MixedAcc, pathRow, 3);
    return group;
}

// The two stop buttons sit beside the group box and not inside it. applyListState() disables the
// whole box together with its children, and the stops must stay usable then.
QWidget* TCordForm::buildAutoStopGroup() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Gb_CrdAutoStopMode = new QGroupBox(windowText("When Crd Error"), this);
    Gb_CrdAutoStopMode->setObjectName("Gb_CrdAutoStopMode");
    auto* modes = new QVBoxLayout(Gb_CrdAutoStopMode);
    QRadioButton* on = addRadio("Rb_CrdAutoStopOn", "Auto Stop", &TCordForm::Rb_CrdAutoStopOnClick);
    QRadioButton* off =
        addRadio("Rb_CrdAutoStopOff", "Non-Auto Stop", &TCordForm::Rb_CrdAutoStopOffClick);
    {
        // Without the blocker, building the window would send QX_CrdAuStpOn to the card whenever
        // the current card's record holds CrdAutoStop 0.
        const QSignalBlocker quiet(on);
        on->setChecked(true);
    }
    modes->addWidget(on);
    modes->addWidget(off);
    layout->addWidget(Gb_CrdAutoStopMode);
    layout->addStretch();
    layout->addWidget(addButton("Bt_StpMtn", "Abrupt Stop", &TCordForm::Bt_StpMtnClick));
    layout->addWidget(addButton("Bt_EStpMtn", "Smooth Stop", &TCordForm::Bt_EStpMtnClick));
    return column;
}

QWidget* TCordForm::buildStateGroup() {
    GB_InterpState = new QGroupBox(this);
    GB_InterpState->setObjectName("GB_InterpState");
    auto* layout = new QVBoxLayout(GB_InterpState);
    layout->setSpacing(3);
    // The start-point kinds in a column, the point's coordinates in two rows beside them.
    auto* startPoint = new QHBoxLayout;
    auto* kinds = new QVBoxLayout;
    kinds->setSpacing(1);
    // The order carries meaning: startPointCoordinates() takes index 2 as four coordinates, index
    // 1 as three and anything else as two.
    startKinds_ = {addRadio("RB_MvXY", "XY Start Point", &TCordForm::RB_MvXYClick),
                   addRadio("RB_MvXYZ", "XYZ Start Point", &TCordForm::RB_MvXYZClick),
                   addRadio("RB_MvXYZA", "XYZA Start Point", &TCordForm::RB_MvXYZAClick)};
    for (QRadioButton* kind : startKinds_) {
        kinds->addWidget(kind);
    }
    {
        const QSignalBlocker quiet(startKinds_[0]);
        startKinds_[0]->setChecked(true);
    }
    startPoint->addLayout(kinds);
    startPoint->addStretch();
    auto* point = new QGridLayout;
    point->setVerticalSpacing(3);
    static constexpr const char* kFieldNames[] = {"Ed_StrtX", "Ed_StrtY", "Ed_StrtZ", "Ed_StrtA"};
    static constexpr const char* kLabelNames[] = {"Lb_StrtX", "Lb_StrtY", "Lb_StrtZ", "Lb_StrtA"};
    static constexpr const char* kLabelTexts[] = {"X：", "Y：", "Z：", "A："};
    for (std::size_t coordinate = 0; coordinate < startFields_.size(); ++coordinate) {
        startLabels_[coordinate] = addLabel(kLabelNames[coordinate], kLabelTexts[coordinate]);
        startFields_[coordinate] = addEdit(kFieldNames[coordinate]);
        // Two coordinates to a row, each with label and field: A is number 3, so it gets row 1,
        // its label column 2 and its field column 3.
        const int row = static_cast<int>(coordinate / 2);
        const int column = static_cast<int>(coordinate % 2) * 2;
        point->addWidget(startLabels_[coordinate], row, column);
        point->addWidget(startFields_[coordinate], row, column + 1);
    }
    startPoint->addLayout(point);
    layout->addLayout(startPoint);
    auto* buttons = new QGridLayout;
    Bt_ImdInterpStrt =
        addButton("Bt_ImdInterpStrt", "Start Interp", &TCordForm::Bt_ImdInterpStrtClick);
    Bt_StrtList = addButton("Bt_StrtList", "Start Cmd List", &TCordForm::Bt_StrtListClick);
    Bt_MvXYZA = addButton("Bt_MvXYZA", "Move To Start", &TCordForm::Bt_MvXYZAClick);
    Bt_EndList = addButton("Bt_EndList", "End Cmd List", &TCordForm::Bt_EndListClick);
    buttons->addWidget(Bt_ImdInterpStrt, 0, 0);
    buttons->addWidget(Bt_StrtList, 0, 1);
    buttons->addWidget(Bt_MvXYZA, 0, 2);
    buttons->addWidget(Bt_EndList, 1, 0);
    // Start Motion and Add Cmd List are not kept in members, because applyListState() leaves them
    // alone in every list state.
    buttons->addWidget(addButton("Bt_StrtMtn", "Start Motion", &TCordForm::Bt_StrtMtnClick), 1, 1);
    buttons->addWidget(addButton("Bt_AddList", "Add Cmd List", &TCordForm::Bt_AddListClick), 1, 2);
    layout->addLayout(buttons);
    return GB_InterpState;
}

// The buttons are exclusive, so the direction of the search does not matter. With nothing checked
// the answer is 0, the Line XY mode, which keeps the result a valid index into kSegmentModes.
int TCordForm::interpMode() const {
    for (int mode = kModes - 1; mode >= 0; --mode) {
        if (modeButtons_[static_cast<std::size_t>(mode)]->isChecked()) {
            return mode;
        }
    }
    return 0;
}

// Enables just what the segment handler will read for this mode and disables the rest, labels
// included. Mode 6 leaves Ye, Xe, the radius and the direction open; mode 0 leaves only Xe and Ye.
void TCordForm::SetInterpFieldsForMode(int mode) {
    std::array<bool, kParamFields> used{};
    for (int field : fieldsRead(mode)) {
        used[static_cast<std::size_t>(field)] = true;
    }
    used[kArcDir] = takesDirection(mode);
    for (std::size_t field = 0; field < used.size(); ++field) {
        paramFields_[field]->setEnabled(used[field]);
        paramLabels_[field]->setEnabled(used[field]);
    }
}

// Writes the plain one-to-one projection for an axis from 1 to 4: axis 2 gives 0, 1, 0, 0, 0. The
// offset, as the fifth term, then always becomes 0. Only the fields change; the card learns of it
// through Bt_MapAxisClick().
void TCordForm::fillMapPreset(int axis) {
    for (std::size_t term = 0; term < mapFields_.size(); ++term) {
        const bool own = static_cast<int>(term) == axis - 1;
        mapFields_[term]->setText(own ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TCordForm::Bt_MapAxisClick() {
    // All five terms are read before the call, so a field without a number stops the handler with
    // nothing sent.
    double map[5] = {};
    for (std::size_t term = 0; term < mapFields_.size(); ++term) {
        if (!ReadFloatEdit(mapFields_[term], map[term])) {
            return;
        }
    }
    int axis = 0;
    for (std::size_t button = 0; button < axisButtons_.size(); ++button) {
        if (axisButtons_[button]->isChecked()) {
            axis = static_cast<int>(button) + 1;
        }
    }
    if (axis == 0) {
        return;
    }
    // The card library rounds the offset in the array; the report shows what it sent.
    const TCardResult status = QX_MapAxis(static_cast<std::int16_t>(axis), map);
    ReportCallIntFloat5(status, "QX_MapAxis", axis, map[0], map[1], map[2], map[3], map[4]);
}

// Follows the mode's row from start to end. In mode 4 with Zc 5, Yc 7 and angle 90 the values are
// read as 5, 7, 90; the order 1, 0, 2 turns them into QX_ArcYZ(7, 5, 90). In mode 6 with Ye 10, Xe
// 20, radius 15 and "-1" the call is QX_ArcXYP(20, 10, 15, -1).
void TCordForm::Bt_ImdInterpStrtClick() {
    const int mode = interpMode();
    const SegmentMode& segment = kSegmentModes[mode];
    const std::vector<int> fields = fieldsRead(mode);
    std::array<double, 4> read{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The cast holds because no mode lists kArcDir, the only combo box, among its fields. A
        // row that did would make this read the wrong kind of widget.
        auto* edit = static_cast<QLineEdit*>(paramFields_[static_cast<std::size_t>(fields[i])]);
        if (!ReadFloatEdit(edit, read[i])) {
            return;
        }
    }
    // The angle is the third value read in every row that sets angleTested, hence the fixed index.
    // The test stands before the call, so a refused angle sends nothing.
    if (segment.angleTested && !CheckFloatRange(-kMaxArcAngle, kMaxArcAngle, read[2])) {
        return;
    }
    SegmentArguments arguments{};
    std::size_t count = 0;
    for (int source : segment.argumentOrder) {
        if (source == kNoField) {
            break;
        }
        // " 1" (index 0) is counter-clockwise, "-1" (index 1) clockwise.
        arguments[count++] = source == kDir ? 1.0 - 2.0 * Ed_ArcDir->currentIndex()
                                            : read[static_cast<std::size_t>(source)];
    }
    const TCardResult status = segment.call(arguments);
    // count is the number of used slots, so the report shows the same arguments in the same order
    // as the call: two for Line XY, three for Line XYZ and the centre arcs, four for Line XYZA and
    // the End/R arcs.
    switch (count) {
    case 2: ReportCallFloat2(status, segment.name, arguments[0], arguments[1]); break;
    case 3: ReportCallFloat3(status, segment.name, arguments[0], arguments[1], arguments[2]); break;
    default:
        ReportCallFloat4(status, segment.name, arguments[0], arguments[1], arguments[2],
                         arguments[3]);
        break;
    }
}

// Opens the first fields in the order X, Y, Z, A and closes the others: 3 leaves only A disabled.
void TCordForm::enableStartPointFields(int coordinates) {
    for (std::size_t coordinate = 0; coordinate < startFields_.size(); ++coordinate) {
        const bool used = static_cast<int>(coordinate) < coordinates;
        startFields_[coordinate]->setEnabled(used);
        startLabels_[coordinate]->setEnabled(used);
    }
}

int TCordForm::startPointCoordinates() const {
    if (startKinds_[2]->isChecked()) {
        return 4;
    }
    return startKinds_[1]->isChecked() ? 3 : 2;
}

void TCordForm::Bt_MvXYZAClick() {
    // All six are read whatever the kind: a disabled field must still hold a number.
    QLineEdit* const order[] = {Ed_MixedAcc,     Ed_MixedVel,     startFields_[0],
                                startFields_[1], startFields_[2], startFields_[3]};
    double values[6] = {};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        if (!ReadFloatEdit(order[i], values[i])) {
            return;
        }
    }
    // The fields are read acceleration first, but the card calls take the velocity before the
    // acceleration, so the names keep the two from being swapped.
    const double acc = values[0];
    const double vel = values[1];
    const double x = values[2], y = values[3], z = values[4], a = values[5];
    TCardResult status = crOk;
    switch (startPointCoordinates()) {
    case 4:
        status = QX_MvXYZA(x, y, z, a, vel, acc);
        ReportCallFloat6(status, "QX_MvXYZA", x, y, z, a, vel, acc);
        break;
    case 3:
        status = QX_MvXYZ(x, y, z, vel, acc);
        ReportCallFloat5(status, "QX_MvXYZ", x, y, z, vel, acc);
        break;
    default:
        status = QX_MvXY(x, y, vel, acc);
        ReportCallFloat4(status, "QX_MvXY", x, y, vel, acc);
        break;
    }
    // The move reports its own arguments and so does not go through listCall(). The status goes in
    // whether or not the card accepted the move, and nextCrdListState() decides what it means for
    // the list.
    state_ = nextCrdListState(state_, CrdListEvent::MvXYZA, status);
    applyListState();
}

// The callers make the card call inside the argument list, so it has already run when this starts
// and status is its answer. The report comes first, and the window is brought in line with the new
// state last.
void TCordForm::listCall(CrdListEvent event, TCardResult status, const char* name) {
    ReportCall(status, name);
    // Only entering Pending sets the start-point fields; a call that leaves the list in Pending
    // does not touch them again.
    const CrdListState before = state_;
    state_ = nextCrdListState(state_, event, status);
    if (state_ == CrdListState::Pending && before != CrdListState::Pending) {
        // The list waits for its start point: the fields of the checked kind take it.
        enableStartPointFields(startPointCoordinates());
    }
    applyListState();
}

void TCordForm::Bt_StrtListClick() {
    listCall(CrdListEvent::StrtList, QX_StrtList(), "QX_StrtList");
}

void TCordForm::Bt_EndListClick() {
    listCall(CrdListEvent::EndList, QX_EndList(), "QX_EndList");
}

void TCordForm::Bt_AddListClick() {
    listCall(CrdListEvent::AddList, QX_AddList(), "QX_AddList");
}

// Starting the motion is no list event: it is reported, but state_ and the controls stay as they
// are.
void TCordForm::Bt_StrtMtnClick() {
    ReportCall(QX_StrtMtn(), "QX_StrtMtn");
}

void TCordForm::Bt_StpMtnClick() {
    listCall(CrdListEvent::StpMtn, QX_StpMtn(), "QX_StpMtn");
}

void TCordForm::Bt_EStpMtnClick() {
    listCall(CrdListEvent::EStpMtn, QX_EStpMtn(), "QX_EStpMtn");
}

// Compares with the current card's record first, so choosing what is already recorded sends
// nothing and reports nothing.
void TCordForm::Rb_CrdAutoStopOnClick() {
    std::uint8_t& autoStop = session().currentCardConfig().CrdAutoStop;
    if (autoStop != 0) {
        return;
    }
    const TCardResult status = QX_CrdAuStpOn();
    ReportCall(status, "QX_CrdAuStpOn");
    // The record follows the card only when the call succeeds. After a failure it keeps 0, and
    // choosing this option again later sends the call again.
    if (status == crOk) {
        autoStop = 1;
    }
}

void TCordForm::Rb_CrdAutoStopOffClick() {
    // A reference into the current card's record, so the assignment below changes the session
    // itself. The record is looked up on each click, because the current card can change while the
    // window exists.
    std::uint8_t& autoStop = session().currentCardConfig().CrdAutoStop;
    if (autoStop == 0) {
        return;
    }
    const TCardResult status = QX_CrdAuStpOff();
    ReportCall(status, "QX_CrdAuStpOff");
    if (status == crOk) {
        autoStop = 0;
    }
}

// The one place that turns state_ into what the window offers, so it has to run after each change
// of state_. It sends nothing to the card.
void TCordForm::applyListState() {
    const CrdListView view = crdListView(state_);
    Bt_ImdInterpStrt->setText(T(view.interpButton));
    GB_InterpState->setTitle(T(view.stateGroup));
    // Group boxes are listed once for all they hold, since Qt disables a box's children with it.
    // The map fields, their labels and the axis buttons are listed singly.
    QWidget* const segmentControls[] = {
        Gb_InterpMode,   Bt_MapAxis,      Bt_ImdInterpStrt, Gb_CrdAutoStopMode, Bt_StrtList,
        mapFields_[0],   mapFields_[1],   mapFields_[2],    mapFields_[3],      mapLabels_[0],
        mapLabels_[1],   mapLabels_[2],   mapLabels_[3],    axisButtons_[0],    axisButtons_[1],
        axisButtons_[2], axisButtons_[3],
    };
    for (QWidget* control : segmentControls) {
        control->setEnabled(view.segmentControls);
    }
    // The parameter fields cannot simply be switched on with the rest: which of them are open
    // depends on the checked mode, so that is worked out again whenever segments are allowed.
    // Otherwise all of them close, labels included.
    if (view.segmentControls) {
        SetInterpFieldsForMode(interpMode());
    } else {
        for (std::size_t field = 0; field < paramFields_.size(); ++field) {
            paramFields_[field]->setEnabled(false);
            paramLabels_[field]->setEnabled(false);
        }
    }
    Bt_MvXYZA->setEnabled(view.moveToStart);
    Bt_EndList->setEnabled(view.endList);
}

// Sets the session's mark for this window as the active control window; FormClose() takes it back.
void TCordForm::FormShow() {
    placeByScreenWidth(kDesignedPlace);
    session().ActiveControlWindow = kCrdControlWindow;
}

void TCordForm::FormClose() {
    session().ActiveControlWindow = kNoControlWindow;
}

} // namespace kelmor
