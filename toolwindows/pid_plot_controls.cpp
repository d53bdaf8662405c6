// The PID assistant's plot controls: the plot area with its display controls and load indicator,
// the group of the monitored signals with their trace colours, the display rate and the axis under
// test, and these controls as the window's control states switch them.
#include "pid_plot.h"

#include "pid_plot_box.h"
#include "session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelmor {
namespace {

// The load indicator's pictures and the width of the narrow controls beside the plot.
constexpr int kLoadPictureWidth = 22;
constexpr int kLoadPictureHeight = 14;
constexpr int kSideControlWidth = 44;
constexpr int kSideButtonWidth = 36;
constexpr int kCpuFontPixels = 19;
// The display rate's choices: one of every 1..16 samples drawn.
constexpr int kMostSamplesPerColumn = 16;
// An index into the display-rate list, not a rate: index 3 is the entry for one of every 4
// samples.
constexpr int kStartDisplayRate = 3;

// Trace colours as the colour boxes list them.
struct NamedColour {
    const char* name;
    QRgb rgb;
};
// The colour boxes are filled in this order and kStartColours holds indexes into it, so moving an
// entry changes the start colours. The values have no alpha byte; QColor(QRgb) ignores alpha and
// makes them opaque.
constexpr NamedColour kColours[] = {
    {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},  {"Blue", 0x0000FF},
    {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF}, {"Fuchsia", 0xFF00FF}, {"Green", 0x008000},
    {"Olive", 0x808000}, {"Gray", 0x808080},  {"Silver", 0xC0C0C0},  {"Maroon", 0x800000},
};
// The colour each trace starts with, by signal (actual position, actual velocity, actual
// error, profile position, profile velocity, profile acceleration).
constexpr int kStartColours[kPidSignalCount] = {0, 1, 2, 3, 4, 5};

// This table and the three after it are indexed by PidSignal and must keep its order.
constexpr const char* kSignalBoxNames[kPidSignalCount] = {"Cb_APos", "Cb_AVel", "Cb_AErr",
                                                          "Cb_PPos", "Cb_PVel", "Cb_PAcc"};
constexpr const char* kColourBoxNames[kPidSignalCount] = {"Ccb_APos", "Ccb_AVel", "Ccb_AErr",
                                                          "Ccb_PPos", "Ccb_PVel", "Ccb_PAcc"};
constexpr const char* kSignalCaptions[kPidSignalCount] = {"实际位置", "实际速度", "实际误差",
                                                          "规划位置", "规划速度", "规划加速度"};
// Signals 0, 1, 3 and 4 are ticked when the boxes are built, so tickedSignals() then returns 0x1B.
constexpr bool kSignalChecked[kPidSignalCount] = {true, true, false, true, true, false};

// The load indicator's two small pictures: a full and a faint bar.
QPixmap loadPicture(bool strong) {
    // Both pictures have the same size and differ only in colour, green for strong and red
    // otherwise.
    QPixmap picture(kLoadPictureWidth, kLoadPictureHeight);
    picture.fill(strong ? QColor(0, 160, 0) : QColor(200, 0, 0));
    return picture;
}

} // namespace

// The window is the parent of both timers and deletes them. Neither is started here; only their
// intervals and slots are set. The control pointers stay null until createPlotArea() and
// createSignalGroup() have run, so both must come before any method that uses the controls.
PidPlot::PidPlot(const PidPartContext& context) : PidWindowPart(context) {
    DrawingTimer = new QTimer(&window());
    DrawingTimer->setObjectName("DrawingTimer");
    DrawingTimer->setInterval(kDrawingDelayMs);
    Timer1 = new QTimer(&window());
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kRecorderIntervalMs);
    connect(DrawingTimer, &QTimer::timeout, this, &PidPlot::DrawingTimerTimer);
    connect(Timer1, &QTimer::timeout, this, &PidPlot::Timer1Timer);
}

// ---- building ----

