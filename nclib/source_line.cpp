/*
 * Pins down the memory layout of a block node and gives a node its defaults. The layout checks run
 * at compile time, so a moved field stops the build instead of misleading a host, and
 * InitSourceLine copies one constant node over the whole target.
 */
#include "source_line.h"

#include <cstddef>

namespace palvane {

// Hosts read nodes through PChain and hand them back to SetFlag, so the layout is fixed:
// the reals sit at the same offsets whatever the pointer width.
static_assert(sizeof(TSourceLine) == 176);
static_assert(offsetof(TSourceLine, Text) == 0);
static_assert(offsetof(TSourceLine, N) == sizeof(void*));
// N starts right after the pointer, at 4 or 8, yet S sits at 40 either way: the bytes before S
// take up the difference.
static_assert(offsetof(TSourceLine, S) == 40);
static_assert(offsetof(TSourceLine, F) == 48);
static_assert(offsetof(TSourceLine, X) == 56);
static_assert(offsetof(TSourceLine, Y) == 64);
static_assert(offsetof(TSourceLine, Z) == 72);
static_assert(offsetof(TSourceLine, A) == 80);
static_assert(offsetof(TSourceLine, I) == 88);
static_assert(offsetof(TSourceLine, J) == 96);
static_assert(offsetof(TSourceLine, K) == 104);
static_assert(offsetof(TSourceLine, U) == 112);
static_assert(offsetof(TSourceLine, V) == 120);
static_assert(offsetof(TSourceLine, W) == 128);
static_assert(offsetof(TSourceLine, R) == 136);
static_assert(offsetof(TSourceLine, Q) == 144);
static_assert(offsetof(TSourceLine, D) == 152);
static_assert(offsetof(TSourceLine, H) == 154);
static_assert(offsetof(TSourceLine, L) == 160);
static_assert(offsetof(TSourceLine, Next) == 168);

namespace {

// Zero is a legal coordinate, so the axis words need a default other than zero. F, R and L start
// at 0.0, so for them a written zero looks the same as no word.
constexpr TSourceLine kDefaultSourceLine = {
    .Text = "",
    .N = kAbsentLabel,
    .O = kAbsentLabel,
    .P = kAbsentLabel,
    .DistanceG = 0,
    .FeedModeG = 0,
    .UnitG = 0,
    .CompG = 0,
    .PlaneG = 0,
    .OtherG = kAbsentWord,
    .M = kAbsentWord,
    .TOffset = kAbsentWord,
    .TTool = kAbsentWord,
    .reserved1 = {},
    .S = kAbsentReal,
    .F = 0.0,
    .X = kAbsentReal,
    .Y = kAbsentReal,
    .Z = kAbsentReal,
    .A = kAbsentReal,
    .I = kAbsentReal,
    .J = kAbsentReal,
    .K = kAbsentReal,
    .U = kAbsentReal,
    .V = kAbsentReal,
    .W = kAbsentReal,
    .R = 0.0,
    .Q = kAbsentReal,
    .D = kAbsentWord,
    .H = kAbsentWord,
    .reserved2 = {},
    .L = 0.0,
    .Next = nullptr,
};

} // namespace

// Overwrites Next as well, so a node already linked into a list loses its successor.
void InitSourceLine(TSourceLine& node) {
    node = kDefaultSourceLine;
}

} // namespace palvane
