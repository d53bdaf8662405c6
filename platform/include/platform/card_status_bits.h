/* The bits of the card's status words: the axis status word (QX_GetSts), the profile field of
 * the axis mode word (QX_GetMode), the coordinated status word (QX_GetCrdSts) and the command
 * status word (QX_GetCmdSts). The card library hands them to its hosts in qx820_axis.h and
 * qx820_coord.h and the simulated card sets them, both from here; plain C, as the card
 * library's public headers are. */
#ifndef QX_PLATFORM_CARD_STATUS_BITS_H
#define QX_PLATFORM_CARD_STATUS_BITS_H

/* Bits of the axis status word. Bits 0 to 7 are events: they stay set until the host clears
 * them (QX_ClrSts, QX_RstSts); bits 8 to 15 show the axis's present state. */
enum {
    stsMtnDone = 0x0001,         /* motion done */
    stsServoAlm = 0x0002,        /* servo alarm */
    stsBrkReached = 0x0004,      /* break point reached */
    stsCaptured = 0x0008,        /* position captured */
    stsMtnErr = 0x0010,          /* motion error */
    stsPosLmtTriggered = 0x0020, /* positive limit switch triggered */
    stsNegLmtTriggered = 0x0040, /* negative limit switch triggered */
    stsHostCmdErr = 0x0080,      /* host command error */
    stsEvents = 0x00FF,          /* the event bits, 0 to 7 */
    stsLoopClosed = 0x0100,      /* closed-loop control */
    stsAxisOn = 0x0200,          /* axis switched on */
    stsInMtn = 0x0400,           /* axis in motion */
    stsLmtOn = 0x0800,           /* limit switches enabled */
    stsAxisField = 0x3000,       /* the selected axis less 1 (QX_GetAxis) */
    stsAxisFieldShift = 12,      /* where that field starts */
    stsHomeCapt = 0x4000,        /* home capture armed */
    stsIndexCapt = 0x8000        /* index capture armed */
};

/* The profile field of the axis mode word, bits 11 to 13. */
enum {
    modeFieldShift = 11,
    modeFieldMask = 0x3800,
    modePrflT = 0, /* trapezoidal curve */
    modePrflV = 1, /* velocity contouring */
    modePrflS = 2, /* S curve */
    modePrflG = 3, /* electronic gear */
    modeCoordinated = 5
};

/* Bits of the coordinated status word. */
enum {
    CrdAllDone = 0x0001,       /* all motion done or no command */
    CrdListEnded = 0x0002,     /* input of buffered interpolation finished */
    CrdCycleTooShort = 0x0004, /* sample time too small */
    CrdCmdErr = 0x0008,        /* coordinate command error */
    CrdSegDone = 0x0010,       /* single segment finished */
    CrdAccAlarm = 0x0020,      /* maximum acceleration exceeded */
    CrdAuStpOn = 0x0040,       /* automatic stop enabled */
    CrdImmediate = 0x0080,     /* immediate interpolation running */
    CrdNoMap = 0x0100,         /* no axis-to-coordinate map command yet */
    CrdAxisErr = 0x0200,       /* axis error */
    CrdMtnErr = 0x0400,        /* coordinated-motion error */
    CrdListStarted = 0x2000    /* the list started by QX_StrtMtn is running or has run out */
};

/* Bit of the command status word (QX_GetCmdSts): the coordinated-motion buffer refused a
 * segment because it was full (the word then reads negative). */
enum { cmdStsBufferFull = 0x8000 };

#endif /* QX_PLATFORM_CARD_STATUS_BITS_H */
