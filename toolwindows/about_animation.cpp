/*
 * Draws the machine from a single frame number. The timer moves frame_ on by one and asks for a
 * repaint, and paintEvent turns the number into a phase from which both the table's place and the
 * spindle's angle follow, so no other state is kept between frames.
 */
#include "about_animation.h"

#include "shown_timer.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace kelmor {
namespace {
constexpr int kSpokes = 6;
constexpr double kTableTravel = 0.25; // of the width, to each side
} // namespace

// The timer has this widget as its parent and is deleted with it.
TMachineAnimation::TMachineAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName("Animate1");
    timer_->setInterval(kFrameIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        // The number runs from 0 to 179 and back to 0; at 40 ms a frame one round takes 7.2
        // seconds.
        frame_ = (frame_ + 1) % kFrameCount;
        update();
    });
    runWhileShown(timer_, this);
}

void TMachineAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.fillRect(area, QColor("#dfe7ef"));
    const double phase = 2.0 * std::numbers::pi * frame_ / kFrameCount;

    // Bed and a table moving to and fro under the spindle.
    const double bedTop = area.height() * 0.78;
    painter.fillRect(QRectF(0, bedTop, area.width(), area.height() - bedTop), QColor("#3d4852"));
    const double tableWidth = area.width() * 0.4;
    // At frame 45 the sine is 1 and the left edge lies at 0.3 + 0.25 = 0.55 of the width, so the
    // right edge reaches 0.95 and the table stays inside the widget.
    const double tableX =
        (area.width() - tableWidth) / 2 + std::sin(phase) * area.width() * kTableTravel;
    painter.fillRect(QRectF(tableX, bedTop - 14, tableWidth, 14), QColor("#c9ced3"));
    painter.fillRect(QRectF(tableX + tableWidth * 0.3, bedTop - 30, tableWidth * 0.4, 16),
                     QColor("#a8773f"));

    // Column and head.
    const double centre = area.width() / 2;
    painter.fillRect(QRectF(centre - 50, 10, 100, 24), QColor("#2a5f88"));
    painter.fillRect(QRectF(centre - 22, 34, 44, 50), QColor("#e2e6ea"));

    // The turning spindle: a wheel whose spokes show the rotation.
    const QPointF hub(centre, 100);
    const double radius = 16;
    painter.setPen(QPen(QColor("#1f2a33"), 2));
    painter.setBrush(QColor("#f0b429"));
    painter.drawEllipse(hub, radius, radius);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Four whole turns per round bring the wheel back to its start at frame 0 without a jump.
        // It turns 8 degrees a frame, with spokes 60 degrees apart.
        const double angle = phase * 4 + spoke * 2.0 * std::numbers::pi / kSpokes;
        painter.drawLine(hub, hub + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
    painter.fillRect(QRectF(centre - 3, hub.y() + radius, 6, bedTop - 32 - hub.y() - radius),
                     QColor("#7d8791"));
}

} // namespace kelmor
