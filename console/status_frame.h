// The status frame docked at the main window's right edge: every 30 ms it polls the current
// card and shows the axes' status bits, profile modes and positions, or the coordinate status
// and profile point, and the digital inputs while the I/O window is shown.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QTabWidget;
class QTimer;

// The values of the last poll; each keeps its last value when its read fails.
struct TStatusPollValues {
    std::array<std::uint16_t, 4> status{}; // axes 1 to 4
    std::array<std::uint16_t, 4> mode{};
    std::array<std::int32_t, 4> position{};
    std::uint16_t crdStatus = 0;
    std::array<double, 4> profilePoint{}; // X, Y, Z, A
    std::uint16_t inputs = 0;
};

class TStatusFrm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameWidth = 246;
    static constexpr int kPollIntervalMs = 30;

    explicit TStatusFrm(QWidget* parent = nullptr);

    QTimer* timer() const { return Timer1; }
    QTabWidget* pages() const { return PageControl1; }
    const TStatusPollValues& values() const { return values_; }
    // The I/O window's sixteen input indicators, coloured while it is shown (nullptr entries,
    // an unset list and indicators deleted since with their window are skipped).
    void setInputIndicators(const std::array<QLabel*, 16>& indicators);

    // The loop row names what the card type closes (1 the servo loop, 2..4 the pulse output).
    void applyCardTypeLayout(std::uint8_t cardType);

    // Colours one indicator: red when its bit is set, grey when clear.
    static void paintIndicator(QLabel* indicator, bool set);

public slots:
    // One poll of the current card.
    void Timer1Timer();

signals:
    // The axis page or the coordinate page became the shown one.
    void TabSheet_AxisStsShow();
    void TabSheet_CrdStsShow();

private:
    struct StatusRow {
        std::uint16_t mask; // the row's bit of the axis status word
        std::array<QLabel*, 4> indicators;
    };
    enum ProfileIndicator { kPrflT, kPrflS, kPrflV, kPrflG, kPrflC, kProfileCount };

    QWidget* createAxisPage();
    QWidget* createCrdPage();
    void readAxisWords();
    void showAxisPage();
    void showCrdPage();
    void showInputs();
    void ShowStatusBits(const StatusRow& row);
    void ShowProfileMode(std::uint16_t mode, const std::array<QLabel*, kProfileCount>& indicators);

    QTabWidget* PageControl1;
    QWidget* TabSheet_CrdSts;
    QWidget* TabSheet_AxisSts;
    QTimer* Timer1;
    std::vector<StatusRow> statusRows_;
    std::array<std::array<QLabel*, kProfileCount>, 4> profileIndicators_{};
    std::array<QLabel*, 4> positionLabels_{};
    std::array<QLabel*, 11> crdIndicators_{};
    QLabel* loopCaption_ = nullptr; // the axis page's "Loop Closed" row
    std::array<QLabel*, 4> crdPositionLabels_{};
    std::array<QPointer<QLabel>, 16> inputIndicators_{};
    TStatusPollValues values_;
};
