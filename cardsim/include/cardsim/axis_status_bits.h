// The bits of the simulated axis's status word. Bits 0 to 7 are events: they stay set until
// the host clears them (a condition that still holds sets its bit again in the next cycle);
// bits 8 to 15 show the axis's present state.
#pragma once

#include <cstdint>

namespace cardsim::status_bits {

inline constexpr std::uint16_t kMtnDone = 0x0001;
inline constexpr std::uint16_t kServoAlm = 0x0002;
inline constexpr std::uint16_t kBrkReached = 0x0004;
inline constexpr std::uint16_t kCaptured = 0x0008;
inline constexpr std::uint16_t kMtnErr = 0x0010;
inline constexpr std::uint16_t kPosLmtTriggered = 0x0020;
inline constexpr std::uint16_t kNegLmtTriggered = 0x0040;
inline constexpr std::uint16_t kHostCmdErr = 0x0080;
inline constexpr std::uint16_t kEvents = 0x00FF;
inline constexpr std::uint16_t kLoopClosed = 0x0100;
inline constexpr std::uint16_t kAxisOn = 0x0200;
inline constexpr std::uint16_t kInMtn = 0x0400;
inline constexpr std::uint16_t kLmtOn = 0x0800;
inline constexpr unsigned kAxisFieldShift = 12;
inline constexpr std::uint16_t kHomeCapt = 0x4000;
inline constexpr std::uint16_t kIndexCapt = 0x8000;

// The mode word's profile field.
inline constexpr unsigned kModeFieldShift = 11;

} // namespace cardsim::status_bits
