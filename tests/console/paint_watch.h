// What a status-bar panel showed on the screen last: the text of a label, or the value of a
// gauge, as of its last paint.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

namespace kelmor::test {

class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
    QString painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Paint) {
            if (auto* label = qobject_cast<QLabel*>(watched_)) {
                painted = label->text();
            } else if (auto* gauge = qobject_cast<QProgressBar*>(watched_)) {
                painted = QString::number(gauge->value());
            }
        }
        return false;
    }

private:
    QWidget* watched_;
};

} // namespace kelmor::test
