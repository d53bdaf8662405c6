/*
 * Paints a control loop by hand with QPainter, from the widget's current size alone, so nothing is
 * kept between paints. Horizontal positions are fractions of the width, and the main row and the
 * feedback line are fractions of the height, while boxes, circles and arrow heads keep fixed pixel
 * sizes. The box and circle helpers return their rectangles, and the connecting arrows take their
 * ends from these, so the shapes have to be drawn before the arrows.
 */
#include "pid_servo_diagram.h"

#include <QLineF>
#include <QPainter>

namespace kelmor {
namespace {

constexpr int kMinimumWidth = 300;
constexpr int kMinimumHeight = 110;

} // namespace

ServoStructureDiagram::ServoStructureDiagram(QWidget* parent) : QWidget(parent) {
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

void ServoStructureDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    // At the minimum height of 110 the row lies at 38.5, so a box spans 22.5 to 54.5 and stays
    // clear of the feedback line at 88.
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
        // Runs backwards from the tip because setLength and setAngle keep a line's first point:
        // both wings then start at the arrow's end.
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

} // namespace kelmor
