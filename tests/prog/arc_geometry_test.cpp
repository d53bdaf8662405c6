// Arc centres and radii in the card's conventions: an arc given by its centre and the same
// arc given by its radius reach the card as one arc.
#include "prog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kG02 = +1;
constexpr int kG03 = -1;
constexpr double kPi = 3.14159265358979323846;

struct Arc {
    double startA, startB, endA, endB, centreA, centreB;
    int dir;
};

// Sweep from start to end about the centre in the arc's direction, in degrees (0 to 360).
double sweepDegrees(const Arc& arc) {
    const double from = std::atan2(arc.startB - arc.centreB, arc.startA - arc.centreA);
    const double to = std::atan2(arc.endB - arc.centreB, arc.endA - arc.centreA);
    double counterClockwise = (to - from) * 180.0 / kPi;
    while (counterClockwise < 0.0) {
        counterClockwise += 360.0;
    }
    return arc.dir == kG03 ? counterClockwise : 360.0 - counterClockwise;
}

// Arcs short and long, clockwise and counter-clockwise, in every quadrant.
std::vector<Arc> sampleArcs() {
    std::vector<Arc> arcs;
    const double radius = 7.5;
    for (int dir : {kG02, kG03}) {
        for (int startDeg = 0; startDeg < 360; startDeg += 45) {
            for (int sweepDeg : {30, 90, 150, 210, 300}) {
                const double s = startDeg * kPi / 180.0;
                const double e =
                    (dir == kG03 ? startDeg + sweepDeg : startDeg - sweepDeg) * kPi / 180.0;
                arcs.push_back({3.0 + radius * std::cos(s), -2.0 + radius * std::sin(s),
                                3.0 + radius * std::cos(e), -2.0 + radius * std::sin(e), 3.0, -2.0,
                                dir});
            }
        }
    }
    return arcs;
}

TEST(ArcGeometry, BothFormsOfAnArcAgree) {
    for (const Arc& arc : sampleArcs()) {
        const double r = GetRadius(arc.startA, arc.startB, arc.endA, arc.endB, arc.centreA,
                                   arc.centreB, arc.dir);
        EXPECT_NEAR(std::fabs(r), 7.5, 1e-9);
        // A radius of more than half a circle is sent negative.
        EXPECT_EQ(r<0.0, sweepDegrees(arc)> 180.0)
            << arc.startA << "," << arc.startB << " dir " << arc.dir;
        const TArcCentre centre = Center(arc.startA, arc.startB, arc.endA, arc.endB, r, arc.dir);
        EXPECT_NEAR(centre.a, arc.centreA, 1e-9);
        EXPECT_NEAR(centre.b, arc.centreB, 1e-9);
    }
}

TEST(ArcGeometry, G02FromTheOriginAboutFiveZero) {
    // G02 X5 Y5 I5 J0 from (0, 0): a quarter circle clockwise.
    const double r = GetRadius(0, 0, 5, 5, 5, 0, kG02);
    EXPECT_DOUBLE_EQ(r, 5.0);
    const TArcCentre centre = Center(0, 0, 5, 5, 5.0, kG02);
    EXPECT_NEAR(centre.a, 5.0, 1e-12);
    EXPECT_NEAR(centre.b, 0.0, 1e-12);
    // The same end point counter-clockwise with the same radius takes the other centre.
    const TArcCentre other = Center(0, 0, 5, 5, 5.0, kG03);
    EXPECT_NEAR(other.a, 0.0, 1e-12);
    EXPECT_NEAR(other.b, 5.0, 1e-12);
}

TEST(ArcGeometry, CentresAsTheCardPutsThemForARadiusOfTwo) {
    // From (0, 0) to (2, 0): G03 (the card's +1) with r = 2 lies to the left of the chord,
    // G02 to the right, and a negative radius picks the other centre.
    const double h = std::sqrt(3.0);
    const struct {
        double r;
        int dir;
        double centreB;
    } cases[] = {{2.0, kG03, h}, {2.0, kG02, -h}, {-2.0, kG03, -h}, {-2.0, kG02, h}};
    for (const auto& c : cases) {
        const TArcCentre centre = Center(0, 0, 2, 0, c.r, c.dir);
        EXPECT_NEAR(centre.a, 1.0, 1e-12) << c.r << " " << c.dir;
        EXPECT_NEAR(centre.b, c.centreB, 1e-12) << c.r << " " << c.dir;
    }
}

TEST(ArcGeometry, AHalfCircleAndAnUnevenCentre) {
    // Half a circle: the centre lies on the chord and the radius is half the chord.
    EXPECT_DOUBLE_EQ(GetRadius(0, 0, 0, 10, 0, 5, kG02), 5.0);
    const TArcCentre centre = Center(0, 0, 0, 10, 5.0, kG02);
    EXPECT_NEAR(centre.a, 0.0, 1e-12);
    EXPECT_NEAR(centre.b, 5.0, 1e-12);
    // A centre slightly off the chord's middle never yields a radius below half the chord,
    // which the card would refuse.
    EXPECT_GE(std::fabs(GetRadius(0, 0, 0, 10, 0.0, 4.995, kG03)), 5.0);
}

TEST(ArcGeometry, DegenerateArcsGiveFiniteCentres) {
    const TArcCentre same = Center(1, 1, 1, 1, 5.0, kG02);
    EXPECT_DOUBLE_EQ(same.a, 1.0);
    EXPECT_DOUBLE_EQ(same.b, 1.0);
    const TArcCentre tooShort = Center(0, 0, 20, 0, 5.0, kG02);
    EXPECT_DOUBLE_EQ(tooShort.a, 10.0);
    EXPECT_DOUBLE_EQ(tooShort.b, 0.0);
}

} // namespace
