/*
 * Ties a timer to a widget's visibility through an event filter that the widget owns as its Qt
 * child.
 */
#include "shown_timer.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kelmor {
namespace {

class ShownTimerFilter final : public QObject {
public:
    ShownTimerFilter(QTimer* timer, QWidget* widget) : QObject(widget), timer_(timer) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            timer_->start();
        } else if (event->type() == QEvent::Hide) {
            timer_->stop();
        }
        // False lets the widget handle the event too.
        return false;
    }

private:
    // Not owned: it has to exist as long as the widget can be shown or hidden.
    QTimer* timer_;
};

} // namespace

void runWhileShown(QTimer* timer, QWidget* widget) {
    widget->installEventFilter(new ShownTimerFilter(timer, widget));
}

} // namespace kelmor
