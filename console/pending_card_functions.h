// TEMPORARY: axis and coordinated-motion functions of the card library this branch calls before
// they land in qx820.h. Removed when they do.
#pragma once

#include "qx820.h"

extern "C" {
TCardResult QX_Axis(uint16_t axis);
TCardResult QX_GetSts(uint16_t* status);
TCardResult QX_GetMode(uint16_t* mode);
TCardResult QX_GetAtlPos(int32_t* position);
TCardResult QX_SetSmplTm(double microseconds);
TCardResult QX_LmtSns(uint16_t sense);
TCardResult QX_EncSns(uint16_t sense);
TCardResult QX_SetIntrMsk(uint16_t mask);
TCardResult QX_ClrSts(void);
TCardResult QX_MltiUpdt(uint16_t axisMask);
TCardResult QX_RstSts(uint16_t mask);
TCardResult QX_StpMtn(void);
TCardResult QX_ExInpt(uint16_t* inputs);
TCardResult QX_GetCrdSts(uint16_t* status);
TCardResult QX_GetPrfPnt(double* point);
TCardResult QX_CrdAuStpOn(void);
}
