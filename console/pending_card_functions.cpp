// TEMPORARY stand-ins that fail like an absent card until the card library provides them.
#include "pending_card_functions.h"

#define QX_PENDING __attribute__((weak))

extern "C" {
QX_PENDING TCardResult QX_StpMtn(void) { return crLinkError; }
QX_PENDING TCardResult QX_GetCrdSts(uint16_t*) { return crLinkError; }
QX_PENDING TCardResult QX_GetPrfPnt(double*) { return crLinkError; }
QX_PENDING TCardResult QX_CrdAuStpOn(void) { return crLinkError; }
}
