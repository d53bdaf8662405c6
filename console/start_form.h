// The splash window shown while the program starts: the stored picture and "Now loading...".
#pragma once

#include <QWidget>

class QLabel;

class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget* parent = nullptr);

    // Shows the window centred on the screen and returns once it is on the screen with its
    // picture painted: the window system maps a new window a little later, and a painting
    // before that goes nowhere. The program's windows are created only afterwards, while it
    // stands there. Waits at most a second for a window system that never shows it.
    void showPainted();

private:
    QLabel* Image1;
    QLabel* Label1;
};
