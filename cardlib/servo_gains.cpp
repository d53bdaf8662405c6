// The exports that send one 16-bit word: servo gains and limits, sense and output words,
// interrupt settings, the multi-axis update and the status reset.
#include "qx820.h"

#include "platform/card_protocol.h"
#include "transport.h"

using namespace qx820;

namespace {

// Gains, limits, masks and I/O words travel zero-extended.
TCardResult SendWord(std::uint16_t code, uint16_t value) {
    // Widening from an unsigned type keeps the value positive: 65535 arrives as 65535, not as -1.
    return SendCommand(code, value);
}

// The two motor-output values travel sign-extended.
TCardResult SendSignedWord(std::uint16_t code, int16_t value) {
    // The parameter must stay signed for this to work: -1 fills all 32 bits of the argument and
    // remains -1.
    return SendCommand(code, value);
}

} // namespace

extern "C" {

// No range is checked here or in the exports below, and the result is SendCommand's own: crOk
// after the expected echo, crRefused after a zero reply.
QX_API TCardResult QX_SetKp(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetKp, value);
}
QX_API TCardResult QX_SetKi(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetKi, value);
}
QX_API TCardResult QX_SetKd(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetKd, value);
}
QX_API TCardResult QX_SetKvff(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetKvff, value);
}
QX_API TCardResult QX_SetKaff(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetKaff, value);
}
QX_API TCardResult QX_SetILmt(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetILmt, value);
}
QX_API TCardResult QX_SetPosErr(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetPosErr, value);
}
QX_API TCardResult QX_SetMtrLmt(uint16_t value) {
    return SendWord(qxprotocol::codes::kSetMtrLmt, value);
}
QX_API TCardResult QX_SetMtrCmd(int16_t value) {
    // Sent through SendWord, -100 would become 65436.
    return SendSignedWord(qxprotocol::codes::kSetMtrCmd, value);
}
QX_API TCardResult QX_SetMtrBias(int16_t value) {
    return SendSignedWord(qxprotocol::codes::kSetMtrBias, value);
}
QX_API TCardResult QX_LmtSns(uint16_t senseBits) {
    return SendWord(qxprotocol::codes::kLmtSns, senseBits);
}
QX_API TCardResult QX_EncSns(uint16_t senseBits) {
    return SendWord(qxprotocol::codes::kEncSns, senseBits);
}
QX_API TCardResult QX_ExOpt(uint16_t outputs) {
    // The whole word goes out and no copy is kept, so a caller who wants to change one bit has to
    // supply the others as well.
    return SendWord(qxprotocol::codes::kExOpt, outputs);
}
QX_API TCardResult QX_SetIntrMsk(uint16_t mask) {
    return SendWord(qxprotocol::codes::kSetIntrMsk, mask);
}
QX_API TCardResult QX_SetIntrTm(uint16_t period) {
    return SendWord(qxprotocol::codes::kSetIntrTm, period);
}
QX_API TCardResult QX_MltiUpdt(uint16_t axisMask) {
    // The mask is passed on as it is; 0 is sent like any other value.
    return SendWord(qxprotocol::codes::kMltiUpdt, axisMask);
}
QX_API TCardResult QX_RstSts(uint16_t mask) {
    return SendWord(qxprotocol::codes::kRstSts, mask);
}

} // extern "C"
