// A timer that runs only while a widget is shown: animations and blinking texts need no
// steps while nobody can see them.
#pragma once

class QTimer;
class QWidget;

namespace kelmor {

// Starts the timer whenever the widget is shown and stops it whenever it is hidden.
void runWhileShown(QTimer* timer, QWidget* widget);

} // namespace kelmor
