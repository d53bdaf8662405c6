// TEMPORARY stand-ins that fail like an absent card until the card library provides them.
#include "pending_card_functions.h"

#define QX_PENDING __attribute__((weak))

extern "C" {
QX_PENDING TCardResult QX_Axis(uint16_t) {
    return crLinkError;
}
QX_PENDING TCardResult QX_GetSts(uint16_t*) {
    return crLinkError;
}
QX_PENDING TCardResult QX_GetMode(uint16_t*) {
    return crLinkError;
}
QX_PENDING TCardResult QX_GetAtlPos(int32_t*) {
    return crLinkError;
}
QX_PENDING TCardResult QX_SetSmplTm(double) {
    return crLinkError;
}
QX_PENDING TCardResult QX_LmtSns(uint16_t) {
    return crLinkError;
}
QX_PENDING TCardResult QX_EncSns(uint16_t) {
    return crLinkError;
}
QX_PENDING TCardResult QX_SetIntrMsk(uint16_t) {
    return crLinkError;
}
QX_PENDING TCardResult QX_ClrSts(void) {
    return crLinkError;
}
QX_PENDING TCardResult QX_MltiUpdt(uint16_t) {
    return crLinkError;
}
QX_PENDING TCardResult QX_RstSts(uint16_t) {
    return crLinkError;
}
QX_PENDING TCardResult QX_StpMtn(void) {
    return crLinkError;
}
QX_PENDING TCardResult QX_ExInpt(uint16_t*) {
    return crLinkError;
}
QX_PENDING TCardResult QX_GetCrdSts(uint16_t*) {
    return crLinkError;
}
QX_PENDING TCardResult QX_GetPrfPnt(double*) {
    return crLinkError;
}
QX_PENDING TCardResult QX_CrdAuStpOn(void) {
    return crLinkError;
}
}
