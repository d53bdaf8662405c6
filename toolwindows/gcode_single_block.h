// The ten motion types of the table window's parameter single block: their list items, the
// fields each reads (in reading order), the arc direction items, and the one card call each
// makes from the values read and the commanded point.
#pragma once

#include "qx820.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kelmor {

inline constexpr int kMotionTypeCount = 10;

// The fields of the single-block group; the window names its controls after them.
enum class BlockField { Xe, Ye, Ze, Xc, Yc, Zc, Angle, R, ArcDir };
inline constexpr std::size_t kBlockFieldCount = 9;

struct MotionType {
    const char* item;              // the list item, Chinese in both editions
    std::vector<BlockField> reads; // in reading order; ArcDir last for the end-point arcs
};

// The motion type of a list index 0..9 (nullptr for any other index).
const MotionType* motionType(int index);

// The arc direction list: the card takes -1 for a clockwise arc (G02) and +1 for a
// counter-clockwise one (G03), so each item says the value it sends.
inline constexpr std::array<const char*, 2> kArcDirectionItems = {"-1顺时针", " 1逆时针"};
// The direction sent for an item of that list (the first item for an unknown index).
std::int16_t arcDirection(int item);

// Angles of the centre-and-angle arcs must lie within these (inclusive).
inline constexpr double kMinArcAngle = -360.0;
inline constexpr double kMaxArcAngle = 360.0;
// Whether the type reads an angle.
bool readsAngle(int index);

struct BlockValues {
    double xe = 0, ye = 0, ze = 0, xc = 0, yc = 0, zc = 0, angle = 0, r = 0;
    std::int16_t direction = -1;
};

// The value a field fills (nullptr for ArcDir, which is a list, not a number).
double* blockValue(BlockValues& values, BlockField field);

// Sends the line or arc of the motion type from the values and the commanded point (X, Y, Z,
// A): the card's status of the one call.
TCardResult sendBlockMotion(int index, const BlockValues& values, const double point[4]);

// Path velocity in millimetres per servo cycle from a speed in mm/min and the servo cycle in
// microseconds.
double pathVelocityPerCycle(double speedMmPerMinute, double servoCycleMicroseconds);

} // namespace kelmor
