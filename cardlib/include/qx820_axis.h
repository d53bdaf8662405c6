/* QX820 axis command set: axis selection, profile modes, motion parameters, servo gains and
 * limits, status, capture, break points, interrupts, sample time and I/O.
 *
 * Every function addresses the current card and, where the card applies the command to an
 * axis, the axis that QX_Axis selected last. Velocities and accelerations travel as
 * value × 65536 (16.16 form), the jerk as value × 2^32; gains, limits, masks and I/O words
 * as 16-bit words. A getter writes its out value only when it returns 0. Included from
 * qx820.h, or on its own. */
#ifndef QX820_AXIS_H
#define QX820_AXIS_H

#include "qx820.h"

/* The bits of the axis status word (sts...) and the profile field of the mode word (mode...),
 * which the card's firmware shares. */
#include "platform/card_status_bits.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Axis selection (1 to 4; 1 for anything else, nothing sent) and profile modes. */
QX_API TCardResult QX_Axis(uint16_t axis);
/* Sends nothing; always -1. */
QX_API TCardResult QX_AxisI(void);
QX_API TCardResult QX_PrflT(void);
QX_API TCardResult QX_PrflS(void);
QX_API TCardResult QX_PrflV(void);
/* Gear mode on master 1 to 6 (7 for anything else, nothing sent). */
QX_API TCardResult QX_PrflG(uint16_t master);

/* Motion parameters; they take effect with QX_Update / QX_MltiUpdt. */
QX_API TCardResult QX_SetPos(int32_t position);
QX_API TCardResult QX_SetVel(double velocity);
QX_API TCardResult QX_SetAcc(double acceleration);
/* Only the low 16 bits of the 16.16 form travel. */
QX_API TCardResult QX_SetMAcc(double acceleration);
/* 0 <= jerk < 0.25; anything else is 7. */
QX_API TCardResult QX_SetJerk(double jerk);
QX_API TCardResult QX_SetRatio(double ratio);
QX_API TCardResult QX_SetBrkCn(int32_t position);
QX_API TCardResult QX_CtrlMode(int32_t mode);
QX_API TCardResult QX_Home(int32_t value);
/* 0 or 1; anything else is 7. */
QX_API TCardResult QX_Index(uint16_t value);
/* Pulse width, at most 65535; anything larger is 7. */
QX_API TCardResult QX_SetTime(uint32_t value);
QX_API TCardResult QX_SetSpyOn(int16_t value);
QX_API TCardResult QX_SetSpyItem(uint16_t a, uint16_t b);
/* Servo cycle in microseconds, 48 to 1976; anything else is 7. */
QX_API TCardResult QX_SetSmplTm(double microseconds);

/* Servo gains, limits and 16-bit words. */
QX_API TCardResult QX_SetKp(uint16_t value);
QX_API TCardResult QX_SetKi(uint16_t value);
QX_API TCardResult QX_SetKd(uint16_t value);
QX_API TCardResult QX_SetKvff(uint16_t value);
QX_API TCardResult QX_SetKaff(uint16_t value);
QX_API TCardResult QX_SetILmt(uint16_t value);
QX_API TCardResult QX_SetPosErr(uint16_t value);
QX_API TCardResult QX_SetMtrLmt(uint16_t value);
QX_API TCardResult QX_SetMtrCmd(int16_t value);
QX_API TCardResult QX_SetMtrBias(int16_t value);
QX_API TCardResult QX_LmtSns(uint16_t senseBits);
QX_API TCardResult QX_EncSns(uint16_t senseBits);
QX_API TCardResult QX_ExOpt(uint16_t outputs);
QX_API TCardResult QX_SetIntrMsk(uint16_t mask);
QX_API TCardResult QX_SetIntrTm(uint16_t period);
/* Updates the axes whose bits (0 to 3) are set, at once. */
QX_API TCardResult QX_MltiUpdt(uint16_t axisMask);
/* Status bits whose mask bit is clear are reset. */
QX_API TCardResult QX_RstSts(uint16_t mask);

