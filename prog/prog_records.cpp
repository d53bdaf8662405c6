// The records exchanged with the NC library by value keep their byte layouts.
#include "prog.h"

#include <cstddef>

// Turns the record layouts of prog.h into compile-time checks, with no code that runs. Caller and
// library each read these bytes through their own declaration, so a moved field would raise no
// error at run time and would only show up as wrong coordinates. An offset that changes here stops
// the build instead, and the declaration on the NC library's side has to change with it.
static_assert(sizeof(double) == 8, "doubles must be IEEE 754 binary64");

// The two 32-bit words at the front put the first double on byte 8, so alignment adds no hidden
// padding.
static_assert(sizeof(TCompInput) == 120);
static_assert(offsetof(TCompInput, kind1) == 0);
static_assert(offsetof(TCompInput, startA1) == 8);
static_assert(offsetof(TCompInput, startB1) == 16);
static_assert(offsetof(TCompInput, endA1) == 24);
static_assert(offsetof(TCompInput, endB1) == 32);
static_assert(offsetof(TCompInput, centreA1) == 40);
static_assert(offsetof(TCompInput, centreB1) == 48);
static_assert(offsetof(TCompInput, dir1) == 56);
// kind2 has no reserved partner: it fills bytes 60 to 63 right behind dir1, which brings endA2 to
// 64.
static_assert(offsetof(TCompInput, kind2) == 60);
static_assert(offsetof(TCompInput, endA2) == 64);
static_assert(offsetof(TCompInput, endB2) == 72);
static_assert(offsetof(TCompInput, centreA2) == 80);
static_assert(offsetof(TCompInput, centreB2) == 88);
static_assert(offsetof(TCompInput, dir2) == 96);
static_assert(offsetof(TCompInput, toolRadius) == 104);
static_assert(offsetof(TCompInput, side) == 112);
static_assert(offsetof(TCompInput, phase) == 116);

// The second segment repeats the first 48 bytes further on: kind 8 and 56, end 16 and 64,
// direction 48 and 96.
static_assert(sizeof(TCompResult) == 104);
static_assert(offsetof(TCompResult, count) == 0);
static_assert(offsetof(TCompResult, kind1) == 8);
static_assert(offsetof(TCompResult, endA1) == 16);
static_assert(offsetof(TCompResult, endB1) == 24);
static_assert(offsetof(TCompResult, centreA1) == 32);
static_assert(offsetof(TCompResult, centreB1) == 40);
static_assert(offsetof(TCompResult, dir1) == 48);
static_assert(offsetof(TCompResult, kind2) == 56);
static_assert(offsetof(TCompResult, endA2) == 64);
static_assert(offsetof(TCompResult, endB2) == 72);
static_assert(offsetof(TCompResult, centreA2) == 80);
static_assert(offsetof(TCompResult, centreB2) == 88);
static_assert(offsetof(TCompResult, dir2) == 96);

// Eight bytes of header and nine doubles: 8 + 72 = 80.
static_assert(sizeof(TCycleElement) == 80);
static_assert(offsetof(TCycleElement, kind) == 0);
static_assert(offsetof(TCycleElement, cycleZ) == 8);
static_assert(offsetof(TCycleElement, cycleX) == 16);
static_assert(offsetof(TCycleElement, startZ) == 24);
static_assert(offsetof(TCycleElement, startX) == 32);
static_assert(offsetof(TCycleElement, endZ) == 40);
static_assert(offsetof(TCycleElement, endX) == 48);
static_assert(offsetof(TCycleElement, centreZ) == 56);
static_assert(offsetof(TCycleElement, centreX) == 64);
static_assert(offsetof(TCycleElement, depth) == 72);

// The pass pointer is 8 bytes on this platform, filling what was padding beside a 4-byte one.
static_assert(sizeof(TCycleResult) == 24);
static_assert(offsetof(TCycleResult, count) == 0);
static_assert(offsetof(TCycleResult, step) == 8);
static_assert(offsetof(TCycleResult, passes) == 16);

static_assert(sizeof(TArcCentre) == 16);
