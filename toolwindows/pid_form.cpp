#include "pid_form.h"

#include "number_entry.h"
#include "operator_dialogs.h"
#include "pid_plot_box.h"
#include "qx820.h"
#include "session.h"
#include "status_frame.h"
#include "text_set.h"

#include "platform/clock.h"
#include "platform/message_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelmor {
namespace {

constexpr int kDesignedWidth = 1032;
constexpr int kDesignedHeight = 748;
constexpr int kFontPixels = 11;
// A field is never narrower than a value of this many digits, inside its frame and margins: on a
// small screen the window scrolls rather than cutting the values off.
constexpr int kFieldDigits = 7;
constexpr int kFieldFrameAndMargins = 10;
constexpr std::uint32_t kResetPauseMs = 500;
constexpr std::uint32_t kStatusPauseMs = 10;
constexpr std::uint32_t kJogStopPauseMs = 50;
// Gains and limits are unsigned 16-bit words on the card and take 0..32768 (sent as their low
// 16 bits). The bias is a signed word: 32768 would arrive as the full negative bias, so it
// stops at 32767.
constexpr std::int32_t kLargestGain = 32768;
constexpr std::int32_t kLargestBias = 32767;
constexpr std::int32_t kJogTarget = 99999999;
constexpr double kMicro = 1e-6;

// The gain fields as the structure diagram shows them, with their captions and defaults.
struct GainField {
    const char* caption;
    const char* name;
    const char* text;
};
constexpr GainField kGainFields[] = {
    {"Kp", "Ed_Kp", "20"},        {"Ki", "Ed_Ki", "10"},
    {"Kd", "Ed_Kd", "20"},        {"Kaff", "Ed_Kaff", "0"},
    {"Kvff", "Ed_Kvff", "0"},     {"ILmt", "Ed_ILmt", "32767"},
    {"ELmt", "Ed_ELmt", "32767"}, {"OutLmt", "Ed_OutLmt", "32767"},
    {"Bias", "Ed_Bias", "0"},
};

// Trace colours as the colour boxes list them.
struct NamedColour {
    const char* name;
    QRgb rgb;
};
constexpr NamedColour kColours[] = {
    {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},  {"Blue", 0x0000FF},
    {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF}, {"Fuchsia", 0xFF00FF}, {"Green", 0x008000},
    {"Olive", 0x808000}, {"Gray", 0x808080},  {"Silver", 0xC0C0C0},  {"Maroon", 0x800000},
};
// The colour each trace starts with, by signal (actual position, actual velocity, actual
// error, profile position, profile velocity, profile acceleration).
constexpr int kStartColours[kPidSignalCount] = {0, 1, 2, 3, 4, 5};

constexpr const char* kSignalBoxNames[kPidSignalCount] = {"Cb_APos", "Cb_AVel", "Cb_AErr",
                                                          "Cb_PPos", "Cb_PVel", "Cb_PAcc"};
constexpr const char* kColourBoxNames[kPidSignalCount] = {"Ccb_APos", "Ccb_AVel", "Ccb_AErr",
                                                          "Ccb_PPos", "Ccb_PVel", "Ccb_PAcc"};
constexpr const char* kSignalCaptions[kPidSignalCount] = {"实际位置", "实际速度", "实际误差",
                                                          "规划位置", "规划速度", "规划加速度"};
constexpr bool kSignalChecked[kPidSignalCount] = {true, true, false, true, true, false};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name != nullptr) {
        label->setObjectName(name);
    }
    return label;
}

// The load indicator's two small pictures: a full and a faint bar.
QPixmap loadPicture(bool strong) {
    QPixmap picture(22, 14);
    picture.fill(strong ? QColor(0, 160, 0) : QColor(200, 0, 0));
    return picture;
}

// The servo control structure under the gain fields: the position error through the PID
// terms, the feed-forward terms and the bias added, the output limited and sent to the motor,
// the encoder closing the loop. Its words are Chinese in both editions, like the window's other
// texts; the gains keep the names of their fields.
class ServoStructureDiagram : public QWidget {
public:
    explicit ServoStructureDiagram(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 110); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        const double row = h * 0.35;
        const auto box = [&](double x, double width, const QString& text) {
            const QRectF rect(x * w, row - 16, width * w, 32);
            painter.setBrush(QColor(0xDD, 0xE8, 0xF4));
            painter.drawRect(rect);
            painter.drawText(rect, Qt::AlignCenter, text);
            return rect;
        };
        const auto circle = [&](double x) {
            const QRectF rect(x * w - 9, row - 9, 18, 18);
            painter.setBrush(Qt::white);
            painter.drawEllipse(rect);
            painter.drawText(rect, Qt::AlignCenter, "Σ");
            return rect;
        };
        const auto arrow = [&](QPointF from, QPointF to) {
            painter.drawLine(from, to);
            const QLineF back(to, from);
            QLineF wing = back;
            wing.setLength(6);
            wing.setAngle(back.angle() + 25);
            painter.drawLine(wing);
            wing.setAngle(back.angle() - 25);
            painter.drawLine(wing);
        };
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, row - 20), "规划位置");
        const QRectF error = circle(0.12);
        const QRectF pid = box(0.22, 0.2, "Kp, Ki, Kd");
        const QRectF sum = circle(0.52);
        const QRectF limit = box(0.6, 0.14, "OutLmt");
        const QRectF motor = box(0.8, 0.18, "电机");
        arrow(QPointF(0, row), QPointF(error.left(), row));
        arrow(QPointF(error.right(), row), QPointF(pid.left(), row));
        arrow(QPointF(pid.right(), row), QPointF(sum.left(), row));
        arrow(QPointF(sum.right(), row), QPointF(limit.left(), row));
        arrow(QPointF(limit.right(), row), QPointF(motor.left(), row));
        // Feed-forward and bias into the sum.
        painter.drawText(QPointF(0.36 * w, 14), "Kvff·v  Kaff·a  Bias");
        arrow(QPointF(0.52 * w, 18), QPointF(0.52 * w, sum.top()));
        // The encoder's feedback.
        const double feedback = h * 0.8;
        painter.drawLine(QPointF(motor.center().x(), motor.bottom()),
                         QPointF(motor.center().x(), feedback));
        painter.drawLine(QPointF(motor.center().x(), feedback), QPointF(0.12 * w, feedback));
        arrow(QPointF(0.12 * w, feedback), QPointF(0.12 * w, error.bottom()));
        painter.drawText(QPointF(0.45 * w, feedback - 4), "编码器");
        painter.drawText(QPointF(0.14 * w, error.bottom() + 14), "ILmt, ELmt");
    }
};

} // namespace

void showPidWarning(const char* english, unsigned buttons) {
    operatorDialogs().messageBox(T(english), QApplication::applicationDisplayName(),
                                 buttons | qxplatform::kMbIconWarning);
}

ToolWindowUnit* createPIDForm(const ToolWindowContext& context) {
    return new TPIDForm(context);
}

TPIDForm::TPIDForm(const ToolWindowContext& context) : TToolForm(context, "PIDForm") {
    setWindowTitle("PID 调节");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    QFont font("Arial");
    font.setPixelSize(kFontPixels);
    setFont(font);
    resize(kDesignedWidth, kDesignedHeight);
    setWindowState(Qt::WindowMaximized);

    MtnTimer = new QTimer(this);
    MtnTimer->setObjectName("MtnTimer");
    StopTimer = new QTimer(this);
    StopTimer->setObjectName("StopTimer");
    DrawingTimer = new QTimer(this);
    DrawingTimer->setObjectName("DrawingTimer");
    DrawingTimer->setInterval(kDrawingDelayMs);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kRecorderIntervalMs);
    connect(MtnTimer, &QTimer::timeout, this, &TPIDForm::MtnTimerTimer);
    connect(StopTimer, &QTimer::timeout, this, &TPIDForm::StopTimerTimer);
    connect(DrawingTimer, &QTimer::timeout, this, &TPIDForm::DrawingTimerTimer);
    connect(Timer1, &QTimer::timeout, this, &TPIDForm::Timer1Timer);

    buildControls();
    // FormCreate.
    TestDirection = true;
    PIDLeftKeyHeld = PIDRightKeyHeld = SingleTestMode = false;
    WrapCount = 0;
    qApp->installEventFilter(this);
}

QLineEdit* TPIDForm::addEdit(const char* name, const char* text) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), this);
    edit->setObjectName(name);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(kFieldDigits, '0')) +
                          kFieldFrameAndMargins);
    return edit;
}

