// One segment of a coordinated path as the card keeps it: where it ends, how it gets there
// (a straight line, or an arc about a centre in one plane), and its velocity and
// acceleration.
#pragma once

#include <array>
#include <cstdint>

namespace cardsim {

using CoordinatePoint = std::array<double, 4>;

struct PathSegment {
    enum class Shape { Line, Arc };
    Shape shape = Shape::Line;
    CoordinatePoint end{};
    // Arcs: the plane's axes, lower first, the centre in them and the turning sense
    // (counter-clockwise from the lower axis towards the higher one).
    std::array<int, 2> planeAxes{0, 1};
    std::array<double, 2> centre{};
    bool counterClockwise = true;
    // Coordinate units per servo cycle, and per servo cycle squared.
    double velocity = 0.0;
    double acceleration = 0.0;
    std::uint16_t number = 0;
};

} // namespace cardsim
