// The PID assistant's plot area: a black canvas that the plot tick, the display controls and
// the cursor readout draw on column by column, kept as an image so that what was drawn stays
// until it is drawn over. Drawn with QPainter; a resize keeps the drawing at its place.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kelmor {

class TPIDPlotBox : public QWidget {
    Q_OBJECT
public:
    explicit TPIDPlotBox(QWidget* parent = nullptr);

    void drawLine(int x1, int y1, int x2, int y2, QColor colour);
    // Text in the widget's font, its top at y.
    void drawText(int x, int y, const QString& text, QColor colour);
    // How wide drawText() draws this text.
    int textWidth(const QString& text) const;
    const QImage& canvas() const { return canvas_; }

signals:
    // A press of the left mouse button at this x.
    void pressedAt(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage canvas_;
};

} // namespace kelmor
