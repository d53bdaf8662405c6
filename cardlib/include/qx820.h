/* QX820 card client library: the card's command set as flat C functions.
 *
 * Every function works on the current card (QX_SwitchtoCardNo) and returns a TCardResult,
 * 0 on success, unless stated otherwise. Calls come from one thread at a time. */
#ifndef QX820_H
#define QX820_H

#include <stdint.h>

/* TCardCommandPacket, TCardRegisterPacket, TBgCommandSet and TBgCommandGroup: the packets of
 * the driver's requests, which the card's driver shares. */
#include "platform/card_packets.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QX820_BUILDING_LIBRARY)
#define QX_API __attribute__((visibility("default")))
#else
#define QX_API
#endif

typedef int16_t TCardResult;

enum {
    crOk = 0,              /* success */
    crRefused = 1,         /* the card refused; axis or analogue channel out of range */
    crLinkError = -1,      /* device not opened, request failed, echo or handshake wrong */
    crTooSmall = 2,        /* arc radius or chord too small */
    crZeroLength = 3,      /* line segment of zero length */
    crBadMotion = 4,       /* velocity, acceleration or acceleration limit out of range */
    crChordTooLong = 5,    /* chord longer than the diameter */
    crMapUnsolvable = 6,   /* the axis map cannot be solved */
    crBadArgument = 7,     /* argument out of range */
    crBadDeviceIndex = 16, /* device index above 3 */
    crFileError = -2       /* firmware image file not opened */
};

/* Card link and selection. */
QX_API TCardResult QX_Open(void);
QX_API TCardResult QX_Close(void);
QX_API TCardResult QX_Reset(void);
QX_API TCardResult QX_HardRst(void);
QX_API TCardResult QX_SwitchtoCardNo(int16_t cardNumber);
/* The current card number, not a status. */
QX_API int16_t QX_GetCurrentCardNo(void);
QX_API TCardResult QX_SetDeviceIndex(uint32_t deviceIndex);

/* Driver extras. */
QX_API TCardResult QX_SetBgCommandSet(const TBgCommandSet* block, uint32_t size);
QX_API TCardResult QX_GetBgCommandResult(void* buffer, uint32_t size);
QX_API TCardResult QX_SetIntSyncEvent(uint32_t eventHandle);

#ifdef __cplusplus
}
#endif

#include "qx820_axis.h"
#include "qx820_coord.h"
#include "qx820_dsp.h"

#endif /* QX820_H */
