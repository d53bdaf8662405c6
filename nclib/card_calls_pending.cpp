// Stand-ins for the card library's axis and coordinated-motion calls while this build's card
// library lacks them: each reports a link failure, so nothing is taken as done.
#include "card_calls.h"

#ifdef PALVANE_CARD_MOTION_PENDING

extern "C" {
// The arguments are ignored and nothing is selected. stopText in card_stop.cpp skips an axis whose
// QX_Axis call is not crOk, so it ends with the general coordinatedStopText.
TCardResult QX_Axis(uint16_t) {
    return crLinkError;
}
TCardResult QX_PrflT(void) {
    return crLinkError;
}
TCardResult QX_SetPos(int32_t) {
    return crLinkError;
}
TCardResult QX_SetVel(double) {
    return crLinkError;
}
TCardResult QX_SetAcc(double) {
    return crLinkError;
}
TCardResult QX_ClrSts(void) {
    return crLinkError;
}
TCardResult QX_CaptIndex(void) {
    return crLinkError;
}
TCardResult QX_LmtsOn(void) {
    return crLinkError;
}
TCardResult QX_LmtsOff(void) {
    return crLinkError;
}
TCardResult QX_SmthStp(void) {
    return crLinkError;
}
TCardResult QX_Update(void) {
    return crLinkError;
}
TCardResult QX_GetAtlPos(int32_t*) {
    return crLinkError;
}
TCardResult QX_GetCapt(int32_t*) {
    return crLinkError;
}
// The status word is not written, so the caller's variable keeps its earlier value and must not be
// read unless the result is crOk.
TCardResult QX_GetSts(uint16_t*) {
    return crLinkError;
}
TCardResult QX_GetCmdSts(int16_t*) {
    return crLinkError;
}
TCardResult QX_StrtList(void) {
    return crLinkError;
}
TCardResult QX_AddList(void) {
    return crLinkError;
}
TCardResult QX_EndList(void) {
    return crLinkError;
}
// startListMotionOnce hands this result to listCommandFailed, which sets kCardCallFailed rather
// than kMotionRefused, and ListMotionStarted stays false.
TCardResult QX_StrtMtn(void) {
    return crLinkError;
}
TCardResult QX_SetSynVel(double) {
    return crLinkError;
}
TCardResult QX_LnXYZ(double, double, double) {
    return crLinkError;
}
TCardResult QX_ArcXYP(double, double, double, int16_t) {
    return crLinkError;
}
TCardResult QX_ArcYZP(double, double, double, int16_t) {
    return crLinkError;
}
TCardResult QX_ArcZXP(double, double, double, int16_t) {
    return crLinkError;
}
TCardResult QX_MvXYZ(double, double, double, double, double) {
    return crLinkError;
}
// As a parameter, double* is the same type as the header's double point[4], so this defines the
// function declared there.
TCardResult QX_GetPrfPnt(double*) {
    return crLinkError;
}
// Ends every pollUntil wait at its first read. A crOk with the status left at 0 would instead
// satisfy waitWhileCoordinated at once and keep waitUntilCoordinated looping.
TCardResult QX_GetCrdSts(uint16_t*) {
    return crLinkError;
}
TCardResult QX_GetMtnNm(uint16_t*) {
    return crLinkError;
}
TCardResult QX_MapAxis(int16_t, double*) {
    return crLinkError;
}
TCardResult QX_ZeroPos(void) {
    return crLinkError;
}
}

#endif