void TPIDForm::buildControls() {
    auto* top = new QHBoxLayout;
    top->addWidget(buildPlotArea(), 1);
    top->addWidget(buildGainArea());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildTestArea(), 1);
    auto* jog = new QFrame(this);
    jog->setObjectName("FlatPanel2");
    jog->setFrameShape(QFrame::StyledPanel);
    jog->setToolTip("手动调整当前轴位置");
    auto* jogLayout = new QVBoxLayout(jog);
    Bt_XInc = makeButton(jog, "Bt_XInc", "Inc");
    Bt_XDec = makeButton(jog, "Bt_XDec", "Dec");
    jogLayout->addWidget(Bt_XInc);
    jogLayout->addWidget(Bt_XDec);
    jogLayout->addStretch();
    connect(Bt_XInc, &QPushButton::pressed, this, &TPIDForm::Bt_XIncMouseDown);
    connect(Bt_XDec, &QPushButton::pressed, this, &TPIDForm::Bt_XDecMouseDown);
    connect(Bt_XInc, &QPushButton::released, this, &TPIDForm::Bt_XIncMouseUp);
    connect(Bt_XDec, &QPushButton::released, this, &TPIDForm::Bt_XIncMouseUp);
    bottom->addWidget(jog);
    bottom->addWidget(buildSignalArea());
    // The controls scroll when the screen is smaller than the window's designed size.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QWidget* TPIDForm::buildPlotArea() {
    auto* area = new QWidget(this);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(area);
    panel->setObjectName("FlatPanel3");
    panel->setStyleSheet("QFrame#FlatPanel3 { background: black; }");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    PB1 = new TPIDPlotBox(panel);
    PB1->setObjectName("PB1");
    PB1->setContextMenuPolicy(Qt::CustomContextMenu);
    panelLayout->addWidget(PB1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* zoom = PopupMenu1->addAction("区间放大");
    zoom->setObjectName("X_Zoom");
    connect(zoom, &QAction::triggered, this, &TPIDForm::X_ZoomClick);
    connect(PB1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(PB1->mapToGlobal(at)); });
    connect(PB1, &TPIDPlotBox::pressedAt, this, &TPIDForm::PB1MouseDown);
    layout->addWidget(panel, 1);

    auto* side = new QVBoxLayout;
    Bt_ShowUp = makeButton(area, "Bt_ShowUp", "↑");
    Bt_ShowUp->setToolTip("显示上移");
    Bt_ShowDown = makeButton(area, "Bt_ShowDown", "↓");
    Bt_ShowDown->setToolTip("显示下移");
    Bt_YZoomInc = makeButton(area, "Bt_YZoomInc", "+");
    Bt_YZoomInc->setToolTip("垂直方向放大");
    Bt_YZoomDec = makeButton(area, "Bt_YZoomDec", "-");
    Bt_YZoomDec->setToolTip("垂直方向缩小");
    for (QPushButton* button : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomInc, Bt_YZoomDec}) {
        button->setFixedWidth(36);
        button->setEnabled(false);
        side->addWidget(button);
    }
    connect(Bt_ShowUp, &QPushButton::clicked, this, &TPIDForm::Bt_ShowUpClick);
    connect(Bt_ShowDown, &QPushButton::clicked, this, &TPIDForm::Bt_ShowDownClick);
    connect(Bt_YZoomInc, &QPushButton::clicked, this, &TPIDForm::Bt_YZoomIncClick);
    connect(Bt_YZoomDec, &QPushButton::clicked, this, &TPIDForm::Bt_YZoomDecClick);
    Ed_DisplayRange = addEdit("Ed_DisplayRange", "0.7");
    Ed_DisplayRange->setToolTip("显示占可视区域Y方向上的比例");
    Ed_DisplayRange->setFixedWidth(44);
    Ed_DisplayRange->installEventFilter(this);
    side->addWidget(Ed_DisplayRange);
    side->addStretch();
    const QString loadHint = "采样过多显示过快会造成采样数据丢失";
    Lb_Cpu = makeLabel(area, "CPU", "Lb_Cpu");
    QFont cpuFont("Arial");
    cpuFont.setPixelSize(19);
    cpuFont.setBold(true);
    Lb_Cpu->setFont(cpuFont);
    Img_CPUStrong = makeLabel(area, QString(), "Img_CPUStrong");
    Img_CPUStrong->setPixmap(loadPicture(true));
    Img_CPUWeak = makeLabel(area, QString(), "Img_CPUWeak");
    Img_CPUWeak->setPixmap(loadPicture(false));
    for (QLabel* label : {Lb_Cpu, Img_CPUStrong, Img_CPUWeak}) {
        label->setToolTip(loadHint);
        side->addWidget(label);
    }
    Lb_StoreNote = makeLabel(area, QString(), "Lb_StoreNote");
    Lb_StoreNote->setWordWrap(true);
    Lb_StoreNote->setFixedWidth(44);
    side->addWidget(Lb_StoreNote);
    layout->addLayout(side);
    setLoadIndicator(false);
    return area;
}

