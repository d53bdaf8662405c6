// Arc centres and radii as the card's arc-by-radius command understands them: the card takes
// an end point, a signed radius and a direction (+1 counter-clockwise, -1 clockwise in plane
// order) and puts the centre at the middle of the chord, offset by
// h = sqrt(r^2 - chord^2 / 4) to the left of the chord when (direction x sign of r) is +1 and
// to the right otherwise. G02 is the card's -1, G03 its +1.
#include "prog.h"

#include <cmath>

namespace {

constexpr double kTiny = 1e-12;

// The card's direction for a G02 (+1) / G03 (-1) direction.
int cardDirection(int32_t dir) {
    return dir > 0 ? -1 : +1;
}

} // namespace

extern "C" {

PROG_API TArcCentre Center(double StartA, double StartB, double EndA, double EndB, double R,
                           int32_t Dir) {
    const double chordA = EndA - StartA;
    const double chordB = EndB - StartB;
    const double chord = std::hypot(chordA, chordB);
    const TArcCentre middle{(StartA + EndA) / 2.0, (StartB + EndB) / 2.0};
    if (chord < kTiny || std::fabs(R) < kTiny) {
        return middle; // no arc the card would draw; the middle is the nearest sensible point
    }
    const double square = R * R - chord * chord / 4.0;
    const double h = square > 0.0 ? std::sqrt(square) : 0.0;
    const int card = cardDirection(Dir);
    const double side = R > 0.0 ? card : -card;
    return TArcCentre{middle.a - side * h * chordB / chord, middle.b + side * h * chordA / chord};
}

PROG_API double GetRadius(double StartA, double StartB, double EndA, double EndB, double CentreA,
                          double CentreB, int32_t Dir) {
    const double chordA = EndA - StartA;
    const double chordB = EndB - StartB;
    const double toCentreA = CentreA - StartA;
    const double toCentreB = CentreB - StartB;
    // The start and end radii may differ slightly; their mean, and never less than half the
    // chord, which the card would refuse as a chord longer than the diameter.
    const double startRadius = std::hypot(toCentreA, toCentreB);
    const double endRadius = std::hypot(CentreA - EndA, CentreB - EndB);
    const double radius =
        std::fmax((startRadius + endRadius) / 2.0, std::hypot(chordA, chordB) / 2.0);
    // Which side of the chord the centre lies on decides the sign the card needs.
    const double cross = chordA * toCentreB - chordB * toCentreA;
    const int card = cardDirection(Dir);
    const int side = cross > 0.0 ? +1 : (cross < 0.0 ? -1 : card);
    return side * card * radius;
}

} // extern "C"
