// The segment list, the start and stops of coordinated motion, the automatic stop and the
// path velocity and acceleration.
#include "qx820.h"

#include "command_items.h"
#include "coordinated_motion.h"
#include "dsp_real.h"
#include "library_state.h"
#include "platform/card_protocol.h"
#include "transport.h"

#include <cmath>

using namespace qx820;

namespace qx820 {

std::int16_t SendRealCommand(std::uint16_t code, int words, std::int32_t mantissa,
                             std::int32_t exponent, int flag) {
    if (words < 1 || words > 2 || flag > 1) {
        return crBadArgument;
    }
    const std::int32_t codes[2] = {code, code};
    const std::int32_t arguments[2] = {mantissa, exponent};
    const std::int16_t result = SendCommandList(static_cast<std::int16_t>(words), codes, arguments);
    if (result == crOk && flag >= 0) {
        libraryState().ListMode = static_cast<std::int16_t>(flag);
    }
    return result;
}

} // namespace qx820

namespace {

constexpr int kLeaveListMode = -1;
// StrtMtn's argument when the motion resumes where it broke off: no distance to cover.
constexpr TDspReal kNoConnectingDistance{0x3FFFFFFF, 0};

// A list command with the one item 0, setting the list flag when confirmed.
TCardResult sendListCommand(std::uint16_t code, int listMode) {
    return SendRealCommand(code, 1, 0, 0, listMode);
}

// A real the card is to take as a velocity or acceleration: 4 when its magnitude is below
// the smallest it takes or it is no finite number.
bool isUsableMotionValue(double value) {
    return std::isfinite(value) && std::fabs(value) >= kGeometryEpsilon;
}

TCardResult sendReal(std::uint16_t code, double value) {
    CommandItems items;
    items.addReal(code, value);
    return items.send();
}

} // namespace

extern "C" {

QX_API TCardResult QX_StrtList(void) {
    return sendListCommand(qxprotocol::coord::kOpenList, 1);
}
QX_API TCardResult QX_AddList(void) {
    return sendListCommand(qxprotocol::coord::kReopenList, 1);
}
QX_API TCardResult QX_EndList(void) {
    return sendListCommand(qxprotocol::coord::kCloseList, 0);
}
QX_API TCardResult QX_StpMtn(void) {
    return sendListCommand(qxprotocol::coord::kStopMotion, 0);
}
QX_API TCardResult QX_EStpMtn(void) {
    return sendListCommand(qxprotocol::coord::kEmergencyStop, 0);
}

QX_API TCardResult QX_CrdAuStpOn(void) {
    const TDspReal one = *EncodeDspReal(1.0);
    return SendRealCommand(qxprotocol::coord::kAutoStop, 2, one.mantissa, one.exponent,
                           kLeaveListMode);
}

QX_API TCardResult QX_CrdAuStpOff(void) {
    return SendRealCommand(qxprotocol::coord::kAutoStop, 1, 0, 0, kLeaveListMode);
}

QX_API TCardResult QX_SetSynVel(double velocity) {
    if (!isUsableMotionValue(velocity)) {
        return crBadMotion;
    }
    return sendReal(qxprotocol::coord::kPathVelocity, velocity);
}

QX_API TCardResult QX_SetSynAcc(double acceleration) {
    if (!isUsableMotionValue(acceleration)) {
        return crBadMotion;
    }
    const TCardResult result = sendReal(qxprotocol::coord::kPathAcceleration, acceleration);
    if (result != crOk) {
        return result;
    }
    return sendReal(qxprotocol::coord::kReciprocalAcceleration, 1.0 / acceleration);
}

QX_API TCardResult QX_StrtMtn(void) {
    double profile[4] = {};
    double breakPoint[4] = {};
    TCardResult result = QX_GetPrfPnt(profile);
    if (result != crOk) {
        return result;
    }
    result = QX_GetBrkPnt(breakPoint);
    if (result != crOk) {
        return result;
    }
    double squares = 0.0;
    for (int coordinate = 0; coordinate < 4; ++coordinate) {
        const double difference = breakPoint[coordinate] - profile[coordinate];
        squares += difference * difference;
    }
    const double distance = std::sqrt(squares);
    TDspReal argument = kNoConnectingDistance;
    if (!(distance < kGeometryEpsilon)) {
        const auto reciprocal = EncodeDspReal(1.0 / distance);
        if (!reciprocal) {
            return crBadArgument;
        }
        argument = *reciprocal;
    }
    return SendRealCommand(qxprotocol::coord::kStartMotion, 2, argument.mantissa, argument.exponent,
                           kLeaveListMode);
}

} // extern "C"
