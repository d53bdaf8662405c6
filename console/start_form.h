// The splash window shown while the program starts: the stored picture and "Now loading...".
#pragma once

#include <QWidget>

class QCloseEvent;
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

    // Whether the operator closed the window (a window manager's close, Alt+F4) while the
    // program was loading. Close requests the window system has already delivered are taken
    // first: the window would otherwise go with the request unread, and the program would
    // come up although the operator closed it.
    bool closeRequested();

signals:
    // The operator closed the window; also after it was hidden, for a close the window manager
    // sent just before.
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeRequested_ = false;
    QLabel* Image1;
    QLabel* Label1;
};
