// The main window's status bar: eight panels in a row (the progress gauge, four texts, the
// Num Lock indicator, the caret's column and the clock). Each panel keeps its place and width
// whatever it shows; toolbar and menu hints never take the bar over.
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
    static constexpr int kReportPanel = 1;
    static constexpr int kNumLockPanel = 4;
    static constexpr int kClockPanel = 7;

    explicit TMainStatusBar(QWidget* parent = nullptr);

    // Text of a text panel (1, 2, 3, 5, 6); the gauge, indicator and clock keep their own.
    // The new text is painted at once: a command-file run keeps the GUI thread busy, and the
    // line it runs must show before its call.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    void setProgress(int percent);
    int progress() const;
    // The panel's widget: the gauge for panel 0, a label for the others.
    QWidget* panel(int panel) const;

protected:
    // Follows the Num Lock state from the keypad keys the program receives (Qt does not tell
    // the state itself, but a keypad key arrives as a digit only while Num Lock is on), and
    // keeps hints off the bar: the main window would show them in place of every panel.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTime();
    void showNumLock(bool on);
    // Each panel as wide as its longest text in the current font, and never narrower than
    // its designed width.
    void fitPanels();
    // On a narrow window the two interrupt panels give way, down to their texts, so that the
    // report panel keeps its designed width for the call it shows.
    void shareWidthWithReportPanel();

    QProgressBar* gauge_;
    std::array<QLabel*, kPanelCount> labels_{};
    // Each fixed panel's width: the designed one widened to its text, and its text's alone.
    std::array<int, kPanelCount> fullWidths_{};
    std::array<int, kPanelCount> textWidths_{};
    QTimer* clock_;
};
