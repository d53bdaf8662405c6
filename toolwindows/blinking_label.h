// A label that shows and hides its text in turn, for the picture windows.
#pragma once

#include <QLabel>

class QTimer;

namespace kelmor {

class TBlinkingLabel final : public QLabel {
    Q_OBJECT
public:
    TBlinkingLabel(const QString& text, int intervalMs, QWidget* parent = nullptr);

private:
    QString text_;
    QTimer* timer_;
    bool shown_ = true;
};

} // namespace kelmor
