// Command codes of the card's coordinated motion, its axis maps and their blocks.
#pragma once

#include <cstdint>

namespace cardsim::coord {

// Segment headers; the argument is three times the number of reals that follow.
inline constexpr std::uint16_t kLineHeader2 = 96;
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
inline constexpr std::uint16_t kEndX = 112;
inline constexpr std::uint16_t kCentreX = 116;
inline constexpr std::uint16_t kReciprocalLength = 119;
inline constexpr std::uint16_t kAutoStop = 128;
inline constexpr std::uint16_t kStartMotion = 130;

// One-word list and stop commands.
inline constexpr std::uint16_t kStopMotion = 131;
inline constexpr std::uint16_t kEmergencyStop = 132;
inline constexpr std::uint16_t kOpenList = 133;
inline constexpr std::uint16_t kCloseList = 134;
inline constexpr std::uint16_t kReopenList = 135;

// Queries.
inline constexpr std::uint16_t kQueryCommandStatus = 61;
inline constexpr std::uint16_t kQueryStatus = 144;
inline constexpr std::uint16_t kQuerySegmentNumber = 145;
inline constexpr std::uint16_t kQueryBreakMantissa = 146;
inline constexpr std::uint16_t kQueryBreakExponent = 147;
inline constexpr std::uint16_t kQueryProfileMantissa = 149;
inline constexpr std::uint16_t kQueryProfileExponent = 150;
inline constexpr std::uint16_t kQueryPathVelocity = 153;

// Map, position and limit blocks, each ended by kBlockEnd.
inline constexpr std::uint16_t kMapAxis = 129;
inline constexpr std::uint16_t kMapCoefX = 136;
inline constexpr std::uint16_t kMapOffset = 140;
inline constexpr std::uint16_t kPointX = 120;
inline constexpr std::uint16_t kLimitX = 124;
inline constexpr std::uint16_t kBlockEnd = 141;
inline constexpr std::uint16_t kSynchronisePosition = 20;
inline constexpr std::uint16_t kZeroPosition = 21;
inline constexpr std::uint16_t kSetActualPosition = 39;
inline constexpr std::uint16_t kSetAccelerationLimit = 85;

} // namespace cardsim::coord