/* Commands without an argument. */
QX_API TCardResult QX_ClrSts(void);
QX_API TCardResult QX_CaptIndex(void);
QX_API TCardResult QX_CaptHome(void);
QX_API TCardResult QX_AxisOn(void);
QX_API TCardResult QX_AxisOff(void);
QX_API TCardResult QX_CloseLp(void);
QX_API TCardResult QX_OpenLp(void);
QX_API TCardResult QX_LmtsOn(void);
QX_API TCardResult QX_LmtsOff(void);
QX_API TCardResult QX_AuStpOn(void);
QX_API TCardResult QX_AuStpOff(void);
QX_API TCardResult QX_SmthStp(void);
QX_API TCardResult QX_AbptStp(void);
QX_API TCardResult QX_Update(void);
QX_API TCardResult QX_AuUpdtOn(void);
QX_API TCardResult QX_AuUpdtOff(void);
QX_API TCardResult QX_DrvRst(void);
QX_API TCardResult QX_BrkOff(void);
QX_API TCardResult QX_PosBrk(void);
QX_API TCardResult QX_NegBrk(void);
QX_API TCardResult QX_ExtBrk(void);
QX_API TCardResult QX_MtnBrk(void);
QX_API TCardResult QX_TmrIntr(void);
QX_API TCardResult QX_EvntIntr(void);
QX_API TCardResult QX_CaptProb(void);
QX_API TCardResult QX_StepDir(void);
QX_API TCardResult QX_StepPulse(void);
QX_API TCardResult QX_EncOn(void);
QX_API TCardResult QX_EncOff(void);
/* Sends nothing; always 0. */
QX_API TCardResult QX_RstIntr(int32_t ignored);

/* Getters. */
QX_API TCardResult QX_GetPos(int32_t* position);
QX_API TCardResult QX_GetAtlPos(int32_t* position);
QX_API TCardResult QX_GetCapt(int32_t* position);
QX_API TCardResult QX_GetBrkCn(int32_t* position);
QX_API TCardResult QX_GetVrsn(uint32_t* version);
QX_API TCardResult QX_GetVel(double* velocity);
QX_API TCardResult QX_GetAcc(double* acceleration);
QX_API TCardResult QX_GetRatio(double* ratio);
QX_API TCardResult QX_GetMAcc(double* acceleration);
QX_API TCardResult QX_GetAccLmt(double* limit);
QX_API TCardResult QX_GetAtlVel(double* velocity);
QX_API TCardResult QX_GetJerk(double* jerk);
QX_API TCardResult QX_GetSmplTm(double* microseconds);
QX_API TCardResult QX_GetKp(uint16_t* value);
QX_API TCardResult QX_GetKi(uint16_t* value);
QX_API TCardResult QX_GetKd(uint16_t* value);
QX_API TCardResult QX_GetKvff(uint16_t* value);
QX_API TCardResult QX_GetKaff(uint16_t* value);
QX_API TCardResult QX_GetILmt(uint16_t* value);
QX_API TCardResult QX_GetPosErr(uint16_t* value);
QX_API TCardResult QX_GetAtlErr(uint16_t* value);
QX_API TCardResult QX_GetIntgr(uint16_t* value);
QX_API TCardResult QX_GetMtrLmt(uint16_t* value);
QX_API TCardResult QX_GetMtrCmd(uint16_t* value);
QX_API TCardResult QX_GetMtrBias(uint16_t* value);
QX_API TCardResult QX_GetSts(uint16_t* status);
QX_API TCardResult QX_GetMode(uint16_t* mode);
/* Signed: negative while the coordinated-motion buffer is full (cmdStsBufferFull). */
QX_API TCardResult QX_GetCmdSts(int16_t* status);
QX_API TCardResult QX_GetLmtSwt(uint16_t* switches);
QX_API TCardResult QX_ExInpt(uint16_t* inputs);
QX_API TCardResult QX_GetIntrMsk(uint16_t* mask);
QX_API TCardResult QX_GetIntrTm(uint16_t* period);
/* Auxiliary encoder 1 or 2 (7 for anything else). */
QX_API TCardResult QX_EncPos(int16_t encoder, int32_t* position);
QX_API TCardResult QX_EncVel(int16_t encoder, double* velocity);
/* Analogue channel 1 to 8 (1 for anything else). */
QX_API TCardResult QX_GetAdc(int16_t channel, uint16_t* value);
/* The driver's interrupt word. */
QX_API TCardResult QX_GetIntr(uint16_t* word);
/* The selected axis less 1, from the status word. */
QX_API TCardResult QX_GetAxis(uint16_t* axis);

#ifdef __cplusplus
}
#endif

#endif /* QX820_AXIS_H */