QWidget* TPIDForm::buildGainArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = makeLabel(area, "SERVO CONTROL STRUCTURE", "Label3D1");
    QFont titleFont("Arial");
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet("color: olive;");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // The servo control structure: the loop's terms with their gain fields.
    auto* image = new QFrame(area);
    image->setObjectName("Image1");
    image->setFrameShape(QFrame::Box);
    image->setStyleSheet("QFrame#Image1 { background: #f4f4ec; }");
    auto* grid = new QGridLayout(image);
    std::array<QLineEdit*, std::size(kGainFields)> edits{};
    int row = 0;
    for (const GainField& gain : kGainFields) {
        QLineEdit* edit = addEdit(gain.name, gain.text);
        edit->setFixedWidth(64);
        edits[static_cast<std::size_t>(row)] = edit;
        grid->addWidget(makeLabel(image, gain.caption), row / 3, (row % 3) * 2);
        grid->addWidget(edit, row / 3, (row % 3) * 2 + 1);
        ++row;
    }
    Ed_Kp = edits[0];
    Ed_Ki = edits[1];
    Ed_Kd = edits[2];
    Ed_Kaff = edits[3];
    Ed_Kvff = edits[4];
    Ed_ILmt = edits[5];
    Ed_ELmt = edits[6];
    Ed_OutLmt = edits[7];
    Ed_Bias = edits[8];
    grid->addWidget(new ServoStructureDiagram(image), 3, 0, 1, 6);
    layout->addWidget(image);
    auto* buttons = new QHBoxLayout;
    Bt_ReadPID = makeButton(area, "Bt_ReadPID", "读取控制卡参数");
    Bt_WritePID = makeButton(area, "Bt_WritePID", "参数发给控制卡");
    connect(Bt_ReadPID, &QPushButton::clicked, this, &TPIDForm::Bt_ReadPIDClick);
    connect(Bt_WritePID, &QPushButton::clicked, this, &TPIDForm::Bt_WritePIDClick);
    buttons->addWidget(Bt_ReadPID);
    buttons->addWidget(Bt_WritePID);
    layout->addLayout(buttons);
    layout->addStretch();
    return area;
}

