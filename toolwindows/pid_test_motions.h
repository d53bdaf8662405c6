// The PID assistant's test motions: the group with the five test pages (trapezoid, triangle,
// S curve, sine, position step), their single-test buttons and the continuous test's start and
// stop (pid_test_pages.cpp). Every test, continuous or single, starts along one course
// (startTest in pid_test_starts.cpp): its fields read in millimetres and seconds, checked against
// the axis's machine parameters, its travel estimated and checked, its values converted into card
// units and sent, then its timers and the sampling started; what differs between the tests is
// their row in the tables beside the course. MtnTimer reverses a continuous test and starts a
// single one, StopTimer ends a single test, the stop button stops the test of the current page
// (pid_test_motions.cpp).
#pragma once

#include "pid_axis_limits.h"
#include "pid_plot.h"
#include "pid_window_part.h"
#include "qx820.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace kelmor {

class PidTestMotions final : public PidWindowPart {
    Q_OBJECT
public:
    explicit PidTestMotions(const PidPartContext& context);

    // The test group: the hint, the pages and the continuous test's two buttons.
    QWidget* createTestGroup();

    // The controls as the window's control states switch them: the pages and the continuous
    // buttons during a jog (the stop button stays off: no test runs); idle; running, first the
    // continuous buttons and the pages, then the single-test buttons (the step page's own only
    // for a single test, its page being disabled anyway).
    void setTestControlsEnabled(bool enabled);
    void setIdleControls();
    void setContinuousControlsRunning();
    void disableSingleTestButtons(bool singleTest);
    // A test runs: its stop button is enabled.
    bool testRunning() const;
    // MtnTimer and StopTimer stop.
    void stopTimers();
    // The axis under test reports a servo alarm or is off: the running test ends as its stop
    // does, with the alarm warning.
    void endTestIfAxisInAlarm();

    QTimer* mtnTimer() const { return MtnTimer; }
    QTimer* stopTimer() const { return StopTimer; }

    // ---- test state ----
    bool SingleTestMode = false;
    bool TestDirection = true;
    // The next reversal of a continuous test ends its first stretch.
    bool FirstStretch = false;
    std::uint16_t SignalMask = 0;
    double TestPeriod = 0.0;
    double TestVel = 0.0, TestAcc = 0.0, TestMaxAcc = 0.0, TestJerk = 0.0;
    double TestDistance = 0.0;
    double TestTravel = 0.0, TestTravelMin = 0.0;
    // The plot's bounds, in card units.
    PidPlotScales Scales;

public slots:
    void Cb_CrdMtnClick();
    void btnRunClick();
    void Bt_TestMtnStopClick();
    void Bt_SingleTest1Click();
    void Bt_SingleTest2Click();
    void Bt_SingleTest3Click();
    void Bt_Singletest4Click();
    void MtnTimerTimer();
    void StopTimerTimer();

private:
    // The pages of PC_TestMotionSelect by their index, which the tests dispatch on.
    enum PageIndex : int { kTrapezoidPage = 0, kTrianglePage, kSCurvePage, kSinePage, kStepPage };

    // The travel a test is checked with against its share of the axis's travel limit (nothing
    // checked for the coordinate-mode trapezoid, whose distance was read within the limit), and
    // the test's own travel (TestTravel).
    struct Travel {
        std::optional<double> checked;
        double test;
    };
    // What one test reads, checks and sends; the course around it is the same for all.
    struct TestStart {
        // Reads the test's fields; false ends the start (the message has been shown).
        bool (*read)(PidTestMotions&, const PidAxisLimits&);
        // A value the test needs is zero.
        bool (*anyZero)(const PidTestMotions&);
        // A further check before the travel (nullptr: none); false ends the start (a message or
        // the warning window has had its say).
        bool (*check)(PidTestMotions&, const PidAxisLimits&);
        Travel (*travel)(const PidTestMotions&);
        double travelShare;
        // Sets the plot's scales, once the travel has passed its check.
        void (*plot)(PidTestMotions&);
        // Converts the values into card units and sends the motion; false ends the start.
        bool (*send)(PidTestMotions&, const PidAxisLimits&);
    };
    // A continuous test: its start, and how MtnTimer reverses it and its stop stops it.
    struct ContinuousTest {
        TestStart start;
        // Sends the target of the next stretch, towards TestDirection. nullptr: the test is a
        // list that the card runs by itself.
        void (*reverse)(const PidTestMotions&);
        // The first stretch lasts this share of the half cycle, every later one all of it.
        double firstStretchShare;
        void (*stop)(const PidTestMotions&);
    };
    // A single test: its start, and when StopTimer ends it: after TestPeriod times
    // stopPerPeriodMs plus stopExtraMs milliseconds.
    struct SingleTest {
        TestStart start;
        double stopPerPeriodMs;
        double stopExtraMs;
    };
    // The continuous test of a page, for the trapezoid's page the one in coordinate mode or
    // the one in velocity mode; nullptr for the step page.
    static const ContinuousTest* continuousTest(int page, bool coordinateMode);
    // The single tests by their row: 0 step, 1 velocity, 2 acceleration, 3 position.
    static const SingleTest& singleTest(std::size_t row);
    // A value the S curve needs is zero.
    static bool sCurveValueZero(const PidTestMotions& f);

