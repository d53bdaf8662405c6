// The library's side of coordinated motion: the list commands, the segment builders and the
// coordinated reads, shared by the exports of the segment list and of the axis maps.
#pragma once

#include <array>
#include <cstdint>

namespace qx820 {

using CoordinatePoint = std::array<double, 4>;

// Lengths, radii and chords below this count as zero.
inline constexpr double kGeometryEpsilon = 1e-12;

// The card's planes for arcs, each with its two coordinates in the order the exports take
// them (ZX: Z first).
enum class ArcPlane { XY, YZ, ZX };

// One command carrying a real in one word (its mantissa) or two; on 0 and flag >= 0 the
// list flag takes the flag's value. Words outside 1..2 or a flag above 1 give 7.
std::int16_t SendRealCommand(std::uint16_t code, int words, std::int32_t mantissa,
                             std::int32_t exponent, int flag);

// The four coordinates of a point query pair (profile or break point), each written as soon
// as it is read; 0 or -1.
std::int16_t ReadCoordinatePoint(std::uint16_t mantissaCode, std::uint16_t exponentCode,
                                 double* point);
// Where the next line or arc starts: the last point while the list is open, otherwise the
// card's profile point. 0, or the failed read's result.
std::int16_t StartPoint(CoordinatePoint& start);
// The last point's first `axes` coordinates := the target's.
void StoreLastPoint(int axes, const CoordinatePoint& target);

// The segment builders behind the exports; axes is 2, 3 or 4 (X, Y, Z, A in turn).
std::int16_t SendLineSegment(int axes, const CoordinatePoint& target);
std::int16_t SendArcByCenter(ArcPlane plane, double centre1, double centre2, double angle);
std::int16_t SendArcByEndPoint(ArcPlane plane, double end1, double end2, double radius,
                               std::int16_t direction);
std::int16_t SendMoveSegment(int axes, const CoordinatePoint& target, double velocity,
                             double acceleration);

// The centre of an arc from start to end with a radius and a direction: 0, 2 (radius or
// chord too small) or 5 (chord longer than the diameter).
std::int16_t ComputeArcCenter(double start1, double start2, double end1, double end2, double radius,
                              int direction, double& centre1, double& centre2);

} // namespace qx820