QWidget* TPIDForm::buildTestArea() {
    auto* group = new QGroupBox("测试运动选择", this);
    group->setObjectName("FlatGroupBox1");
    auto* layout = new QVBoxLayout(group);
    auto* hint = makeLabel(group, "开始进行测试运动前,工作台应靠近负向极限位置", "Label12");
    QFont hintFont("宋体");
    hintFont.setPixelSize(16);
    hintFont.setBold(true);
    hint->setFont(hintFont);
    hint->setStyleSheet("color: blue;");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    PC_TestMotionSelect = new QTabWidget(group);
    PC_TestMotionSelect->setObjectName("PC_TestMotionSelect");
    auto addPage = [this](const char* caption) {
        auto* page = new QWidget;
        PC_TestMotionSelect->addTab(page, QString::fromUtf8(caption));
        return new QGridLayout(page);
    };
    auto addField = [this](QGridLayout* grid, int row, const char* label, QLineEdit* edit,
                           QLabel** labelOut = nullptr) {
        QLabel* caption = makeLabel(this, QString::fromUtf8(label));
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        if (labelOut != nullptr) {
            *labelOut = caption;
        }
    };
    QGridLayout* page0 = addPage("梯形速度曲线");
    Ed_Vel1 = addEdit("Ed_Vel1", "50");
    Ed_Acc1 = addEdit("Ed_Acc1", "2000");
    Ed_S1 = addEdit("Ed_S1", "20");
    Ed_CycleTime1 = addEdit("Ed_CycleTime1", "0.5");
    addField(page0, 0, "速度(mm/s):", Ed_Vel1);
    addField(page0, 1, "加速度(mm/s/s):", Ed_Acc1);
    addField(page0, 2, "最大位移(mm):", Ed_S1, &Label3);
    addField(page0, 3, "周期(s):", Ed_CycleTime1, &Label13);
    Label3->setObjectName("Label3");
    Label13->setObjectName("Label13");
    Label3->setEnabled(false);
    Ed_S1->setEnabled(false);
    Cb_CrdMtn = new QCheckBox("采用坐标系模式运动", this);
    Cb_CrdMtn->setObjectName("Cb_CrdMtn");
    connect(Cb_CrdMtn, &QCheckBox::clicked, this, &TPIDForm::Cb_CrdMtnClick);
    page0->addWidget(Cb_CrdMtn, 0, 2);
    Bt_SingleTest1 = makeButton(this, "Bt_SingleTest1", "阶跃信号响应测试");
    page0->addWidget(Bt_SingleTest1, 3, 2);

    QGridLayout* page1 = addPage("三角形速度曲线");
    Ed_Acc2 = addEdit("Ed_Acc2", "200");
    Ed_CycleTime2 = addEdit("Ed_CycleTime2", "1");
    addField(page1, 0, "加速度(mm/s/s):", Ed_Acc2);
    addField(page1, 1, "周期(s):", Ed_CycleTime2);
    Bt_SingleTest2 = makeButton(this, "Bt_SingleTest2", "速度信号响应测试");
    page1->addWidget(Bt_SingleTest2, 1, 2);
    page1->setRowStretch(2, 1);

    QGridLayout* page2 = addPage("S速度曲线");
    Ed_Vel3 = addEdit("Ed_Vel3", "50");
    Ed_MAcc = addEdit("Ed_MAcc", "2000");
    Ed_Jerk = addEdit("Ed_Jerk", "200000");
    Ed_CycleTime3 = addEdit("Ed_CycleTime3", "2");
    addField(page2, 0, "速度(mm/s):", Ed_Vel3);
    addField(page2, 1, "最大加速度(mm/s/s):", Ed_MAcc);
    addField(page2, 2, "加加速度(mm/s/s):", Ed_Jerk);
    addField(page2, 3, "周期(s):", Ed_CycleTime3);
    Bt_SingleTest3 = makeButton(this, "Bt_SingleTest3", "加速度信号响应测试");
    page2->addWidget(Bt_SingleTest3, 3, 2);

    QGridLayout* page3 = addPage("正弦波速度曲线");
    Ed_Vel4 = addEdit("Ed_Vel4", "60");
    Ed_CycleTime4 = addEdit("Ed_CycleTime4", "4");
    addField(page3, 0, "幅值速度(mm/s):", Ed_Vel4);
    addField(page3, 1, "周期(s):", Ed_CycleTime4);
    page3->setRowStretch(2, 1);

    QGridLayout* page4 = addPage("位移阶跃响应");
    Ed_Vel5 = addEdit("Ed_Vel5", "50");
    Ed_Acc5 = addEdit("Ed_Acc5", "2000");
    Ed_Pos5 = addEdit("Ed_Pos5", "20");
    addField(page4, 0, "速度(mm/s):", Ed_Vel5);
    addField(page4, 1, "加速度(mm/s/s):", Ed_Acc5);
    addField(page4, 2, "位移(mm):", Ed_Pos5);
    Bt_Singletest4 = makeButton(this, "Bt_Singletest4", "位移阶跃信号响应测试");
    page4->addWidget(Bt_Singletest4, 2, 2);
    page4->setRowStretch(3, 1);
    layout->addWidget(PC_TestMotionSelect);

    connect(Bt_SingleTest1, &QPushButton::clicked, this, &TPIDForm::Bt_SingleTest1Click);
    connect(Bt_SingleTest2, &QPushButton::clicked, this, &TPIDForm::Bt_SingleTest2Click);
    connect(Bt_SingleTest3, &QPushButton::clicked, this, &TPIDForm::Bt_SingleTest3Click);
    connect(Bt_Singletest4, &QPushButton::clicked, this, &TPIDForm::Bt_Singletest4Click);

    auto* runRow = new QHBoxLayout;
    btnRun = makeButton(group, "btnRun", "连续测试运动开始");
    Bt_TestMtnStop = makeButton(group, "Bt_TestMtnStop", "连续测试运动停止");
    Bt_TestMtnStop->setEnabled(false);
    connect(btnRun, &QPushButton::clicked, this, &TPIDForm::btnRunClick);
    connect(Bt_TestMtnStop, &QPushButton::clicked, this, &TPIDForm::Bt_TestMtnStopClick);
    runRow->addWidget(btnRun);
    runRow->addWidget(Bt_TestMtnStop);
    layout->addLayout(runRow);
    return group;
}

