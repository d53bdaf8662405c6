// The profile generator alone: every trapezoid lands on its target within its velocity and
// acceleration, also when the target changes in mid-motion; stops and the S curve's jerk.
#include "cardsim/profile_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace cardsim;

// The longest run in these tests needs far fewer steps: 5000 at 5 per cycle with 0.05 acceleration
// takes about 5000 / 5 + 5 / 0.05 = 1100 cycles. A generator that does not come to rest therefore
// ends as a failed expectation instead of an endless loop.
constexpr int kCycleBudget = 200000;

// Both extremes are magnitudes, so motion in either direction is held to the same limits.
struct RunExtremes {
    int cycles = 0;
    double largestVelocity = 0.0;
    double largestVelocityChange = 0.0;
};

// Steps until the generator rests; the cycles it took and the extremes on the way.
RunExtremes runToRest(ProfileGenerator& generator) {
    RunExtremes run;
    // Taking the present velocity as the starting point matters when a run begins in mid-motion:
    // counted from zero, a generator already moving at 8 would show a false change of nearly 8 in
    // its first step.
    double velocity = generator.velocity();
    while (generator.isMoving() && run.cycles < kCycleBudget) {
        generator.step(0.0);
        ++run.cycles;
        run.largestVelocity = std::max(run.largestVelocity, std::fabs(generator.velocity()));
        // The signed velocities are subtracted before the magnitude is taken, so a reversal from
        // 0.05 to -0.05 counts as 0.1 and not as no change.
        run.largestVelocityChange =
            std::max(run.largestVelocityChange, std::fabs(generator.velocity() - velocity));
        velocity = generator.velocity();
    }
    return run;
}

// The jerk and the maximum acceleration keep their defaults, which the refusal test below relies
// on.
MotionTargets trapezoid(double target, double velocity, double acceleration) {
    MotionTargets targets;
    targets.targetPosition = target;
    targets.velocity = velocity;
    targets.acceleration = acceleration;
    return targets;
}

TEST(ProfileGeneratorTest, TrapezoidsLandOnTheirTargetWithinTheirLimits) {
    // The cases mix long moves that reach their velocity with short ones that cannot: 3 at 0.05
    // acceleration peaks near sqrt(3 * 0.05) = 0.39, far below 5. In the last case the whole
    // distance, 0.5, is less than one cycle at full velocity.
    const struct {
        double target;
        double velocity;
        double acceleration;
    } cases[] = {{5000, 5, 0.05},  {-5000, 5, 0.05}, {3, 5, 0.05},
                 {1, 0.3, 0.001},  {-7, 100, 100},   {123457, 16383, 7},
                 {10, 0.01, 0.01}, {999, 2.5, 2.5},  {0.5, 1, 1}};
    for (const auto& c : cases) {
        ProfileGenerator generator;
        generator.reset(0.0);
        ASSERT_TRUE(generator.start(trapezoid(c.target, c.velocity, c.acceleration)));
        const RunExtremes run = runToRest(generator);
        EXPECT_LT(run.cycles, kCycleBudget) << c.target;
        // The comparison is exact, so the last step has to set the position on the target;
        // accumulated rounding would fail here.
        EXPECT_EQ(generator.position(), c.target) << c.target;
        EXPECT_LE(run.largestVelocity, c.velocity + 1e-9) << c.target;
        // The last step may be cut short to land; it never exceeds the acceleration.
        EXPECT_LE(run.largestVelocityChange, c.acceleration + 1e-9) << c.target;
    }
}

TEST(ProfileGeneratorTest, ANewTargetInMidMotionIsReachedWithoutAJump) {
    // After 150 cycles the generator has ramped for 80 and cruised for 70, so it stands near 884
    // at velocity 8 and needs about 316 more to stop. The first two targets lie behind it, 1000
    // and 1001 lie ahead but too near to stop at, and 20000 lets it run on.
    const double newTargets[] = {-3000, 200, 1000, 1001, 20000};
    for (const double newTarget : newTargets) {
        ProfileGenerator generator;
        generator.reset(0.0);
        ASSERT_TRUE(generator.start(trapezoid(10000, 8, 0.1)));
        for (int cycle = 0; cycle < 150; ++cycle) {
            generator.step(0.0);
        }
        // No stop or reset comes first, so the new motion has to take over the velocity the old
        // one had.
        ASSERT_TRUE(generator.start(trapezoid(newTarget, 8, 0.1)));
        const RunExtremes run = runToRest(generator);
        EXPECT_EQ(generator.position(), newTarget);
        EXPECT_LE(run.largestVelocityChange, 0.1 + 1e-9) << newTarget;
    }
}

