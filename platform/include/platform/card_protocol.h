// The wire protocol between the card library and the card: the driver's device names, request
// codes and packets (card_packets.h), the card's registers, the checksum echo that confirms a
// command, the word that answers the reset handshake and the command codes of the firmware.
// Both sides of the link (the card library and the simulated card) and the tests take them
// from here, so that the two sides cannot drift apart.
#pragma once

#include "platform/card_packets.h"

#include <cstdint>

namespace qxprotocol {

// Device names "\\.\QX820S00" to "\\.\QX820S0f": the prefix, then the card number as two
// lower-case hexadecimal digits.
inline constexpr char kDeviceNamePrefix[] = "\\\\.\\QX820S";
inline constexpr int kCardSlots = 16;

// Driver requests (device type 0x22, buffered, any access).
inline constexpr std::uint32_t kIoctlSetSyncEvent = 0x220208;
inline constexpr std::uint32_t kIoctlSetBgCommands = 0x22020C;
inline constexpr std::uint32_t kIoctlGetBgResult = 0x220210;
inline constexpr std::uint32_t kIoctlCommand = 0x220214;
inline constexpr std::uint32_t kIoctlRegister = 0x220218;
inline constexpr std::uint32_t kIoctlGetIntr = 0x220220;

// The firmware's answer to the reset command, by which the library knows the card.
inline constexpr std::uint32_t kCardIdentityWord = 0x51583832;

// The largest magnitude of a command's integer argument (positions among them): 30 bits and
// a sign.
inline constexpr std::int32_t kLargestArgument = 0x3FFFFFFF;
// The sample times, in microseconds, the card's servo cycle can be set to.
inline constexpr double kShortestSampleTime = 48.0;
inline constexpr double kLongestSampleTime = 1976.0;
// Reals of this magnitude or less travel as the card's zero (mantissa and exponent 0).
inline constexpr double kDspRealZero = 1e-12;

// The echo by which the card confirms a command it carried out: the argument's two 16-bit
// halves and the code summed modulo 65536, a sum of 0 answered as 1 (0 refuses a command).
constexpr std::uint16_t confirmationEcho(std::uint16_t code, std::int32_t argument) {
    const auto bits = static_cast<std::uint32_t>(argument);
    const auto echo = static_cast<std::uint16_t>((bits & 0xFFFFu) + (bits >> 16) + code);
    return echo == 0 ? 1 : echo;
}

// Card registers: the direction word of a register request, and the registers with a
// meaning of their own.
inline constexpr std::uint16_t kRegisterRead = 0;
inline constexpr std::uint16_t kRegisterWrite = 1;
inline constexpr std::uint16_t kRegisterCount = 32;
inline constexpr std::uint16_t kRegisterHardReset = 3;
inline constexpr std::uint16_t kRegisterLoaderHandshake = 6;
inline constexpr std::uint16_t kRegisterDspAddress = 8;
inline constexpr std::uint16_t kRegisterDspData = 10;
inline constexpr std::uint16_t kRegisterInterruptControl = 12;
// What the loader handshake register reads: the loader waits for an image, or the firmware
// runs.
inline constexpr std::uint16_t kLoaderWaiting = 0x0001;
inline constexpr std::uint16_t kFirmwareRunning = 0x0000;

// Background command sets: a set header (group count, reserved), then per group a group
// header (reserved, entry count) and that many command packets.
inline constexpr std::uint32_t kBgSetHeaderSize = sizeof(TBgCommandSet);
inline constexpr std::uint32_t kBgGroupHeaderSize = sizeof(TBgCommandGroup);
inline constexpr std::uint32_t kBgEntrySize = sizeof(TCardCommandPacket);

// Command codes of the card link and the axis command set. Axis commands act on the axis
// that the last axis-selection command chose.
namespace codes {

// The card link.
inline constexpr std::uint16_t kReset = 19;
// Drops a garbled list item on the card before it is sent again.
inline constexpr std::uint16_t kResynchronise = 104;
inline constexpr std::uint16_t kGetVrsn = 151;

// Profile modes and axis selection (axis n, 1 to 4, is kAxisBase + n).
inline constexpr std::uint16_t kPrflT = 1;
inline constexpr std::uint16_t kPrflS = 2;
inline constexpr std::uint16_t kPrflV = 4;
inline constexpr std::uint16_t kPrflG = 5;
inline constexpr std::uint16_t kAxis1 = 48;
inline constexpr std::uint16_t kAxis4 = 51;
inline constexpr std::uint16_t kAxisBase = kAxis1 - 1;

// Commands without an argument.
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
inline constexpr std::uint16_t kTmrIntr = 36;
inline constexpr std::uint16_t kEvntIntr = 37;
inline constexpr std::uint16_t kCaptProb = 84;

// Commands with a fixed argument.
inline constexpr std::uint16_t kStepMode = 42; // 0 step and direction, 1 pulses
inline constexpr std::uint16_t kEncoder = 47;  // 0 on, 1 off

// Commands with a 16-bit word (kMltiUpdt: a mask of the axes).
inline constexpr std::uint16_t kMltiUpdt = 32;
inline constexpr std::uint16_t kSetIntrMsk = 33;
inline constexpr std::uint16_t kRstSts = 35;
inline constexpr std::uint16_t kSetIntrTm = 38;
inline constexpr std::uint16_t kExOpt = 40;
inline constexpr std::uint16_t kLmtSns = 44;
inline constexpr std::uint16_t kEncSns = 45;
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

// Motion parameters and positions.
inline constexpr std::uint16_t kSetAtlPos = 39;
inline constexpr std::uint16_t kSetSmplTm = 43;
inline constexpr std::uint16_t kSetBrkCn = 64;
inline constexpr std::uint16_t kSetPos = 65;
inline constexpr std::uint16_t kSetVel = 66;
inline constexpr std::uint16_t kSetAcc = 67;
inline constexpr std::uint16_t kSetJerk = 68;
inline constexpr std::uint16_t kSetRatio = 69;
inline constexpr std::uint16_t kSetSpyItem = 70;
inline constexpr std::uint16_t kSetTime = 71; // also the spy switch
inline constexpr std::uint16_t kSetMAcc = 72;
inline constexpr std::uint16_t kCtrlMode = 83;
inline constexpr std::uint16_t kSetAccLmt = 85;
inline constexpr std::uint16_t kHome = 86;
inline constexpr std::uint16_t kIndex = 87;

// Queries (the indexed card-wide ones take their index as the argument).
inline constexpr std::uint16_t kExInpt = 53;
inline constexpr std::uint16_t kGetSts = 54;
inline constexpr std::uint16_t kGetMode = 55;
inline constexpr std::uint16_t kGetIntrMsk = 56;
inline constexpr std::uint16_t kGetIntrTm = 58;
inline constexpr std::uint16_t kGetSmplTm = 59;
inline constexpr std::uint16_t kGetLmtSwt = 60;
inline constexpr std::uint16_t kGetCmdSts = 61;
inline constexpr std::uint16_t kGetCapt = 62;
inline constexpr std::uint16_t kGetAxisPosition = 148;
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
inline constexpr std::uint16_t kGetAdc = 182;
inline constexpr std::uint16_t kGetAtlPos = 194;
inline constexpr std::uint16_t kGetAtlErr = 195;
inline constexpr std::uint16_t kGetAtlVel = 196;
inline constexpr std::uint16_t kGetIntgr = 197;
inline constexpr std::uint16_t kEncPos = 198;
inline constexpr std::uint16_t kEncVel = 199;

} // namespace codes

// Command codes of coordinated motion and of the axis maps.
namespace coord {

// Segment headers; their argument is three times the number of reals that follow.
inline constexpr std::uint16_t kLineHeader2 = 96; // + 1 per further axis (97, 98)
inline constexpr std::uint16_t kLineHeader4 = 98;
inline constexpr std::uint16_t kArcHeaderXY = 99;
inline constexpr std::uint16_t kArcHeaderYZ = 100;
inline constexpr std::uint16_t kArcHeaderZX = 101;
inline constexpr std::uint16_t kMoveHeader = 105;
inline constexpr std::int32_t kHeaderUnitsPerReal = 3;

// Reals.
inline constexpr std::uint16_t kPathVelocity = 102;
inline constexpr std::uint16_t kPathAcceleration = 103;
inline constexpr std::uint16_t kReciprocalAcceleration = 156;
inline constexpr std::uint16_t kEndX = 112;    // + coordinate 0..3
inline constexpr std::uint16_t kCentreX = 116; // + coordinate 0..2
inline constexpr std::uint16_t kReciprocalLength = 119;

// List and stop commands.
inline constexpr std::uint16_t kAutoStop = 128;
inline constexpr std::uint16_t kStartMotion = 130;
inline constexpr std::uint16_t kStopMotion = 131;
inline constexpr std::uint16_t kEmergencyStop = 132;
inline constexpr std::uint16_t kOpenList = 133;
inline constexpr std::uint16_t kCloseList = 134;
inline constexpr std::uint16_t kReopenList = 135;

// Queries.
inline constexpr std::uint16_t kQueryCommandStatus = codes::kGetCmdSts;
inline constexpr std::uint16_t kQueryStatus = 144;
inline constexpr std::uint16_t kQuerySegmentNumber = 145;
inline constexpr std::uint16_t kQueryBreakMantissa = 146;
inline constexpr std::uint16_t kQueryBreakExponent = 147;
inline constexpr std::uint16_t kQueryAxisPosition = codes::kGetAxisPosition;
inline constexpr std::uint16_t kQueryProfileMantissa = 149;
inline constexpr std::uint16_t kQueryProfileExponent = 150;
inline constexpr std::uint16_t kQueryPathVelocity = 153;

// Map, position and limit blocks, each ended by kBlockEnd. The position and limit blocks
// open with the axis commands of the same name.
inline constexpr std::uint16_t kMapAxis = 129;
inline constexpr std::uint16_t kMapCoefX = 136; // + coordinate 0..3
inline constexpr std::uint16_t kMapOffset = 140;
inline constexpr std::uint16_t kPointX = 120; // + coordinate 0..3
inline constexpr std::uint16_t kLimitX = 124; // + coordinate 0..3
inline constexpr std::uint16_t kBlockEnd = 141;
inline constexpr std::uint16_t kSetActualPosition = codes::kSetAtlPos;
inline constexpr std::uint16_t kSynchronisePosition = codes::kSynchPos;
inline constexpr std::uint16_t kZeroPosition = codes::kZeroPos;
inline constexpr std::uint16_t kSetAccelerationLimit = codes::kSetAccLmt;

} // namespace coord

} // namespace qxprotocol