QWidget* TPIDForm::buildSignalArea() {
    auto* group = new QGroupBox("监视信号选择", this);
    group->setObjectName("FlatGroupBox2");
    auto* grid = new QGridLayout(group);
    for (int signal = 0; signal < kPidSignalCount; ++signal) {
        auto* box = new QCheckBox(QString::fromUtf8(kSignalCaptions[signal]), group);
        box->setObjectName(kSignalBoxNames[signal]);
        box->setChecked(kSignalChecked[signal]);
        auto* colours = new QComboBox(group);
        colours->setObjectName(kColourBoxNames[signal]);
        for (const NamedColour& colour : kColours) {
            QPixmap swatch(12, 12);
            swatch.fill(QColor(colour.rgb));
            colours->addItem(QIcon(swatch), colour.name, QColor(colour.rgb));
        }
        signalBoxes_[static_cast<std::size_t>(signal)] = box;
        colourBoxes_[static_cast<std::size_t>(signal)] = colours;
        grid->addWidget(box, signal % 3, (signal / 3) * 2);
        grid->addWidget(colours, signal % 3, (signal / 3) * 2 + 1);
    }
    Cb_DisplaySpeed = new QComboBox(group);
    Cb_DisplaySpeed->setObjectName("Cb_DisplaySpeed");
    for (int every = 1; every <= 16; ++every) {
        Cb_DisplaySpeed->addItem(every < 10 ? QString("每%1次采样显示1次").arg(every)
                                            : QString("每%1采样显示1次").arg(every));
    }
    Cb_DisplaySpeed->addItem(QString());
    Cb_DisplaySpeed->setCurrentIndex(3);
    Cb_CurrentAxis = new QComboBox(group);
    Cb_CurrentAxis->setObjectName("Cb_CurrentAxis");
    Cb_CurrentAxis->addItems({"1轴", "2轴", "3轴", "4轴"});
    connect(Cb_CurrentAxis, &QComboBox::activated, this, &TPIDForm::Cb_CurrentAxisChange);
    grid->addWidget(makeLabel(group, "采样显示速度:", "Label14"), 3, 0);
    grid->addWidget(Cb_DisplaySpeed, 3, 1);
    grid->addWidget(makeLabel(group, "当前测试轴:", "Label15"), 3, 2);
    grid->addWidget(Cb_CurrentAxis, 3, 3);
    Bt_DisplayClr = makeButton(group, "Bt_DisplayClr", "清除显示");
    FlatButton1 = makeButton(group, "FlatButton1", "Dump to File");
    // The recorder's two buttons.
    Button1 = makeButton(group, "Button1", "开始记录");
    Button2 = makeButton(group, "Button2", "结束记录");
    connect(Bt_DisplayClr, &QPushButton::clicked, this, &TPIDForm::Bt_DisplayClrClick);
    connect(FlatButton1, &QPushButton::clicked, this, &TPIDForm::FlatButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TPIDForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPIDForm::Button2Click);
    grid->addWidget(Bt_DisplayClr, 4, 0);
    grid->addWidget(FlatButton1, 4, 1);
    grid->addWidget(Button1, 4, 2);
    grid->addWidget(Button2, 4, 3);
    return group;
}

int TPIDForm::testAxis() const {
    return Cb_CurrentAxis->currentIndex() + 1;
}

// ---- opening and closing ----

void TPIDForm::FormShow() {
    // Maximised: the whole work area of its screen, also where no window manager places it.
    if (QScreen* shownOn = screen()) {
        setGeometry(shownOn->availableGeometry());
    }
    for (const GainField& gain : kGainFields) {
        findChild<QLineEdit*>(gain.name)->setText(gain.text);
    }
    if (TStatusFrm* status = host().statusFrame()) {
        status->timer()->stop();
    }
    resetCard();
    TCardConfig& card = session().currentCardConfig();
    QX_EncSns(card.EncoderSense);
    QX_LmtSns(card.LimitSense);
    for (std::uint16_t axis : {2, 3, 4, 1}) {
        QX_Axis(axis);
        QX_DrvRst();
        QX_SetIntrMsk(0);
        QX_ClrSts();
    }
    QX_AuStpOn();
    QX_LmtsOn();
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    qxplatform::sleepMilliseconds(kStatusPauseMs);
    std::uint16_t status = 0;
    QX_GetSts(&status);
    Bt_XInc->setEnabled((status & stsPosLmtTriggered) == 0);
    Bt_XDec->setEnabled((status & stsNegLmtTriggered) == 0);
    Bt_WritePIDClick();
    for (int signal = 0; signal < kPidSignalCount; ++signal) {
        colourBoxes_[static_cast<std::size_t>(signal)]->setCurrentIndex(kStartColours[signal]);
    }
}

void TPIDForm::resetCard() {
    QX_Reset();
    qxplatform::sleepMilliseconds(kResetPauseMs);
    // The reset put the card back to its own servo cycle; the window converts millimetres and
    // seconds with the configured one, so the card runs at that again (as after start-up).
    QX_SetSmplTm(session().currentCardConfig().SampleTime);
}

void TPIDForm::FormClose() {
    MtnTimer->stop();
    DrawingTimer->stop();
    StopTimer->stop();
    Timer1->stop();
    QX_Reset();
    QX_Close();
    qxplatform::sleepMilliseconds(kResetPauseMs);
    host().runFirstShowAgain();
    // The whole idle state, so that a window closed during a test opens again with its
    // signal boxes usable.
    setIdleState();
    if (TStatusFrm* status = host().statusFrame()) {
        status->timer()->start();
    }
    PIDKeysActive = false;
    PIDLeftKeyHeld = PIDRightKeyHeld = false;
    jogKey_.forget();
}

void TPIDForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            PIDKeysActive = true; // FormActivate
        } else {
            // The keys belong to the window that has the keyboard now (a question of this
            // window, another program): an arrow pressed there starts no jog behind it, and a
            // held key's release goes there, so the jog stops here instead of running on until
            // the axis meets its limit.
            PIDKeysActive = false;
            jogKey_.forget();
            if (PIDLeftKeyHeld || PIDRightKeyHeld) {
                Bt_XIncMouseUp();
                PIDLeftKeyHeld = PIDRightKeyHeld = false;
            }
        }
    }
    TToolForm::changeEvent(event);
}

// ---- gains ----

void TPIDForm::Bt_WritePIDClick() {
    PIDWrittenOk = false;
    QLineEdit* const fields[] = {Ed_Kp,   Ed_Ki,   Ed_Kd,   Ed_Kaff,  Ed_Kvff,
                                 Ed_ILmt, Ed_ELmt, Ed_Bias, Ed_OutLmt};
    std::array<std::int32_t, std::size(fields)> values{};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (!ReadIntEdit(fields[i], values[i])) {
            return;
        }
    }
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::int32_t largest = fields[i] == Ed_Bias ? kLargestBias : kLargestGain;
        if (!CheckIntRange(0, largest, values[i])) {
            fields[i]->setFocus();
            return;
        }
    }
    const auto word = [&values](std::size_t i) { return static_cast<std::uint16_t>(values[i]); };
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_SetKp(word(0));
    QX_SetKi(word(1));
    QX_SetKd(word(2));
    QX_SetKaff(word(3));
    QX_SetKvff(word(4));
    QX_SetMtrBias(static_cast<std::int16_t>(values[7]));
    QX_SetILmt(word(5));
    QX_SetMtrLmt(word(8));
    QX_SetPosErr(word(6));
    QX_Update();
    if (QX_AxisOn() != crOk) {
        showPlainMessage(T("Axis on failed"));
    } else {
        PIDWrittenOk = true;
    }
}

void TPIDForm::Bt_ReadPIDClick() {
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    using Getter = TCardResult (*)(std::uint16_t*);
    const std::pair<Getter, QLineEdit*> reads[] = {
        {QX_GetKp, Ed_Kp},        {QX_GetKi, Ed_Ki},         {QX_GetKd, Ed_Kd},
        {QX_GetKaff, Ed_Kaff},    {QX_GetKvff, Ed_Kvff},     {QX_GetILmt, Ed_ILmt},
        {QX_GetMtrBias, Ed_Bias}, {QX_GetMtrLmt, Ed_OutLmt}, {QX_GetPosErr, Ed_ELmt},
    };
    for (const auto& [getter, edit] : reads) {
        std::uint16_t word = 0;
        getter(&word);
        edit->setText(QString::number(word));
    }
}

void TPIDForm::Cb_CurrentAxisChange(int index) {
    session().currentCardConfig().CurrentAxis = static_cast<std::uint8_t>(index + 1);
}

void TPIDForm::Cb_CrdMtnClick() {
    const bool coordinate = Cb_CrdMtn->isChecked();
    Label3->setEnabled(coordinate);
    Ed_S1->setEnabled(coordinate);
    Label13->setEnabled(!coordinate);
    Ed_CycleTime1->setEnabled(!coordinate);
}

// ---- jogging ----

void TPIDForm::jogStart(std::int32_t target) {
    DisableTestControls();
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_AxisOff();
    QX_DrvRst();
    QX_AxisOn();
    QX_ClrSts();
    QX_LmtsOn();
    Bt_WritePIDClick();
    if (!PIDWrittenOk) {
        operatorDialogs().messageBox(T("Error in writing PID parameters"),
                                     QApplication::applicationDisplayName(),
                                     qxplatform::kMbOk | qxplatform::kMbIconError);
        return;
    }
    const AxisLimits limits = limitsOf(testAxis());
    const TMachineParams& machine = session().MachineParams;
    QX_PrflT();
    QX_SetAcc(machine.ManualAcc * limits.K * limits.Ts * limits.Ts * kMicro * kMicro);
    QX_SetVel(machine.ManualVel * limits.K * limits.Ts * kMicro);
    QX_SetPos(target);
    QX_Update();
}

void TPIDForm::Bt_XIncMouseDown() {
    jogStart(kJogTarget);
}

void TPIDForm::Bt_XDecMouseDown() {
    jogStart(-kJogTarget);
}

void TPIDForm::Bt_XIncMouseUp() {
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_SmthStp();
    QX_Update();
    QX_ClrSts();
    qxplatform::sleepMilliseconds(kJogStopPauseMs);
    std::uint16_t status = 0;
    QX_GetSts(&status);
    Bt_XInc->setEnabled((status & stsPosLmtTriggered) == 0);
    Bt_XDec->setEnabled((status & stsNegLmtTriggered) == 0);
    EnableTestControls();
}

