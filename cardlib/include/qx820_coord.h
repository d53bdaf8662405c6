/* QX820 card client library: coordinated motion, the segment list and the axis maps.
 *
 * The card interpolates paths in the coordinates X, Y, Z, A; QX_MapAxis ties each axis to
 * them. While the segment list is open (QX_StrtList or QX_AddList until QX_EndList,
 * QX_StpMtn or QX_EStpMtn) segments are stored on the card and run after QX_StrtMtn;
 * otherwise each segment runs at once. Included from qx820.h, or on
 * its own. */
#ifndef QX820_COORD_H
#define QX820_COORD_H

#include "qx820.h"

/* The bits of the coordinated status word that QX_GetCrdSts reads (Crd...), which the card's
 * firmware shares. */
#include "platform/card_status_bits.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The segment list and the start and stop of coordinated motion. */
QX_API TCardResult QX_StrtList(void);
QX_API TCardResult QX_AddList(void);
QX_API TCardResult QX_EndList(void);
QX_API TCardResult QX_StrtMtn(void);
QX_API TCardResult QX_StpMtn(void);
QX_API TCardResult QX_EStpMtn(void);
QX_API TCardResult QX_CrdAuStpOn(void);
QX_API TCardResult QX_CrdAuStpOff(void);
/* Path velocity and acceleration, in coordinate units per servo cycle (squared). */
QX_API TCardResult QX_SetSynVel(double velocity);
QX_API TCardResult QX_SetSynAcc(double acceleration);

/* Straight lines from the last point to the given end point. */
QX_API TCardResult QX_LnXY(double x, double y);
QX_API TCardResult QX_LnXYZ(double x, double y, double z);
QX_API TCardResult QX_LnXYZA(double x, double y, double z, double a);
/* Counter-clockwise arcs about a centre through 1e-12 to 360 degrees. */
QX_API TCardResult QX_ArcXY(double centreX, double centreY, double angle);
QX_API TCardResult QX_ArcYZ(double centreY, double centreZ, double angle);
QX_API TCardResult QX_ArcZX(double centreZ, double centreX, double angle);
/* Arcs to an end point with a radius (negative: the longer arc) and a direction (+1, -1). */
QX_API TCardResult QX_ArcXYP(double x, double y, double radius, int16_t direction);
QX_API TCardResult QX_ArcYZP(double y, double z, double radius, int16_t direction);
QX_API TCardResult QX_ArcZXP(double z, double x, double radius, int16_t direction);
/* Point-to-point moves with their own velocity and acceleration. */
QX_API TCardResult QX_MvXY(double x, double y, double velocity, double acceleration);
QX_API TCardResult QX_MvXYZ(double x, double y, double z, double velocity, double acceleration);
QX_API TCardResult QX_MvXYZA(double x, double y, double z, double a, double velocity,
                             double acceleration);

/* Coordinated reads: commanded (profile) point, break point, path velocity, status word,
 * number of the segment being executed. */
QX_API TCardResult QX_GetPrfPnt(double point[4]);
QX_API TCardResult QX_GetBrkPnt(double point[4]);
QX_API TCardResult QX_GetCrdVel(double* velocity);
QX_API TCardResult QX_GetCrdSts(uint16_t* status);
QX_API TCardResult QX_GetMtnNm(uint16_t* segmentNumber);

/* Axis maps: axis 1..4 follows coefficients of X, Y, Z, A plus an offset in pulses
 * (map[4], rounded and written back). */
QX_API TCardResult QX_MapAxis(int16_t axis, double map[5]);
/* Position and acceleration-limit commands of the active axis, with the coordinate values
 * they stand for through the maps. */
QX_API TCardResult QX_SetAtlPos(int32_t position);
QX_API TCardResult QX_SynchPos(void);
QX_API TCardResult QX_ZeroPos(void);
QX_API TCardResult QX_SetAccLmt(double limit);

#ifdef __cplusplus
}
#endif

#endif /* QX820_COORD_H */