    // One page of the group, built from its row of the page table.
    // A page has room for four fields; a page with fewer keeps them at its top.
    static constexpr int kPageRows = 4;
    struct PageField;
    struct TestPage;
    void addPage(const TestPage& page);
    // The trapezoid page's choice between the velocity and the coordinate mode.
    void addCoordinateModeChoice(QGridLayout* grid);

    // Timer intervals are whole milliseconds, truncated.
    static int millisecondsOf(double milliseconds);
    // The course of every test's start; true when its motion has been sent.
    bool startTest(const TestStart& test, bool singleTest);
    void startSingleTest(std::size_t row);
    // The ticked signals taken for sampling and the axis switched on; false without a signal.
    bool commonStart(bool singleTest);
    bool readField(QLineEdit* edit, double& value);
    bool readInRange(QLineEdit* edit, double lo, double hi, double& value);
    // Reads a cycle time within the machine's bounds; TestPeriod takes half of it.
    bool readHalfPeriod(QLineEdit* edit, const PidAxisLimits& limits);
    bool travelWithinLimit(double travel, double share, const PidAxisLimits& limits);
    bool askWarning(bool firstFigure);
    // The plot's bounds of the velocities, the acceleration and the lower travel, in mm/s,
    // mm/s² and mm (convertScales() takes them into card units).
    void setPlotScales(double velMin, double velMax, double accMin, double accMax,
                       double travelMin);
    void convertScales(const PidAxisLimits& limits);
    // QX_Axis of the axis under test, then QX_ZeroPos.
    void selectAndZeroAxis();
    // The first tick of a continuous test's MtnTimer, then the running state.
    void startContinuousTimer();
    // A single test's first tick and end, then the running state.
    void startSingleTimers(int stopAfterMs);
    // The fields of a test page, read for its continuous and its single test; false ends the
    // start (the message has been shown).
    bool readTrapezoidPage(const PidAxisLimits& limits);
    bool readTrianglePage(const PidAxisLimits& limits);
    bool readSCurvePage(const PidAxisLimits& limits);
    // The ramp of the triangle and of the velocity test: TestAcc into card units, the
    // velocity profile and the acceleration sent.
    void sendVelocityRamp(const PidAxisLimits& limits);
    // The S curve's values into card units and checked, then its set-up and velocity sent;
    // false when a converted value is too large (the message has been shown).
    bool sendSCurve(const PidAxisLimits& limits);
    // The step and position tests' move: TestAcc and TestVel into card units, the profile,
    // then the acceleration, the velocity and the travel sent.
    void sendPositionMove(const PidAxisLimits& limits, TCardResult (*profile)());
    void limitStep();
    // Stops the motion of the selected axis smoothly with this acceleration.
    static void stopAxisMotion(double acceleration);
    void stopCurrentTest();
    void ShowZeroParamMessage();

    QTabWidget* PC_TestMotionSelect = nullptr;
    QLineEdit* Ed_Vel1 = nullptr;
    QLineEdit* Ed_Acc1 = nullptr;
    QLineEdit* Ed_S1 = nullptr;
    QLineEdit* Ed_CycleTime1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label13 = nullptr;
    QCheckBox* Cb_CrdMtn = nullptr;
    QLineEdit* Ed_Acc2 = nullptr;
    QLineEdit* Ed_CycleTime2 = nullptr;
    QLineEdit* Ed_Vel3 = nullptr;
    QLineEdit* Ed_MAcc = nullptr;
    QLineEdit* Ed_Jerk = nullptr;
    QLineEdit* Ed_CycleTime3 = nullptr;
    QLineEdit* Ed_Vel4 = nullptr;
    QLineEdit* Ed_CycleTime4 = nullptr;
    QLineEdit* Ed_Vel5 = nullptr;
    QLineEdit* Ed_Acc5 = nullptr;
    QLineEdit* Ed_Pos5 = nullptr;
    QPushButton* Bt_SingleTest1 = nullptr;
    QPushButton* Bt_SingleTest2 = nullptr;
    QPushButton* Bt_SingleTest3 = nullptr;
    QPushButton* Bt_Singletest4 = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* Bt_TestMtnStop = nullptr;

    QTimer* MtnTimer = nullptr;
    QTimer* StopTimer = nullptr;
};

} // namespace kelmor
