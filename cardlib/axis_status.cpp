// The getters of the axis command set: positions, motion parameters, gains, status words,
// the indexed encoder and analogue reads, the interrupt word and the selected axis.
#include "qx820.h"

#include "axis_encoding.h"
#include "platform/card_protocol.h"
#include "transport.h"

using namespace qx820;

namespace {

// QX_GetJerk passes this as the size of one reply unit, because the jerk reply does not go through
// GetScaledValue like the velocities and accelerations.
constexpr double kJerkUnit = 1.0 / kScale0_32;
// One unit of the sample-time reply, in microseconds.
constexpr double kSampleTimeUnit = 0.03051757813;
// The encoder-velocity reply is read with this divisor, not 65536.
constexpr double kEncoderVelocityDivisor = 65636.0;
constexpr int kEncoderCount = 2;
constexpr int kAnalogueChannels = 8;

// One query with the index as its single argument word; 0 or -1.
TCardResult QueryIndexed(std::uint16_t code, int index, std::uint16_t replyWords) {
    // Any non-zero query result becomes crLinkError. The reply itself is not handed back: the
    // caller takes it from lastReply() and must do so before another query replaces it.
    return QueryCommand(code, static_cast<std::int32_t>(index), 1, replyWords) == 0 ? crOk
                                                                                    : crLinkError;
}

// Encoders are numbered from 1 here and from 0 in the query, so 1 and 2 pass and are sent as 0 and
// 1, while 0, 3 and negative numbers are refused.
bool isEncoder(int16_t encoder) {
    return encoder >= 1 && encoder <= kEncoderCount;
}

} // namespace

extern "C" {

QX_API TCardResult QX_GetPos(int32_t* position) {
    return GetSigned32(qxprotocol::codes::kGetPos, position);
}
QX_API TCardResult QX_GetAtlPos(int32_t* position) {
    return GetSigned32(qxprotocol::codes::kGetAtlPos, position);
}
QX_API TCardResult QX_GetCapt(int32_t* position) {
    return GetSigned32(qxprotocol::codes::kGetCapt, position);
}
QX_API TCardResult QX_GetBrkCn(int32_t* position) {
    return GetSigned32(qxprotocol::codes::kGetBrkCn, position);
}
// The reply goes into a signed local first because GetSigned32 takes a signed pointer. The cast
// keeps the bit pattern, so a reply of -1 would read as 4294967295, and on failure the caller's
// variable keeps its old value.
QX_API TCardResult QX_GetVrsn(uint32_t* version) {
    std::int32_t reply = 0;
    const TCardResult result = GetSigned32(qxprotocol::codes::kGetVrsn, &reply);
    if (result == crOk) {
        *version = static_cast<std::uint32_t>(reply);
    }
    return result;
}

QX_API TCardResult QX_GetVel(double* velocity) {
    return GetScaledValue(qxprotocol::codes::kGetVel, velocity);
}
QX_API TCardResult QX_GetAcc(double* acceleration) {
    return GetScaledValue(qxprotocol::codes::kGetAcc, acceleration);
}
QX_API TCardResult QX_GetRatio(double* ratio) {
    return GetScaledValue(qxprotocol::codes::kGetRatio, ratio);
}
QX_API TCardResult QX_GetMAcc(double* acceleration) {
    return GetScaledValue(qxprotocol::codes::kGetMAcc, acceleration);
}
QX_API TCardResult QX_GetAccLmt(double* limit) {
    return GetScaledValue(qxprotocol::codes::kGetAccLmt, limit);
}
QX_API TCardResult QX_GetAtlVel(double* velocity) {
    return GetScaledValue(qxprotocol::codes::kGetAtlVel, velocity);
}
QX_API TCardResult QX_GetJerk(double* jerk) {
    return GetUnsignedScaled(qxprotocol::codes::kGetJerk, kJerkUnit, jerk);
}
// The reply is unsigned and counts in steps of kSampleTimeUnit, so a reply of 32768 stands for
// about 1000 microseconds.
QX_API TCardResult QX_GetSmplTm(double* microseconds) {
    return GetUnsignedScaled(qxprotocol::codes::kGetSmplTm, kSampleTimeUnit, microseconds);
}

QX_API TCardResult QX_GetKp(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetKp, value);
}
QX_API TCardResult QX_GetKi(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetKi, value);
}
QX_API TCardResult QX_GetKd(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetKd, value);
}
QX_API TCardResult QX_GetKvff(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetKvff, value);
}
QX_API TCardResult QX_GetKaff(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetKaff, value);
}
QX_API TCardResult QX_GetILmt(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetILmt, value);
}
// The error is handed out as the raw unsigned word; there is no conversion to a signed value as in
// QX_GetCmdSts.
QX_API TCardResult QX_GetPosErr(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetPosErr, value);
}
QX_API TCardResult QX_GetAtlErr(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetAtlErr, value);
}
QX_API TCardResult QX_GetIntgr(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetIntgr, value);
}
QX_API TCardResult QX_GetMtrLmt(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetMtrLmt, value);
}
QX_API TCardResult QX_GetMtrCmd(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetMtrCmd, value);
}
QX_API TCardResult QX_GetMtrBias(uint16_t* value) {
    return GetWord(qxprotocol::codes::kGetMtrBias, value);
}
QX_API TCardResult QX_GetSts(uint16_t* status) {
    return GetWord(qxprotocol::codes::kGetSts, status);
}
QX_API TCardResult QX_GetMode(uint16_t* mode) {
    return GetWord(qxprotocol::codes::kGetMode, mode);
}
// GetWord delivers an unsigned word, which is reinterpreted as signed: 0xFFFF becomes -1. The
// caller's variable is written only when the query succeeded.
QX_API TCardResult QX_GetCmdSts(int16_t* status) {
    std::uint16_t word = 0;
    const TCardResult result = GetWord(qxprotocol::codes::kGetCmdSts, &word);
    if (result == crOk) {
        *status = static_cast<std::int16_t>(word);
    }
    return result;
}
QX_API TCardResult QX_GetLmtSwt(uint16_t* switches) {
    return GetWord(qxprotocol::codes::kGetLmtSwt, switches);
}
QX_API TCardResult QX_ExInpt(uint16_t* inputs) {
    return GetWord(qxprotocol::codes::kExInpt, inputs);
}
QX_API TCardResult QX_GetIntrMsk(uint16_t* mask) {
    return GetWord(qxprotocol::codes::kGetIntrMsk, mask);
}
QX_API TCardResult QX_GetIntrTm(uint16_t* period) {
    return GetWord(qxprotocol::codes::kGetIntrTm, period);
}

