// The PID tuning assistant: sets the servo-loop gains of one axis of the servo card, jogs it,
// runs test motions on it and plots its sampled signals. The window is made of three parts, each
// a unit of its own with its controls and their handlers:
//   - the jog (pid_jog.h): the Inc and Dec buttons and the arrow keys;
//   - the test motions (pid_test_motions.h): the test pages, the single tests and the continuous
//     test's start and stop, every start along one course over a table of tests
//     (pid_test_starts.cpp);
//   - the plot and its sampling (pid_plot.h): the plot area and its display controls, the
//     monitored signals and the axis under test, the cursor readout, the dump and the recorder.
// The window itself makes the parts and lays out their areas with the gain fields, switches their
// controls together in the control states, and hands the card over and back: modal, while it is
// shown it owns the card: its showing stops the status frame's poll and resets and sets up the
// card, its closing resets and closes the card and runs the main window's first-show sequence
// again.
//
// Its window texts are Chinese in both editions; its messages follow the edition.
#pragma once

#include "pid_window_part.h"
#include "tool_form.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTimer;

namespace kelmor {

class PidJog;
class PidPlot;
class PidTestMotions;
class TPIDPlotBox;

class TPIDForm final : public TToolForm, public PidPartHost {
    Q_OBJECT
public:
    explicit TPIDForm(const ToolWindowContext& context);
    ~TPIDForm() override;

    bool showsModally() const override { return true; }

    // The parts, for callers that run their handlers directly.
    PidJog& jog() const { return *jog_; }
    PidTestMotions& testMotions() const { return *motions_; }
    PidPlot& plot() const { return *plot_; }
    TPIDPlotBox* plotBox() const;
    QTimer* mtnTimer() const;
    QTimer* stopTimer() const;
    QTimer* drawingTimer() const;
    QTimer* recorderTimer() const;

    // ---- window state ----
    bool PIDWrittenOk = false;
    bool PIDKeysActive = false;

    // PidPartHost.
    int testAxis() const override;
    bool keysActive() const override { return PIDKeysActive; }
    void setKeysActive(bool active) override { PIDKeysActive = active; }
    bool writeGains() override;
    void resetCard() override;
    std::uint16_t tickedSignals() const override;
    void DisableTestControls() override;
    // The pages and the start button; the stop button stays disabled, as no test runs.
    void EnableTestControls() override;
    void setIdleState() override;
    void setRunningState(bool singleTest) override;
    bool testRunning() const override;
    void stopTestTimers() override;
    void endTestIfAxisInAlarm() override;
    void stopSampling() override;

public slots:
    void Bt_WritePIDClick();
    void Bt_ReadPIDClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void changeEvent(QEvent* event) override;

private:
    // The plot and the gain fields above, the test group, the jog panel and the signal group
    // below; the whole scrolls when the screen is smaller than the window's designed size.
    void buildControls();
    QWidget* createGainArea();

    QLineEdit* Ed_Kp = nullptr;
    QLineEdit* Ed_Ki = nullptr;
    QLineEdit* Ed_Kd = nullptr;
    QLineEdit* Ed_Kaff = nullptr;
    QLineEdit* Ed_Kvff = nullptr;
    QLineEdit* Ed_ILmt = nullptr;
    QLineEdit* Ed_ELmt = nullptr;
    QLineEdit* Ed_OutLmt = nullptr;
    QLineEdit* Ed_Bias = nullptr;
    QPushButton* Bt_ReadPID = nullptr;
    QPushButton* Bt_WritePID = nullptr;

    std::unique_ptr<PidTestMotions> motions_;
    std::unique_ptr<PidPlot> plot_;
    std::unique_ptr<PidJog> jog_;
};

} // namespace kelmor
