// The card's real form and the axis-map solver, and the last point the segment builders
// keep, tested on the library's own operations.
#include "coordinated_motion.h"
#include "dsp_real.h"
#include "library_state.h"
#include "map_solver.h"

#include "qx820.h"

#include "cardsim/dsp_real_words.h"
#include "platform/card_protocol.h"
#include "support/sim_card_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace qx820;

// The card reads a real's words as the simulated card's encoder (frexp, the plain way) writes
// them: the library's encoder, which reads the words from the bits, must write the same for
// every finite real. Random bit patterns reach every exponent, random magnitudes the usual
// ones, and the values around the zero threshold and the ends of the range are added.
TEST(DspRealTest, EncodesEveryFiniteRealAsTheSimulatedCardDoes) {
    // The fixed seed gives the same samples on every run, so a failing value can be reproduced.
    std::mt19937_64 random(20261217);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  kDspRealZero,
                                  -kDspRealZero,
                                  std::nextafter(kDspRealZero, 1.0),
                                  -std::nextafter(kDspRealZero, 1.0),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(),
                                  0x3FFFFFFF,
                                  1.0,
                                  std::nextafter(1.0, 0.0),
                                  -0.75};
    // The exponent of ten is drawn evenly, not the value itself, so small magnitudes turn up as
    // often as large ones.
    std::uniform_real_distribution<double> decades(-15.0, 15.0);
    for (int sample = 0; sample < 100000; ++sample) {
        values.push_back(std::bit_cast<double>(random()));
        const double magnitude = std::pow(10.0, decades(random));
        values.push_back((random() & 1) != 0 ? magnitude : -magnitude);
    }
    for (const double value : values) {
        // Random bit patterns also produce NaN and infinities, which the encoder rejects and
        // another test covers.
        if (!std::isfinite(value)) {
            continue;
        }
        const auto real = EncodeDspReal(value);
        const cardsim::DspRealWords expected = cardsim::toDspReal(value);
        ASSERT_TRUE(real.has_value()) << value;
        ASSERT_EQ(real->mantissa, expected.mantissa) << value;
        ASSERT_EQ(real->exponent, expected.exponent) << value;
    }
}