QWidget* PidPlot::createPlotArea() {
    auto* area = new QWidget(&window());
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(area);
    panel->setObjectName("FlatPanel3");
    // The selector names this one frame, so the black background is not inherited by the widgets
    // inside it.
    panel->setStyleSheet("QFrame#FlatPanel3 { background: black; }");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    PB1 = new TPIDPlotBox(panel);
    PB1->setObjectName("PB1");
    PB1->setContextMenuPolicy(Qt::CustomContextMenu);
    panelLayout->addWidget(PB1);
    PopupMenu1 = new QMenu(&window());
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* zoom = PopupMenu1->addAction("区间放大");
    zoom->setObjectName("X_Zoom");
    connect(zoom, &QAction::triggered, this, &PidPlot::X_ZoomClick);
    // The position arrives in PB1's own coordinates, while popup() expects screen coordinates.
    connect(PB1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(PB1->mapToGlobal(at)); });
    // pressedAt is emitted for the left button only, so the right click that opens the menu does
    // not read out samples.
    connect(PB1, &TPIDPlotBox::pressedAt, this, &PidPlot::PB1MouseDown);
    // Stretch 1 gives the plot the spare width; the side column takes only what its controls need.
    layout->addWidget(panel, 1);

    auto* side = new QVBoxLayout;
    Bt_ShowUp = makePidButton(area, "Bt_ShowUp", "↑");
    Bt_ShowUp->setToolTip("显示上移");
    Bt_ShowDown = makePidButton(area, "Bt_ShowDown", "↓");
    Bt_ShowDown->setToolTip("显示下移");
    Bt_YZoomInc = makePidButton(area, "Bt_YZoomInc", "+");
    Bt_YZoomInc->setToolTip("垂直方向放大");
    Bt_YZoomDec = makePidButton(area, "Bt_YZoomDec", "-");
    Bt_YZoomDec->setToolTip("垂直方向缩小");
    // The buttons start disabled, as in the idle state; setRunningControls() enables them.
    for (QPushButton* button : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomInc, Bt_YZoomDec}) {
        button->setFixedWidth(kSideButtonWidth);
        button->setEnabled(false);
        side->addWidget(button);
    }
    connect(Bt_ShowUp, &QPushButton::clicked, this, &PidPlot::Bt_ShowUpClick);
    connect(Bt_ShowDown, &QPushButton::clicked, this, &PidPlot::Bt_ShowDownClick);
    connect(Bt_YZoomInc, &QPushButton::clicked, this, &PidPlot::Bt_YZoomIncClick);
    connect(Bt_YZoomDec, &QPushButton::clicked, this, &PidPlot::Bt_YZoomDecClick);
    // The text repeats the start value of DisplayRange in the header; the two have to be changed
    // together.
    Ed_DisplayRange = makePidEdit(&window(), "Ed_DisplayRange", "0.7");
    Ed_DisplayRange->setToolTip("显示占可视区域Y方向上的比例");
    Ed_DisplayRange->setFixedWidth(kSideControlWidth);
    // The field's focus events reach eventFilter(), which calls the enter and exit methods.
    Ed_DisplayRange->installEventFilter(this);
    side->addWidget(Ed_DisplayRange);
    side->addStretch();
    const QString loadHint = "采样过多显示过快会造成采样数据丢失";
    Lb_Cpu = makePidLabel(area, "CPU", "Lb_Cpu");
    QFont cpuFont("Arial");
    cpuFont.setPixelSize(kCpuFontPixels);
    cpuFont.setBold(true);
    Lb_Cpu->setFont(cpuFont);
    Img_CPUStrong = makePidLabel(area, QString(), "Img_CPUStrong");
    Img_CPUStrong->setPixmap(loadPicture(true));
    Img_CPUWeak = makePidLabel(area, QString(), "Img_CPUWeak");
    Img_CPUWeak->setPixmap(loadPicture(false));
    for (QLabel* label : {Lb_Cpu, Img_CPUStrong, Img_CPUWeak}) {
        label->setToolTip(loadHint);
        side->addWidget(label);
    }
    Lb_StoreNote = makePidLabel(area, QString(), "Lb_StoreNote");
    Lb_StoreNote->setWordWrap(true);
    Lb_StoreNote->setFixedWidth(kSideControlWidth);
    side->addWidget(Lb_StoreNote);
    // Only here does the side column get a parent widget. Qt then moves the column's widgets under
    // area, including Ed_DisplayRange, which was made as a child of the window.
    layout->addLayout(side);
    // Hides one of the two pictures before the area is first shown; otherwise both would appear.
    setLoadIndicator(false);
    return area;
}

