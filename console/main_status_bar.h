// The main window's status bar: eight panels in a row (the progress gauge, four texts, the
// Num Lock indicator, the caret's column and the clock).
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class QProgressBar;
class QTimer;

class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 8;
    static constexpr int kGaugePanel = 0;
    static constexpr int kNumLockPanel = 4;
    static constexpr int kClockPanel = 7;

    explicit TMainStatusBar(QWidget* parent = nullptr);

    // Text of a text panel (1, 2, 3, 5, 6); the gauge, indicator and clock keep their own.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    void setProgress(int percent);
    int progress() const;

protected:
    // Follows the Num Lock state from the keypad keys the program receives: Qt does not tell
    // the state itself, but a keypad key arrives as a digit only while Num Lock is on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTime();
    void showNumLock(bool on);

    QProgressBar* gauge_;
    std::array<QLabel*, kPanelCount> labels_{};
    QTimer* clock_;
};
