// A panel of text that scrolls upwards by one pixel per step and starts again from below once
// it has passed: the about window's description.
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace kelmor {

class TScrollingText final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepIntervalMs = 30;

    TScrollingText(const QString& text, QWidget* parent = nullptr);
    // The text's top edge relative to the panel's top.
    int offset() const { return offset_; }
    void step();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textHeight() const;

    QString text_;
    QTimer* timer_;
    int offset_ = 0;
};

} // namespace kelmor