bool TPIDForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ed_DisplayRange) {
        if (event->type() == QEvent::FocusIn) {
            Ed_DisplayRangeEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Only when the focus goes to another control: a message box taking it (the
            // range message itself) is not leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                Ed_DisplayRangeExit();
            }
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        return PIDArrowKeyHook(*static_cast<QKeyEvent*>(event));
    }
    return false;
}

bool TPIDForm::PIDArrowKeyHook(const QKeyEvent& key) {
    const bool left = key.key() == Qt::Key_Left;
    if (!left && key.key() != Qt::Key_Right) {
        return false;
    }
    // In a field or a list the keys edit the field or choose, and jog nothing.
    const bool keysActive = PIDKeysActive && isVisible() && !takesArrowKeys(focusWidget());
    bool& held = left ? PIDLeftKeyHeld : PIDRightKeyHeld;
    switch (jogKey_.step(key, keysActive)) {
    case HeldJogKey::Step::PassOn: return false;
    case HeldJogKey::Step::Take: break;
    case HeldJogKey::Step::StartJog: {
        QPushButton* jog = left ? Bt_XDec : Bt_XInc;
        if (jog->isEnabled()) {
            held = true;
            jog->setFocus();
            if (left) {
                Bt_XDecMouseDown();
            } else {
                Bt_XIncMouseDown();
            }
        }
        break;
    }
    case HeldJogKey::Step::EndJog:
        if (held) {
            Bt_XIncMouseUp();
            held = false;
        }
        break;
    }
    return true;
}

// ---- control states ----

void TPIDForm::ShowZeroParamMessage() {
    operatorDialogs().messageBox(T("Motion parameter contains 0 value, please input correct value"),
                                 QApplication::applicationDisplayName(),
                                 qxplatform::kMbOk | qxplatform::kMbIconError);
}

void TPIDForm::DisableTestControls() {
    PC_TestMotionSelect->setEnabled(false);
    btnRun->setEnabled(false);
    Bt_TestMtnStop->setEnabled(false);
}

void TPIDForm::EnableTestControls() {
    PC_TestMotionSelect->setEnabled(true);
    btnRun->setEnabled(true);
    Bt_TestMtnStop->setEnabled(true);
}

void TPIDForm::setSignalBoxesEnabled(bool enabled) {
    for (QCheckBox* box : signalBoxes_) {
        box->setEnabled(enabled);
    }
}

void TPIDForm::setLoadIndicator(bool overloaded) {
    Lb_Cpu->setStyleSheet(overloaded ? "color: #FF0000;" : "color: #008000;");
    Img_CPUStrong->setVisible(!overloaded);
    Img_CPUWeak->setVisible(overloaded);
}

void TPIDForm::setIdleState() {
    Bt_XDec->setEnabled(true);
    Bt_XInc->setEnabled(true);
    setSignalBoxesEnabled(true);
    for (QPushButton* button : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomDec, Bt_YZoomInc}) {
        button->setEnabled(false);
    }
    setLoadIndicator(false);
    for (QPushButton* button : {Bt_SingleTest1, Bt_SingleTest2, Bt_SingleTest3, Bt_Singletest4}) {
        button->setEnabled(true);
    }
    Bt_TestMtnStop->setEnabled(false);
    PC_TestMotionSelect->setEnabled(true);
    btnRun->setEnabled(true);
}

std::uint16_t TPIDForm::tickedSignals() const {
    std::uint16_t mask = 0;
    for (int signal = 0; signal < kPidSignalCount; ++signal) {
        if (signalBoxes_[static_cast<std::size_t>(signal)]->isChecked()) {
            mask = static_cast<std::uint16_t>(mask | (1u << signal));
        }
    }
    return mask;
}

void TPIDForm::setRunningState(bool singleTest) {
    btnRun->setEnabled(false);
    Bt_TestMtnStop->setEnabled(true);
    PC_TestMotionSelect->setEnabled(false);
    Bt_XDec->setEnabled(false);
    Bt_XInc->setEnabled(false);
    setSignalBoxesEnabled(false);
    for (QPushButton* button : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomDec, Bt_YZoomInc}) {
        button->setEnabled(true);
    }
    for (QPushButton* button : {Bt_SingleTest1, Bt_SingleTest2, Bt_SingleTest3}) {
        button->setEnabled(false);
    }
    if (singleTest) {
        Bt_Singletest4->setEnabled(false);
    }
    StartSampling();
}

} // namespace kelmor
