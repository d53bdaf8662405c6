// The PID tuning assistant: sets the servo-loop gains of one axis of the servo card, jogs it,
// runs test motions on it (pid_test_motions.cpp) and plots its sampled signals with a cursor
// readout, a dump and a recorder (pid_plot.cpp). Modal; while it is shown it owns the card:
// its showing stops the status frame's poll and resets and sets up the card, its closing
// resets and closes the card and runs the main window's first-show sequence again.
//
// Its window texts are Chinese in both editions; its messages follow the edition.
#pragma once

#include "held_jog_key.h"
#include "pid_sample_store.h"
#include "pid_warning_calls.h"
#include "qx820.h"
#include "tool_form.h"

#include <QColor>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace kelmor {

class TPIDPlotBox;

// The assistant's warning box, in the edition's text, with an OK button or the buttons given.
void showPidWarning(const char* english, unsigned buttons = 0);

class TPIDForm : public TToolForm {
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

    explicit TPIDForm(const ToolWindowContext& context);

    bool showsModally() const override { return true; }

    // ---- window state ----
    bool PIDWrittenOk = false;
    bool PIDKeysActive = false;
    bool PIDLeftKeyHeld = false;
    bool PIDRightKeyHeld = false;
    bool SingleTestMode = false;
    bool TestDirection = true;
    // The next reversal of a continuous test ends its first stretch.
    bool FirstStretch = false;
    std::uint16_t SignalMask = 0;
    std::int16_t WordsPerSample = 0;
    double TestPeriod = 0.0;
    double TestVel = 0.0, TestAcc = 0.0, TestMaxAcc = 0.0, TestJerk = 0.0;
    double TestDistance = 0.0;
    double TestTravel = 0.0, TestTravelMin = 0.0;
    std::int32_t TravelPulses = 0, TravelMinPulses = 0;
    double ScaleVelMax = 0.0, ScaleVelMin = 0.0, ScaleAccMax = 0.0, ScaleAccMin = 0.0;

    // ---- plot state ----
    PidSampleStore Store;
    std::int32_t PlotColumn = 0;
    std::int32_t WrapCount = 0;
    std::int32_t PlotOffset = 0;
    double DisplayRange = 0.7;
    std::array<std::int32_t, kPidSignalCount> TraceLastY{};
    std::int64_t RecordCount = 0;
    std::vector<double> RecordSeries1, RecordSeries2;

    TPIDPlotBox* plotBox() const { return PB1; }
    QTimer* mtnTimer() const { return MtnTimer; }
    QTimer* stopTimer() const { return StopTimer; }
    QTimer* drawingTimer() const { return DrawingTimer; }
    QTimer* recorderTimer() const { return Timer1; }
    // The axis under test, 1..4.
    int testAxis() const;

public slots:
    void Bt_WritePIDClick();
    void Bt_ReadPIDClick();
    void Cb_CurrentAxisChange(int index);
    void Cb_CrdMtnClick();
    void Bt_XIncMouseDown();
    void Bt_XDecMouseDown();
    void Bt_XIncMouseUp();

    // Test motions.
    void btnRunClick();
    void Bt_TestMtnStopClick();
    void Bt_SingleTest1Click();
    void Bt_SingleTest2Click();
    void Bt_SingleTest3Click();
    void Bt_Singletest4Click();
    void MtnTimerTimer();
    void StopTimerTimer();

    // Plot, display controls, cursor, dump, recorder.
    void StartSampling();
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
    void FormShow() override;
    void FormClose() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildPlotArea();
    QWidget* buildGainArea();
    QWidget* buildTestArea();
    QWidget* buildSignalArea();
    QLineEdit* addEdit(const char* name, const char* text);

    // The arrow-key hook: looks at every key the application takes. The Left and Right keys it
    // takes for a jog (their press, repeats and release) reach no control: true for those.
    bool PIDArrowKeyHook(const QKeyEvent& key);
    void jogStart(std::int32_t target);
    // QX_Reset and its pause, then the card back on the configured servo cycle.
    void resetCard();
    void ShowZeroParamMessage();
    void DisableTestControls();
    void EnableTestControls();
    void setIdleState();
    void setRunningState(bool singleTest);
    void setLoadIndicator(bool overloaded);
    void setSignalBoxesEnabled(bool enabled);
    // The signals whose boxes are ticked, as the bits of SignalMask.
    std::uint16_t tickedSignals() const;

