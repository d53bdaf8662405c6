// Points and directions in a machining plane, in plane order (a, b), and the intersections
// of lines and circles that the offset path and the roughing passes are built from.
#pragma once

#include <cmath>
#include <optional>
#include <utility>

namespace prog {

// Lengths below this count as zero.
inline constexpr double kLengthTolerance = 1e-9;

struct Vec {
    double a = 0.0, b = 0.0;
};

inline Vec operator+(Vec p, Vec q) {
    return {p.a + q.a, p.b + q.b};
}
inline Vec operator-(Vec p, Vec q) {
    return {p.a - q.a, p.b - q.b};
}
inline Vec operator*(double k, Vec p) {
    return {k * p.a, k * p.b};
}
inline double dot(Vec p, Vec q) {
    return p.a * q.a + p.b * q.b;
}
// The z component of p x q: positive when q turns counter-clockwise from p.
inline double cross(Vec p, Vec q) {
    return p.a * q.b - p.b * q.a;
}
inline double length(Vec p) {
    return std::hypot(p.a, p.b);
}
inline bool nearlySame(Vec p, Vec q) {
    return length(p - q) < kLengthTolerance;
}
// p turned a quarter counter-clockwise: the left normal of a direction.
inline Vec leftOf(Vec p) {
    return {-p.b, p.a};
}
// p scaled to length 1; the zero vector stays zero.
inline Vec unit(Vec p) {
    const double l = length(p);
    return l < kLengthTolerance ? Vec{} : Vec{p.a / l, p.b / l};
}

struct Line {
    Vec point, direction; // direction of unit length
};

struct Circle {
    Vec centre;
    double radius = 0.0;
};

// The crossing point of two lines; none when they are parallel.
inline std::optional<Vec> intersect(const Line& p, const Line& q) {
    const double denominator = cross(p.direction, q.direction);
    if (std::fabs(denominator) < kLengthTolerance) {
        return std::nullopt;
    }
    const double along = cross(q.point - p.point, q.direction) / denominator;
    return p.point + along * p.direction;
}

// The points where a line meets a circle (a tangent line meets it twice in one point).
inline std::optional<std::pair<Vec, Vec>> intersect(const Line& line, const Circle& circle) {
    const Vec fromCentre = line.point - circle.centre;
    const double half = dot(fromCentre, line.direction);
    double discriminant =
        half * half - (dot(fromCentre, fromCentre) - circle.radius * circle.radius);
    if (discriminant < 0.0) {
        if (discriminant < -kLengthTolerance * std::fmax(1.0, circle.radius)) {
            return std::nullopt;
        }
        discriminant = 0.0; // grazing within rounding: the tangent point
    }
    const double root = std::sqrt(discriminant);
    return std::pair{line.point + (-half - root) * line.direction,
                     line.point + (-half + root) * line.direction};
}

// The points where two circles meet; none when they do not meet or are concentric.
inline std::optional<std::pair<Vec, Vec>> intersect(const Circle& p, const Circle& q) {
    const Vec between = q.centre - p.centre;
    const double distance = length(between);
    if (distance < kLengthTolerance) {
        return std::nullopt;
    }
    const double along =
        (distance * distance + p.radius * p.radius - q.radius * q.radius) / (2.0 * distance);
    double square = p.radius * p.radius - along * along;
    if (square < 0.0) {
        if (square < -kLengthTolerance * std::fmax(1.0, p.radius)) {
            return std::nullopt;
        }
        square = 0.0; // touching circles
    }
    const Vec axis = (1.0 / distance) * between;
    const Vec foot = p.centre + along * axis;
    const double across = std::sqrt(square);
    return std::pair{foot + across * leftOf(axis), foot - across * leftOf(axis)};
}

// Of two candidate points, the one nearer to a reference point.
inline Vec nearerTo(Vec reference, std::pair<Vec, Vec> candidates) {
    return length(candidates.first - reference) <= length(candidates.second - reference)
               ? candidates.first
               : candidates.second;
}

} // namespace prog
