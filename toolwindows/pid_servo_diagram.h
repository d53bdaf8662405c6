// The PID assistant's picture of the servo control structure, under the gain fields.
#pragma once

#include <QWidget>

namespace kelmor {

// The servo control structure under the gain fields: the position error through the PID
// terms, the feed-forward terms and the bias added, the output limited and sent to the motor,
// the encoder closing the loop. Its words are Chinese in both editions, like the window's other
// texts; the gains keep the names of their fields.
class ServoStructureDiagram : public QWidget {
public:
    explicit ServoStructureDiagram(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelmor
