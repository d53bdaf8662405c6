/*
 * Collects all drawing in an off-screen image that paintEvent() copies to the widget, so a repaint
 * needs no knowledge of what was drawn.
 */
#include "pid_plot_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelmor {

TPIDPlotBox::TPIDPlotBox(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    // paintEvent() covers the whole widget, as the canvas is never smaller than it, so Qt need not
    // erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    canvas_ = QImage(1, 1, QImage::Format_RGB32);
    canvas_.fill(Qt::black);
}

void TPIDPlotBox::drawLine(int x1, int y1, int x2, int y2, QColor colour) {
    QPainter painter(&canvas_);
    painter.setPen(colour);
    painter.drawLine(x1, y1, x2, y2);
    update();
}

void TPIDPlotBox::drawText(int x, int y, const QString& text, QColor colour) {
    QPainter painter(&canvas_);
    painter.setFont(font());
    painter.setPen(colour);
    // QPainter places text by its baseline; the ascent turns the top y into that.
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
    update();
}

int TPIDPlotBox::textWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text);
}

void TPIDPlotBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void TPIDPlotBox::resizeEvent(QResizeEvent* event) {
    // The larger of each dimension is kept: a 300x200 canvas in a widget resized to 250x400
    // becomes 300x400, so shrinking cuts nothing off.
    QImage grown(event->size().expandedTo(canvas_.size()), QImage::Format_RGB32);
    grown.fill(Qt::black);
    QPainter painter(&grown);
    painter.drawImage(0, 0, canvas_);
    painter.end();
    canvas_ = grown;
    QWidget::resizeEvent(event);
}

void TPIDPlotBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit pressedAt(static_cast<int>(event->position().x()));
    }
    QWidget::mousePressEvent(event);
}

} // namespace kelmor
