// The item sequences of lines, arcs, moves and list commands as the simulated card receives
// them, and the geometry errors that send nothing.
#include "qx820.h"

#include "support/coordinated_items.h"
#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using qxtest::confirmedItems;
using qxtest::ItemSequence;

// Compares what the library sends for coordinated motion, item by item, with sequences written out
// by hand. A test clears the log, makes its calls, collects the confirmed items and compares them
// with an ItemSequence, in which a word is one item and a real is two, mantissa and then exponent,
// under the same code. Where a segment starts depends on the list: inside it the library uses its
// own last point, outside it the card is queried. The fixture therefore begins with the list
// closed, and openListAt sets a known start.
constexpr std::uint16_t kQueryProfileMantissa = qxprotocol::coord::kQueryProfileMantissa;
// Long enough for the short motions of these tests to end on the card.
constexpr std::int64_t kMotionOver = 1'000'000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class CoordinatedSegmentsTest : public qxtest::SimCardTest {
protected:
    void SetUp() override {
        ASSERT_EQ(QX_Open(), crOk);
        // Closes a list an earlier test may have left open in the library.
        ASSERT_EQ(QX_EndList(), crOk);
    }
    // Opens the list and starts it at a point, so that segments need no query.
    void openListAt(double x, double y, double z = 0.0, double a = 0.0) {
        ASSERT_EQ(QX_StrtList(), crOk);
        // A move over all four axes sets every coordinate of the last point, whatever was there
        // before. The log is cleared afterwards so that only the segment under test is compared.
        ASSERT_EQ(QX_MvXYZA(x, y, z, a, 1.0, 0.1), crOk);
        log().clear();
    }
};

