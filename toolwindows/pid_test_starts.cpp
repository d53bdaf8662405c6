// How the PID assistant's tests start. Every start, continuous or single, takes one course
// (startTest): the ticked signals taken and the axis switched on, the test's fields read and
// checked against the axis's machine parameters, its travel estimated and checked, the plot's
// scales set, its values converted into card units and sent; then a continuous test's MtnTimer
// (or, for a list the card runs by itself, only the running state) and a single test's MtnTimer
// and StopTimer start, and with the running state the sampling. What differs between the tests is
// their row below: the five continuous tests (trapezoid in velocity or coordinate mode, triangle,
// S curve, sine) and the four single tests (step, velocity, acceleration, position).
#include "pid_test_motions.h"

#include "operator_dialogs.h"
#include "qx820.h"
#include "servo_cycle_units.h"
#include "text_set.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>

#include <bit>
#include <cmath>
#include <numbers>

namespace kelmor {
namespace {

constexpr int kFirstTickMs = 50;

constexpr int kSegmentPairs = 200;
constexpr int kCircles = 200;
constexpr double kFullCircle = 360.0;
constexpr double kTravelShare = 0.85;
constexpr double kSingleVelocityTravelShare = 0.8;
constexpr double kUnreachedVelocity = 9999.0;
constexpr std::int32_t kUnreachedPosition = 99999999;
constexpr double kCrdAccelerationLimit = 0.00001;
constexpr double kSineStartAcceleration = 0.01;
constexpr double kTrapezoidStopShare = 3.0;
constexpr double kOtherStopShare = 5.0;

constexpr const char* kTriangleVelocityMessage =
    "With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of this axis, "
    "change the Acc/CycleTime";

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

// Stops the list motion on its path.
void stopListMotion() {
    QX_StpMtn();
    QX_Update();
}

} // namespace

// ---- the course of a start ----

bool PidTestMotions::commonStart(bool singleTest) {
    SignalMask = owner().tickedSignals();
    const int selected = std::popcount(SignalMask);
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

bool PidTestMotions::startTest(const TestStart& test, bool singleTest) {
    if (!commonStart(singleTest)) {
        return false;
    }
    const PidAxisLimits limits = pidAxisLimits(session(), testAxis());
    if (!test.read(*this, limits)) {
        return false;
    }
    if (test.anyZero(*this)) {
        ShowZeroParamMessage();
        return false;
    }
    if (test.check != nullptr && !test.check(*this, limits)) {
        return false;
    }
    const Travel travel = test.travel(*this);
    if (travel.checked && !travelWithinLimit(*travel.checked, test.travelShare, limits)) {
        return false;
    }
    TestTravel = travel.test;
    test.plot(*this);
    return test.send(*this, limits);
}

void PidTestMotions::startContinuousTimer() {
    MtnTimer->setInterval(kFirstTickMs);
    MtnTimer->start();
    owner().setRunningState(false);
}

void PidTestMotions::startSingleTimers(int stopAfterMs) {
    MtnTimer->setInterval(kFirstTickMs);
    MtnTimer->start();
    StopTimer->setInterval(stopAfterMs);
    StopTimer->start();
    owner().setRunningState(true);
}

void PidTestMotions::ShowZeroParamMessage() {
    operatorDialogs().messageBox(T("Motion parameter contains 0 value, please input correct value"),
                                 QApplication::applicationDisplayName(),
                                 qxplatform::kMbOk | qxplatform::kMbIconError);
}

// ---- continuous tests ----

void PidTestMotions::btnRunClick() {
    const ContinuousTest* test =
        continuousTest(PC_TestMotionSelect->currentIndex(), Cb_CrdMtn->isChecked());
    if (test == nullptr || !startTest(test->start, false)) {
        return;
    }
    if (test->reverse != nullptr) {
        FirstStretch = true;
        startContinuousTimer();
    } else {
        owner().setRunningState(false);
    }
}

// ---- single tests ----

void PidTestMotions::Bt_SingleTest1Click() {
    startSingleTest(0);
}

void PidTestMotions::Bt_SingleTest2Click() {
    startSingleTest(1);
}

void PidTestMotions::Bt_SingleTest3Click() {
    startSingleTest(2);
}

void PidTestMotions::Bt_Singletest4Click() {
    startSingleTest(3);
}

void PidTestMotions::startSingleTest(std::size_t row) {
    const SingleTest& test = singleTest(row);
    if (startTest(test.start, true)) {
        startSingleTimers(millisecondsOf(TestPeriod * test.stopPerPeriodMs + test.stopExtraMs));
    }
}

// ---- the tests ----

const PidTestMotions::ContinuousTest* PidTestMotions::continuousTest(int page,
                                                                     bool coordinateMode) {
    using F = PidTestMotions;
    using L = PidAxisLimits;
    // The trapezoid's and the S curve's travel: v × T or a × T² checked, the test's travel that
    // or three times that.
    static constexpr auto swingTravel = [](double v, double a, double T) {
        if (2.0 * v / a <= T) {
            return Travel{v * T, v * T};
        }
        if (v / a <= T) {
            return Travel{v * T, 3.0 * (v * T)};
        }
        return Travel{a * T * T, 3.0 * (a * T * T)};
    };
    // The trapezoid in velocity mode, the triangle, the S curve and the sine, by their pages.
    static constexpr ContinuousTest kPageTests[] = {
        // The trapezoid: the velocity set to the other sign every half cycle.
        {{[](F& f, const L& limits) { return f.readTrapezoidPage(limits); },
          [](const F& f) { return f.TestVel == 0.0 || f.TestAcc == 0.0 || f.TestPeriod == 0.0; },
          [](F& f, const L&) {
              if (f.TestAcc < 2.0 * f.TestVel / f.TestPeriod) {
                  return f.askWarning(true);
              }
              return true;
          },
          [](const F& f) { return swingTravel(f.TestVel, f.TestAcc, f.TestPeriod); }, kTravelShare,
          [](F& f) { f.setPlotScales(-f.TestVel, f.TestVel, -f.TestAcc, f.TestAcc, 0.0); },
          [](F& f, const L& limits) {
              f.TestAcc = cardAcceleration(f.TestAcc, limits);
              f.TestVel = cardVelocity(f.TestVel, limits);
              f.convertScales(limits);
              f.selectAndZeroAxis();
              QX_PrflV();
              QX_SetAcc(f.TestAcc);
              return true;
          }},
         [](const F& f) { QX_SetVel(f.TestDirection ? f.TestVel : -f.TestVel); },
         1.0,
         [](const F& f) { stopAxisMotion(f.TestAcc / kTrapezoidStopShare); }},
        // The triangle: a ramp towards a velocity the axis does not reach, reversed every half
        // cycle after a first stretch of half that, so that it swings about its start.
        {{[](F& f, const L& limits) { return f.readTrianglePage(limits); },
          [](const F& f) { return f.TestAcc == 0.0 || f.TestPeriod == 0.0; },
          [](F& f, const L& limits) {
              if (0.5 * f.TestPeriod * f.TestAcc > limits.VL) {
                  showPidWarning(kTriangleVelocityMessage, qxplatform::kMbYes);
                  return false;
              }
              return true;
          },
          [](const F& f) {
              const double travel = 0.25 * f.TestAcc * f.TestPeriod * f.TestPeriod;
              return Travel{travel, travel};
          },
          kTravelShare,
          [](F& f) {
              const double peakVelocity = 0.5 * f.TestPeriod * f.TestAcc;
              f.setPlotScales(-peakVelocity, peakVelocity, -f.TestAcc, f.TestAcc, 0.0);
          },
          [](F& f, const L& limits) {
              f.sendVelocityRamp(limits);
              return true;
          }},
         [](const F& f) { QX_SetVel(f.TestDirection ? kUnreachedVelocity : -kUnreachedVelocity); },
         0.5,
         [](const F& f) { stopAxisMotion(f.TestAcc / kOtherStopShare); }},
        // The S curve: towards a position the axis does not reach, reversed every half cycle.
        {{[](F& f, const L& limits) { return f.readSCurvePage(limits); }, &sCurveValueZero,
          [](F& f, const L&) {
              if (f.TestMaxAcc < 2.0 * f.TestVel / f.TestPeriod) {
                  return f.askWarning(false);
              }
              return true;
          },
          [](const F& f) { return swingTravel(f.TestVel, f.TestMaxAcc, f.TestPeriod); },
          kTravelShare,
          [](F& f) { f.setPlotScales(-f.TestVel, f.TestVel, -f.TestMaxAcc, f.TestMaxAcc, 0.0); },
          [](F& f, const L& limits) { return f.sendSCurve(limits); }},
         [](const F& f) { QX_SetPos(f.TestDirection ? kUnreachedPosition : -kUnreachedPosition); },
         1.0,
         [](const F& f) { stopAxisMotion(f.TestAcc / kOtherStopShare); }},
        // The sine: circles in coordinate mode, whose one coordinate the axis follows. Its
        // period is the whole cycle time.
        {{[](F& f, const L& limits) {
              return f.readInRange(f.Ed_Vel4, 0.0, limits.VL, f.TestVel) &&
                     f.readInRange(f.Ed_CycleTime4, limits.cycleMin, limits.cycleMax, f.TestPeriod);
          },
          [](const F& f) { return f.TestVel == 0.0 || f.TestPeriod == 0.0; }, nullptr,
          [](const F& f) {
              const double travel = (1.0 - std::cos(f.TestPeriod / 2.0)) * f.TestVel *
                                    f.TestPeriod / std::numbers::pi;
              return Travel{travel, travel};
          },
          kTravelShare,
          [](F& f) { f.setPlotScales(-f.TestVel, f.TestVel, -f.TestVel, f.TestVel, 0.0); },
          [](F& f, const L& limits) {
              if (f.TestTravel == 0.0) {
                  return false; // circles of no size
              }
              f.TestVel = pathVelocity(f.TestVel, limits.Ts);
              f.convertScales(limits);
              f.selectAndZeroAxis();
              runListMotion(f.testAxis(), limits.K, f.TestVel, kSineStartAcceleration, f.TestTravel,
                            [](double travel) {
                                for (int circle = 0; circle < kCircles; ++circle) {
                                    QX_ArcXY(travel / 2.0, 0.0, kFullCircle);
                                }
                            });
              return true;
          }},
         nullptr,
         1.0,
         [](const F&) { stopListMotion(); }},
    };
    // The trapezoid in coordinate mode: lines there and back over the distance entered.
    static constexpr ContinuousTest kCoordinateTrapezoid{
        {[](F& f, const L& limits) {
             return f.readInRange(f.Ed_Vel1, 0.0, limits.VL, f.TestVel) &&
                    f.readInRange(f.Ed_Acc1, 0.0, limits.AL, f.TestAcc) &&
                    f.readInRange(f.Ed_S1, 0.0, limits.TL, f.TestDistance);
         },
         [](const F& f) { return f.TestVel == 0.0 || f.TestAcc == 0.0 || f.TestDistance == 0.0; },
         nullptr,
         [](const F& f) {
             return Travel{std::nullopt, f.TestDistance};
         },
         kTravelShare,
         [](F& f) {
             f.setPlotScales(-f.TestVel, f.TestVel, -f.TestAcc, f.TestAcc, -f.TestDistance);
         },
         [](F& f, const L& limits) {
             f.TestAcc = pathAcceleration(f.TestAcc, limits.Ts);
             f.TestVel = pathVelocity(f.TestVel, limits.Ts);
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
         }},
        nullptr,
        1.0,
        [](const F& f) {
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

const PidTestMotions::SingleTest& PidTestMotions::singleTest(std::size_t row) {
    using F = PidTestMotions;
    using L = PidAxisLimits;
    static constexpr SingleTest kSingleTests[] = {
        // The step: a trapezoid in velocity mode to half the cycle's travel and back.
        {{[](F& f, const L& limits) { return f.readTrapezoidPage(limits); },
          [](const F& f) {
              return f.TestVel == 0.0 || f.TestAcc == 0.0 ||
                     (f.TestPeriod == 0.0 && !f.Cb_CrdMtn->isChecked());
          },
          nullptr,
          [](const F& f) {
              const double travel = f.TestVel / f.TestAcc <= f.TestPeriod
                                        ? 0.5 * f.TestVel * f.TestPeriod
                                        : 0.5 * f.TestAcc * f.TestPeriod * f.TestPeriod;
              return Travel{travel, 2.0 * travel};
          },
          kTravelShare, [](F& f) { f.setPlotScales(0.0, f.TestVel, -f.TestAcc, f.TestAcc, 0.0); },
          [](F& f, const L& limits) {
              f.sendPositionMove(limits, &QX_PrflV);
              return true;
          }},
         500.0,
         300.0},
        // The velocity: a ramp towards a velocity the axis does not reach.
        {{[](F& f, const L& limits) { return f.readTrianglePage(limits); },
          [](const F& f) { return f.TestAcc == 0.0 || f.TestPeriod == 0.0; },
          [](F& f, const L& limits) {
              if (f.TestPeriod * f.TestAcc > limits.VL) {
                  showPidWarning(kTriangleVelocityMessage, qxplatform::kMbYes);
                  return false;
              }
              return true;
          },
          [](const F& f) {
              const double travel = f.TestAcc * f.TestPeriod * f.TestPeriod;
              return Travel{travel, travel};
          },
          kSingleVelocityTravelShare,
          [](F& f) { f.setPlotScales(0.0, 2.0 * f.TestPeriod * f.TestAcc, 0.0, f.TestAcc, 0.0); },
          [](F& f, const L& limits) {
              f.sendVelocityRamp(limits);
              QX_SetVel(kUnreachedVelocity);
              return true;
          }},
         1000.0,
         200.0},
        // The acceleration: an S curve towards a position the axis does not reach.
        {{[](F& f, const L& limits) { return f.readSCurvePage(limits); }, &sCurveValueZero, nullptr,
          [](const F& f) {
              const double travel = f.TestVel / f.TestMaxAcc <= f.TestPeriod
                                        ? f.TestVel * f.TestPeriod
                                        : f.TestMaxAcc * f.TestPeriod * f.TestPeriod;
              return Travel{travel, 2.0 * travel};
          },
          kTravelShare,
          [](F& f) { f.setPlotScales(0.0, f.TestVel, -f.TestMaxAcc, f.TestMaxAcc, 0.0); },
          [](F& f, const L& limits) {
              if (!f.sendSCurve(limits)) {
                  return false;
              }
              QX_SetPos(kUnreachedPosition);
              return true;
          }},
         500.0,
         300.0},
        // The position: a trapezoidal move over the typed distance.
        {{[](F& f, const L& limits) {
              return f.readField(f.Ed_Vel5, f.TestVel) && f.readField(f.Ed_Acc5, f.TestAcc) &&
                     f.readInRange(f.Ed_Pos5, 0.0, limits.TL, f.TestDistance);
          },
          [](const F& f) { return f.TestVel == 0.0 || f.TestAcc == 0.0 || f.TestDistance == 0.0; },
          nullptr,
          [](const F& f) {
              return Travel{f.TestDistance, f.TestDistance};
          },
          kTravelShare, [](F& f) { f.setPlotScales(0.0, f.TestVel, -f.TestAcc, f.TestAcc, 0.0); },
          [](F& f, const L& limits) {
              f.sendPositionMove(limits, &QX_PrflT);
              return true;
          }},
         0.0,
         500.0},
    };
    return kSingleTests[row];
}

bool PidTestMotions::sCurveValueZero(const PidTestMotions& f) {
    return f.TestVel == 0.0 || f.TestMaxAcc == 0.0 || f.TestJerk == 0.0 || f.TestPeriod == 0.0;
}

} // namespace kelmor
