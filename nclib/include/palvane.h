/* Palvane: the NC program library. Reads a G-code program into a list of blocks in the
 * order of execution and runs it block by block into the card's coordinated-motion buffer.
 *
 * Calling order of a host: open and reset the current card, then QXInit; per program
 * PreCompile, then ReadCurrent(0) until it returns 0 or -1 (GetErrorInfo after -1 or after a
 * failed PreCompile), then FreeNodes; after 0 wait until the coordinated status shows all
 * done. All done together with CrdAxisErr or CrdMtnErr is a fault, not the end of the program:
 * the card stopped the motion on an error (an axis's status word says why), and the next
 * PreCompile (or ReadCurrent) reports it as error 17 naming the previous program. QXFinal at
 * the end.
 * All calls come from one thread. A call made while another thread is inside the library, or
 * keeps a block list it built (from PreCompile to FreeNodes), is turned away and does nothing:
 * PreCompile returns 0, ReadCurrent -1, SetSpeed false, PChain NULL, SpeedConvert and
 * AccelConvert 0.0, GetBlock an empty text at 0; GetErrorInfo on the turned-away thread gives
 * the text of the refusal at line 0. A call from a message handler on the thread inside goes
 * in. Texts are UTF-8. */
#ifndef PALVANE_H
#define PALVANE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PALVANE_BUILDING_LIBRARY)
#define PALVANE_API __attribute__((visibility("default")))
#else
#define PALVANE_API
#endif

/* One parsed block. A word still holding its default counts as absent: 10000 for the 16-bit
 * words, 10000.0 for most reals, 100000 for N, O and P, 0.0 for F, R and L, 0 for the mode
 * words. The library owns every node; hosts read them through PChain. 176 bytes: the reals
 * keep their offsets whatever the pointer width. */
typedef struct TSourceLine {
    const char* Text;   /* the block's normalised text (upper case, no blanks) */
    int32_t N;          /* block number */
    int32_t O;          /* M98: subprogram label; G71/G72: label of the first contour line */
    int32_t P;          /* G71/G72: label of the last contour line */
    uint16_t DistanceG; /* 90 or 91 */
    uint16_t FeedModeG; /* 94 or 95 */
    uint16_t UnitG;     /* 20 or 21 */
    uint16_t CompG;     /* 40, 41 or 42 */
    uint16_t PlaneG;    /* 17, 18 or 19 */
    uint16_t OtherG;    /* every other G code */
    uint16_t M;
    uint16_t TOffset; /* offset part of T */
    uint16_t TTool;   /* tool part of T */
    uint8_t reserved1[2];
    double S;
    double F; /* feed in user units per servo cycle (SpeedConvert) */
    double X, Y, Z, A;
    double I, J, K; /* arc centre offsets */
    double U, V, W; /* increments of X, Y, Z */
    double R;       /* arc radius */
    double Q;
    uint16_t D; /* cutter radius number (values above 65535 are held as 65535) */
    uint16_t H;
    uint8_t reserved2[4];
    double L; /* M98: repeat count */
    struct TSourceLine* Next;
} TSourceLine;
typedef TSourceLine* PSourceLine;

/* What GetErrorInfo fills: the text of the last error (owned by the library, never freed)
 * and the program line it was found in. */
typedef struct TErrorInfo {
    const char* Msg;
    int32_t Line;
} TErrorInfo;

/* The text GetErrorInfo gives when there is no error (code 0). */
#define PALVANE_NO_ERROR_TEXT "无错"

/* Reads "XYTable.ini" and sets the current card up for the table. A value the table needs
 * that is missing, not a number or unusable (the speeds, the servo cycle, the path
 * acceleration, and for each table axis its card axis, pulse equivalent and pulses per unit)
 * sends nothing to the card and sets the error naming its section and key: GetErrorInfo
 * gives it (PALVANE_NO_ERROR_TEXT after a QXInit that found them all), and PreCompile
 * refuses with it until a QXInit finds the settings usable. */
PALVANE_API void QXInit(void);
/* Loads and pre-compiles a program and prepares its run; Mode 1 load run, 2 simulation,
 * 3 dry run, 4 normal (any other value: simulation). -1 on success, 0 on failure. A program
 * line holding a zero byte before other characters is refused at that line, and so is one with
 * a digit, sign or point after characters skipped directly after a number (X1<tab>0, X10,5).
 * A UTF-8 byte-order mark before the first line is skipped. */
PALVANE_API int16_t PreCompile(const char* FileName, uint8_t Mode);
/* Executes the current block: 1 more blocks follow, 0 the run has ended, -1 an error (also
 * a block whose value for "XYTable.ini", a G92 reference point or a tool-length number, could
 * not be saved). With Stop not 0 it returns 0 at once. */
PALVANE_API int16_t ReadCurrent(int16_t Stop);
/* Disposes the rest of the block list; every run ends with it. The list's memory goes back to
 * the system, but for up to 64 MiB that the next program's list reuses. */
PALVANE_API void FreeNodes(void);
/* The text and line of the last error. */
PALVANE_API void GetErrorInfo(TErrorInfo* Info);
/* Homes card axis |Axis| in the direction of its sign. */
PALVANE_API void Retract(int16_t Axis);
/* Saves the coordinates to "XYTable.ini", frees the list when FreeList is not 0 and closes
 * the card; the memory kept for a next program goes back to the system. GetErrorInfo
 * afterwards gives PALVANE_NO_ERROR_TEXT, or, when the coordinates could not be saved, why
 * (the card is closed all the same and the file stays as it was). */
PALVANE_API void QXFinal(int16_t FreeList);
/* The text (a length byte, then up to Capacity characters) and logged end point of the
 * block the card is executing. */
PALVANE_API void GetBlock(unsigned char* Block, int32_t Capacity, double* X, double* Y, double* Z);
/* The actual X, Y, Z, A of the table in user units. */
PALVANE_API void GetMachCoord(double* Coord);
/* Sets the path velocity (user units per servo cycle); false when the card did not take it. */
PALVANE_API bool SetSpeed(double Speed);
/* Applies a node's mode words (G90/G91, G94/G95, G20/G21, plane). */
PALVANE_API void SetFlag(PSourceLine Node);
/* User units per minute to user units per servo cycle (the rapid speed in a dry run). */
PALVANE_API double SpeedConvert(double Speed);
/* User units per minute squared to user units per servo cycle squared. */
PALVANE_API double AccelConvert(double Acc);
/* Stores the converted Z speed. */
PALVANE_API void SetZAxisSpeed(double Speed);
/* Sets the X, Y, Z scale factors applied to programmed coordinates. */
PALVANE_API void CoordZoom(double ZoomX, double ZoomY, double ZoomZ);
/* The head of the block list. */
PALVANE_API PSourceLine PChain(void);
/* Does nothing; kept for hosts that call it. */
PALVANE_API void HostTerminate(void);

#ifdef __cplusplus
}
#endif

#endif /* PALVANE_H */