TEST_F(CoordinatedSegmentsTest, ListCommandsAreOneItemAndAutoStopOnIsTheRealOne) {
    log().clear();
    EXPECT_EQ(QX_StrtList(), crOk);
    EXPECT_EQ(QX_EndList(), crOk);
    EXPECT_EQ(QX_AddList(), crOk);
    EXPECT_EQ(QX_StpMtn(), crOk);
    EXPECT_EQ(QX_EStpMtn(), crOk);
    EXPECT_EQ(QX_CrdAuStpOn(), crOk);
    EXPECT_EQ(QX_CrdAuStpOff(), crOk);
    // Switching auto stop on sends 1.0 as a real, 1073741824 * 2^-30, and therefore two items
    // under code 128. Switching it off sends the single word 0.
    const std::vector<qxtest::Item> expected = ItemSequence()
                                                   .word(133, 0)
                                                   .word(134, 0)
                                                   .word(135, 0)
                                                   .word(131, 0)
                                                   .word(132, 0)
                                                   .word(128, 1073741824)
                                                   .word(128, -30)
                                                   .word(128, 0);
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(CoordinatedSegmentsTest, LinesInTheListStartFromTheLastPointAndMoveOnlyTheirAxes) {
    openListAt(0.0, 0.0);
    EXPECT_EQ(QX_LnXYZ(0.0, 0.0, 5.0), crOk);
    // Z is not given and stays at 5, so the next line differs from its start in A alone.
    EXPECT_EQ(QX_LnXY(3.0, 4.0), crOk);
    EXPECT_EQ(QX_LnXYZA(3.0, 4.0, 5.0, 12.0), crOk);
    // The real after each header is the reciprocal of the length: 5 along Z, then 5 for the 3-4-5
    // triangle, then 12 along A. The header's value is three times the number of reals that follow
    // it, for example 9 for the reciprocal and two coordinates.
    const std::vector<qxtest::Item> expected = ItemSequence()
                                                   .word(97, 12)
                                                   .real(119, 1.0 / 5.0)
                                                   .reals(112, {0.0, 0.0, 5.0})
                                                   .word(96, 9)
                                                   .real(119, 1.0 / 5.0)
                                                   .reals(112, {3.0, 4.0})
                                                   .word(98, 15)
                                                   .real(119, 1.0 / 12.0)
                                                   .reals(112, {3.0, 4.0, 5.0, 12.0});
    EXPECT_EQ(confirmedItems(), expected);

    log().clear();
    // The same end point again has no length, and the check comes before anything is sent.
    EXPECT_EQ(QX_LnXYZA(3.0, 4.0, 5.0, 12.0), crZeroLength);
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(CoordinatedSegmentsTest, ALineOutsideTheListStartsFromTheCardsProfilePoint) {
    log().clear();
    EXPECT_EQ(QX_LnXY(3.0, 4.0), crOk);
    // All four coordinates of the point are read, although the line moves only two axes.
    EXPECT_EQ(log().countCommands(kQueryProfileMantissa), 4u);
    const std::vector<qxtest::Item> expected =
        ItemSequence().word(96, 9).real(119, 0.2).reals(112, {3.0, 4.0});
    EXPECT_EQ(confirmedItems(), expected);

    // The card stands at the origin until it runs the line: a line there has no length.
    log().clear();
    EXPECT_EQ(QX_LnXYZ(0.0, 0.0, 0.0), crZeroLength);
    EXPECT_TRUE(confirmedItems().empty());
}

TEST_F(CoordinatedSegmentsTest, ArcsByCentreSendEndAndCentreOfTheLowerAxisFirst) {
    openListAt(10.0, 0.0, 0.0);
    EXPECT_EQ(QX_ArcXY(0.0, 0.0, 90.0), crOk);
    // The constant is about 2.7e-8 short of a quarter turn, so the arc from (10, 0) ends at X of
    // about 2.7e-7 and not at 0. The expectation has to use the same constant, because the items
    // are compared exactly.
    const double endX = 10.0 * std::cos(1.5707963);
    const double endY = 10.0 * std::sin(1.5707963);
    EXPECT_GT(endX, 1e-12) << "the card's angle factor leaves a little of X";
    std::vector<qxtest::Item> expected = ItemSequence()
                                             .word(99, 15)
                                             .real(119, 0.1)
                                             .real(112, endX)
                                             .real(116, 0.0)
                                             .real(113, endY)
                                             .real(117, 0.0);
    EXPECT_EQ(confirmedItems(), expected);

    // From (endX, endY, 0) about Z = 2, X = endX in the ZX plane: X before Z, and a negative
    // reciprocal radius for a counter-clockwise arc in Z-X order.
    log().clear();
    EXPECT_EQ(QX_ArcZX(2.0, endX, 360.0), crOk);
    expected = ItemSequence()
                   .word(101, 15)
                   .real(119, -0.5)
                   .real(112, endX)
                   .real(116, endX)
                   .real(114, 0.0)
                   .real(118, 2.0);
    EXPECT_EQ(confirmedItems(), expected);

    log().clear();
    // The start is Y = endY, Z = 0 and the centre lies 2 away along Z, so the reciprocal is 0.5. Y
    // comes first both in the call and in the items, so the sign stays positive.
    EXPECT_EQ(QX_ArcYZ(endY, 2.0, 360.0), crOk);
    expected = ItemSequence()
                   .word(100, 15)
                   .real(119, 0.5)
                   .real(113, endY)
                   .real(117, endY)
                   .real(114, 0.0)
                   .real(118, 2.0);
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(CoordinatedSegmentsTest, ArcsByEndPointTakeTheCentreOnTheSideOfDirectionAndRadius) {
    // For radius 2 and a chord of 2 the centre lies sqrt(2 * 2 - 1 * 1) from the middle of the
    // chord.
    const double h = std::sqrt(3.0);
    const struct {
        double radius;
        std::int16_t direction;
        double centreX;
        double centreY;
        double reciprocal;
    } cases[] = {
        {1.0, 1, 1.0, 0.0, 1.0},  // half circle: the centre on the chord
        {2.0, 1, 1.0, h, 0.5},    // counter-clockwise, centre to the left of the chord
        {2.0, -1, 1.0, -h, -0.5}, // clockwise
        {-2.0, 1, 1.0, -h, 0.5},  // the longer arc: the other centre
        {-2.0, -1, 1.0, h, -0.5},
    };
    for (const auto& c : cases) {
        // The list is opened afresh for each case because the previous arc has moved the last
        // point to (2, 0), which would leave a chord of zero.
        openListAt(0.0, 0.0);
        ASSERT_EQ(QX_ArcXYP(2.0, 0.0, c.radius, c.direction), crOk) << c.radius;
        const auto items = confirmedItems();
        // One header word and five reals of two items each, so the reals start at the odd indices
        // 1 to 9.
        ASSERT_EQ(items.size(), 11u);
        EXPECT_EQ(items[0], (qxtest::Item{99, 15}));
        // The sign of the reciprocal follows the direction alone. A negative radius only picks the
        // other centre, so radius -2 with direction 1 still gives 0.5.
        EXPECT_DOUBLE_EQ(qxtest::itemReal(items, 1), c.reciprocal) << c.radius;
        EXPECT_DOUBLE_EQ(qxtest::itemReal(items, 3), 2.0);
        EXPECT_NEAR(qxtest::itemReal(items, 5), c.centreX, 1e-9) << c.radius << c.direction;
        EXPECT_DOUBLE_EQ(qxtest::itemReal(items, 7), 0.0);
        EXPECT_NEAR(qxtest::itemReal(items, 9), c.centreY, 1e-9) << c.radius << c.direction;
        ASSERT_EQ(QX_EndList(), crOk);
    }
}

TEST_F(CoordinatedSegmentsTest, ArcsOfTheZxPlaneByEndPointTurnTheSignForZFirst) {
    openListAt(0.0, 0.0, 0.0);
    // The arguments are Z and then X. The chord of 2 along Z is the diameter for radius 1, so the
    // centre is at Z = 1, X = 0. Direction 1 gives -1 because the items put X before Z.
    EXPECT_EQ(QX_ArcZXP(2.0, 0.0, 1.0, 1), crOk);
    const std::vector<qxtest::Item> expected = ItemSequence()
                                                   .word(101, 15)
                                                   .real(119, -1.0)
                                                   .real(112, 0.0)
                                                   .real(116, 0.0)
                                                   .real(114, 2.0)
                                                   .real(118, 1.0);
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(CoordinatedSegmentsTest, AFullCircleByCentreEndsWhereItStarts) {
    openListAt(4.0, 3.0);
    // The centre is 3 and 4 away from the start, so the radius is 5 and the reciprocal 0.2. The
    // end must be exactly (4, 3); a point turned through a rounded angle would miss the
    // comparison.
    EXPECT_EQ(QX_ArcXY(1.0, -1.0, 360.0), crOk);
    const std::vector<qxtest::Item> expected = ItemSequence()
                                                   .word(99, 15)
                                                   .real(119, 0.2)
                                                   .real(112, 4.0)
                                                   .real(116, 1.0)
                                                   .real(113, 3.0)
                                                   .real(117, -1.0);
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(CoordinatedSegmentsTest, MovesCarryTheirOwnAccelerationAndVelocityBeforeTheHeader) {
    log().clear();
    EXPECT_EQ(QX_MvXY(5.0, 6.0, 1.0, 0.1), crOk);
    EXPECT_EQ(log().countCommands(kQueryProfileMantissa), 0u) << "a move needs no start point";
    // The order is acceleration, its reciprocal, velocity and only then the header with the end
    // point, whose value 6 is again three times its two reals.
    std::vector<qxtest::Item> expected = ItemSequence()
                                             .real(103, 0.1)
                                             .real(156, 1.0 / 0.1)
                                             .real(102, 1.0)
                                             .word(105, 6)
                                             .reals(112, {5.0, 6.0});
    EXPECT_EQ(confirmedItems(), expected);

    // Lets the first move end on the simulated card before the second is sent.
    clock().advance(kMotionOver);
    log().clear();
    EXPECT_EQ(QX_MvXYZA(1.0, 2.0, 3.0, 4.0, 0.5, 0.25), crOk);
    expected = ItemSequence().real(103, 0.25).real(156, 4.0).real(102, 0.5).word(105, 12).reals(
        112, {1.0, 2.0, 3.0, 4.0});
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(CoordinatedSegmentsTest, AMoveSetsTheLastPointOfItsAxesInOrOutOfTheList) {
    ASSERT_EQ(QX_MvXYZA(0.0, 0.0, 7.0, 9.0, 1.0, 0.1), crOk);
    clock().advance(kMotionOver);
    // This move names only X and Y, so Z = 7 and A = 9 from the first move must remain in the last
    // point.
    ASSERT_EQ(QX_MvXY(5.0, 6.0, 1.0, 0.1), crOk);
    clock().advance(kMotionOver);
    ASSERT_EQ(QX_StrtList(), crOk);
    log().clear();
    // Only A differs from the last point (5, 6, 7, 9): the line is 1 long.
    EXPECT_EQ(QX_LnXYZA(5.0, 6.0, 7.0, 10.0), crOk);
    const auto items = confirmedItems();
    // The reciprocal takes up items 1 and 2, so at least three items must exist before it is read.
    ASSERT_GE(items.size(), 3u);
    EXPECT_DOUBLE_EQ(qxtest::itemReal(items, 1), 1.0);
}

TEST_F(CoordinatedSegmentsTest, PathVelocityAndAccelerationWithTheReciprocalAfterConfirmation) {
    log().clear();
    // The sign is kept in what is sent: the card receives -2.0, not 2.0.
    EXPECT_EQ(QX_SetSynVel(-2.0), crOk) << "only the magnitude is tested";
    EXPECT_EQ(QX_SetSynAcc(0.5), crOk);
    const std::vector<qxtest::Item> expected =
        ItemSequence().real(102, -2.0).real(103, 0.5).real(156, 2.0);
    EXPECT_EQ(confirmedItems(), expected);

    log().clear();
    card().faults().refusedCodes.insert(qxprotocol::coord::kPathAcceleration);
    EXPECT_EQ(QX_SetSynAcc(0.5), crRefused);
    // The reciprocal goes out only once the acceleration is confirmed, so the card is not given a
    // reciprocal for an acceleration it refused.
    EXPECT_EQ(log().countCommands(qxprotocol::coord::kReciprocalAcceleration), 0u);
}

TEST_F(CoordinatedSegmentsTest, StartingWhereTheMotionBrokeOffSendsTheLargestReciprocal) {
    log().clear();
    EXPECT_EQ(QX_StrtMtn(), crOk);
    // The value is given as raw words, 0x3FFFFFFF with exponent 0. The encoder would write the
    // same number normalised, as 0x7FFFFFFE with exponent -1, so real() would not match here.
    const std::vector<qxtest::Item> expected = ItemSequence().word(130, 0x3FFFFFFF).word(130, 0);
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(CoordinatedSegmentsTest, ARefusedListOpeningLeavesTheLibraryOutOfListMode) {
    card().faults().refusedCodes.insert(qxprotocol::coord::kOpenList);
    EXPECT_EQ(QX_StrtList(), crRefused);
    log().clear();
    // List mode is entered only when the card confirms the opening. Had the library entered it
    // anyway, this line would start from the last point without any query.
    EXPECT_EQ(QX_LnXY(1.0, 1.0), crOk);
    EXPECT_EQ(log().countCommands(kQueryProfileMantissa), 4u) << "the start came from the card";
}

TEST_F(CoordinatedSegmentsTest, GeometryAndRangeErrorsSendNothing) {
    // With the list open a segment needs no query for its start, so the empty log checked below
    // means that not one item of the segment went out.
    openListAt(0.0, 0.0);
    // Angles must be above 0 and at most 360. Radius 0.9 fails because the chord of 2 exceeds the
    // diameter of 1.8. Velocities and accelerations report crBadMotion even for NaN, while
    // coordinates, angles and radii report crBadArgument for it. NaN needs cases of its own
    // because every ordering comparison with it is false, so a plain limit test can let it
    // through.
    const struct {
        const char* call;
        TCardResult (*send)();
        TCardResult result;
    } cases[] = {
        {"line to the start", [] { return QX_LnXY(0.0, 0.0); }, crZeroLength},
        {"angle 0", [] { return QX_ArcXY(1.0, 0.0, 0.0); }, crBadArgument},
        {"angle -90", [] { return QX_ArcXY(1.0, 0.0, -90.0); }, crBadArgument},
        {"angle 360.5", [] { return QX_ArcXY(1.0, 0.0, 360.5); }, crBadArgument},
        {"centre at the start", [] { return QX_ArcYZ(0.0, 0.0, 90.0); }, crTooSmall},
        {"direction 0", [] { return QX_ArcXYP(2.0, 0.0, 1.0, 0); }, crBadArgument},
        {"radius 1e-13", [] { return QX_ArcXYP(2.0, 0.0, 1e-13, 1); }, crTooSmall},
        {"chord 0", [] { return QX_ArcXYP(0.0, 0.0, 1.0, 1); }, crTooSmall},
        {"chord above the diameter", [] { return QX_ArcXYP(2.0, 0.0, 0.9, 1); }, crChordTooLong},
        {"move velocity 0", [] { return QX_MvXY(1.0, 1.0, 0.0, 0.1); }, crBadMotion},
        {"move acceleration -1", [] { return QX_MvXY(1.0, 1.0, 1.0, -1.0); }, crBadMotion},
        {"path velocity 1e-13", [] { return QX_SetSynVel(1e-13); }, crBadMotion},
        {"path acceleration 0", [] { return QX_SetSynAcc(0.0); }, crBadMotion},
        // No real the card cannot carry is ever encoded.
        {"line to NaN", [] { return QX_LnXY(kNaN, 1.0); }, crBadArgument},
        {"line to infinity", [] { return QX_LnXYZ(1.0, kInfinity, 0.0); }, crBadArgument},
        {"angle NaN", [] { return QX_ArcXY(1.0, 0.0, kNaN); }, crBadArgument},
        {"centre NaN", [] { return QX_ArcXY(kNaN, 0.0, 90.0); }, crBadArgument},
        {"radius NaN", [] { return QX_ArcXYP(2.0, 0.0, kNaN, 1); }, crBadArgument},
        {"radius infinite", [] { return QX_ArcXYP(2.0, 0.0, kInfinity, 1); }, crBadArgument},
        {"move to infinity", [] { return QX_MvXY(kInfinity, 1.0, 1.0, 0.1); }, crBadArgument},
        {"move velocity NaN", [] { return QX_MvXY(1.0, 1.0, kNaN, 0.1); }, crBadMotion},
        {"move acceleration infinite", [] { return QX_MvXY(1.0, 1.0, 1.0, kInfinity); },
         crBadMotion},
        {"path velocity NaN", [] { return QX_SetSynVel(kNaN); }, crBadMotion},
        {"path acceleration infinite", [] { return QX_SetSynAcc(-kInfinity); }, crBadMotion},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a stray request is reported under the call that sent it.
        log().clear();
        EXPECT_EQ(c.send(), c.result) << c.call;
        EXPECT_TRUE(log().entries().empty()) << c.call;
    }
}

TEST_F(CoordinatedSegmentsTest, CoordinatedReadsDecodeTheCardsReals) {
    // The very large velocity and acceleration let the move finish within the 10 ms that follow,
    // although A has 1e6 to travel.
    ASSERT_EQ(QX_MvXYZA(1.5, -3.0, 0.0, 1e6, 1e9, 1e9), crOk);
    clock().advance(10'000);
    double point[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(point), crOk);
    EXPECT_DOUBLE_EQ(point[0], 1.5);
    EXPECT_DOUBLE_EQ(point[1], -3.0);
    EXPECT_DOUBLE_EQ(point[2], 0.0);
    EXPECT_DOUBLE_EQ(point[3], 1e6);
    // The start value -1 shows that the 0 expected below was really written by the call.
    double velocity = -1.0;
    EXPECT_EQ(QX_GetCrdVel(&velocity), crOk);
    EXPECT_EQ(velocity, 0.0) << "the move is over";
    uint16_t status = 0;
    ASSERT_EQ(QX_GetCrdSts(&status), crOk);
    // The comparison is with the whole mask, so other status bits may be set without failing the
    // test.
    EXPECT_EQ(status & CrdAllDone, CrdAllDone);

    card().faults().failedRequests = 1;
    // The marker shows that a failed read leaves the caller's array as it was.
    point[0] = 42.0;
    EXPECT_EQ(QX_GetPrfPnt(point), crLinkError);
    EXPECT_EQ(point[0], 42.0);
}

} // namespace
