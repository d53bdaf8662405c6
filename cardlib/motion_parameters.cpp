// The exports that set an axis's motion parameters, its break point and output modes, and
// the card's sample time.
#include "qx820.h"

#include "axis_encoding.h"
#include "platform/card_protocol.h"
#include "transport.h"

#include <cmath>

using namespace qx820;

namespace {

constexpr std::uint32_t kLargestPulseWidth = 65535;
using qxprotocol::kLongestSampleTime;
using qxprotocol::kShortestSampleTime;
// The sample-time word: the card's cycle divider in the high half, the time in units of
// 1/32.768 µs in the low half.
constexpr double kSampleTimeDividerFactor = 31999.0234375;
constexpr double kSampleTimeUnitsPerMicrosecond = 32.767999994631296;

// Cuts off the fraction and keeps the low 16 bits. The detour through 64 bits matters because
// converting a double straight to a 32-bit type it does not fit is undefined.
std::uint32_t lowWord(double value) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value)) & 0xFFFFu;
}

} // namespace

extern "C" {

QX_API TCardResult QX_SetPos(int32_t position) {
    // The position is sent unscaled; a value outside SendCommand's argument limits comes back as
    // crBadArgument without reaching the card.
    return SendCommand(qxprotocol::codes::kSetPos, position);
}

QX_API TCardResult QX_SetVel(double velocity) {
    return SendScaledCommand(qxprotocol::codes::kSetVel, velocity, kScale16_16);
}

QX_API TCardResult QX_SetAcc(double acceleration) {
    return SendScaledCommand(qxprotocol::codes::kSetAcc, acceleration, kScale16_16);
}

QX_API TCardResult QX_SetMAcc(double acceleration) {
    std::int32_t argument = 0;
    // Scaled here and not through SendScaledCommand because the result must be masked before it is
    // sent: 0.25 is 0x4000 in 16.16 form and passes the mask whole.
    if (!ScaleToArgument(acceleration, kScale16_16, argument)) {
        return crBadArgument;
    }
    // Only the low 16 bits of the 16.16 form travel.
    return SendCommand(qxprotocol::codes::kSetMAcc,
                       static_cast<std::int32_t>(static_cast<std::uint32_t>(argument) & 0xFFFFu));
}

QX_API TCardResult QX_SetJerk(double jerk) {
    return SendScaledCommand(qxprotocol::codes::kSetJerk, jerk, kScale0_32);
}

QX_API TCardResult QX_SetRatio(double ratio) {
    return SendScaledCommand(qxprotocol::codes::kSetRatio, ratio, kScale16_16);
}

QX_API TCardResult QX_SetBrkCn(int32_t position) {
    return SendCommand(qxprotocol::codes::kSetBrkCn, position);
}

QX_API TCardResult QX_CtrlMode(int32_t mode) {
    return SendCommand(qxprotocol::codes::kCtrlMode, mode);
}

QX_API TCardResult QX_Home(int32_t value) {
    return SendCommand(qxprotocol::codes::kHome, value);
}

QX_API TCardResult QX_Index(uint16_t value) {
    if (value > 1) {
        return crBadArgument;
    }
    return SendCommand(qxprotocol::codes::kIndex, value);
}

QX_API TCardResult QX_SetTime(uint32_t value) {
    // Tested while still unsigned, so that a value above the signed range cannot turn negative in
    // the cast and slip through.
    if (value > kLargestPulseWidth) {
        return crBadArgument;
    }
    return SendCommand(qxprotocol::codes::kSetTime, static_cast<std::int32_t>(value));
}

QX_API TCardResult QX_SetSpyOn(int16_t value) {
    return SendCommand(qxprotocol::codes::kSetTime, value);
}

QX_API TCardResult QX_SetSpyItem(uint16_t a, uint16_t b) {
    // b takes the high half and a the low half: a = 3 and b = 2 give 0x00020003. Widening b before
    // the shift keeps its top bit out of a signed shift.
    const std::uint32_t word = (static_cast<std::uint32_t>(b) << 16) | a;
    return SendCommand(qxprotocol::codes::kSetSpyItem, static_cast<std::int32_t>(word));
}

QX_API TCardResult QX_SetSmplTm(double microseconds) {
    // Written so that NaN fails the test too.
    if (!(microseconds >= kShortestSampleTime && microseconds <= kLongestSampleTime)) {
        return crBadArgument;
    }
    // The divider is rounded to the nearest by adding 0.5, while the time units are cut off. For
    // 100 µs they are 320 (from 320.49) and 3276 (from 3276.8), which join to 0x01400CCC.
    const std::uint32_t divider = lowWord(kSampleTimeDividerFactor / microseconds + 0.5);
    const std::uint32_t units = lowWord(microseconds * kSampleTimeUnitsPerMicrosecond);
    return SendCommand(qxprotocol::codes::kSetSmplTm,
                       static_cast<std::int32_t>((divider << 16) | units));
}

} // extern "C"
