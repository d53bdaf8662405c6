// The record types that the operator program's windows share for the whole run: one
// configuration per card, the last accepted settings of every axis and the machine parameters
// of the PID assistant. The program's instances of them live in its Session (session.h).
#pragma once

#include <array>
#include <cstdint>

namespace kelmor {

// The four axes of a card, as QX_MltiUpdt takes them.
inline constexpr std::uint16_t kAllAxesMask = 0x0F;

constexpr int kCardCount = 16;
constexpr int kAxesPerCard = 4;

// Card types as "CardType" holds them.
enum CardTypeCode : std::uint8_t {
    kCardTypeRA = 1, // servo card
    kCardTypeRB = 2,
    kCardTypeRC = 3,
    kCardTypeRD = 4,
};

// Profile modes as TAxisParamRec::PrflMode holds them.
enum ProfileModeCode : std::uint8_t {
    kProfileT = 1,
    kProfileS = 2,
    kProfileV = 3,
    kProfileG = 4,
};

// Break-point modes as TAxisParamRec::BrkMode holds them.
enum BreakModeCode : std::uint8_t {
    kBreakOff = 0,
    kBreakPositive = 1,
    kBreakNegative = 2,
    kBreakExternal = 3,
    kBreakMotionDone = 4,
};

// One card's configuration; most of it is read from the "CARDn" section of QXCmd.ini.
struct TCardConfig {
    std::uint8_t LimitSense = 0;   // limit-switch sense bits (QX_LmtSns)
    std::uint8_t EncoderSense = 0; // encoder direction bits (QX_EncSns)
    std::int32_t IntrTime = 1000;  // interrupt time (QX_SetIntrTm)
    double SampleTime = 162.0;     // servo sample time in microseconds (QX_SetSmplTm)
    std::uint8_t CardType = kCardTypeRA;
    std::uint8_t CurrentAxis = 1; // the axis 1..4 the windows address on this card
    std::int32_t Address = 768;   // I/O address, shown only
    std::int32_t Irq = 0;         // interrupt line, shown only
    std::uint8_t TimerIntr = 0;   // 1: interrupts from the timer, 0: from events
    std::uint8_t CrdAutoStop = 1; // coordinated auto-stop on
};

// The last settings of one axis that the card accepted.
struct TAxisParamRec {
    double Kp = 0;
    double Ki = 0;
    double Kd = 0;
    double Kaff = 0;
    double Kvff = 0;
    std::int32_t ILmt = 32767;
    std::int32_t MtrLmt = 32767;
    std::int32_t MtrBias = 0;
    std::int32_t PosErr = 32767;
    std::int32_t ActlPos = 0;
    double AccLmt = 16384.0;
    std::int32_t BrkCn = 0;
    std::int32_t IntrMask = 0; // loaded from QXCmd.ini, never reset
    std::uint8_t AxisOnFlag = 0;
    std::uint8_t LoopClosedFlag = 1;
    std::uint8_t AutoStopFlag = 1;
    std::uint8_t AutoUpdateFlag = 0;
    std::uint8_t LimitsOnFlag = 1;
    std::uint8_t BrkMode = kBreakOff;
    std::uint8_t PrflMode = kProfileT;
    std::int32_t TgtPosT = 0;
    double VelT = 0;
    double AccT = 0;
    std::int32_t TgtPosS = 0;
    double VelS = 0;
    double AccMaxS = 0;
    double JerkS = 0;
    double VelV = 0;
    double AccV = 0;
    std::uint8_t MasterAxis = 1;
    double Ratio = 0;
    std::uint8_t PulseMode = 1; // 1 pulse mode (QX_StepPulse), 0 direction mode (QX_StepDir)
    std::int32_t CtrlMode = 0;  // 0 servo motor, 1 step motor
    std::int32_t PulseTime = 0; // pulse width of card type 4, never reset
};

// The machine parameters of section "User Machine Parameters".
struct TMachineParams {
    double K1 = 100.0, K2 = 100.0, K3 = 100.0, K4 = 100.0; // pulses per millimetre
    double VelocityLimit1 = 100.0, VelocityLimit2 = 100.0, VelocityLimit3 = 100.0,
           VelocityLimit4 = 100.0;
    double AccelerationLimit1 = 2000.0, AccelerationLimit2 = 2000.0, AccelerationLimit3 = 2000.0,
           AccelerationLimit4 = 2000.0;
    double TravelLimit1 = 200.0, TravelLimit2 = 200.0, TravelLimit3 = 200.0, TravelLimit4 = 200.0;
    double PIDTuningTestCycleTimeLimit = 5.0;
    double PIDTuningTestCycleTimeMin = 0.02;
    double ManualVel = 20.0;  // jog velocity, mm/s
    double ManualAcc = 200.0; // jog acceleration, mm/s²
    bool AxisInUse1 = true, AxisInUse2 = true, AxisInUse3 = true, AxisInUse4 = true;
};

// Control window in front, as ActiveControlWindow and DlgStart hold it. A control window's row
// in the table of tool windows names its code as the window's start-up option.
enum ControlWindowCode : std::int32_t {
    kNoControlWindow = 0,
    kAxisControlWindow = 1,
    kCrdControlWindow = 2,
    kIoControlWindow = 3,
    kTableControlWindow = 4,
};

// The interpreter that Run uses, as CompilerSelect holds it.
enum CompilerCode : std::int32_t {
    kCommandFileCompiler = 1,
    kGCodeCompiler = 2,
};

} // namespace kelmor
