// Command codes of coordinated motion and of the axis maps, as the card's firmware takes them.
#pragma once

#include <cstdint>

namespace qx820::coord {

// Segment headers; their argument is three times the number of reals that follow.
inline constexpr std::uint16_t kLineHeader2 = 96; // + 1 per further axis (97, 98)
inline constexpr std::uint16_t kArcHeaderXY = 99;
inline constexpr std::uint16_t kArcHeaderYZ = 100;
inline constexpr std::uint16_t kArcHeaderZX = 101;
inline constexpr std::uint16_t kMoveHeader = 105;
inline constexpr std::int32_t kHeaderUnitsPerReal = 3;

inline constexpr std::uint16_t kPathVelocity = 102;
inline constexpr std::uint16_t kPathAcceleration = 103;
inline constexpr std::uint16_t kReciprocalAcceleration = 156;
inline constexpr std::uint16_t kEndX = 112;    // + coordinate 0..3
inline constexpr std::uint16_t kCentreX = 116; // + coordinate 0..2
inline constexpr std::uint16_t kReciprocalLength = 119;

inline constexpr std::uint16_t kAutoStop = 128;
inline constexpr std::uint16_t kStartMotion = 130;
inline constexpr std::uint16_t kStopMotion = 131;
inline constexpr std::uint16_t kEmergencyStop = 132;
inline constexpr std::uint16_t kOpenList = 133;
inline constexpr std::uint16_t kCloseList = 134;
inline constexpr std::uint16_t kReopenList = 135;

inline constexpr std::uint16_t kQueryStatus = 144;
inline constexpr std::uint16_t kQuerySegmentNumber = 145;
inline constexpr std::uint16_t kQueryBreakMantissa = 146;
inline constexpr std::uint16_t kQueryBreakExponent = 147;
inline constexpr std::uint16_t kQueryAxisPosition = 148;
inline constexpr std::uint16_t kQueryProfileMantissa = 149;
inline constexpr std::uint16_t kQueryProfileExponent = 150;
inline constexpr std::uint16_t kQueryPathVelocity = 153;

// Map, position and limit blocks, each ended by kBlockEnd.
inline constexpr std::uint16_t kMapAxis = 129;
inline constexpr std::uint16_t kMapCoefX = 136; // + coordinate 0..3
inline constexpr std::uint16_t kMapOffset = 140;
inline constexpr std::uint16_t kPointX = 120; // + coordinate 0..3
inline constexpr std::uint16_t kLimitX = 124; // + coordinate 0..3
inline constexpr std::uint16_t kBlockEnd = 141;
inline constexpr std::uint16_t kSetActualPosition = 39;
inline constexpr std::uint16_t kSynchronisePosition = 20;
inline constexpr std::uint16_t kZeroPosition = 21;
inline constexpr std::uint16_t kSetAccelerationLimit = 85;

} // namespace qx820::coord
