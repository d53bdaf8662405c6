/*
 * Asks the operator whether a test that would carry the axis one way overall may go on, with
 * velocity and displacement curves to illustrate it. Both figures are painted once, while the
 * window is built; ask() then chooses the visible one, clears the answer and runs the window
 * modally. The button handlers store the answer in PIDWarningContinue and close the window, which
 * lets ask() return it.
 */
#include "pid_warning_form.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelmor {
namespace {

constexpr int kClientWidth = 646;
constexpr int kClientHeight = 420;
constexpr int kFigureWidth = 613;
constexpr int kFigureHeight = 291;
constexpr int kNoticeMs = 4800;
constexpr int kBlinkMs = 200;

// The two figures: velocity and displacement over time, for a test that drifts one way
// (Figure A) and for one that swings about its start (Figure B).
QPixmap drawFigure(bool drifting) {
    QPixmap figure(kFigureWidth, kFigureHeight);
    figure.fill(Qt::white);
    QPainter painter(&figure);
    painter.setRenderHint(QPainter::Antialiasing);
    const int half = kFigureHeight / 2;
    painter.setPen(Qt::gray);
    painter.drawLine(10, half / 2, kFigureWidth - 10, half / 2);
    // With half at 145, the zero lines lie at y = 72 and y = 253; the lower one sits deep in its
    // half to leave room for the displacement above it.
    painter.drawLine(10, half + half * 3 / 4, kFigureWidth - 10, half + half * 3 / 4);
    painter.setPen(Qt::black);
    painter.drawText(12, 16, drifting ? "Figure A  v(t)" : "Figure B  v(t)");
    painter.drawText(12, half + 16, "s(t)");
    QPolygonF velocity, position;
    double s = 0.0;
    const int steps = kFigureWidth - 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps * 4.0; // four half periods
        // The whole part of t gives the direction and the fraction the time since the last
        // reversal: t = 2.25 is forward, a quarter into the third half period.
        const double phase = t - std::floor(t);
        const bool forward = static_cast<int>(t) % 2 == 0;
        // Drifting: the acceleration is too small to reverse within a half period.
        const double ramp = drifting ? std::min(1.0, phase * 1.2) : std::min(1.0, phase * 8.0);
        double v = forward ? ramp : -ramp;
        if (drifting) {
            // The 0.8 parts cancel over two half periods and the 0.2 remains, so the displacement
            // gains ground each cycle: v climbs from 0.2 to 1.0, then falls from 0.2 to -0.6.
            v = forward ? 0.2 + 0.8 * ramp : 0.2 - 0.8 * ramp;
        }
        s += v;
        velocity << QPointF(20 + i, half / 2 - v * half * 0.4);
        // s is a plain sum of samples; 4.0 / steps turns it into an integral over t, so the
        // curve's height does not depend on the sample count. A half period at full velocity would
        // rise 145 * 0.6 = 87 pixels, subtracted because y grows downwards.
        position << QPointF(20 + i, half + half * 3 / 4 - s * half * 0.6 / steps * 4.0);
    }
    painter.setPen(QPen(Qt::blue, 2));
    painter.drawPolyline(velocity);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawPolyline(position);
    return figure;
}

QLabel* figureLabel(QWidget* parent, const char* name, bool drifting) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(drawFigure(drifting));
    label->setFixedSize(kFigureWidth, kFigureHeight);
    return label;
}

} // namespace

ToolWindowUnit* createPIDWarningForm(const ToolWindowContext& context) {
    return new TPIDWarningForm(context);
}

TPIDWarningForm::TPIDWarningForm(const ToolWindowContext& context)
    : TToolForm(context, "PIDWarningForm") {
    setWindowTitle("提示");
    setFixedSize(kClientWidth, kClientHeight);
    Warn1 = figureLabel(this, "Warn1", true);
    Warn2 = figureLabel(this, "Warn2", false);
    auto* label1 = new QLabel("当前的运动参数设置能会使轴总体上向一个方向运动。", this);
    label1->setObjectName("Label1");
    QFont bold;
    bold.setPixelSize(16);
    bold.setBold(true);
    label1->setFont(bold);
    label1->setStyleSheet("color: purple;");
    auto* label2 = new QLabel("你会获得同Figure A类似的速度和位移曲线。", this);
    label2->setObjectName("Label2");
    auto* label3 = new QLabel("增加测试运动的加速度可以获得同Figure B类似的速度和位移曲线。", this);
    label3->setObjectName("Label3");
    BUBlinkingLabel1 = new QLabel("是否确定让轴总体上向一个方向运动？", this);
    BUBlinkingLabel1->setObjectName("BUBlinkingLabel1");
    BUBlinkingLabel1->hide();
    auto* back = new QPushButton("重新设置运动参数", this);
    back->setObjectName("FlatButton2");
    // With auto-default off on both buttons, Enter does not press either of them in a dialog.
    back->setAutoDefault(false);
    auto* carryOn = new QPushButton("继续", this);
    carryOn->setObjectName("FlatButton1");
    carryOn->setAutoDefault(false);
    connect(carryOn, &QPushButton::clicked, this, &TPIDWarningForm::FlatButton1Click);
    connect(back, &QPushButton::clicked, this, &TPIDWarningForm::FlatButton2Click);

    auto* layout = new QVBoxLayout(this);
    // The 646-pixel window has room for only one 613-pixel figure. Both can share this row because
    // a hidden widget takes no space in a layout, and ask() hides one.
    auto* figures = new QHBoxLayout;
    figures->addWidget(Warn1);
    figures->addWidget(Warn2);
    layout->addLayout(figures);
    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addWidget(label3);
    layout->addWidget(BUBlinkingLabel1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(carryOn);
    layout->addLayout(buttons);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kNoticeMs);
    connect(Timer1, &QTimer::timeout, this, &TPIDWarningForm::Timer1Timer);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(kBlinkMs);
}

bool TPIDWarningForm::ask(bool firstFigure) {
    Warn1->setVisible(firstFigure);
    Warn2->setVisible(!firstFigure);
    PIDWarningContinue = false;
    // Blocks the caller until the window closes, while a nested event loop keeps handling the
    // program's other timers and events.
    exec();
    return PIDWarningContinue;
}

void TPIDWarningForm::FormShow() {
    Timer1->start();
}

void TPIDWarningForm::FormClose() {
    Timer1->stop();
    blinkTimer_->stop();
}

void TPIDWarningForm::Timer1Timer() {
    // A QTimer repeats until stopped, so this makes it fire once per start.
    Timer1->stop();
    blinkTimer_->stop();
}

void TPIDWarningForm::FlatButton1Click() {
    PIDWarningContinue = true;
    close();
}

void TPIDWarningForm::FlatButton2Click() {
    PIDWarningContinue = false;
    close();
}

} // namespace kelmor
