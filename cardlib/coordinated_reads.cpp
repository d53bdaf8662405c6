// The coordinated reads: profile and break point, path velocity, status, segment number.
#include "qx820.h"

#include "coordinated_motion.h"
#include "dsp_real.h"
#include "platform/card_protocol.h"
#include "transport.h"

using namespace qx820;

namespace {

constexpr std::int32_t kVelocityMantissa = 0;
constexpr std::int32_t kVelocityExponent = 1;

// Two reply words are requested but only the low 16 bits are kept: 0x00015678 gives 0x5678.
TCardResult readWord(std::uint16_t code, uint16_t* out) {
    if (QueryCommand(code, 0, 0, 2) != 0) {
        return crLinkError;
    }
    *out = static_cast<uint16_t>(lastReply() & 0xFFFF);
    return crOk;
}

} // namespace

extern "C" {

// Coordinates are stored as they are read, so after an error the array may hold a mix of new and
// old values.
QX_API TCardResult QX_GetPrfPnt(double point[4]) {
    return ReadCoordinatePoint(qxprotocol::coord::kQueryProfileMantissa,
                               qxprotocol::coord::kQueryProfileExponent, point);
}

QX_API TCardResult QX_GetBrkPnt(double point[4]) {
    return ReadCoordinatePoint(qxprotocol::coord::kQueryBreakMantissa,
                               qxprotocol::coord::kQueryBreakExponent, point);
}

// The argument picks which half of the real the card returns, and the caller's variable is written
// only after both halves have arrived.
QX_API TCardResult QX_GetCrdVel(double* velocity) {
    if (QueryCommand(qxprotocol::coord::kQueryPathVelocity, kVelocityMantissa, 1, 2) != 0) {
        return crLinkError;
    }
    // Saved now because the exponent query replaces lastReply().
    const std::int32_t mantissa = lastReply();
    if (QueryCommand(qxprotocol::coord::kQueryPathVelocity, kVelocityExponent, 1, 1) != 0) {
        return crLinkError;
    }
    // The cast restores the sign of the one-word exponent: 0xFFFE becomes -2.
    const auto exponent = static_cast<std::int16_t>(lastReply() & 0xFFFF);
    *velocity = DecodeDspReal(mantissa, exponent);
    return crOk;
}

QX_API TCardResult QX_GetCrdSts(uint16_t* status) {
    return readWord(qxprotocol::coord::kQueryStatus, status);
}

QX_API TCardResult QX_GetMtnNm(uint16_t* segmentNumber) {
    return readWord(qxprotocol::coord::kQuerySegmentNumber, segmentNumber);
}

} // extern "C"
