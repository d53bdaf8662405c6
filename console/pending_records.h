// TEMPORARY: the subset of the shared records this branch needs until they land.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace kelmor {

// Cards are numbered 0 to 15, and the number is used directly as the index into CardConfig and as
// the first index of AxisParams.
constexpr int kCardCount = 16;
// Axes are numbered from 1 in CurrentAxis and in the argument of axisParams(), but are stored from
// index 0.
constexpr int kAxesPerCard = 4;
enum CardTypeCode : std::uint8_t {
    kCardTypeRA = 1,
    kCardTypeRB = 2,
    kCardTypeRC = 3,
    kCardTypeRD = 4
};
enum ControlWindowCode : std::int32_t {
    kNoControlWindow = 0,
    kAxisControlWindow = 1,
    kCrdControlWindow = 2,
    kIoControlWindow = 3,
    kTableControlWindow = 4,
};
enum CompilerCode : std::int32_t { kCommandFileCompiler = 1, kGCodeCompiler = 2 };

struct TCardConfig {
    std::uint8_t LimitSense = 0;
    std::uint8_t EncoderSense = 0;
    double SampleTime = 162.0;
    std::uint8_t CardType = 1;
    std::uint8_t CurrentAxis = 1;
};
struct TAxisParamRec {
    std::int32_t IntrMask = 0;
};
struct TMachineParams {
    bool AxisInUse1 = true, AxisInUse2 = true, AxisInUse3 = true, AxisInUse4 = true;
};

// These inline variables have one instance in the whole program, so a value stored by one source
// file is seen by the others that include this header.
inline std::array<TCardConfig, kCardCount> CardConfig;
inline TAxisParamRec AxisParams[kCardCount][kAxesPerCard];
inline TMachineParams MachineParams;
inline std::uint8_t CurrentCardNo = 0;
inline std::int32_t ActiveControlWindow = 1;
inline bool StatusShowsAxisPage = true;
inline bool IoFormVisible = false;
inline std::int32_t CompilerSelect = 1;
inline std::int32_t DlgStart = 0;
inline std::int32_t NewDocument = 0;
inline bool TableWindowOpen = false;
inline std::int32_t ScreenWidth = 0;
inline QString AppDir;
inline bool LastSaveOk = false;
inline bool SaveOptionsOnClose = true;

// Turns the axis number 1 to 4 into an index: axisParams(0, 4) is AxisParams[0][3]. Nothing is
// checked here, so the caller keeps both numbers in range.
inline TAxisParamRec &axisParams(int card, int axis) {
    return AxisParams[card][axis - 1];
}
// The card is looked up at the call; a reference kept across a change of CurrentCardNo still names
// the earlier card.
inline TCardConfig &currentCardConfig() {
    return CardConfig[CurrentCardNo];
}
inline void ResetParamTables() {}
inline void LoadCmdIni() {}
inline bool SaveStartOptions(std::int32_t, bool) {
    return true;
}

} // namespace kelmor
