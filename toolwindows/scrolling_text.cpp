/*
 * A timer drives step(), which moves offset_ and requests a repaint; paintEvent() then draws the
 * whole text at that offset, and textHeight() tells both how tall the wrapped text is.
 */
#include "scrolling_text.h"

#include "shown_timer.h"

#include <QPainter>
#include <QTimer>

namespace kelmor {
namespace {
constexpr int kMargin = 6;
const QColor kTextColour(Qt::yellow);
const QColor kPanelColour(Qt::black);
} // namespace

TScrollingText::TScrollingText(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), timer_(new QTimer(this)) {
    setObjectName("ScrollingText");
    timer_->setInterval(kStepIntervalMs);
    connect(timer_, &QTimer::timeout, this, &TScrollingText::step);
    runWhileShown(timer_, this);
}

int TScrollingText::textHeight() const {
    // Measured afresh on each call, with the width and flags paintEvent() draws with, so the
    // height follows a resized panel.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, width() - 2 * kMargin, 100000),
                                                    Qt::AlignLeft | Qt::TextWordWrap, text_);
    return bounds.height();
}

void TScrollingText::step() {
    --offset_;
    // Once the text has left at the top it comes in again from the bottom.
    if (offset_ < -textHeight()) {
        // With a 200-pixel panel and 300 pixels of text, offset_ goes from -301 to 200.
        offset_ = height();
    }
    update();
}

void TScrollingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColour);
    painter.setPen(kTextColour);
    painter.drawText(QRect(kMargin, offset_, width() - 2 * kMargin, textHeight()),
                     Qt::AlignLeft | Qt::TextWordWrap, text_);
}

} // namespace kelmor
