/* Prog: geometry for the NC program library — arc centres and radii in the card's arc
 * conventions, cutter-radius offsets and turning-cycle passes.
 *
 * The records below travel by value between the NC library and Prog, so their byte layouts
 * are part of the interface (little-endian, IEEE 754 doubles, doubles 8-byte aligned); they
 * are checked at compile time in prog_records.cpp. Plane coordinates are in the plane's
 * order: XY -> (X, Y), ZX -> (Z, X), YZ -> (Y, Z). */
#ifndef PROG_H
#define PROG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PROG_BUILDING_LIBRARY)
#define PROG_API __attribute__((visibility("default")))
#else
#define PROG_API
#endif

/* Input of the cutter-radius offset routine: the block (segment 1) and the next motion
 * block (segment 2, which starts where segment 1 ends). 120 bytes. */
typedef struct TCompInput {
    int32_t kind1; /* 1 line, 2 arc */
    int32_t reserved1;
    double startA1, startB1;
    double endA1, endB1;
    double centreA1, centreB1;
    int32_t dir1; /* +1 G02, -1 G03 */
    int32_t kind2;
    double endA2, endB2;
    double centreA2, centreB2;
    int32_t dir2;
    int32_t reserved2;
    double toolRadius;
    int32_t side;  /* +1 left (G41), -1 right (G42) */
    int32_t phase; /* 1 start, 2 running, 0 cancel */
} TCompInput;

/* Output of the cutter-radius offset routine: 0, 1 or 2 offset segments. 104 bytes. */
typedef struct TCompResult {
    int32_t count;
    int32_t reserved0;
    int32_t kind1;
    int32_t reserved1;
    double endA1, endB1;
    double centreA1, centreB1;
    int32_t dir1; /* card convention: -1 as for G02, +1 as for G03 */
    int32_t reserved2;
    int32_t kind2;
    int32_t reserved3;
    double endA2, endB2;
    double centreA2, centreB2;
    int32_t dir2;
    int32_t reserved4;
} TCompResult;

/* One contour element of a turning cycle. 80 bytes. */
typedef struct TCycleElement {
    int32_t kind; /* 1 line, 2 arc, 0 empty */
    int32_t reserved;
    double cycleZ, cycleX;
    double startZ, startX;
    double endZ, endX;
    double centreZ, centreX;
    double depth; /* |Q| x sign of R */
} TCycleElement;

/* The roughing passes of one contour element. 24 bytes; the pass array belongs to Prog. */
typedef struct TCycleResult {
    int32_t count;
    int32_t reserved;
    double step;
    double* passes;
} TCycleResult;

/* An arc centre in plane order. */
typedef struct TArcCentre {
    double a, b;
} TArcCentre;

/* The centre of the arc of radius R from start to end that the card's arc-by-radius command
 * draws for this direction (Dir +1 G02, -1 G03): a positive R takes the arc of at most half
 * a circle, a negative R the longer one. */
PROG_API TArcCentre Center(double StartA, double StartB, double EndA, double EndB, double R,
                           int32_t Dir);

/* The signed radius to send to the card's arc-by-radius command so that it draws the arc
 * from start to end about the given centre in this direction (Dir +1 G02, -1 G03). */
PROG_API double GetRadius(double StartA, double StartB, double EndA, double EndB, double CentreA,
                          double CentreB, int32_t Dir);

/* The cutter-radius offset of one compensated block: called once per block in program order,
 * phase 1 for the start block, 2 for each following block and 0 for the block before the
 * cancel. Only the start block's segment 1 start is read (the uncompensated tool position);
 * after it the tool position and the programmed path are remembered from the previous call,
 * so a run of calls must begin with phase 1. The result's segments start at the tool position
 * and end on the offset path; none means the block cannot be cut with this radius (an arc
 * whose offset radius vanishes, or an element shorter than its corners' offsets take). */
PROG_API TCompResult TrComp(TCompInput Input);

/* The G71 roughing passes of one contour element: levels across X from the cycle point,
 * each cut along Z up to the element. The pass array is released with FreeMemory. */
PROG_API TCycleResult CycleProcRe(TCycleElement Element);

/* The G72 roughing passes of one contour element: levels along Z, cuts across X. */
PROG_API TCycleResult CycleProcIm(TCycleElement Element);

/* Releases the pass array of a CycleProcRe / CycleProcIm result. */
PROG_API void FreeMemory(double* Passes);

#ifdef __cplusplus
}
#endif

#endif /* PROG_H */