// A bad encoder number is refused before anything is sent, and on either error the caller's
// variable stays untouched.
QX_API TCardResult QX_EncPos(int16_t encoder, int32_t* position) {
    if (!isEncoder(encoder)) {
        return crBadArgument;
    }
    // One argument word selects the encoder, and two reply words are requested because the
    // position is a full 32-bit value.
    if (QueryIndexed(qxprotocol::codes::kEncPos, encoder - 1, 2) != crOk) {
        return crLinkError;
    }
    *position = lastReply();
    return crOk;
}

// Follows the same path as QX_EncPos, but the signed reply is converted to double before the
// division, so the fraction and the sign are kept.
QX_API TCardResult QX_EncVel(int16_t encoder, double* velocity) {
    if (!isEncoder(encoder)) {
        return crBadArgument;
    }
    if (QueryIndexed(qxprotocol::codes::kEncVel, encoder - 1, 2) != crOk) {
        return crLinkError;
    }
    *velocity = static_cast<double>(lastReply()) / kEncoderVelocityDivisor;
    return crOk;
}

// Channels 1 to 8 are sent as 0 to 7. A channel outside that range gives crRefused, whereas a bad
// encoder number gives crBadArgument, so callers cannot test for one common code.
QX_API TCardResult QX_GetAdc(int16_t channel, uint16_t* value) {
    if (channel < 1 || channel > kAnalogueChannels) {
        return crRefused;
    }
    // Only one reply word is requested, so the value is cut to the low 16 bits of lastReply()
    // before it is stored.
    if (QueryIndexed(qxprotocol::codes::kGetAdc, channel - 1, 1) != crOk) {
        return crLinkError;
    }
    *value = static_cast<std::uint16_t>(static_cast<std::uint32_t>(lastReply()) & 0xFFFFu);
    return crOk;
}

// The interrupt word comes from the driver by its own request, not from a command query, so the
// device has to be opened here first and lastReply() plays no part.
QX_API TCardResult QX_GetIntr(uint16_t* word) {
    if (EnsureOpen() != 0) {
        return crLinkError;
    }
    // The driver fills a local, so a failed request cannot leave a partly written value with the
    // caller.
    std::uint16_t interruptWord = 0;
    if (!DriverRequest(qxprotocol::kIoctlGetIntr, nullptr, 0, &interruptWord,
                       sizeof interruptWord)) {
        return crLinkError;
    }
    *word = interruptWord;
    return crOk;
}

// The axis is taken from the card's status word, not from the library's own ActiveAxis. The
// caller's variable first receives the whole status word and is then narrowed to the axis field,
// so its content means an axis only when the result is crOk.
QX_API TCardResult QX_GetAxis(uint16_t* axis) {
    const TCardResult result = QX_GetSts(axis);
    if (result == crOk) {
        *axis = static_cast<std::uint16_t>((*axis & stsAxisField) >> stsAxisFieldShift);
    }
    return result;
}

} // extern "C"
