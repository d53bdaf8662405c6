#include "blinking_label.h"

#include <QTimer>

namespace kelmor {

TBlinkingLabel::TBlinkingLabel(const QString& text, int intervalMs, QWidget* parent)
    : QLabel(text, parent), text_(text), timer_(new QTimer(this)) {
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        shown_ = !shown_;
        // The label keeps its place; only the text comes and goes.
        setText(shown_ ? text_ : QString());
    });
}

void TBlinkingLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    timer_->start();
}

void TBlinkingLabel::hideEvent(QHideEvent* event) {
    timer_->stop();
    QLabel::hideEvent(event);
}

} // namespace kelmor
