// Command codes of the axis command set as the simulated firmware knows them (the codes of
// the card link are in firmware_codes.h).
#pragma once

#include <cstdint>

namespace cardsim::axis_codes {

// Commands of the selected axis without an argument.
inline constexpr std::uint16_t kClrSts = 6;
inline constexpr std::uint16_t kCaptIndex = 7;
inline constexpr std::uint16_t kCaptHome = 8;
inline constexpr std::uint16_t kAxisOn = 9;
inline constexpr std::uint16_t kAxisOff = 10;
inline constexpr std::uint16_t kCloseLp = 11;
inline constexpr std::uint16_t kOpenLp = 12;
inline constexpr std::uint16_t kLmtsOn = 13;
inline constexpr std::uint16_t kLmtsOff = 14;
inline constexpr std::uint16_t kAuStpOn = 15;
inline constexpr std::uint16_t kAuStpOff = 16;
inline constexpr std::uint16_t kSmthStp = 17;
inline constexpr std::uint16_t kAbptStp = 18;
inline constexpr std::uint16_t kSynchPos = 20;
inline constexpr std::uint16_t kZeroPos = 21;
inline constexpr std::uint16_t kUpdate = 22;
inline constexpr std::uint16_t kAuUpdtOn = 23;
inline constexpr std::uint16_t kAuUpdtOff = 24;
inline constexpr std::uint16_t kDrvRst = 25;
inline constexpr std::uint16_t kBrkOff = 26;
inline constexpr std::uint16_t kPosBrk = 27;
inline constexpr std::uint16_t kNegBrk = 28;
inline constexpr std::uint16_t kExtBrk = 29;
inline constexpr std::uint16_t kMtnBrk = 30;
inline constexpr std::uint16_t kCaptProb = 84;

// Card-wide commands.
inline constexpr std::uint16_t kMltiUpdt = 32;
inline constexpr std::uint16_t kTmrIntr = 36;
inline constexpr std::uint16_t kEvntIntr = 37;

// Commands of the selected axis with an argument.
inline constexpr std::uint16_t kSetIntrMsk = 33;
inline constexpr std::uint16_t kRstSts = 35;
inline constexpr std::uint16_t kSetAtlPos = 39;
inline constexpr std::uint16_t kStepMode = 42;
inline constexpr std::uint16_t kEncoderUse = 47;
inline constexpr std::uint16_t kSetBrkCn = 64;
inline constexpr std::uint16_t kSetPos = 65;
inline constexpr std::uint16_t kSetVel = 66;
inline constexpr std::uint16_t kSetAcc = 67;
inline constexpr std::uint16_t kSetJerk = 68;
inline constexpr std::uint16_t kSetRatio = 69;
inline constexpr std::uint16_t kSetSpyItem = 70;
inline constexpr std::uint16_t kSetTime = 71;
inline constexpr std::uint16_t kSetMAcc = 72;
inline constexpr std::uint16_t kSetMtrCmd = 73;
inline constexpr std::uint16_t kSetMtrLmt = 74;
inline constexpr std::uint16_t kSetMtrBias = 75;
inline constexpr std::uint16_t kSetKp = 76;
inline constexpr std::uint16_t kSetKi = 77;
inline constexpr std::uint16_t kSetKd = 78;
inline constexpr std::uint16_t kSetKvff = 79;
inline constexpr std::uint16_t kSetKaff = 80;
inline constexpr std::uint16_t kSetILmt = 81;
inline constexpr std::uint16_t kSetPosErr = 82;
inline constexpr std::uint16_t kCtrlMode = 83;
inline constexpr std::uint16_t kSetAccLmt = 85;
inline constexpr std::uint16_t kHome = 86;
inline constexpr std::uint16_t kIndex = 87;

// Queries of the selected axis.
inline constexpr std::uint16_t kGetIntrMsk = 56;
inline constexpr std::uint16_t kGetCapt = 62;
inline constexpr std::uint16_t kGetBrkCn = 160;
inline constexpr std::uint16_t kGetPos = 161;
inline constexpr std::uint16_t kGetVel = 162;
inline constexpr std::uint16_t kGetAcc = 163;
inline constexpr std::uint16_t kGetJerk = 164;
inline constexpr std::uint16_t kGetRatio = 165;
inline constexpr std::uint16_t kGetMAcc = 168;
inline constexpr std::uint16_t kGetMtrCmd = 169;
inline constexpr std::uint16_t kGetMtrLmt = 170;
inline constexpr std::uint16_t kGetMtrBias = 171;
inline constexpr std::uint16_t kGetKp = 172;
inline constexpr std::uint16_t kGetKi = 173;
inline constexpr std::uint16_t kGetKd = 174;
inline constexpr std::uint16_t kGetKvff = 175;
inline constexpr std::uint16_t kGetKaff = 176;
inline constexpr std::uint16_t kGetILmt = 177;
inline constexpr std::uint16_t kGetPosErr = 178;
inline constexpr std::uint16_t kGetAccLmt = 181;
inline constexpr std::uint16_t kGetAtlPos = 194;
inline constexpr std::uint16_t kGetAtlErr = 195;
inline constexpr std::uint16_t kGetAtlVel = 196;
inline constexpr std::uint16_t kGetIntgr = 197;

// Card-wide queries (the indexed ones take their index as the argument).
inline constexpr std::uint16_t kGetIntrTm = 58;
inline constexpr std::uint16_t kGetLmtSwt = 60;
inline constexpr std::uint16_t kGetCmdSts = 61;
inline constexpr std::uint16_t kGetAxisPosition = 148;
inline constexpr std::uint16_t kGetAdc = 182;
inline constexpr std::uint16_t kEncPos = 198;
inline constexpr std::uint16_t kEncVel = 199;

} // namespace cardsim::axis_codes
