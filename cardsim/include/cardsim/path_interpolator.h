// Runs one segment along its path, one servo cycle at a time: speeds up with the segment's
// acceleration, holds its velocity and slows down so as to stand still exactly at its end.
// A stop slows down along the path (or halts at once) and keeps the rest for a resume.
#pragma once

#include "platform/export.h"

#include "path_segment.h"

namespace cardsim {

class QXPLATFORM_API PathInterpolator {
public:
    enum class State {
        Idle,     // no segment
        Moving,   // on the way to the end
        Stopping, // slowing down for a stop
        Stopped,  // standing on the path, the rest of the segment kept
        Finished, // at the end
    };

    void begin(const CoordinatePoint& start, const PathSegment& segment);
    // The point after one more servo cycle.
    const CoordinatePoint& step();
    // Slows down to a standstill on the path, or halts at once when abrupt.
    void stop(bool abrupt);
    // Moves on from a stop towards the end.
    void resume();
    void reset() { *this = PathInterpolator{}; }

    State state() const { return state_; }
    bool moving() const { return state_ == State::Moving || state_ == State::Stopping; }
    const CoordinatePoint& point() const { return point_; }
    const PathSegment& segment() const { return segment_; }
    // Path velocity in coordinate units per servo cycle.
    double velocity() const { return velocity_; }
    // Length of the path: along the arc for arcs, the straight distance for lines.
    double length() const { return length_; }
    // Arcs: the distance of the start point from the centre (also for an arc that runs as a
    // line because that distance is negligible).
    double startRadius() const { return startRadius_; }

private:
    void placeAt(double distance);

    State state_ = State::Idle;
    PathSegment segment_;
    CoordinatePoint start_{};
    CoordinatePoint point_{};
    double length_ = 0.0;
    double travelled_ = 0.0;
    double velocity_ = 0.0;
    // Arcs: radius and angle at the start and the end, and the angle swept (signed).
    double startRadius_ = 0.0;
    double endRadius_ = 0.0;
    double startAngle_ = 0.0;
    double sweep_ = 0.0;
};

} // namespace cardsim
