// The about window's animation: our own drawing of a spindle turning over a table that moves
// to and fro, 180 frames played from the start again and again while the window is shown.
#pragma once

#include <QWidget>

class QTimer;

namespace kelmor {

class TMachineAnimation final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 180;
    static constexpr int kFrameIntervalMs = 40;

    explicit TMachineAnimation(QWidget* parent = nullptr);
    int frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    int frame_ = 0;
};

} // namespace kelmor
