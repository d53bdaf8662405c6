// The exports that send a command without an argument of their own (0 or a fixed value).
#include "qx820.h"

#include "axis_codes.h"
#include "transport.h"

using namespace qx820;

namespace {

constexpr std::int32_t kStepAndDirection = 0;
constexpr std::int32_t kPulses = 1;
constexpr std::int32_t kEncoderOn = 0;
constexpr std::int32_t kEncoderOff = 1;

TCardResult SendPlain(std::uint16_t code) {
    return SendCommand(code, 0);
}

} // namespace

extern "C" {

QX_API TCardResult QX_ClrSts(void) {
    return SendPlain(axis_codes::kClrSts);
}
QX_API TCardResult QX_CaptIndex(void) {
    return SendPlain(axis_codes::kCaptIndex);
}
QX_API TCardResult QX_CaptHome(void) {
    return SendPlain(axis_codes::kCaptHome);
}
QX_API TCardResult QX_AxisOn(void) {
    return SendPlain(axis_codes::kAxisOn);
}
QX_API TCardResult QX_AxisOff(void) {
    return SendPlain(axis_codes::kAxisOff);
}
QX_API TCardResult QX_CloseLp(void) {
    return SendPlain(axis_codes::kCloseLp);
}
QX_API TCardResult QX_OpenLp(void) {
    return SendPlain(axis_codes::kOpenLp);
}
QX_API TCardResult QX_LmtsOn(void) {
    return SendPlain(axis_codes::kLmtsOn);
}
QX_API TCardResult QX_LmtsOff(void) {
    return SendPlain(axis_codes::kLmtsOff);
}
QX_API TCardResult QX_AuStpOn(void) {
    return SendPlain(axis_codes::kAuStpOn);
}
QX_API TCardResult QX_AuStpOff(void) {
    return SendPlain(axis_codes::kAuStpOff);
}
QX_API TCardResult QX_SmthStp(void) {
    return SendPlain(axis_codes::kSmthStp);
}
QX_API TCardResult QX_AbptStp(void) {
    return SendPlain(axis_codes::kAbptStp);
}
QX_API TCardResult QX_Update(void) {
    return SendPlain(axis_codes::kUpdate);
}
QX_API TCardResult QX_AuUpdtOn(void) {
    return SendPlain(axis_codes::kAuUpdtOn);
}
QX_API TCardResult QX_AuUpdtOff(void) {
    return SendPlain(axis_codes::kAuUpdtOff);
}
QX_API TCardResult QX_DrvRst(void) {
    return SendPlain(axis_codes::kDrvRst);
}
QX_API TCardResult QX_BrkOff(void) {
    return SendPlain(axis_codes::kBrkOff);
}
QX_API TCardResult QX_PosBrk(void) {
    return SendPlain(axis_codes::kPosBrk);
}
QX_API TCardResult QX_NegBrk(void) {
    return SendPlain(axis_codes::kNegBrk);
}
QX_API TCardResult QX_ExtBrk(void) {
    return SendPlain(axis_codes::kExtBrk);
}
QX_API TCardResult QX_MtnBrk(void) {
    return SendPlain(axis_codes::kMtnBrk);
}
QX_API TCardResult QX_TmrIntr(void) {
    return SendPlain(axis_codes::kTmrIntr);
}
QX_API TCardResult QX_EvntIntr(void) {
    return SendPlain(axis_codes::kEvntIntr);
}
QX_API TCardResult QX_CaptProb(void) {
    return SendPlain(axis_codes::kCaptProb);
}

QX_API TCardResult QX_StepDir(void) {
    return SendCommand(axis_codes::kStepMode, kStepAndDirection);
}
QX_API TCardResult QX_StepPulse(void) {
    return SendCommand(axis_codes::kStepMode, kPulses);
}
QX_API TCardResult QX_EncOn(void) {
    return SendCommand(axis_codes::kEncoder, kEncoderOn);
}
QX_API TCardResult QX_EncOff(void) {
    return SendCommand(axis_codes::kEncoder, kEncoderOff);
}

QX_API TCardResult QX_RstIntr(int32_t /*ignored*/) {
    return crOk;
}

} // extern "C"
