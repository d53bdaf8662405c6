// The exports that send a command without an argument of their own (0 or a fixed value).
#include "qx820.h"

#include "platform/card_protocol.h"
#include "transport.h"

using namespace qx820;

namespace {

// These two values are arguments of one command code, so they carry the whole choice of step mode.
constexpr std::int32_t kStepAndDirection = 0;
constexpr std::int32_t kPulses = 1;
// The encoder command takes 0 for on and 1 for off, the reverse of a usual flag, so the two values
// must not be swapped to look natural.
constexpr std::int32_t kEncoderOn = 0;
constexpr std::int32_t kEncoderOff = 1;

// Sends the code with argument 0 and hands back the result of SendCommand unchanged, so a caller
// of these exports sees whatever the send reported.
TCardResult SendPlain(std::uint16_t code) {
    return SendCommand(code, 0);
}

} // namespace

extern "C" {

// This export and those down to QX_CaptProb differ only in the code they pass to SendPlain.
// Opposite actions such as QX_AxisOn and QX_AxisOff have a code each, so a mix-up of two codes
// would still compile and send the wrong command.
QX_API TCardResult QX_ClrSts(void) {
    return SendPlain(qxprotocol::codes::kClrSts);
}
QX_API TCardResult QX_CaptIndex(void) {
    return SendPlain(qxprotocol::codes::kCaptIndex);
}
QX_API TCardResult QX_CaptHome(void) {
    return SendPlain(qxprotocol::codes::kCaptHome);
}
QX_API TCardResult QX_AxisOn(void) {
    return SendPlain(qxprotocol::codes::kAxisOn);
}
QX_API TCardResult QX_AxisOff(void) {
    return SendPlain(qxprotocol::codes::kAxisOff);
}
QX_API TCardResult QX_CloseLp(void) {
    return SendPlain(qxprotocol::codes::kCloseLp);
}
QX_API TCardResult QX_OpenLp(void) {
    return SendPlain(qxprotocol::codes::kOpenLp);
}
QX_API TCardResult QX_LmtsOn(void) {
    return SendPlain(qxprotocol::codes::kLmtsOn);
}
QX_API TCardResult QX_LmtsOff(void) {
    return SendPlain(qxprotocol::codes::kLmtsOff);
}
QX_API TCardResult QX_AuStpOn(void) {
    return SendPlain(qxprotocol::codes::kAuStpOn);
}
QX_API TCardResult QX_AuStpOff(void) {
    return SendPlain(qxprotocol::codes::kAuStpOff);
}
QX_API TCardResult QX_SmthStp(void) {
    return SendPlain(qxprotocol::codes::kSmthStp);
}
QX_API TCardResult QX_AbptStp(void) {
    return SendPlain(qxprotocol::codes::kAbptStp);
}
QX_API TCardResult QX_Update(void) {
    return SendPlain(qxprotocol::codes::kUpdate);
}
QX_API TCardResult QX_AuUpdtOn(void) {
    return SendPlain(qxprotocol::codes::kAuUpdtOn);
}
QX_API TCardResult QX_AuUpdtOff(void) {
    return SendPlain(qxprotocol::codes::kAuUpdtOff);
}
QX_API TCardResult QX_DrvRst(void) {
    return SendPlain(qxprotocol::codes::kDrvRst);
}
QX_API TCardResult QX_BrkOff(void) {
    return SendPlain(qxprotocol::codes::kBrkOff);
}
QX_API TCardResult QX_PosBrk(void) {
    return SendPlain(qxprotocol::codes::kPosBrk);
}
QX_API TCardResult QX_NegBrk(void) {
    return SendPlain(qxprotocol::codes::kNegBrk);
}
QX_API TCardResult QX_ExtBrk(void) {
    return SendPlain(qxprotocol::codes::kExtBrk);
}
QX_API TCardResult QX_MtnBrk(void) {
    return SendPlain(qxprotocol::codes::kMtnBrk);
}
QX_API TCardResult QX_TmrIntr(void) {
    return SendPlain(qxprotocol::codes::kTmrIntr);
}
QX_API TCardResult QX_EvntIntr(void) {
    return SendPlain(qxprotocol::codes::kEvntIntr);
}
QX_API TCardResult QX_CaptProb(void) {
    return SendPlain(qxprotocol::codes::kCaptProb);
}

// Unlike the on and off pairs above, QX_StepDir and QX_StepPulse share a code, as do QX_EncOn and
// QX_EncOff, so they go to SendCommand directly with their argument.
QX_API TCardResult QX_StepDir(void) {
    return SendCommand(qxprotocol::codes::kStepMode, kStepAndDirection);
}
QX_API TCardResult QX_StepPulse(void) {
    return SendCommand(qxprotocol::codes::kStepMode, kPulses);
}
QX_API TCardResult QX_EncOn(void) {
    return SendCommand(qxprotocol::codes::kEncoder, kEncoderOn);
}
QX_API TCardResult QX_EncOff(void) {
    return SendCommand(qxprotocol::codes::kEncoder, kEncoderOff);
}

// Sends nothing: the argument is dropped and crOk comes back at once, so this result says nothing
// about the card or the link.
QX_API TCardResult QX_RstIntr(int32_t /*ignored*/) {
    return crOk;
}

} // extern "C"