TEST(DspRealTest, RealsTheCardCannotCarryAreNotEncoded) {
    EXPECT_FALSE(EncodeDspReal(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(EncodeDspReal(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(EncodeDspReal(-std::numeric_limits<double>::infinity()).has_value());
    const auto largest = EncodeDspReal(std::numeric_limits<double>::max());
    ASSERT_TRUE(largest.has_value());
    // The mantissa is a fraction from 0.5 up to 1 scaled by 2^31. The largest double has the
    // binary exponent 1024 for such a fraction, so 31 is taken off.
    EXPECT_EQ(largest->exponent, 1024 - 31);
}

TEST(DspRealTest, DecodingReadsAnExponentWordWithBit15AsNegative) {
    // The value is mantissa times 2^exponent: 1073741824 is 2^30, and 2^30 times 2^-30 is 1.
    EXPECT_EQ(DecodeDspReal(1073741824, -30), 1.0);
    EXPECT_EQ(DecodeDspReal(1073741824, 0xFFE2), 1.0) << "0xFFE2 is -30 in 16 bits";
    // 0xFFE3 is -29 in 16 bits, and -1610612736 divided by 2^29 is -3.
    EXPECT_EQ(DecodeDspReal(-1610612736, 0x0000FFE3), -3.0);
    // The mantissa need not be normalised for decoding: 3 times 2^2 is 12.
    EXPECT_EQ(DecodeDspReal(3, 2), 12.0);
    for (const double value : {0.1, -1234.5678, 1e10, 3.0e-9}) {
        const auto real = EncodeDspReal(value);
        ASSERT_TRUE(real.has_value());
        // An encoded mantissa has a magnitude of at least 2^30, so one unit in its last place is
        // at most about 9.3e-10 of the value, just inside the tolerance.
        EXPECT_NEAR(DecodeDspReal(real->mantissa, real->exponent), value, std::fabs(value) * 1e-9);
    }
}

TEST(MapSolverTest, NextCombinationWalksSubsetsInLexicographicOrder) {
    int index[2] = {0, 1};
    std::vector<std::pair<int, int>> walked{{0, 1}};
    // The indices are advanced in place and must start as the first subset, which the loop itself
    // never reports; hence the pair put into the list beforehand. False means that the last
    // subset, here {2, 3}, has been passed.
    while (NextCombination(index, 2, 4)) {
        walked.emplace_back(index[0], index[1]);
    }
    const std::vector<std::pair<int, int>> expected{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    EXPECT_EQ(walked, expected);
    int all[4] = {0, 1, 2, 3};
    // Four out of four has a single subset, so there is no next one.
    EXPECT_FALSE(NextCombination(all, 4, 4));
}

TEST(MapSolverTest, RankCountsPivotsAboveTheThresholdAndLeavesTheMatrix) {
    MapMatrix matrix{};
    matrix[0] = {1.0, 2.0, 0.0, 0.0, 9.0};
    // Twice the first row taken from this one leaves 1e-7 in the second column, which does not
    // count as a pivot. The 9.0 in the fifth column lies outside the four columns asked for; if it
    // were counted, the rank would be 3.
    matrix[1] = {2.0, 4.0 + 1e-7, 0.0, 0.0, 9.0};
    matrix[2] = {0.0, 0.0, 0.0, 3.0, 9.0};
    const MapMatrix before = matrix;
    EXPECT_EQ(MatrixRank(matrix, 4, 4), 2) << "the second row differs by less than 1e-6";
    EXPECT_EQ(matrix, before);
    // The remainder is now 1, well above the threshold, so the row counts as independent.
    matrix[1][1] = 5.0;
    EXPECT_EQ(MatrixRank(matrix, 4, 4), 3);
    EXPECT_EQ(MatrixRank(MapMatrix{}, 4, 4), 0);
}

TEST(MapSolverTest, SolveLinearPivotsAndUndoesTheColumnSwaps) {
    MapMatrix matrix{};
    // The zero in the corner forces a pivot search. The first equation is y + 2z = 8, which holds
    // for 2 + 2 * 3.
    matrix[0] = {0.0, 1.0, 2.0};
    matrix[1] = {1.0, 0.0, 0.0};
    matrix[2] = {3.0, 5.0, 0.0};
    // x = 1, y = 2, z = 3
    MapVector rhs{8.0, 1.0, 13.0, 0.0};
    // The solution replaces the right-hand side, in the order of the original unknowns whatever
    // columns were swapped.
    ASSERT_TRUE(SolveLinear(matrix, rhs, 3));
    EXPECT_NEAR(rhs[0], 1.0, 1e-12);
    EXPECT_NEAR(rhs[1], 2.0, 1e-12);
    EXPECT_NEAR(rhs[2], 3.0, 1e-12);

    MapMatrix singular{};
    singular[0] = {1.0, 2.0};
    singular[1] = {2.0, 4.0};
    MapVector any{1.0, 2.0, 0.0, 0.0};
    // The second equation is twice the first, right-hand side included. It has solutions but no
    // single one, so the solver still returns false.
    EXPECT_FALSE(SolveLinear(singular, any, 2));
}

TEST(MapSolverTest, TheRegularMinorIsSearchedColumnsFirst) {
    MapMatrix augmented{};
    // The fifth column is the right-hand side. Row 0 and columns 0 and 3 are zero in the
    // coefficients, so rows 1 and 2 with columns 1 and 2 form the only regular 2 by 2 minor.
    augmented[0] = {0.0, 0.0, 0.0, 0.0, 1.0};
    augmented[1] = {0.0, 1.0, 1.0, 0.0, 2.0};
    augmented[2] = {0.0, 1.0, 0.0, 0.0, 3.0};
    MapMatrix minor{};
    MapVector rhs{};
    std::array<std::int16_t, kMapColumns> columns{};
    ASSERT_TRUE(FindRegularMinor(augmented, 2, minor, rhs, columns));
    EXPECT_EQ(columns[0], 1);
    EXPECT_EQ(columns[1], 2);
    EXPECT_EQ(rhs[0], 2.0) << "rows 1 and 2: the first rows with a regular minor";
    EXPECT_EQ(rhs[1], 3.0);
}

// Starts each test with the list closed and the last point at four different values, so that a
// coordinate changed by mistake, or swapped with another, shows up. The point is written straight
// into the library state after the reset and the end of the list.
class LastPointTest : public qxtest::SimCardTest {
protected:
    void SetUp() override {
        ASSERT_EQ(QX_Reset(), crOk);
        ASSERT_EQ(QX_EndList(), crOk);
        libraryState().LastPoint = {1.0, 2.0, 3.0, 4.0};
    }
};

TEST_F(LastPointTest, SegmentsOutsideTheListLeaveItAndMovesSetTheirAxes) {
    ASSERT_EQ(QX_LnXYZA(9.0, 9.0, 9.0, 9.0), crOk);
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{1.0, 2.0, 3.0, 4.0}));
    // Ten seconds on the simulated clock give the line time to end before the move is sent.
    clock().advance(10'000'000);
    ASSERT_EQ(QX_MvXY(5.0, 6.0, 1.0, 0.1), crOk);
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{5.0, 6.0, 3.0, 4.0}));
}

TEST_F(LastPointTest, ArcsInTheListMoveOnlyTheirPlaneAndRefusedSegmentsNothing) {
    ASSERT_EQ(QX_StrtList(), crOk);
    // The start in the plane is Y = 2, Z = 3, taken from the last point. The chord to (4, 3) is 2
    // long, so radius 1 gives a half circle.
    ASSERT_EQ(QX_ArcYZP(4.0, 3.0, 1.0, 1), crOk);
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{1.0, 4.0, 3.0, 4.0}));
    // The end coordinates are part of the segment, so refusing this code makes the line fail
    // partway, and the last point must not run ahead of the card.
    card().faults().refusedCodes.insert(qxprotocol::coord::kEndX);
    EXPECT_EQ(QX_LnXY(7.0, 7.0), crRefused);
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{1.0, 4.0, 3.0, 4.0}));
}

