// TEMPORARY: coordinated-motion functions of the card library this branch calls before they
// land in qx820.h. Removed when they do.
#pragma once

#include "qx820.h"

extern "C" {
TCardResult QX_StpMtn(void);
TCardResult QX_GetCrdSts(uint16_t* status);
TCardResult QX_GetPrfPnt(double* point);
TCardResult QX_CrdAuStpOn(void);
}
