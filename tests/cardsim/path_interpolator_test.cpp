// One segment run cycle by cycle: velocity and acceleration stay within the segment's, the
// path stays on the line or circle, and it ends exactly at the end point, also after a stop.
#include "cardsim/path_interpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using cardsim::CoordinatePoint;
using cardsim::PathInterpolator;
using cardsim::PathSegment;

// Caps the loops that use it, so a path that never finishes fails its checks instead of hanging
// the run.
constexpr int kCycleLimit = 100000;

// Sets no shape or centre, so those keep the defaults of PathSegment; arc builds on this and fills
// them in.
PathSegment line(CoordinatePoint end, double velocity, double acceleration) {
    PathSegment segment;
    segment.end = end;
    segment.velocity = velocity;
    segment.acceleration = acceleration;
    return segment;
}

// The velocity of 0.5 and acceleration of 0.05 are fixed for arcs, so an arc moves at most 0.5 per
// cycle.
PathSegment arc(CoordinatePoint end, double centreX, double centreY, bool counterClockwise) {
    PathSegment segment = line(end, 0.5, 0.05);
    segment.shape = PathSegment::Shape::Arc;
    segment.centre = {centreX, centreY};
    segment.counterClockwise = counterClockwise;
    return segment;
}

// Measures over all four coordinates, so a drift in one that should stand still also counts.
double distance(const CoordinatePoint& a, const CoordinatePoint& b) {
    double squares = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        squares += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return std::sqrt(squares);
}

// Runs to the end; the number of cycles it took.
int runToEnd(PathInterpolator& path) {
    // A stopped segment does not move on when stepped, so it must be resumed before this call or
    // the count runs to the limit.
    int cycles = 0;
    while (path.state() != PathInterpolator::State::Finished && cycles < kCycleLimit) {
        path.step();
        ++cycles;
    }
    return cycles;
}

TEST(PathInterpolatorTest, ALineKeepsItsVelocityAndAccelerationAndEndsExactly) {
    PathInterpolator path;
    const CoordinatePoint start{1.0, 1.0, 0.0, 0.0};
    // The offsets of 30 and 40 give the length of 50 that the sum of the two distances is held to.
    const CoordinatePoint end{31.0, 41.0, 0.0, 0.0}; // 50 long
    path.begin(start, line(end, 2.0, 0.1));
    double previousVelocity = 0.0;
    CoordinatePoint previous = start;
    int cycles = 0;
    while (path.state() == PathInterpolator::State::Moving && cycles < kCycleLimit) {
        const CoordinatePoint point = path.step();
        const double travelled = distance(previous, point);
        EXPECT_LE(travelled, 2.0 + 1e-9);
        EXPECT_LE(std::fabs(path.velocity() - previousVelocity), 0.1 + 1e-9) << cycles;
        // On the line: as far from the start as along it.
        EXPECT_NEAR(distance(start, point) + distance(point, end), 50.0, 1e-9);
        previous = point;
        previousVelocity = path.velocity();
        ++cycles;
    }
    EXPECT_EQ(path.state(), PathInterpolator::State::Finished);
    // The comparison is exact: the last step must land on the given end point, not on a sum of
    // rounded steps.
    EXPECT_EQ(path.point(), end);
    // 20 cycles to speed up, 20 to slow down, 15 at full speed, give or take the last step.
    EXPECT_NEAR(cycles, 45, 2);
}

TEST(PathInterpolatorTest, AFullCircleStaysOnItsRadiusAndReturnsToItsStart) {
    for (const bool counterClockwise : {true, false}) {
        PathInterpolator path;
        // The third coordinate is not part of the circle; its 7 has to stay the same through all
        // cycles.
        const CoordinatePoint start{0.0, 0.0, 7.0, 0.0};
        // For an arc, an end equal to the start means a whole turn, whereas a line with equal ends
        // has no length.
        path.begin(start, arc(start, 5.0, 0.0, counterClockwise));
        EXPECT_NEAR(path.length(), 2.0 * std::numbers::pi * 5.0, 1e-9);
        const CoordinatePoint first = path.step();
        // The start is the leftmost point of the circle, so the sign of the first y already tells
        // the direction.
        EXPECT_EQ(first[1] < 0.0, counterClockwise) << "counter-clockwise goes down from (0, 0)";
        int cycles = 0;
        while (path.state() == PathInterpolator::State::Moving && cycles < kCycleLimit) {
            const CoordinatePoint& point = path.step();
            EXPECT_NEAR(std::hypot(point[0] - 5.0, point[1]), 5.0, 1e-9);
            EXPECT_EQ(point[2], 7.0);
            ++cycles;
        }
        EXPECT_EQ(path.point(), start);
    }
}

TEST(PathInterpolatorTest, AHalfCircleClockwiseGoesOverTheTop) {
    PathInterpolator path;
    path.begin({0.0, 0.0, 0.0, 0.0}, arc({2.0, 0.0, 0.0, 0.0}, 1.0, 0.0, false));
    double highest = 0.0;
    while (path.state() == PathInterpolator::State::Moving) {
        const double y = path.step()[1];
        EXPECT_GE(y, 0.0);
        highest = std::max(highest, y);
    }
    // Samples are at most 0.5 apart on a radius of 1, so one lies within 0.25 radians of the top,
    // where y is at least cos(0.25), about 0.969.
    EXPECT_GT(highest, 0.95);
    EXPECT_EQ(path.point(), (CoordinatePoint{2.0, 0.0, 0.0, 0.0}));
}

TEST(PathInterpolatorTest, AStopSlowsDownOnThePathAndAResumeReachesTheEnd) {
    PathInterpolator path;
    const CoordinatePoint end{100.0, 0.0, 0.0, 0.0};
    path.begin({}, line(end, 1.0, 0.1));
    // Ten cycles reach 1.0 and the other twenty hold it, while the path is still far from its end
    // at 100, so the stop begins at full speed.
    for (int cycle = 0; cycle < 30; ++cycle) {
        path.step();
    }
    ASSERT_EQ(path.velocity(), 1.0);
    // With false the segment slows down at its own acceleration; with true, as used further down,
    // it halts at once with velocity 0.
    path.stop(false);
    int stopping = 0;
    while (path.state() == PathInterpolator::State::Stopping && stopping < kCycleLimit) {
        path.step();
        ++stopping;
    }
    EXPECT_NEAR(stopping, 10, 1) << "from 1 to 0 by 0.1";
    EXPECT_EQ(path.state(), PathInterpolator::State::Stopped);
    const CoordinatePoint stoppedAt = path.point();
    path.step();
    EXPECT_EQ(path.point(), stoppedAt) << "a stopped segment stands still";

    path.resume();
    runToEnd(path);
    EXPECT_EQ(path.point(), end);

    // Beginning again on the same object replaces the finished segment, so the second stop is
    // tested from a new start.
    path.begin({}, line(end, 1.0, 0.1));
    path.step();
    path.stop(true);
    EXPECT_EQ(path.state(), PathInterpolator::State::Stopped);
    EXPECT_EQ(path.velocity(), 0.0);
}

TEST(PathInterpolatorTest, ASegmentWithoutLengthIsFinishedAtOnce) {
    PathInterpolator path;
    path.begin({3.0, 4.0, 0.0, 0.0}, line({3.0, 4.0, 0.0, 0.0}, 1.0, 0.1));
    // The state is reached in begin, without a step, so a loop that runs while the path is moving
    // is not entered at all.
    EXPECT_EQ(path.state(), PathInterpolator::State::Finished);
}

} // namespace
