// The PID assistant's test motions once started, and what their starts share: reading a page's
// fields, checking and converting the values, sending the motions; MtnTimer's reversals of a
// continuous test and its start of a single one, the stops, the end of a test whose axis went
// into alarm, and StopTimer's end of a single test.
#include "pid_test_motions.h"

#include "card_startup.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "pid_warning_calls.h"
#include "qx820.h"
#include "text_set.h"
#include "tool_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

namespace kelmor {
namespace {

constexpr double kLargestConverted = 0.5;
constexpr double kSingleEndFactor = 5.0;
constexpr std::uint16_t kLimitBits = stsPosLmtTriggered | stsNegLmtTriggered;
constexpr double kMicro = 1e-6;

// Converts the S-curve values and checks the two bounds of the card's units; false ends the
// start (the message has been shown).
bool convertSCurve(double& velocity, double& maxAcc, double& jerk, const PidAxisLimits& limits) {
    velocity = cardVelocity(velocity, limits);
    maxAcc = cardAcceleration(maxAcc, limits);
    const double Ts = limits.Ts;
    jerk *= limits.K * Ts * Ts * Ts * kMicro * kMicro * kMicro;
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

} // namespace

PidTestMotions::PidTestMotions(const PidPartContext& context) : PidWindowPart(context) {
    MtnTimer = new QTimer(&window());
    MtnTimer->setObjectName("MtnTimer");
    StopTimer = new QTimer(&window());
    StopTimer->setObjectName("StopTimer");
    connect(MtnTimer, &QTimer::timeout, this, &PidTestMotions::MtnTimerTimer);
    connect(StopTimer, &QTimer::timeout, this, &PidTestMotions::StopTimerTimer);
}

int PidTestMotions::millisecondsOf(double milliseconds) {
    return static_cast<int>(std::trunc(milliseconds));
}

// ---- reading, checking and converting ----

bool PidTestMotions::readField(QLineEdit* edit, double& value) {
    return ReadFloatEdit(edit, value);
}

bool PidTestMotions::readInRange(QLineEdit* edit, double lo, double hi, double& value) {
    if (!ReadFloatEdit(edit, value)) {
        return false;
    }
    if (!CheckFloatRange(lo, hi, value)) {
        edit->setFocus();
        return false;
    }
    return true;
}

bool PidTestMotions::readHalfPeriod(QLineEdit* edit, const PidAxisLimits& limits) {
    double cycle = 0.0;
    if (!readInRange(edit, limits.cycleMin, limits.cycleMax, cycle)) {
        return false;
    }
    TestPeriod = cycle / 2.0;
    return true;
}

bool PidTestMotions::readTrapezoidPage(const PidAxisLimits& limits) {
    return readInRange(Ed_Vel1, 0.0, limits.VL, TestVel) &&
           readInRange(Ed_Acc1, 0.0, limits.AL, TestAcc) && readHalfPeriod(Ed_CycleTime1, limits);
}

bool PidTestMotions::readTrianglePage(const PidAxisLimits& limits) {
    return readInRange(Ed_Acc2, 0.0, limits.AL, TestAcc) && readHalfPeriod(Ed_CycleTime2, limits);
}

bool PidTestMotions::readSCurvePage(const PidAxisLimits& limits) {
    return readInRange(Ed_Vel3, 0.0, limits.VL, TestVel) && readHalfPeriod(Ed_CycleTime3, limits) &&
           readField(Ed_MAcc, TestMaxAcc) && readField(Ed_Jerk, TestJerk);
}

bool PidTestMotions::travelWithinLimit(double travel, double share, const PidAxisLimits& limits) {
    if (share * limits.TL < travel) {
        showPidWarning(kPidTravelMessage);
        return false;
    }
    return true;
}

bool PidTestMotions::askWarning(bool firstFigure) {
    auto* warning = windowCalls<PidWarningCalls>(host());
    return warning != nullptr && warning->ask(firstFigure);
}

void PidTestMotions::setPlotScales(double velMin, double velMax, double accMin, double accMax,
                                   double travelMin) {
    Scales.ScaleVelMin = velMin;
    Scales.ScaleVelMax = velMax;
    Scales.ScaleAccMin = accMin;
    Scales.ScaleAccMax = accMax;
    TestTravelMin = travelMin;
}

// Converts the plot's scale values and travel bounds with the axis's pulses per millimetre.
void PidTestMotions::convertScales(const PidAxisLimits& limits) {
    Scales.ScaleVelMax = cardVelocity(Scales.ScaleVelMax, limits);
    Scales.ScaleVelMin = cardVelocity(Scales.ScaleVelMin, limits);
    Scales.ScaleAccMax = cardAcceleration(Scales.ScaleAccMax, limits);
    Scales.ScaleAccMin = cardAcceleration(Scales.ScaleAccMin, limits);
    Scales.TravelPulses = static_cast<std::int32_t>(std::trunc(TestTravel * limits.K));
    Scales.TravelMinPulses = static_cast<std::int32_t>(std::trunc(TestTravelMin * limits.K));
}

// ---- sending ----

void PidTestMotions::selectAndZeroAxis() {
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_ZeroPos();
}

void PidTestMotions::sendVelocityRamp(const PidAxisLimits& limits) {
    TestAcc = cardAcceleration(TestAcc, limits);
    convertScales(limits);
    selectAndZeroAxis();
    QX_PrflV();
    QX_SetAcc(TestAcc);
}

// The set-up's results are not looked at: the jerk passed the window's own bound, and a
// refusing card leaves the test running as sent.
bool PidTestMotions::sendSCurve(const PidAxisLimits& limits) {
    convertScales(limits);
    if (!convertSCurve(TestVel, TestMaxAcc, TestJerk, limits)) {
        return false;
    }
    selectAndZeroAxis();
    QX_PrflS();
    QX_SetMAcc(TestMaxAcc);
    QX_SetJerk(TestJerk);
    QX_SetVel(TestVel);
    return true;
}

void PidTestMotions::sendPositionMove(const PidAxisLimits& limits, TCardResult (*profile)()) {
    TestAcc = cardAcceleration(TestAcc, limits);
    TestVel = cardVelocity(TestVel, limits);
    convertScales(limits);
    selectAndZeroAxis();
    profile();
    QX_SetAcc(TestAcc);
    QX_SetVel(TestVel);
    QX_SetPos(Scales.TravelPulses);
}

// ---- reversals ----

void PidTestMotions::limitStep() {
    std::uint16_t status = 0;
    QX_GetSts(&status);
    if ((status & kLimitBits) != 0) {
        QX_SmthStp();
    }
    QX_Update();
}

void PidTestMotions::MtnTimerTimer() {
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

// ---- stops ----

void PidTestMotions::stopAxisMotion(double acceleration) {
    QX_SetAcc(acceleration);
    QX_SmthStp();
    QX_Update();
}

// The stops decelerate with TestAcc, the converted acceleration of the last test that set
// it: the S curve does not, and its smooth stop runs on the card with its own maximum
// acceleration whatever the acceleration holds.
void PidTestMotions::stopCurrentTest() {
    const int page = PC_TestMotionSelect->currentIndex();
    if (page == kStepPage) {
        if (SingleTestMode) {
            // The step's own end, at once: the stop button never leaves the axis moving while
            // the window shows it idle.
            owner().stopSampling();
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
    owner().stopSampling();
    MtnTimer->stop();
    test->stop(*this);
    TestDirection = true;
}

void PidTestMotions::endTestIfAxisInAlarm() {
    // The axis the test selected last; a status that cannot be read says nothing.
    std::uint16_t status = 0;
    if (QX_GetSts(&status) != crOk) {
        return;
    }
    if ((status & stsServoAlm) == 0 && (status & stsAxisOn) != 0) {
        return;
    }
    StopTimer->stop();
    stopCurrentTest();
    owner().stopSampling();
    owner().setIdleState();
    showPidWarning(kServoAlarmWarning);
}

void PidTestMotions::stopTimers() {
    MtnTimer->stop();
    StopTimer->stop();
}

void PidTestMotions::Bt_TestMtnStopClick() {
    stopCurrentTest();
    owner().setIdleState();
}

void PidTestMotions::StopTimerTimer() {
    stopAxisMotion(kSingleEndFactor * TestAcc);
    MtnTimer->stop();
    owner().stopSampling();
    StopTimer->stop();
    owner().setIdleState();
}

} // namespace kelmor