    // Test-motion helpers.
    struct AxisLimits {
        double K, VL, AL, TL, cycleMin, cycleMax, Ts;
    };
    AxisLimits limitsOf(int axis) const;
    bool commonStart(bool singleTest);
    bool readField(QLineEdit* edit, double& value);
    bool readInRange(QLineEdit* edit, double lo, double hi, double& value);
    // Reads a cycle time within the machine's bounds; TestPeriod takes half of it.
    bool readHalfPeriod(QLineEdit* edit, const AxisLimits& limits);
    bool travelWithinLimit(double travel, double share, const AxisLimits& limits);
    bool askWarning(bool firstFigure);
    // The plot's bounds of the velocities, the acceleration and the lower travel, in mm/s,
    // mm/s² and mm (convertScales() takes them into card units).
    void setPlotScales(double velMin, double velMax, double accMin, double accMax,
                       double travelMin);
    void convertScales(const AxisLimits& limits);
    // QX_Axis of the axis under test, then QX_ZeroPos.
    void selectAndZeroAxis();
    // mm/s and mm/s² into pulses per servo cycle and per cycle².
    static double cardVelocity(double millimetresPerSecond, const AxisLimits& limits);
    static double cardAcceleration(double millimetresPerSecond2, const AxisLimits& limits);
    // The first tick of a continuous test's MtnTimer, then the running state.
    void startContinuousTimer();
    // A single test's first tick and end, then the running state.
    void startSingleTimers(int stopAfterMs);
    // What differs between the continuous tests.
    struct ContinuousTest;
    // The continuous test of a page, for the trapezoid's page the one in coordinate mode or
    // the one in velocity mode; nullptr for the step page.
    static const ContinuousTest* continuousTest(int page, bool coordinateMode);
    // The fields of a test page, read for its continuous and its single test; false ends the
    // start (the message has been shown).
    bool readTrapezoidPage(const AxisLimits& limits);
    bool readTrianglePage(const AxisLimits& limits);
    bool readSCurvePage(const AxisLimits& limits);
    // The ramp of the triangle and of the velocity test: TestAcc into card units, the
    // velocity profile and the acceleration sent.
    void sendVelocityRamp(const AxisLimits& limits);
    // The S curve's values into card units and checked, then its set-up and velocity sent;
    // false when a converted value is too large (the message has been shown).
    bool sendSCurve(const AxisLimits& limits);
    // The single tests by their row: 0 step, 1 velocity, 2 acceleration, 3 position.
    void startSingleTest(std::size_t test);
    // The step and position tests' move: TestAcc and TestVel into card units, the profile,
    // then the acceleration, the velocity and the travel sent.
    void sendPositionMove(const AxisLimits& limits, TCardResult (*profile)());
    void limitStep();
    void stopCurrentTest();
    // Whether the axis under test reports a servo alarm or is off.
    bool testAxisInAlarm() const;
    // Ends the running test as its stop does and says that the axis is in alarm.
    void endTestOnAlarm();

    // Plot helpers.
    // Reads, stores and draws the samples of one plot tick.
    void takeSamples();
    int traceY(int signal, double value) const;
    QColor traceColour(int signal) const;
    void drawTick(int samples);

    QLineEdit* Ed_Kp;
    QLineEdit* Ed_Ki;
    QLineEdit* Ed_Kd;
    QLineEdit* Ed_Kaff;
    QLineEdit* Ed_Kvff;
    QLineEdit* Ed_ILmt;
    QLineEdit* Ed_ELmt;
    QLineEdit* Ed_OutLmt;
    QLineEdit* Ed_Bias;
    QPushButton* Bt_ReadPID;
    QPushButton* Bt_WritePID;

    TPIDPlotBox* PB1;
    QMenu* PopupMenu1;
    QPushButton* Bt_ShowUp;
    QPushButton* Bt_ShowDown;
    QPushButton* Bt_YZoomInc;
    QPushButton* Bt_YZoomDec;
    QLineEdit* Ed_DisplayRange;
    QLabel* Lb_Cpu;
    QLabel* Img_CPUStrong;
    QLabel* Img_CPUWeak;
    QLabel* Lb_StoreNote;

    QTabWidget* PC_TestMotionSelect;
    QLineEdit* Ed_Vel1;
    QLineEdit* Ed_Acc1;
    QLineEdit* Ed_S1;
    QLineEdit* Ed_CycleTime1;
    QLabel* Label3;
    QLabel* Label13;
    QCheckBox* Cb_CrdMtn;
    QLineEdit* Ed_Acc2;
    QLineEdit* Ed_CycleTime2;
    QLineEdit* Ed_Vel3;
    QLineEdit* Ed_MAcc;
    QLineEdit* Ed_Jerk;
    QLineEdit* Ed_CycleTime3;
    QLineEdit* Ed_Vel4;
    QLineEdit* Ed_CycleTime4;
    QLineEdit* Ed_Vel5;
    QLineEdit* Ed_Acc5;
    QLineEdit* Ed_Pos5;
    QPushButton* Bt_SingleTest1;
    QPushButton* Bt_SingleTest2;
    QPushButton* Bt_SingleTest3;
    QPushButton* Bt_Singletest4;
    QPushButton* btnRun;
    QPushButton* Bt_TestMtnStop;
    QPushButton* Bt_XInc;
    QPushButton* Bt_XDec;

    std::array<QCheckBox*, kPidSignalCount> signalBoxes_{};
    std::array<QComboBox*, kPidSignalCount> colourBoxes_{};
    QComboBox* Cb_DisplaySpeed;
    QComboBox* Cb_CurrentAxis;
    QPushButton* Bt_DisplayClr;
    QPushButton* FlatButton1;
    QPushButton* Button1;
    QPushButton* Button2;

    QTimer* MtnTimer;
    QTimer* StopTimer;
    QTimer* DrawingTimer;
    QTimer* Timer1;

    // The arrow key taken for a jog, from its press to its release.
    HeldJogKey jogKey_;
};

// The warning window of the test motions: the operator continues a start that will move the
// axis in one direction overall, or goes back to the parameters.
class TPIDWarningForm : public TToolForm, public PidWarningCalls {
    Q_OBJECT
public:
    explicit TPIDWarningForm(const ToolWindowContext& context);

    // The answer: true continue the test. Every showing starts from false, so closing the
    // window by its title bar cancels the start.
    bool PIDWarningContinue = false;
    // PidWarningCalls: shows the one figure or the other, then the window modally; returns the
    // answer.
    bool ask(bool firstFigure) override;
    QTimer* timer() const { return Timer1; }

public slots:
    void Timer1Timer();
    void FlatButton1Click();
    void FlatButton2Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QLabel* Warn1;
    QLabel* Warn2;
    QLabel* BUBlinkingLabel1;
    QTimer* Timer1;
    QTimer* blinkTimer_;
};

} // namespace kelmor
