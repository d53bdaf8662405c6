/*
 * Works through a fixed sequence of card calls in which the first refusal ends the whole send. The
 * per-axis calls carry no axis number, so they depend on QX_Axis having selected the axis at the
 * start of each loop pass. An axis gets its parameters before it is switched on, and the maps go
 * out only after the loop has finished for every axis.
 */
#include "xytable_card_send.h"

#include "qx820.h"

#include "platform/clock.h"

#include <functional>
#include <initializer_list>

namespace kelmor {
namespace {

constexpr std::uint32_t kSenseSettleMs = 20;  // lets the card take a new sense setting
constexpr std::uint32_t kAxisOnSettleMs = 20; // lets the drive come on before zeroing
constexpr std::uint32_t kAxisDoneMs = 2;
constexpr std::uint16_t kNoInterrupts = 0;

using Call = std::function<TCardResult()>;

// Runs the calls in order until one is refused.
bool runAll(std::initializer_list<Call> calls) {
    // Building the list sends nothing; the card is reached only as each callable is invoked here,
    // so steps after a refusal never run.
    for (const Call& call : calls) {
        if (call() != crOk) {
            return false;
        }
    }
    return true;
}

// Wraps a pause as a step that reports crOk, so it can stand between card calls in a runAll list.
Call waitMs(std::uint32_t milliseconds) {
    return [milliseconds] {
        qxplatform::sleepMilliseconds(milliseconds);
        return TCardResult{crOk};
    };
}

bool sendServoAxis(const TXYTableAxisRec& axis) {
    return runAll({
        [] { return QX_SetIntrMsk(kNoInterrupts); },
        [&] { return QX_SetKp(axis.Kp); },
        [&] { return QX_SetKi(axis.Ki); },
        [&] { return QX_SetKd(axis.Kd); },
        [&] { return QX_SetKvff(axis.Kvff); },
        [&] { return QX_SetKaff(axis.Kaff); },
        [&] { return QX_SetILmt(static_cast<std::uint16_t>(axis.ILmt)); },
        [&] { return QX_SetMtrLmt(static_cast<std::uint16_t>(axis.MtrLmt)); },
        [&] { return QX_SetMtrBias(static_cast<std::int16_t>(axis.MtrBias)); },
        [&] { return QX_SetPosErr(static_cast<std::uint16_t>(axis.PosErr)); },
        [&] { return QX_SetAccLmt(axis.AccLmt); },
        [] { return QX_Update(); },
    });
}

bool sendPulseAxis(const TXYTableAxisRec& axis) {
    return runAll({
        [] { return QX_SetIntrMsk(kNoInterrupts); },
        [&] { return QX_SetAccLmt(axis.AccLmt); },
    });
}

// The axis switched on, its position zeroed and its status cleared.
bool startAxis() {
    return runAll({
        [] { return QX_AxisOn(); },
        waitMs(kAxisOnSettleMs),
        [] { return QX_ZeroPos(); },
        [] { return QX_Update(); },
        [] { return QX_ClrSts(); },
        waitMs(kAxisDoneMs),
    });
}

bool mapAxis(std::int16_t cardAxis, double x, double y, double offset) {
    double map[5] = {x, y, 0.0, 0.0, offset};
    return QX_MapAxis(cardAxis, map) == crOk;
}

} // namespace

bool SendXYTableParams(const TXYTableConfig& config, const XYTableSendPlan& plan) {
    // When the plan leaves the sample time out, the && skips the call, and that does not count as
    // a refusal.
    if (plan.sendsSampleTime && QX_SetSmplTm(config.ServoCycle) != crOk) {
        return false;
    }
    if (QX_LmtSns(config.LimitSense) != crOk) {
        return false;
    }
    qxplatform::sleepMilliseconds(kSenseSettleMs);
    if (plan.servoSequence) {
        if (QX_EncSns(config.EncoderSense) != crOk) {
            return false;
        }
        qxplatform::sleepMilliseconds(kSenseSettleMs);
    }
    for (int cardAxis = 1; cardAxis <= kXYTableAxisCount; ++cardAxis) {
        const TXYTableAxisRec& axis = config.axis(cardAxis);
        if (QX_Axis(static_cast<std::uint16_t>(cardAxis)) != crOk) {
            return false;
        }
        const bool parametersSent = plan.servoSequence ? sendServoAxis(axis) : sendPulseAxis(axis);
        // Refused parameters leave this axis unstarted, but a refusal on axis 2 leaves axis 1
        // switched on.
        if (!parametersSent || !startAxis()) {
            return false;
        }
    }
    // Axis 1 gets {MapA, 0, 0, 0, Equivalent} and axis 2 {0, MapB, 0, 0, Equivalent}; a refused
    // first map keeps the second from being sent.
    return mapAxis(1, config.MapA, 0.0, config.axis(1).Equivalent) &&
           mapAxis(2, 0.0, config.MapB, config.axis(2).Equivalent);
}

} // namespace kelmor