TEST(ProfileGeneratorTest, ASmoothStopTakesTheRampAndAnAbruptOneNone) {
    ProfileGenerator generator;
    generator.reset(100.0);
    generator.setMode(ProfileMode::Velocity);
    MotionTargets targets;
    // In velocity mode the sign gives the direction, and no target position is set.
    targets.velocity = -6.0;
    targets.acceleration = 0.5;
    ASSERT_TRUE(generator.start(targets));
    // The ramp to -6 takes 6 / 0.5 = 12 cycles, so 50 cycles leave the generator at constant
    // velocity.
    for (int cycle = 0; cycle < 50; ++cycle) {
        generator.step(0.0);
    }
    EXPECT_EQ(generator.velocity(), -6.0);
    const double before = generator.position();
    generator.smoothStop();
    const RunExtremes run = runToRest(generator);
    // Slowing from 6 by 0.5 a cycle reaches zero in the twelfth cycle, which adds no distance.
    EXPECT_EQ(run.cycles, 12);
    EXPECT_DOUBLE_EQ(before - generator.position(), 33.0); // 5.5 + 5 + ... + 0.5
    EXPECT_FALSE(generator.isMoving());

    ASSERT_TRUE(generator.start(targets));
    for (int cycle = 0; cycle < 50; ++cycle) {
        generator.step(0.0);
    }
    const double atStop = generator.position();
    generator.abruptStop();
    // One further step shows that the abrupt stop leaves no travel behind.
    generator.step(0.0);
    EXPECT_EQ(generator.position(), atStop);
    EXPECT_EQ(generator.velocity(), 0.0);
}

TEST(ProfileGeneratorTest, TheSCurveRampsItsAccelerationWithTheJerk) {
    ProfileGenerator generator;
    generator.reset(0.0);
    generator.setMode(ProfileMode::SCurve);
    MotionTargets targets;
    targets.targetPosition = 5000;
    targets.velocity = 4.0;
    // The S curve takes its limit from this field; the plain acceleration stays at its default.
    targets.maxAcceleration = 0.1;
    targets.jerk = 0.01; // ten cycles to full acceleration
    ASSERT_TRUE(generator.start(targets));
    double largestAccelerationChange = 0.0;
    double previousAcceleration = 0.0;
    int cycles = 0;
    while (generator.isMoving() && cycles < kCycleBudget) {
        generator.step(0.0);
        ++cycles;
        // Jerk is the change of acceleration in one cycle, so the largest difference between
        // neighbouring cycles is held against it, the landing included.
        largestAccelerationChange = std::max(
            largestAccelerationChange, std::fabs(generator.acceleration() - previousAcceleration));
        previousAcceleration = generator.acceleration();
    }
    EXPECT_EQ(generator.position(), 5000.0);
    EXPECT_LE(largestAccelerationChange, 0.01 + 1e-9);
}

TEST(ProfileGeneratorTest, TargetsThatDescribeNoMotionAreRefused) {
    ProfileGenerator generator;
    generator.reset(0.0);
    // Each of the three spoils one value: no velocity, no acceleration, a negative velocity. A
    // trapezoid takes its direction from the target, so its velocity has to be positive, unlike
    // the -6 that velocity mode accepts.
    EXPECT_FALSE(generator.start(trapezoid(100, 0, 1)));
    EXPECT_FALSE(generator.start(trapezoid(100, 1, 0)));
    EXPECT_FALSE(generator.start(trapezoid(100, -1, 1)));
    generator.setMode(ProfileMode::SCurve);
    // Velocity and maximum acceleration are usable here, which leaves the unset jerk as the reason
    // for the refusal.
    MotionTargets noJerk = trapezoid(100, 1, 1);
    noJerk.maxAcceleration = 0.1;
    EXPECT_FALSE(generator.start(noJerk));
    EXPECT_FALSE(generator.isMoving());
}

} // namespace
