// A push button that reports the press and the release of the left mouse button, besides its
// click: the XY table jogs while such a button is held and moves one step when it is clicked.
#pragma once

#include <QMouseEvent>
#include <QPushButton>

namespace kelmor {

class TJogButton final : public QPushButton {
    Q_OBJECT
public:
    TJogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QPushButton::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) {
            emit mouseDown();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The jog ends before the click's incremental move is considered.
        if (event->button() == Qt::LeftButton) {
            emit mouseUp();
        }
        QPushButton::mouseReleaseEvent(event);
    }
};

} // namespace kelmor