QWidget* PidPlot::createSignalGroup() {
    auto* group = new QGroupBox("监视信号选择", &window());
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
            // The colour is also stored as the item's data, so it can be read from the box without
            // a lookup by name.
            colours->addItem(QIcon(swatch), colour.name, QColor(colour.rgb));
        }
        signalBoxes_[static_cast<std::size_t>(signal)] = box;
        colourBoxes_[static_cast<std::size_t>(signal)] = colours;
        // Signals fill three rows in two pairs of columns: signal 4 lands in row 1, its tick box
        // in column 2 and its colours in column 3.
        grid->addWidget(box, signal % 3, (signal / 3) * 2);
        grid->addWidget(colours, signal % 3, (signal / 3) * 2 + 1);
    }
    Cb_DisplaySpeed = new QComboBox(group);
    Cb_DisplaySpeed->setObjectName("Cb_DisplaySpeed");
    // The entry at index i stands for one of every i + 1 samples.
    for (int every = 1; every <= kMostSamplesPerColumn; ++every) {
        Cb_DisplaySpeed->addItem(every < 10 ? QString("每%1次采样显示1次").arg(every)
                                            : QString("每%1采样显示1次").arg(every));
    }
    Cb_DisplaySpeed->addItem(QString());
    Cb_DisplaySpeed->setCurrentIndex(kStartDisplayRate);
    Cb_CurrentAxis = new QComboBox(group);
    Cb_CurrentAxis->setObjectName("Cb_CurrentAxis");
    Cb_CurrentAxis->addItems({"1轴", "2轴", "3轴", "4轴"});
    // activated is emitted when the user picks an entry, not on setCurrentIndex(), so selecting an
    // axis from code leaves the card configuration unchanged.
    connect(Cb_CurrentAxis, &QComboBox::activated, this, &PidPlot::Cb_CurrentAxisChange);
    grid->addWidget(makePidLabel(group, "采样显示速度:", "Label14"), 3, 0);
    grid->addWidget(Cb_DisplaySpeed, 3, 1);
    grid->addWidget(makePidLabel(group, "当前测试轴:", "Label15"), 3, 2);
    grid->addWidget(Cb_CurrentAxis, 3, 3);
    Bt_DisplayClr = makePidButton(group, "Bt_DisplayClr", "清除显示");
    FlatButton1 = makePidButton(group, "FlatButton1", "Dump to File");
    // The recorder's two buttons.
    Button1 = makePidButton(group, "Button1", "开始记录");
    Button2 = makePidButton(group, "Button2", "结束记录");
    connect(Bt_DisplayClr, &QPushButton::clicked, this, &PidPlot::Bt_DisplayClrClick);
    connect(FlatButton1, &QPushButton::clicked, this, &PidPlot::FlatButton1Click);
    connect(Button1, &QPushButton::clicked, this, &PidPlot::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &PidPlot::Button2Click);
    grid->addWidget(Bt_DisplayClr, 4, 0);
    grid->addWidget(FlatButton1, 4, 1);
    grid->addWidget(Button1, 4, 2);
    grid->addWidget(Button2, 4, 3);
    return group;
}

// The list starts at index 0 for axis 1, hence the plus one. Adding the entries to the empty box
// selects the first, so the result is 1 until another is chosen.
int PidPlot::testAxis() const {
    return Cb_CurrentAxis->currentIndex() + 1;
}

// Keeps the choice in the current card's configuration, with the same plus one as testAxis().
void PidPlot::Cb_CurrentAxisChange(int index) {
    session().currentCardConfig().CurrentAxis = static_cast<std::uint8_t>(index + 1);
}

// Bit n stands for signal n: with only signals 0 and 3 ticked the mask is 0x01 | 0x08 = 0x09. With
// no box ticked it is 0.
std::uint16_t PidPlot::tickedSignals() const {
    std::uint16_t mask = 0;
    for (int signal = 0; signal < kPidSignalCount; ++signal) {
        if (signalBoxes_[static_cast<std::size_t>(signal)]->isChecked()) {
            mask = static_cast<std::uint16_t>(mask | (1u << signal));
        }
    }
    return mask;
}

// Each call replaces the colours the user has picked since the last one.
void PidPlot::setStartColours() {
    for (int signal = 0; signal < kPidSignalCount; ++signal) {
        colourBoxes_[static_cast<std::size_t>(signal)]->setCurrentIndex(kStartColours[signal]);
    }
}

// ---- control states ----

void PidPlot::setIdleControls() {
    for (QCheckBox* box : signalBoxes_) {
        box->setEnabled(true);
    }
    setDisplayButtonsEnabled(false);
    // Takes back an overload shown during the last test.
    setLoadIndicator(false);
}

// Locking the signal boxes keeps the ticks as they were when the test started. The colour boxes
// and the load indicator are left as they are.
void PidPlot::setRunningControls() {
    for (QCheckBox* box : signalBoxes_) {
        box->setEnabled(false);
    }
    setDisplayButtonsEnabled(true);
}

void PidPlot::setDisplayButtonsEnabled(bool enabled) {
    for (QPushButton* button : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomDec, Bt_YZoomInc}) {
        button->setEnabled(enabled);
    }
}

// Exactly one picture is visible at a time: Img_CPUStrong, the green one, in the normal state and
// Img_CPUWeak, the red one, on overload. The label's colour follows.
void PidPlot::setLoadIndicator(bool overloaded) {
    Lb_Cpu->setStyleSheet(overloaded ? "color: #FF0000;" : "color: #008000;");
    Img_CPUStrong->setVisible(!overloaded);
    Img_CPUWeak->setVisible(overloaded);
}

// Stopping an idle timer does nothing, so this may be called in any state. The stored samples and
// the recorded series are kept.
void PidPlot::stopTimers() {
    DrawingTimer->stop();
    Timer1->stop();
}

// Runs before the field itself handles the event, so the enter and exit methods see it in its
// state before the focus change.
bool PidPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ed_DisplayRange) {
        if (event->type() == QEvent::FocusIn) {
            Ed_DisplayRangeEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Only when the focus goes to another control: a message box taking it (the
            // range message itself) is not leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The reason can be read because a FocusOut event is always a QFocusEvent.
            // PopupFocusReason covers popups such as the field's own context menu, after which
            // editing goes on.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                Ed_DisplayRangeExit();
            }
        }
    }
    // False passes the event on; the field needs its focus events to show the cursor and accept
    // typing.
    return false;
}

} // namespace kelmor
