// The PID assistant's test motions: five continuous tests (trapezoid in velocity or
// coordinate mode, triangle, S curve, sine) and four single tests, each read in millimetres
// and seconds, checked against the axis's machine parameters, converted into card units and
// started; MtnTimer reverses the continuous tests and starts the single ones, StopTimer ends
// a single test.
#include "card_startup.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "pid_form.h"
#include "qx820.h"
#include "session.h"
#include "text_set.h"
#include "tool_window.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <bit>
#include <cmath>
#include <numbers>
#include <optional>

namespace kelmor {
namespace {

enum TestPage : int { kTrapezoidPage = 0, kTrianglePage, kSCurvePage, kSinePage, kStepPage };

constexpr int kFirstTickMs = 50;
constexpr int kSegmentPairs = 200;
constexpr int kCircles = 200;
constexpr double kFullCircle = 360.0;
constexpr double kTravelShare = 0.85;
constexpr double kSingleVelocityTravelShare = 0.8;
constexpr double kLargestConverted = 0.5;
constexpr double kUnreachedVelocity = 9999.0;
constexpr std::int32_t kUnreachedPosition = 99999999;
constexpr double kCrdAccelerationLimit = 0.00001;
constexpr double kSineStartAcceleration = 0.01;
constexpr double kTrapezoidStopShare = 3.0;
constexpr double kOtherStopShare = 5.0;
constexpr double kSingleEndFactor = 5.0;
constexpr std::uint16_t kLimitBits = stsPosLmtTriggered | stsNegLmtTriggered;
constexpr double kMicro = 1e-6;

constexpr const char* kTravelMessage =
    "According to the current motion parameters, S will exceed the limit";
constexpr const char* kTriangleVelocityMessage =
    "With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of this axis, "
    "change the Acc/CycleTime";

int millisecondsOf(double milliseconds) {
    return static_cast<int>(std::trunc(milliseconds));
}

} // namespace

TPIDForm::AxisLimits TPIDForm::limitsOf(int axis) const {
    const TMachineParams& m = session().MachineParams;
    const double ks[] = {m.K1, m.K2, m.K3, m.K4};
    const double vls[] = {m.VelocityLimit1, m.VelocityLimit2, m.VelocityLimit3, m.VelocityLimit4};
    const double als[] = {m.AccelerationLimit1, m.AccelerationLimit2, m.AccelerationLimit3,
                          m.AccelerationLimit4};
    const double tls[] = {m.TravelLimit1, m.TravelLimit2, m.TravelLimit3, m.TravelLimit4};
    const auto i = static_cast<std::size_t>(axis - 1);
    return {ks[i],
            vls[i],
            als[i],
            tls[i],
            m.PIDTuningTestCycleTimeMin,
            m.PIDTuningTestCycleTimeLimit,
            session().currentCardConfig().SampleTime};
}

bool TPIDForm::readField(QLineEdit* edit, double& value) {
    return ReadFloatEdit(edit, value);
}

bool TPIDForm::readInRange(QLineEdit* edit, double lo, double hi, double& value) {
    if (!ReadFloatEdit(edit, value)) {
        return false;
    }
    if (!CheckFloatRange(lo, hi, value)) {
        edit->setFocus();
        return false;
    }
    return true;
}

bool TPIDForm::readHalfPeriod(QLineEdit* edit, const AxisLimits& limits) {
    double cycle = 0.0;
    if (!readInRange(edit, limits.cycleMin, limits.cycleMax, cycle)) {
        return false;
    }
    TestPeriod = cycle / 2.0;
    return true;
}

bool TPIDForm::travelWithinLimit(double travel, double share, const AxisLimits& limits) {
    if (share * limits.TL < travel) {
        showPidWarning(kTravelMessage);
        return false;
    }
    return true;
}

bool TPIDForm::askWarning(bool firstFigure) {
    auto* warning = windowCalls<PidWarningCalls>(host());
    return warning != nullptr && warning->ask(firstFigure);
}

bool TPIDForm::commonStart(bool singleTest) {
    SignalMask = tickedSignals();
    const int selected = std::popcount(SignalMask);
    WordsPerSample = static_cast<std::int16_t>(2 * selected);
    if (selected == 0) {
        showPidWarning("Need to select signal first");
        return false;
    }
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_AxisOff();
    QX_DrvRst();
    QX_AxisOn();
    QX_LmtsOn();
    SingleTestMode = singleTest;
    return true;
}

double TPIDForm::cardVelocity(double millimetresPerSecond, const AxisLimits& limits) {
    return millimetresPerSecond * limits.K * limits.Ts * kMicro;
}

double TPIDForm::cardAcceleration(double millimetresPerSecond2, const AxisLimits& limits) {
    return millimetresPerSecond2 * limits.K * limits.Ts * limits.Ts * kMicro * kMicro;
}

void TPIDForm::startContinuousTimer() {
    MtnTimer->setInterval(kFirstTickMs);
    MtnTimer->start();
    setRunningState(false);
}

void TPIDForm::startSingleTimers(int stopAfterMs) {
    MtnTimer->setInterval(kFirstTickMs);
    MtnTimer->start();
    StopTimer->setInterval(stopAfterMs);
    StopTimer->start();
    setRunningState(true);
}

void TPIDForm::setPlotScales(double velMin, double velMax, double accMin, double accMax,
                             double travelMin) {
    ScaleVelMin = velMin;
    ScaleVelMax = velMax;
    ScaleAccMin = accMin;
    ScaleAccMax = accMax;
    TestTravelMin = travelMin;
}

void TPIDForm::selectAndZeroAxis() {
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_ZeroPos();
}

// Converts the plot's scale values and travel bounds with the axis's pulses per millimetre.
void TPIDForm::convertScales(const AxisLimits& limits) {
    ScaleVelMax = cardVelocity(ScaleVelMax, limits);
    ScaleVelMin = cardVelocity(ScaleVelMin, limits);
    ScaleAccMax = cardAcceleration(ScaleAccMax, limits);
    ScaleAccMin = cardAcceleration(ScaleAccMin, limits);
    TravelPulses = static_cast<std::int32_t>(std::trunc(TestTravel * limits.K));
    TravelMinPulses = static_cast<std::int32_t>(std::trunc(TestTravelMin * limits.K));
}

// ---- continuous tests ----

namespace {

// The travel a continuous test is checked with against the share of the axis's travel limit,
// and the test's own travel (TestTravel).
struct ContinuousTravel {
    // Nothing is checked for the coordinate-mode trapezoid: its distance was read within the
    // limit.
    std::optional<double> checked;
    double test;
};

// The trapezoid's and the S curve's: v × T or a × T², the test's travel that or three times
// that.
ContinuousTravel swingTravel(double v, double a, double T) {
    if (2.0 * v / a <= T) {
        return {v * T, v * T};
    }
    if (v / a <= T) {
        return {v * T, 3.0 * (v * T)};
    }
    return {a * T * T, 3.0 * (a * T * T)};
}

// Maps the axis alone, with its pulses per millimetre, and runs a list on the card: a move to
// the origin at the path velocity and acceleration given, then the segments of this size.
void runListMotion(int axis, double pulsesPerMillimetre, double velocity, double acceleration,
                   double size, void (*segments)(double size)) {
    double map[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    map[axis - 1] = pulsesPerMillimetre;
    QX_MapAxis(static_cast<std::int16_t>(axis), map);
    QX_EndList();
    QX_StrtList();
    QX_MvXYZA(0.0, 0.0, 0.0, 0.0, velocity, acceleration);
    segments(size);
    QX_EndList();
    QX_StrtMtn();
}

// Stops the motion of the selected axis smoothly with this acceleration.
void stopAxisMotion(double acceleration) {
    QX_SetAcc(acceleration);
    QX_SmthStp();
    QX_Update();
}

// Stops the list motion on its path.
void stopListMotion() {
    QX_StpMtn();
    QX_Update();
}

// Converts the S-curve values and checks the two bounds of the card's units; false ends the
// start (the message has been shown).
bool convertSCurve(double& velocity, double& maxAcc, double& jerk, double K, double Ts) {
    velocity *= K * Ts * kMicro;
    maxAcc *= K * Ts * Ts * kMicro * kMicro;
    jerk *= K * Ts * Ts * Ts * kMicro * kMicro * kMicro;
    if (jerk > kLargestConverted) {
        showPlainMessage(T("After unit converiton, Jerk can not be more than 0.5pulse/servo "
                           "cycle/servo cycle"));
        return false;
    }
    if (maxAcc > kLargestConverted) {
        showPlainMessage(
            T("After unit converiton, MAcc can not be more than 0.5pulse/servo cycle"));
        return false;
    }
    return true;
}

// A value the S curve needs is zero.
bool sCurveValueZero(const TPIDForm& f) {
    return f.TestVel == 0.0 || f.TestMaxAcc == 0.0 || f.TestJerk == 0.0 || f.TestPeriod == 0.0;
}

} // namespace

bool TPIDForm::readTrapezoidPage(const AxisLimits& limits) {
    return readInRange(Ed_Vel1, 0.0, limits.VL, TestVel) &&
           readInRange(Ed_Acc1, 0.0, limits.AL, TestAcc) && readHalfPeriod(Ed_CycleTime1, limits);
}

bool TPIDForm::readTrianglePage(const AxisLimits& limits) {
    return readInRange(Ed_Acc2, 0.0, limits.AL, TestAcc) && readHalfPeriod(Ed_CycleTime2, limits);
}

bool TPIDForm::readSCurvePage(const AxisLimits& limits) {
    return readInRange(Ed_Vel3, 0.0, limits.VL, TestVel) && readHalfPeriod(Ed_CycleTime3, limits) &&
           readField(Ed_MAcc, TestMaxAcc) && readField(Ed_Jerk, TestJerk);
}

void TPIDForm::sendVelocityRamp(const AxisLimits& limits) {
    TestAcc = cardAcceleration(TestAcc, limits);
    convertScales(limits);
    selectAndZeroAxis();
    QX_PrflV();
    QX_SetAcc(TestAcc);
}

// The set-up's results are not looked at: the jerk passed the window's own bound, and a
// refusing card leaves the test running as sent.
bool TPIDForm::sendSCurve(const AxisLimits& limits) {
    convertScales(limits);
    if (!convertSCurve(TestVel, TestMaxAcc, TestJerk, limits.K, limits.Ts)) {
        return false;
    }
    selectAndZeroAxis();
    QX_PrflS();
    QX_SetMAcc(TestMaxAcc);
    QX_SetJerk(TestJerk);
    QX_SetVel(TestVel);
    return true;
}

// What one continuous test reads, checks, sends, reverses and stops; the course around it is
// the same for all.
struct TPIDForm::ContinuousTest {
    // Reads the test's fields; false ends the start (the message has been shown).
    bool (*read)(TPIDForm&, const AxisLimits&);
    // A value the test needs is zero.
    bool (*anyZero)(const TPIDForm&);
    // A further check before the travel (nullptr: none); false ends the start (a message or
    // the warning window has had its say).
    bool (*check)(TPIDForm&, const AxisLimits&);
    ContinuousTravel (*travel)(const TPIDForm&);
    // The plot's scales.
    void (*plot)(TPIDForm&);
    // The test's travel and the plot's scales are set before the travel check, or after it.
    bool setBeforeCheck;
    // Converts the values into card units and sends the motion; false ends the start.
    bool (*send)(TPIDForm&, const AxisLimits&);
    // MtnTimer's reversal: sends the target of the next stretch, towards TestDirection.
    // nullptr: the test is a list that the card runs by itself.
    void (*reverse)(const TPIDForm&);
    // The first stretch lasts this share of the half cycle, every later one all of it.
    double firstStretchShare;
    // Stops the test's motion.
    void (*stop)(const TPIDForm&);
};

const TPIDForm::ContinuousTest* TPIDForm::continuousTest(int page, bool coordinateMode) {
    // The trapezoid in velocity mode, the triangle, the S curve and the sine, by their pages.
    static constexpr ContinuousTest kPageTests[] = {
        // The trapezoid: the velocity set to the other sign every half cycle.
        {[](TPIDForm& f, const AxisLimits& limits) { return f.readTrapezoidPage(limits); },
         [](const TPIDForm& f) {
             return f.TestVel == 0.0 || f.TestAcc == 0.0 || f.TestPeriod == 0.0;
         },
         [](TPIDForm& f, const AxisLimits&) {
             if (f.TestAcc < 2.0 * f.TestVel / f.TestPeriod) {
                 return f.askWarning(true);
             }
             return true;
         },
         [](const TPIDForm& f) { return swingTravel(f.TestVel, f.TestAcc, f.TestPeriod); },
         [](TPIDForm& f) { f.setPlotScales(-f.TestVel, f.TestVel, -f.TestAcc, f.TestAcc, 0.0); },
         false,
         [](TPIDForm& f, const AxisLimits& limits) {
             f.TestAcc = cardAcceleration(f.TestAcc, limits);
             f.TestVel = cardVelocity(f.TestVel, limits);
             f.convertScales(limits);
             f.selectAndZeroAxis();
             QX_PrflV();
             QX_SetAcc(f.TestAcc);
             return true;
         },
         [](const TPIDForm& f) { QX_SetVel(f.TestDirection ? f.TestVel : -f.TestVel); }, 1.0,
         [](const TPIDForm& f) { stopAxisMotion(f.TestAcc / kTrapezoidStopShare); }},
        // The triangle: a ramp towards a velocity the axis does not reach, reversed every half
        // cycle after a first stretch of half that, so that it swings about its start.
        {[](TPIDForm& f, const AxisLimits& limits) { return f.readTrianglePage(limits); },
         [](const TPIDForm& f) { return f.TestAcc == 0.0 || f.TestPeriod == 0.0; },
         [](TPIDForm& f, const AxisLimits& limits) {
             if (0.5 * f.TestPeriod * f.TestAcc > limits.VL) {
                 showPidWarning(kTriangleVelocityMessage, qxplatform::kMbYes);
                 return false;
             }
             return true;
         },
         [](const TPIDForm& f) {
             const double travel = 0.25 * f.TestAcc * f.TestPeriod * f.TestPeriod;
             return ContinuousTravel{travel, travel};
         },
         [](TPIDForm& f) {
             const double peakVelocity = 0.5 * f.TestPeriod * f.TestAcc;
             f.setPlotScales(-peakVelocity, peakVelocity, -f.TestAcc, f.TestAcc, 0.0);
         },
         true,
         [](TPIDForm& f, const AxisLimits& limits) {
             f.sendVelocityRamp(limits);
             return true;
         },
         [](const TPIDForm& f) {
             QX_SetVel(f.TestDirection ? kUnreachedVelocity : -kUnreachedVelocity);
         },
         0.5, [](const TPIDForm& f) { stopAxisMotion(f.TestAcc / kOtherStopShare); }},
        // The S curve: towards a position the axis does not reach, reversed every half cycle.
        {[](TPIDForm& f, const AxisLimits& limits) { return f.readSCurvePage(limits); },
         &sCurveValueZero,
         [](TPIDForm& f, const AxisLimits&) {
             if (f.TestMaxAcc < 2.0 * f.TestVel / f.TestPeriod) {
                 return f.askWarning(false);
             }
             return true;
         },
         [](const TPIDForm& f) { return swingTravel(f.TestVel, f.TestMaxAcc, f.TestPeriod); },
         [](TPIDForm& f) {
             f.setPlotScales(-f.TestVel, f.TestVel, -f.TestMaxAcc, f.TestMaxAcc, 0.0);
         },
         false, [](TPIDForm& f, const AxisLimits& limits) { return f.sendSCurve(limits); },
         [](const TPIDForm& f) {
             QX_SetPos(f.TestDirection ? kUnreachedPosition : -kUnreachedPosition);
         },
         1.0, [](const TPIDForm& f) { stopAxisMotion(f.TestAcc / kOtherStopShare); }},
        // The sine: circles in coordinate mode, whose one coordinate the axis follows. Its
        // period is the whole cycle time.
        {[](TPIDForm& f, const AxisLimits& limits) {
             return f.readInRange(f.Ed_Vel4, 0.0, limits.VL, f.TestVel) &&
                    f.readInRange(f.Ed_CycleTime4, limits.cycleMin, limits.cycleMax, f.TestPeriod);
         },
         [](const TPIDForm& f) { return f.TestVel == 0.0 || f.TestPeriod == 0.0; }, nullptr,
         [](const TPIDForm& f) {
             const double travel =
                 (1.0 - std::cos(f.TestPeriod / 2.0)) * f.TestVel * f.TestPeriod / std::numbers::pi;
             return ContinuousTravel{travel, travel};
         },
         [](TPIDForm& f) { f.setPlotScales(-f.TestVel, f.TestVel, -f.TestVel, f.TestVel, 0.0); },
         true,
         [](TPIDForm& f, const AxisLimits& limits) {
             if (f.TestTravel == 0.0) {
                 return false; // circles of no size
             }
             f.TestVel *= limits.Ts * kMicro;
             f.convertScales(limits);
             f.selectAndZeroAxis();
             runListMotion(f.testAxis(), limits.K, f.TestVel, kSineStartAcceleration, f.TestTravel,
                           [](double travel) {
                               for (int circle = 0; circle < kCircles; ++circle) {
                                   QX_ArcXY(travel / 2.0, 0.0, kFullCircle);
                               }
                           });
             return true;
         },
         nullptr, 1.0, [](const TPIDForm&) { stopListMotion(); }},
    };
    // The trapezoid in coordinate mode: lines there and back over the distance entered.
    static constexpr ContinuousTest kCoordinateTrapezoid{
        [](TPIDForm& f, const AxisLimits& limits) {
            return f.readInRange(f.Ed_Vel1, 0.0, limits.VL, f.TestVel) &&
                   f.readInRange(f.Ed_Acc1, 0.0, limits.AL, f.TestAcc) &&
                   f.readInRange(f.Ed_S1, 0.0, limits.TL, f.TestDistance);
        },
        [](const TPIDForm& f) {
            return f.TestVel == 0.0 || f.TestAcc == 0.0 || f.TestDistance == 0.0;
        },
        nullptr,
        [](const TPIDForm& f) {
            return ContinuousTravel{std::nullopt, f.TestDistance};
        },
        [](TPIDForm& f) {
            f.setPlotScales(-f.TestVel, f.TestVel, -f.TestAcc, f.TestAcc, -f.TestDistance);
        },
        true,
        [](TPIDForm& f, const AxisLimits& limits) {
            f.TestAcc *= limits.Ts * limits.Ts * kMicro * kMicro;
            f.TestVel *= limits.Ts * kMicro;
            f.convertScales(limits);
            f.selectAndZeroAxis();
            QX_SetAccLmt(kCrdAccelerationLimit);
            runListMotion(f.testAxis(), limits.K, f.TestVel, f.TestAcc, f.TestDistance,
                          [](double distance) {
                              for (int pair = 0; pair < kSegmentPairs; ++pair) {
                                  QX_LnXY(distance, 0.0);
                                  QX_LnXY(0.0, 0.0);
                              }
                          });
            return true;
        },
        nullptr,
        1.0,
        [](const TPIDForm& f) {
            QX_SetSynAcc(f.TestAcc / kTrapezoidStopShare);
            stopListMotion();
        }};
    if (page == kTrapezoidPage && coordinateMode) {
        return &kCoordinateTrapezoid;
    }
    if (page < kTrapezoidPage || page >= kStepPage) {
        return nullptr;
    }
    return &kPageTests[page];
}

void TPIDForm::btnRunClick() {
    const ContinuousTest* test =
        continuousTest(PC_TestMotionSelect->currentIndex(), Cb_CrdMtn->isChecked());
    if (test == nullptr || !commonStart(false)) {
        return;
    }
    const AxisLimits limits = limitsOf(testAxis());
    if (!test->read(*this, limits)) {
        return;
    }
    if (test->anyZero(*this)) {
        ShowZeroParamMessage();
        return;
    }
    if (test->check != nullptr && !test->check(*this, limits)) {
        return;
    }
    const ContinuousTravel travel = test->travel(*this);
    const auto setTravelAndPlot = [this, test, &travel] {
        TestTravel = travel.test;
        test->plot(*this);
    };
    if (test->setBeforeCheck) {
        setTravelAndPlot();
    }
    if (travel.checked && !travelWithinLimit(*travel.checked, kTravelShare, limits)) {
        return;
    }
    if (!test->setBeforeCheck) {
        setTravelAndPlot();
    }
    if (!test->send(*this, limits)) {
        return;
    }
    if (test->reverse != nullptr) {
        FirstStretch = true;
        startContinuousTimer();
    } else {
        setRunningState(false);
    }
}

// ---- reversals and stops ----

void TPIDForm::limitStep() {
    std::uint16_t status = 0;
    QX_GetSts(&status);
    if ((status & kLimitBits) != 0) {
        QX_SmthStp();
    }
    QX_Update();
}

void TPIDForm::MtnTimerTimer() {
    const int page = PC_TestMotionSelect->currentIndex();
    if (SingleTestMode) {
        if (page != kSinePage) {
            QX_Update();
            MtnTimer->stop();
        }
        return;
    }
    // Only the velocity-mode tests are reversed: a coordinate-mode test is a list the card runs.
    const ContinuousTest* test = continuousTest(page, false);
    if (test == nullptr || test->reverse == nullptr) {
        return;
    }
    test->reverse(*this);
    limitStep();
    TestDirection = !TestDirection;
    const double share = FirstStretch ? test->firstStretchShare : 1.0;
    MtnTimer->setInterval(millisecondsOf(TestPeriod * 1000.0 * share));
    FirstStretch = false;
}

// The stops decelerate with TestAcc, the converted acceleration of the last test that set
// it: the S curve does not, and its smooth stop runs on the card with its own maximum
// acceleration whatever the acceleration holds.
void TPIDForm::stopCurrentTest() {
    const int page = PC_TestMotionSelect->currentIndex();
    if (page == kStepPage) {
        if (SingleTestMode) {
            // The step's own end, at once: the stop button never leaves the axis moving while
            // the window shows it idle.
            DrawingTimer->stop();
            MtnTimer->stop();
            stopAxisMotion(kSingleEndFactor * TestAcc);
            TestDirection = true;
        }
        return;
    }
    // The coordinate-mode stop serves only the coordinate-mode continuous trapezoid; the
    // single step test of that page runs in velocity mode and is stopped as such.
    const ContinuousTest* test = continuousTest(page, Cb_CrdMtn->isChecked() && !SingleTestMode);
    if (test == nullptr) {
        return;
    }
    DrawingTimer->stop();
    MtnTimer->stop();
    test->stop(*this);
    TestDirection = true;
}

bool TPIDForm::testAxisInAlarm() const {
    // The axis the test selected last; a status that cannot be read says nothing.
    std::uint16_t status = 0;
    if (QX_GetSts(&status) != crOk) {
        return false;
    }
    return (status & stsServoAlm) != 0 || (status & stsAxisOn) == 0;
}

void TPIDForm::endTestOnAlarm() {
    StopTimer->stop();
    stopCurrentTest();
    DrawingTimer->stop();
    setIdleState();
    showPidWarning(kServoAlarmWarning);
}

void TPIDForm::Bt_TestMtnStopClick() {
    stopCurrentTest();
    setIdleState();
}

// ---- single tests ----

void TPIDForm::Bt_SingleTest1Click() {
    startSingleTest(0);
}

void TPIDForm::Bt_SingleTest2Click() {
    startSingleTest(1);
}

void TPIDForm::Bt_SingleTest3Click() {
    startSingleTest(2);
}

void TPIDForm::Bt_Singletest4Click() {
    startSingleTest(3);
}

void TPIDForm::sendPositionMove(const AxisLimits& limits, TCardResult (*profile)()) {
    TestAcc = cardAcceleration(TestAcc, limits);
    TestVel = cardVelocity(TestVel, limits);
    convertScales(limits);
    selectAndZeroAxis();
    profile();
    QX_SetAcc(TestAcc);
    QX_SetVel(TestVel);
    QX_SetPos(TravelPulses);
}

void TPIDForm::startSingleTest(std::size_t test) {
    // What one single test reads, checks and sends; the course around it is the same for all.
    struct SingleTestRow {
        // Reads the test's fields; false ends the start (the message has been shown).
        bool (*read)(TPIDForm&, const AxisLimits&);
        // A value the test needs is zero.
        bool (*anyZero)(const TPIDForm&);
        // A further check before the travel; false ends the start (the message has been shown).
        bool (*check)(const TPIDForm&, const AxisLimits&);
        // The travel checked against the share of the axis's limit; the test's travel is
        // travelFactor times it.
        double (*travel)(const TPIDForm&);
        double travelShare;
        double travelFactor;
        // The plot's scales, set before the travel check or after it.
        void (*plot)(TPIDForm&);
        bool plotBeforeCheck;
        // Converts the values into card units and sends the motion; false ends the start.
        bool (*send)(TPIDForm&, const AxisLimits&);
        // The test ends after TestPeriod times stopPerPeriodMs plus stopExtraMs milliseconds.
        double stopPerPeriodMs;
        double stopExtraMs;
    };
    static constexpr SingleTestRow kSingleTests[] = {
        // The step: a trapezoid in velocity mode to half the cycle's travel and back.
        {[](TPIDForm& f, const AxisLimits& limits) { return f.readTrapezoidPage(limits); },
         [](const TPIDForm& f) {
             return f.TestVel == 0.0 || f.TestAcc == 0.0 ||
                    (f.TestPeriod == 0.0 && !f.Cb_CrdMtn->isChecked());
         },
         nullptr,
         [](const TPIDForm& f) {
             return f.TestVel / f.TestAcc <= f.TestPeriod
                        ? 0.5 * f.TestVel * f.TestPeriod
                        : 0.5 * f.TestAcc * f.TestPeriod * f.TestPeriod;
         },
         kTravelShare, 2.0,
         [](TPIDForm& f) { f.setPlotScales(0.0, f.TestVel, -f.TestAcc, f.TestAcc, 0.0); }, false,
         [](TPIDForm& f, const AxisLimits& limits) {
             f.sendPositionMove(limits, &QX_PrflV);
             return true;
         },
         500.0, 300.0},
        // The velocity: a ramp towards a velocity the axis does not reach.
        {[](TPIDForm& f, const AxisLimits& limits) { return f.readTrianglePage(limits); },
         [](const TPIDForm& f) { return f.TestAcc == 0.0 || f.TestPeriod == 0.0; },
         [](const TPIDForm& f, const AxisLimits& limits) {
             if (f.TestPeriod * f.TestAcc > limits.VL) {
                 showPidWarning(kTriangleVelocityMessage, qxplatform::kMbYes);
                 return false;
             }
             return true;
         },
         [](const TPIDForm& f) { return f.TestAcc * f.TestPeriod * f.TestPeriod; },
         kSingleVelocityTravelShare, 1.0,
         [](TPIDForm& f) {
             f.setPlotScales(0.0, 2.0 * f.TestPeriod * f.TestAcc, 0.0, f.TestAcc, 0.0);
         },
         true,
         [](TPIDForm& f, const AxisLimits& limits) {
             f.sendVelocityRamp(limits);
             QX_SetVel(kUnreachedVelocity);
             return true;
         },
         1000.0, 200.0},
        // The acceleration: an S curve towards a position the axis does not reach.
        {[](TPIDForm& f, const AxisLimits& limits) { return f.readSCurvePage(limits); },
         &sCurveValueZero, nullptr,
         [](const TPIDForm& f) {
             return f.TestVel / f.TestMaxAcc <= f.TestPeriod
                        ? f.TestVel * f.TestPeriod
                        : f.TestMaxAcc * f.TestPeriod * f.TestPeriod;
         },
         kTravelShare, 2.0,
         [](TPIDForm& f) { f.setPlotScales(0.0, f.TestVel, -f.TestMaxAcc, f.TestMaxAcc, 0.0); },
         false,
         [](TPIDForm& f, const AxisLimits& limits) {
             if (!f.sendSCurve(limits)) {
                 return false;
             }
             QX_SetPos(kUnreachedPosition);
             return true;
         },
         500.0, 300.0},
        // The position: a trapezoidal move over the typed distance.
        {[](TPIDForm& f, const AxisLimits& limits) {
             return f.readField(f.Ed_Vel5, f.TestVel) && f.readField(f.Ed_Acc5, f.TestAcc) &&
                    f.readInRange(f.Ed_Pos5, 0.0, limits.TL, f.TestDistance);
         },
         [](const TPIDForm& f) {
             return f.TestVel == 0.0 || f.TestAcc == 0.0 || f.TestDistance == 0.0;
         },
         nullptr, [](const TPIDForm& f) { return f.TestDistance; }, kTravelShare, 1.0,
         [](TPIDForm& f) { f.setPlotScales(0.0, f.TestVel, -f.TestAcc, f.TestAcc, 0.0); }, false,
         [](TPIDForm& f, const AxisLimits& limits) {
             f.sendPositionMove(limits, &QX_PrflT);
             return true;
         },
         0.0, 500.0},
    };
    const SingleTestRow& row = kSingleTests[test];
    if (!commonStart(true)) {
        return;
    }
    const AxisLimits limits = limitsOf(testAxis());
    if (!row.read(*this, limits)) {
        return;
    }
    if (row.anyZero(*this)) {
        ShowZeroParamMessage();
        return;
    }
    if (row.check != nullptr && !row.check(*this, limits)) {
        return;
    }
    const double travel = row.travel(*this);
    TestTravel = row.travelFactor * travel;
    if (row.plotBeforeCheck) {
        row.plot(*this);
    }
    if (!travelWithinLimit(travel, row.travelShare, limits)) {
        return;
    }
    if (!row.plotBeforeCheck) {
        row.plot(*this);
    }
    if (!row.send(*this, limits)) {
        return;
    }
    startSingleTimers(millisecondsOf(TestPeriod * row.stopPerPeriodMs + row.stopExtraMs));
}

void TPIDForm::StopTimerTimer() {
    stopAxisMotion(kSingleEndFactor * TestAcc);
    MtnTimer->stop();
    DrawingTimer->stop();
    StopTimer->stop();
    setIdleState();
}

} // namespace kelmor
