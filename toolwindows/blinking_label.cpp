#include "blinking_label.h"

#include "shown_timer.h"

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
    runWhileShown(timer_, this);
}

} // namespace kelmor
