// The PID assistant's test group: its pages built from one table, the trapezoid page's choice
// of the coordinate mode, and the group's controls as the window's control states switch them.
#include "pid_test_motions.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

namespace kelmor {
namespace {

constexpr int kHintFontPixels = 16;

} // namespace

// ---- building ----

// A field of a page: its edit, the label before it (with its own name where the window switches
// it) and the edit's designed text.
struct PidTestMotions::PageField {
    QLineEdit* PidTestMotions::*edit = nullptr; // nullptr: no more fields
    const char* name = nullptr;
    const char* label = nullptr;
    const char* text = nullptr;
    QLabel* PidTestMotions::*namedLabel = nullptr;
    const char* labelName = nullptr;
};

// A page: its caption, its fields top down, what else it holds, and its single test's button
// beside the last field (none on the sine page).
struct PidTestMotions::TestPage {
    const char* caption = nullptr;
    // Rows that a page leaves out keep the null edit of PageField's defaults, which ends its list.
    // A page with all four rows has no such mark, so a reader must also stop at kPageRows.
    PageField fields[kPageRows] = {};
    void (PidTestMotions::*addMore)(QGridLayout* grid) = nullptr;
    QPushButton* PidTestMotions::*button = nullptr;
    const char* buttonName = nullptr;
    const char* buttonCaption = nullptr;
    void (PidTestMotions::*click)() = nullptr;
};

// Creates the widgets that the control-state methods below use without a null check, so it has to
// run before them. The stop button goes into the group's own layout, outside the tabs, so that
// disabling the pages leaves it usable.
QWidget* PidTestMotions::createTestGroup() {
    auto* group = new QGroupBox("测试运动选择", &window());
    group->setObjectName("FlatGroupBox1");
    auto* layout = new QVBoxLayout(group);
    auto* hint = makePidLabel(group, "开始进行测试运动前,工作台应靠近负向极限位置", "Label12");
    QFont hintFont("宋体");
    hintFont.setPixelSize(kHintFontPixels);
    hintFont.setBold(true);
    hint->setFont(hintFont);
    hint->setStyleSheet("color: blue;");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    PC_TestMotionSelect = new QTabWidget(group);
    PC_TestMotionSelect->setObjectName("PC_TestMotionSelect");
    using P = PidTestMotions;
    // The order of the rows is the order of the tabs, and so the index that PageIndex names: the
    // third row gets index 2, kSCurvePage. Moving a page here means changing that enum too.
    const TestPage pages[] = {
        {"梯形速度曲线",
         {{&P::Ed_Vel1, "Ed_Vel1", "速度(mm/s):", "50"},
          {&P::Ed_Acc1, "Ed_Acc1", "加速度(mm/s/s):", "2000"},
          {&P::Ed_S1, "Ed_S1", "最大位移(mm):", "20", &P::Label3, "Label3"},
          {&P::Ed_CycleTime1, "Ed_CycleTime1", "周期(s):", "0.5", &P::Label13, "Label13"}},
         &P::addCoordinateModeChoice,
         &P::Bt_SingleTest1,
         "Bt_SingleTest1",
         "阶跃信号响应测试",
         &P::Bt_SingleTest1Click},
        {"三角形速度曲线",
         {{&P::Ed_Acc2, "Ed_Acc2", "加速度(mm/s/s):", "200"},
          {&P::Ed_CycleTime2, "Ed_CycleTime2", "周期(s):", "1"}},
         nullptr,
         &P::Bt_SingleTest2,
         "Bt_SingleTest2",
         "速度信号响应测试",
         &P::Bt_SingleTest2Click},
        {"S速度曲线",
         {{&P::Ed_Vel3, "Ed_Vel3", "速度(mm/s):", "50"},
          {&P::Ed_MAcc, "Ed_MAcc", "最大加速度(mm/s/s):", "2000"},
          {&P::Ed_Jerk, "Ed_Jerk", "加加速度(mm/s/s):", "200000"},
          {&P::Ed_CycleTime3, "Ed_CycleTime3", "周期(s):", "2"}},
         nullptr,
         &P::Bt_SingleTest3,
         "Bt_SingleTest3",
         "加速度信号响应测试",
         &P::Bt_SingleTest3Click},
        {"正弦波速度曲线",
         {{&P::Ed_Vel4, "Ed_Vel4", "幅值速度(mm/s):", "60"},
          {&P::Ed_CycleTime4, "Ed_CycleTime4", "周期(s):", "4"}}},
        {"位移阶跃响应",
         {{&P::Ed_Vel5, "Ed_Vel5", "速度(mm/s):", "50"},
          {&P::Ed_Acc5, "Ed_Acc5", "加速度(mm/s/s):", "2000"},
          {&P::Ed_Pos5, "Ed_Pos5", "位移(mm):", "20"}},
         nullptr,
         &P::Bt_Singletest4,
         "Bt_Singletest4",
         "位移阶跃信号响应测试",
         &P::Bt_Singletest4Click},
    };
    for (const TestPage& page : pages) {
        addPage(page);
    }
    layout->addWidget(PC_TestMotionSelect);

    auto* runRow = new QHBoxLayout;
    btnRun = makePidButton(group, "btnRun", "连续测试运动开始");
    Bt_TestMtnStop = makePidButton(group, "Bt_TestMtnStop", "连续测试运动停止");
    // testRunning() reads this button's state, so it starts disabled: no test runs yet.
    Bt_TestMtnStop->setEnabled(false);
    connect(btnRun, &QPushButton::clicked, this, &PidTestMotions::btnRunClick);
    connect(Bt_TestMtnStop, &QPushButton::clicked, this, &PidTestMotions::Bt_TestMtnStopClick);
    runRow->addWidget(btnRun);
    runRow->addWidget(Bt_TestMtnStop);
    layout->addLayout(runRow);
    return group;
}

void PidTestMotions::addPage(const TestPage& page) {
    auto* sheet = new QWidget;
    PC_TestMotionSelect->addTab(sheet, QString::fromUtf8(page.caption));
    auto* grid = new QGridLayout(sheet);
    int fields = 0;
    // The bound is tested before the edit, so a full page never reads past the array. The
    // triangle's page stops at index 2 and so has two fields.
    while (fields < kPageRows && page.fields[fields].edit != nullptr) {
        ++fields;
    }
    const std::span<const PageField> shown(page.fields, static_cast<std::size_t>(fields));
    for (const PageField& field : shown) {
        this->*field.edit = makePidEdit(&window(), field.name, field.text);
    }
    int row = 0;
    for (const PageField& field : shown) {
        QLabel* caption = makePidLabel(&window(), QString::fromUtf8(field.label), field.labelName);
        grid->addWidget(caption, row, 0);
        grid->addWidget(this->*field.edit, row, 1);
        if (field.namedLabel != nullptr) {
            this->*field.namedLabel = caption;
        }
        ++row;
    }
    // Has to follow the loops above: addCoordinateModeChoice uses Ed_S1 and Label3, which they
    // set.
    if (page.addMore != nullptr) {
        (this->*page.addMore)(grid);
    }
    if (page.button != nullptr) {
        this->*page.button = makePidButton(&window(), page.buttonName, page.buttonCaption);
        // The row counter now equals the number of fields, so row - 1 is the last field's row: 3
        // on the trapezoid's page, 1 on the triangle's. A page with a button therefore needs at
        // least one field.
        grid->addWidget(this->*page.button, row - 1, 2);
        connect(this->*page.button, &QPushButton::clicked, this, page.click);
    }
    // The empty row below the last field takes the spare height, which keeps the fields together
    // at the top. With three fields that is row 3; a full page has no row left for it.
    if (row < kPageRows) {
        grid->setRowStretch(row, 1);
    }
}

// Starts the page as Cb_CrdMtnClick leaves it for an unchecked box: the distance and its label
// off, the cycle time on. The check box takes row 0 of column 2, clear of the test button in row
// 3.
void PidTestMotions::addCoordinateModeChoice(QGridLayout* grid) {
    Label3->setEnabled(false);
    Ed_S1->setEnabled(false);
    Cb_CrdMtn = new QCheckBox("采用坐标系模式运动", &window());
    Cb_CrdMtn->setObjectName("Cb_CrdMtn");
    // The clicked signal comes from the user's clicks, not from setChecked(), so code that sets
    // the box has to switch the fields itself.
    connect(Cb_CrdMtn, &QCheckBox::clicked, this, &PidTestMotions::Cb_CrdMtnClick);
    grid->addWidget(Cb_CrdMtn, 0, 2);
}

void PidTestMotions::Cb_CrdMtnClick() {
    const bool coordinate = Cb_CrdMtn->isChecked();
    Label3->setEnabled(coordinate);
    Ed_S1->setEnabled(coordinate);
    Label13->setEnabled(!coordinate);
    Ed_CycleTime1->setEnabled(!coordinate);
}

// ---- control states ----

void PidTestMotions::setTestControlsEnabled(bool enabled) {
    PC_TestMotionSelect->setEnabled(enabled);
    btnRun->setEnabled(enabled);
    // A jog is no test: from its start to after its end there is nothing for the stop to stop
    // (and, while the stop offers itself, the plot's cursor reads nothing).
    Bt_TestMtnStop->setEnabled(false);
}

void PidTestMotions::setIdleControls() {
    // Enabling the tab widget alone would not bring these back: Qt keeps a widget that was
    // disabled by itself disabled when its parent is enabled again.
    for (QPushButton* button : {Bt_SingleTest1, Bt_SingleTest2, Bt_SingleTest3, Bt_Singletest4}) {
        button->setEnabled(true);
    }
    Bt_TestMtnStop->setEnabled(false);
    PC_TestMotionSelect->setEnabled(true);
    btnRun->setEnabled(true);
}

void PidTestMotions::setContinuousControlsRunning() {
    btnRun->setEnabled(false);
    // From here testRunning() returns true, until setIdleControls() or setTestControlsEnabled()
    // disables the button.
    Bt_TestMtnStop->setEnabled(true);
    PC_TestMotionSelect->setEnabled(false);
}

void PidTestMotions::disableSingleTestButtons(bool singleTest) {
    for (QPushButton* button : {Bt_SingleTest1, Bt_SingleTest2, Bt_SingleTest3}) {
        button->setEnabled(false);
    }
    if (singleTest) {
        Bt_Singletest4->setEnabled(false);
    }
}

// The button is the only record of a running test kept here. In Qt isEnabled() is also false while
// a parent is disabled, so disabling the whole group would make a running test look ended.
bool PidTestMotions::testRunning() const {
    return Bt_TestMtnStop->isEnabled();
}

} // namespace kelmor
