// The PID assistant's plot and sampling: the plot area with its display controls and load
// indicator, and the group of the monitored signals with their trace colours, the display rate,
// the axis under test, the clearing, the dump and the recorder's two buttons
// (pid_plot_controls.cpp). A test's start starts the sampling (StartSampling); DrawingTimer's tick
// reads the samples into the store and draws them; a click on the plot reads the samples at its
// column (pid_plot.cpp); the dump writes the store to "DumpData.txt" and the recorder two value
// series (pid_plot_files.cpp).
#pragma once

#include "pid_sample_store.h"
#include "pid_window_part.h"

#include <QColor>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace kelmor {

class TPIDPlotBox;

// The bounds the traces are drawn within, as the test that starts the sampling sets them: the
// two velocities in pulses per servo cycle, the acceleration in pulses per cycle², the two
// positions in pulses.
struct PidPlotScales {
    double ScaleVelMax = 0.0, ScaleVelMin = 0.0, ScaleAccMax = 0.0, ScaleAccMin = 0.0;
    std::int32_t TravelPulses = 0, TravelMinPulses = 0;
};

class PidPlot final : public PidWindowPart {
    Q_OBJECT
public:
    // Words the plot's read may deliver at most.
    static constexpr std::size_t SampleBufferWords = 20000;
    // Samples one tick may hand over; more are discarded as an overload.
    static constexpr int kMostSamplesPerTick = 80;
    static constexpr int kDrawingDelayMs = 8;
    static constexpr int kRecorderIntervalMs = 20;
    static constexpr std::size_t kRecordBufferWords = 100000;
    static constexpr std::size_t kRecordSeriesLength = 9'000'000;

    explicit PidPlot(const PidPartContext& context);

    // The plot area with its display controls beside it, and the group of the monitored signals.
    QWidget* createPlotArea();
    QWidget* createSignalGroup();

    // The axis under test, 1..4.
    int testAxis() const;
    // The signals whose boxes are ticked, as the bits of a signal mask.
    std::uint16_t tickedSignals() const;
    // The trace colours as a showing of the window sets them.
    void setStartColours();
    // The plot's controls in the idle state (signal boxes on, display buttons off, the load
    // indicator green) and while a test runs (signal boxes off, display buttons on).
    void setIdleControls();
    void setRunningControls();
    // The sampling of the signals of this mask starts, the traces drawn within these scales. A
    // display range out of its bounds ends the test's start instead: the timers stop.
    void StartSampling(std::uint16_t signalMask, const PidPlotScales& scales);
    // The plot tick and the recorder stop (the window's closing).
    void stopTimers();

    TPIDPlotBox* plotBox() const { return PB1; }
    QTimer* drawingTimer() const { return DrawingTimer; }
    QTimer* recorderTimer() const { return Timer1; }

    // ---- plot state ----
    PidSampleStore Store;
    PidPlotScales Scales;
    std::int32_t PlotColumn = 0;
    std::int32_t WrapCount = 0;
    std::int32_t PlotOffset = 0;
    double DisplayRange = 0.7;
    std::array<std::int32_t, kPidSignalCount> TraceLastY{};
    std::int64_t RecordCount = 0;
    std::vector<double> RecordSeries1, RecordSeries2;

public slots:
    void Cb_CurrentAxisChange(int index);
    void DrawingTimerTimer();
    void Bt_ShowUpClick();
    void Bt_ShowDownClick();
    void Bt_YZoomIncClick();
    void Bt_YZoomDecClick();
    void Ed_DisplayRangeEnter();
    void Ed_DisplayRangeExit();
    void Bt_DisplayClrClick();
    void X_ZoomClick();
    void PB1MouseDown(int x);
    void FlatButton1Click();
    void Button1Click();
    void Timer1Timer();
    void Button2Click();

protected:
    // The display-range field's entering and leaving.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLoadIndicator(bool overloaded);
    void setDisplayButtonsEnabled(bool enabled);
    // Reads, stores and draws the samples of one plot tick.
    void takeSamples();
    int traceY(int signal, double value) const;
    QColor traceColour(int signal) const;
    void drawTick(int samples);

    TPIDPlotBox* PB1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QPushButton* Bt_ShowUp = nullptr;
    QPushButton* Bt_ShowDown = nullptr;
    QPushButton* Bt_YZoomInc = nullptr;
    QPushButton* Bt_YZoomDec = nullptr;
    QLineEdit* Ed_DisplayRange = nullptr;
    QLabel* Lb_Cpu = nullptr;
    QLabel* Img_CPUStrong = nullptr;
    QLabel* Img_CPUWeak = nullptr;
    QLabel* Lb_StoreNote = nullptr;

    std::array<QCheckBox*, kPidSignalCount> signalBoxes_{};
    std::array<QComboBox*, kPidSignalCount> colourBoxes_{};
    QComboBox* Cb_DisplaySpeed = nullptr;
    QComboBox* Cb_CurrentAxis = nullptr;
    QPushButton* Bt_DisplayClr = nullptr;
    QPushButton* FlatButton1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    QTimer* DrawingTimer = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace kelmor
