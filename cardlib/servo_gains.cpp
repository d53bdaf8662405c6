// The exports that send one 16-bit word: servo gains and limits, sense and output words,
// interrupt settings, the multi-axis update and the status reset.
#include "qx820.h"

#include "axis_codes.h"
#include "transport.h"

using namespace qx820;

namespace {

// Gains, limits, masks and I/O words travel zero-extended.
TCardResult SendWord(std::uint16_t code, uint16_t value) {
    return SendCommand(code, value);
}

// The two motor-output values travel sign-extended.
TCardResult SendSignedWord(std::uint16_t code, int16_t value) {
    return SendCommand(code, value);
}

} // namespace

extern "C" {

QX_API TCardResult QX_SetKp(uint16_t value) {
    return SendWord(axis_codes::kSetKp, value);
}
QX_API TCardResult QX_SetKi(uint16_t value) {
    return SendWord(axis_codes::kSetKi, value);
}
QX_API TCardResult QX_SetKd(uint16_t value) {
    return SendWord(axis_codes::kSetKd, value);
}
QX_API TCardResult QX_SetKvff(uint16_t value) {
    return SendWord(axis_codes::kSetKvff, value);
}
QX_API TCardResult QX_SetKaff(uint16_t value) {
    return SendWord(axis_codes::kSetKaff, value);
}
QX_API TCardResult QX_SetILmt(uint16_t value) {
    return SendWord(axis_codes::kSetILmt, value);
}
QX_API TCardResult QX_SetPosErr(uint16_t value) {
    return SendWord(axis_codes::kSetPosErr, value);
}
QX_API TCardResult QX_SetMtrLmt(uint16_t value) {
    return SendWord(axis_codes::kSetMtrLmt, value);
}
QX_API TCardResult QX_SetMtrCmd(int16_t value) {
    return SendSignedWord(axis_codes::kSetMtrCmd, value);
}
QX_API TCardResult QX_SetMtrBias(int16_t value) {
    return SendSignedWord(axis_codes::kSetMtrBias, value);
}
QX_API TCardResult QX_LmtSns(uint16_t senseBits) {
    return SendWord(axis_codes::kLmtSns, senseBits);
}
QX_API TCardResult QX_EncSns(uint16_t senseBits) {
    return SendWord(axis_codes::kEncSns, senseBits);
}
QX_API TCardResult QX_ExOpt(uint16_t outputs) {
    return SendWord(axis_codes::kExOpt, outputs);
}
QX_API TCardResult QX_SetIntrMsk(uint16_t mask) {
    return SendWord(axis_codes::kSetIntrMsk, mask);
}
QX_API TCardResult QX_SetIntrTm(uint16_t period) {
    return SendWord(axis_codes::kSetIntrTm, period);
}
QX_API TCardResult QX_MltiUpdt(uint16_t axisMask) {
    return SendWord(axis_codes::kMltiUpdt, axisMask);
}
QX_API TCardResult QX_RstSts(uint16_t mask) {
    return SendWord(axis_codes::kRstSts, mask);
}

} // extern "C"
