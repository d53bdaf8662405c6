// The card library's calls that the NC library makes, and the bits of the card's status words
// it interprets. Everything goes through the exported QX_ functions of the current card.
#pragma once

#include "qx820.h"

#include <cstdint>

#if !__has_include("qx820_coord.h") || !__has_include("qx820_axis.h")
#define PALVANE_CARD_MOTION_PENDING 1
// The card library does not offer its axis and coordinated-motion sets in this build yet; the
// library answers every such call with a link failure (card_calls_pending.cpp).
extern "C" {
TCardResult QX_Axis(uint16_t axis);
TCardResult QX_PrflT(void);
TCardResult QX_SetPos(int32_t position);
TCardResult QX_SetVel(double velocity);
TCardResult QX_SetAcc(double acceleration);
TCardResult QX_ClrSts(void);
TCardResult QX_CaptIndex(void);
TCardResult QX_LmtsOn(void);
TCardResult QX_LmtsOff(void);
TCardResult QX_SmthStp(void);
TCardResult QX_Update(void);
TCardResult QX_GetAtlPos(int32_t* position);
TCardResult QX_GetCapt(int32_t* position);
TCardResult QX_GetSts(uint16_t* status);
TCardResult QX_GetCmdSts(int16_t* status);
TCardResult QX_StrtList(void);
TCardResult QX_AddList(void);
TCardResult QX_EndList(void);
TCardResult QX_StrtMtn(void);
TCardResult QX_SetSynVel(double velocity);
TCardResult QX_LnXYZ(double x, double y, double z);
TCardResult QX_ArcXYP(double x, double y, double radius, int16_t direction);
TCardResult QX_ArcYZP(double y, double z, double radius, int16_t direction);
TCardResult QX_ArcZXP(double z, double x, double radius, int16_t direction);
TCardResult QX_MvXYZ(double x, double y, double z, double velocity, double acceleration);
TCardResult QX_GetPrfPnt(double point[4]);
TCardResult QX_GetCrdSts(uint16_t* status);
TCardResult QX_GetMtnNm(uint16_t* segmentNumber);
TCardResult QX_MapAxis(int16_t axis, double map[5]);
TCardResult QX_ZeroPos(void);
}
#endif

namespace palvane {

// Axis status word.
inline constexpr std::uint16_t kStsMtnDone = 1u << 0;
inline constexpr std::uint16_t kStsCaptured = 1u << 3;
inline constexpr std::uint16_t kStsPosLmtTriggered = 1u << 5;
inline constexpr std::uint16_t kStsNegLmtTriggered = 1u << 6;
inline constexpr std::uint16_t kStsInMtn = 1u << 10;
// Bits 12 and 13: the selected axis less 1.
inline constexpr std::uint16_t kStsAxisField = 0x3000;
inline constexpr int kStsAxisFieldShift = 12;

// Coordinated status word.
inline constexpr std::uint16_t kCrdAllDone = 1u << 0;
inline constexpr std::uint16_t kCrdListEnded = 1u << 1;
inline constexpr std::uint16_t kCrdImmediate = 1u << 7;
// Set once the list started by QX_StrtMtn runs or has run out.
inline constexpr std::uint16_t kCrdListStarted = 1u << 13;

// Command status word: the coordinated buffer is full.
inline constexpr std::uint16_t kCmdStsBufferFull = 1u << 15;

} // namespace palvane
