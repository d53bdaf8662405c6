/*
 * Moves a point along one path segment, a line or an arc, one servo cycle at a time. begin() works
 * out the segment's length and, for an arc, its angles and radii. Each step() then chooses a
 * velocity, and placeAt() turns the distance travelled into coordinates. stop() and resume() only
 * change the state and velocity, so the place on the path is kept between them.
 */
#include "path_interpolator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cardsim {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// An arc whose end lies this close to its start (relative to its radius) is a full circle.
constexpr double kFullCircleTolerance = 1e-9;
constexpr double kNegligibleLength = 1e-12;

double distance(const CoordinatePoint& from, const CoordinatePoint& to) {
    double squares = 0.0;
    for (std::size_t coordinate = 0; coordinate < from.size(); ++coordinate) {
        const double difference = to[coordinate] - from[coordinate];
        squares += difference * difference;
    }
    return std::sqrt(squares);
}

} // namespace

void PathInterpolator::begin(const CoordinatePoint& start, const PathSegment& segment) {
    segment_ = segment;
    // The direction comes from the start and end points, so only the magnitudes count; the steps
    // below rely on neither being negative.
    segment_.velocity = std::fabs(segment.velocity);
    segment_.acceleration = std::fabs(segment.acceleration);
    start_ = start;
    point_ = start;
    travelled_ = 0.0;
    velocity_ = 0.0;
    // For an arc this is first the gap between start and end, which the full-circle test needs,
    // and then gives way to the arc's length.
    length_ = distance(start, segment.end);
    if (segment.shape == PathSegment::Shape::Arc) {
        const auto first = static_cast<std::size_t>(segment.planeAxes[0]);
        const auto second = static_cast<std::size_t>(segment.planeAxes[1]);
        const double startOffset1 = start[first] - segment.centre[0];
        const double startOffset2 = start[second] - segment.centre[1];
        const double endOffset1 = segment.end[first] - segment.centre[0];
        const double endOffset2 = segment.end[second] - segment.centre[1];
        startRadius_ = std::hypot(startOffset1, startOffset2);
        endRadius_ = std::hypot(endOffset1, endOffset2);
        if (startRadius_ > kNegligibleLength && endRadius_ > kNegligibleLength) {
            startAngle_ = std::atan2(startOffset2, startOffset1);
            double sweep = std::atan2(endOffset2, endOffset1) - startAngle_;
            // From here the sweep is measured in the turning sense. From 90 to 0 degrees the
            // difference is -90: counter-clockwise it becomes 270, clockwise it turns to 90 and
            // sweep_ ends as -90.
            if (!segment.counterClockwise) {
                sweep = -sweep;
            }
            // The difference of two angles lies within a full turn either way: fmod changes
            // it only at a full turn exactly (and NaN stays NaN either way).
            if (std::fabs(sweep) >= kTwoPi) {
                sweep = std::fmod(sweep, kTwoPi);
            }
            if (sweep < 0.0) {
                sweep += kTwoPi;
            }
            // Equal start and end angles give a sweep near 0 or near a full turn, depending on
            // rounding, so a closed arc is set to a full turn explicitly.
            if (length_ <= kFullCircleTolerance * std::max(1.0, startRadius_)) {
                sweep = kTwoPi;
            }
            sweep_ = segment.counterClockwise ? sweep : -sweep;
            // Sweep times mean radius: half a turn from radius 10 to radius 12 is about 3.14 * 11
            // = 34.6 long.
            length_ = std::fabs(sweep_) * (startRadius_ + endRadius_) / 2.0;
        } else {
            // An arc about its own start or end point runs as a straight line.
            segment_.shape = PathSegment::Shape::Line;
        }
    }
    // A segment without length is finished at once, which also keeps placeAt() from dividing by
    // zero.
    state_ = length_ < kNegligibleLength ? State::Finished : State::Moving;
    if (state_ == State::Finished) {
        point_ = segment_.end;
    }
}

void PathInterpolator::placeAt(double distanceTravelled) {
    travelled_ = distanceTravelled;
    // The end is copied, not computed, so rounding in the fractions or the sine and cosine cannot
    // carry over into the next segment.
    if (travelled_ >= length_) {
        point_ = segment_.end;
        return;
    }
    const double fraction = travelled_ / length_;
    if (segment_.shape == PathSegment::Shape::Line) {
        for (std::size_t coordinate = 0; coordinate < point_.size(); ++coordinate) {
            point_[coordinate] =
                start_[coordinate] + (segment_.end[coordinate] - start_[coordinate]) * fraction;
        }
        return;
    }
    const double angle = startAngle_ + sweep_ * fraction;
    // The radius changes evenly with the angle, so an arc whose two radii differ slightly still
    // meets both points without a jump.
    const double radius = startRadius_ + (endRadius_ - startRadius_) * fraction;
    point_[static_cast<std::size_t>(segment_.planeAxes[0])] =
        segment_.centre[0] + radius * std::cos(angle);
    point_[static_cast<std::size_t>(segment_.planeAxes[1])] =
        segment_.centre[1] + radius * std::sin(angle);
}

const CoordinatePoint& PathInterpolator::step() {
    const double acceleration = segment_.acceleration;
    const double remaining = length_ - travelled_;
    if (state_ == State::Moving) {
        // As fast as allowed, but never faster than lets it stop at the end slowing down by
        // the acceleration each cycle: from v, the steps v, v - a, ... cover (v² + a·v) / 2a.
        const double stoppable = -acceleration / 2.0 + std::sqrt(acceleration * acceleration / 4.0 +
                                                                 2.0 * acceleration * remaining);
        velocity_ = std::min({velocity_ + acceleration, segment_.velocity, stoppable});
        // Without acceleration the limit above is 0 and nothing would move, so the segment runs at
        // its full velocity from the first cycle.
        if (acceleration <= 0.0) {
            velocity_ = segment_.velocity;
        }
        // The last step is cut to what is left, so the point never passes the end.
        if (velocity_ >= remaining) {
            velocity_ = remaining;
            placeAt(length_);
            state_ = State::Finished;
            return point_;
        }
        if (velocity_ <= 0.0) {
            velocity_ = 0.0;
            return point_;
        }
        placeAt(travelled_ + velocity_);
    } else if (state_ == State::Stopping) {
        // From velocity 6 with acceleration 2 the steps are 4, 2 and 0, and the third call reports
        // Stopped. If the end comes first, the segment counts as Finished.
        velocity_ = std::max(0.0, velocity_ - acceleration);
        if (velocity_ >= remaining) {
            placeAt(length_);
            state_ = State::Finished;
            return point_;
        }
        placeAt(travelled_ + velocity_);
        if (velocity_ <= 0.0) {
            state_ = State::Stopped;
        }
    }
    return point_;
}

void PathInterpolator::stop(bool abrupt) {
    if (!moving()) {
        return;
    }
    // With no acceleration, slowing down would take nothing off the velocity and the stop would
    // never come to rest.
    if (abrupt || segment_.acceleration <= 0.0) {
        velocity_ = 0.0;
        state_ = State::Stopped;
        return;
    }
    state_ = State::Stopping;
}

void PathInterpolator::resume() {
    // Travel goes on from travelled_, at the velocity still left if the stop was not complete. A
    // finished segment stays finished.
    if (state_ == State::Stopped || state_ == State::Stopping) {
        state_ = State::Moving;
    }
}

} // namespace cardsim