TEST_F(LastPointTest, APositionCommandInTheListMovesItToTheSolvedPoint) {
    double map[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(QX_MapAxis(2, map), crOk);
    // Mapping an axis sets the last point to zero, replacing the values from SetUp.
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{0.0, 0.0, 0.0, 0.0}));
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_SetAtlPos(70), crOk);
    // The row reads 1 * X + 0 = 70, so X becomes 70 and the coordinates without a coefficient stay
    // 0.
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{70.0, 0.0, 0.0, 0.0}));
}

TEST_F(LastPointTest, AProfileCommandsZeroedRowIsSolvedAsZero) {
    double first[5] = {1.0, 0.0, 0.0, 0.0, -10.0};
    double second[5] = {0.0, 1.0, 0.0, 0.0, -20.0};
    ASSERT_EQ(QX_MapAxis(1, first), crOk);
    ASSERT_EQ(QX_MapAxis(2, second), crOk);
    // What a profile command does to the active axis's record.
    libraryState().AxisMap[1] = TAxisMapRec{};
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_SetAtlPos(500), crOk);
    // The first row gives X - 10 = 0, so X is 10. The second row has lost its coefficient and its
    // offset of -20, so neither that offset nor the 500 reaches Y.
    EXPECT_EQ(libraryState().LastPoint, (CoordinatePoint{10.0, 0.0, 0.0, 0.0}));
    ASSERT_EQ(QX_EndList(), crOk);
}

} // namespace
