// The splash window shown while the program starts: the stored picture and "Now loading...".
#pragma once

#include <QWidget>

class QLabel;

class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget* parent = nullptr);

private:
    QLabel* Image1;
    QLabel* Label1;
};
