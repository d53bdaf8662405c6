// Axis maps through the library and the simulated card: the blocks that carry the map, the
// solved coordinate point and limits, and the position and limit commands of the active axis.
#include "qx820.h"

#include "support/coordinated_items.h"
#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using qxtest::confirmedItems;
using qxtest::ItemSequence;

// Checks the items that QX_MapAxis and the later position and limit commands send, by comparing
// them with values solved by hand. A map row means axis position = coefficients times the four
// coordinates + offset; the library solves the mapped rows backwards for a point and for
// coordinate limits. A test clears the log just before the call it examines, so the items it reads
// belong to that call. The selected axis, the mapped rows and the acceleration limit outlive a
// call, which is why SetUp resets and why tests that depend on the selection choose the axis
// themselves.
constexpr std::uint16_t kQueryAxisPosition = qxprotocol::coord::kQueryAxisPosition;
// Both the highest acceleration limit the library accepts and the value sent for a coordinate
// whose solved limit comes out 0.
constexpr double kNoLimit = 16384.0;

class AxisMapTest : public qxtest::SimCardTest {
protected:
    void SetUp() override { ASSERT_EQ(QX_Reset(), crOk); }

    // The point and the limits the last map block carried.
    static std::array<double, 8> sentPointAndLimits() {
        // A map block has 27 items: 129, four coefficients, offset 140, four point values, four
        // limits and 141. A real takes two items, so the point starts at item 10 and the limits at
        // item 18. With another count the check fails and zeros come back, without indexing past
        // the end.
        const auto items = confirmedItems();
        std::array<double, 8> values{};
        EXPECT_EQ(items.size(), 27u);
        for (std::size_t value = 0; value < values.size() && items.size() == 27u; ++value) {
            values[value] = qxtest::itemReal(items, 10 + 2 * value);
        }
        return values;
    }
};

TEST_F(AxisMapTest, AMapIsOneBlockWithCoefficientsOffsetPointAndLimits) {
    log().clear();
    double map[5] = {1.0, 0.0, 0.0, 0.0, -1000.0};
    ASSERT_EQ(QX_MapAxis(1, map), crOk);
    EXPECT_EQ(log().countCommands(kQueryAxisPosition), 2u);
    // The row says 0 = X - 1000 with the axis at 0, so X is 1000. The limit of X is 16384 / 1, and
    // the coordinates without a row fall back to 16384.
    const std::vector<qxtest::Item> expected =
        ItemSequence()
            .word(129, 0)
            .reals(136, {1.0, 0.0, 0.0, 0.0})
            .word(140, -1000)
            .reals(120, {1000.0, 0.0, 0.0, 0.0})
            .reals(124, {kNoLimit, kNoLimit, kNoLimit, kNoLimit})
            .word(141, 0);
    EXPECT_EQ(confirmedItems(), expected);
}

TEST_F(AxisMapTest, TheOffsetIsRoundedHalfAwayFromZeroAndWrittenBack) {
    // Rounding to the nearest even number would turn 2.5 into 2, so the first two rows pin the
    // rule. The comparison treats -0.0 and 0.0 as equal, so -0.4 may come back as either.
    const struct {
        double given;
        double rounded;
    } cases[] = {{2.5, 3.0}, {-2.5, -3.0}, {2.49, 2.0}, {-0.4, 0.0}};
    for (const auto& c : cases) {
        log().clear();
        double map[5] = {1.0, 0.0, 0.0, 0.0, c.given};
        ASSERT_EQ(QX_MapAxis(2, map), crOk) << c.given;
        EXPECT_EQ(map[4], c.rounded) << c.given;
        const auto items = confirmedItems();
        ASSERT_EQ(items.size(), 27u);
        EXPECT_EQ(items[9], (qxtest::Item{140, static_cast<std::int32_t>(c.rounded)}));
        // The solve uses the rounded offset: for 2.5 the point is -3, not -2.5.
        EXPECT_DOUBLE_EQ(qxtest::itemReal(items, 10), -c.rounded) << "X = 0 − offset";
    }
}

// In the crossed case Y = 7 comes from the first row and X = 10 - 7 = 3 from the second. Its
// limits solve to Y = 16384 and X = 16384 - 16384 = 0, which is replaced by 16384. In the
// threshold case, using the second row would give Y = (5 - 1000) / 1e-9, a huge value from a
// near-zero pivot.
TEST_F(AxisMapTest, ThePointComesFromTheFirstRegularMinor) {
    // With every axis at 0, the offsets alone give the right-hand sides: −offset. The limits
    // come from the axes' 16384 the same way; a coordinate that comes out 0 gets 16384.
    const struct {
        const char* maps;
        std::array<std::array<double, 5>, 2> rows;
        int mappedAxes;
        std::array<double, 4> point;
        double limitX = kNoLimit;
    } cases[] = {
        {"X over 2", {{{2.0, 0.0, 0.0, 0.0, -1000.0}}}, 1, {500.0, 0.0, 0.0, 0.0}, 8192.0},
        {"X plus Y alone: rank 1, column X",
         {{{1.0, 1.0, 0.0, 0.0, -1000.0}}},
         1,
         {1000.0, 0.0, 0.0, 0.0}},
        {"two axes on X: the second row is not used",
         {{{1.0, 0.0, 0.0, 0.0, -1000.0}, {1.0, 0.0, 0.0, 0.0, -5.0}}},
         2,
         {1000.0, 0.0, 0.0, 0.0}},
        {"a difference below the rank threshold",
         {{{1.0, 0.0, 0.0, 0.0, -1000.0}, {1.0, 1e-9, 0.0, 0.0, -5.0}}},
         2,
         {1000.0, 0.0, 0.0, 0.0}},
        {"X and Y crossed",
         {{{0.0, 1.0, 0.0, 0.0, -7.0}, {1.0, 1.0, 0.0, 0.0, -10.0}}},
         2,
         {3.0, 7.0, 0.0, 0.0}},
        {"all coefficients 0", {{{0.0, 0.0, 0.0, 0.0, -1000.0}}}, 1, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        // The reset drops the previous case's rows. Without it the last case, which maps axis 1
        // only, would still see the row X + Y = 10 of axis 2.
        ASSERT_EQ(QX_Reset(), crOk);
        for (int axis = 0; axis < c.mappedAxes; ++axis) {
            // Cleared for each map, so that only the last block remains and the count of 27 items
            // holds.
            log().clear();
            // A copy, because the cases are const and QX_MapAxis writes the rounded offset back
            // into its array.
            auto row = c.rows[static_cast<std::size_t>(axis)];
            ASSERT_EQ(QX_MapAxis(static_cast<int16_t>(axis + 1), row.data()), crOk) << c.maps;
        }
        const auto sent = sentPointAndLimits();
        for (std::size_t coordinate = 0; coordinate < 4; ++coordinate) {
            EXPECT_NEAR(sent[coordinate], c.point[coordinate], 1e-9) << c.maps << coordinate;
            EXPECT_EQ(sent[4 + coordinate], coordinate == 0 ? c.limitX : kNoLimit)
                << c.maps << coordinate;
        }
    }
}

// Axes run from 1 to 4. The offset travels as a signed 32-bit item, so 3e9 does not fit. The empty
// log shows that the arguments are checked before anything goes over the link.
TEST_F(AxisMapTest, AnAxisOutOfRangeOrAMapTheCardCannotTakeChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int16_t axis;
        std::array<double, 5> map;
    } cases[] = {
        {0, {1.0, 0.0, 0.0, 0.0, 0.0}},
        {5, {1.0, 0.0, 0.0, 0.0, 0.0}},
        {-1, {1.0, 0.0, 0.0, 0.0, 0.0}},
        {1, {nan, 0.0, 0.0, 0.0, 0.0}},
        {1, {1.0, 0.0, 0.0, 0.0, std::numeric_limits<double>::infinity()}},
        {1, {1.0, 0.0, 0.0, 0.0, 3e9}},
    };
    for (const auto& c : cases) {
        log().clear();
        auto map = c.map;
        EXPECT_EQ(QX_MapAxis(c.axis, map.data()), crBadArgument) << c.axis;
        EXPECT_TRUE(log().entries().empty()) << c.axis;
    }
    // Nothing was marked as mapped: the position command goes without a point.
    log().clear();
    EXPECT_EQ(QX_ZeroPos(), crOk);
    const std::vector<qxtest::Item> expected = ItemSequence().word(21, 0).word(141, 0);
    EXPECT_EQ(confirmedItems(), expected);
}

// The last two of the five items are 129 and 141, so no coefficient follows the opening item
// before the block is closed. The four resynchronisations match the four wrong echoes.
TEST_F(AxisMapTest, AMapThatFailsOnTheLinkIsClosedWithTheBlockEndAlone) {
    double map[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    log().clear();
    card().faults().wrongEchoes = 4;
    EXPECT_EQ(QX_MapAxis(1, map), crLinkError);
    const auto items = confirmedItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3], (qxtest::Item{129, 0}));
    EXPECT_EQ(items[4], (qxtest::Item{141, 0}));
    EXPECT_EQ(log().countCommands(qxprotocol::codes::kResynchronise), 4u);
}

TEST_F(AxisMapTest, PositionCommandsOfAnUnmappedAxisAreTheCommandAndTheBlockEnd) {
    log().clear();
    EXPECT_EQ(QX_ZeroPos(), crOk);
    EXPECT_EQ(QX_SynchPos(), crOk);
    EXPECT_EQ(QX_SetAtlPos(-1234), crOk);
    EXPECT_EQ(QX_SetAccLmt(16384.0), crOk);
    const std::vector<qxtest::Item> expected = ItemSequence()
                                                   .word(21, 0)
                                                   .word(141, 0)
                                                   .word(20, 0)
                                                   .word(141, 0)
                                                   .word(39, -1234)
                                                   .word(141, 0)
                                                   .word(85, 1 << 30)
                                                   .word(141, 0);
    EXPECT_EQ(confirmedItems(), expected);
    EXPECT_EQ(log().countCommands(kQueryAxisPosition), 0u);
}

TEST_F(AxisMapTest, PositionCommandsOfAMappedAxisCarryTheResolvedPoint) {
    // The position command goes to the selected axis; an earlier test may have selected any.
    ASSERT_EQ(QX_Axis(2), crOk);
    double map[5] = {0.0, 2.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(QX_MapAxis(2, map), crOk);
    log().clear();
    EXPECT_EQ(QX_SetAtlPos(500), crOk);
    // Axis 2 itself needs no query, since its position is the one being set: 2Y = 500 gives Y =
    // 250.
    EXPECT_EQ(log().countCommands(kQueryAxisPosition), 3u) << "the other three axes are read";
    const std::vector<qxtest::Item> expected =
        ItemSequence().word(39, 500).reals(120, {0.0, 250.0, 0.0, 0.0}).word(141, 0);
    EXPECT_EQ(confirmedItems(), expected);
}

// The accepted range is above 0 up to and including 16384; NaN is refused as well. For axis 2 with
// coefficient 2, a limit of 100 becomes 100 / 2 = 50 for Y.
TEST_F(AxisMapTest, AccelerationLimitsAreCheckedAndSolvedIntoCoordinateLimits) {
    for (const double refused : {16384.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        log().clear();
        EXPECT_EQ(QX_SetAccLmt(refused), crBadMotion) << refused;
        EXPECT_TRUE(log().entries().empty()) << refused;
    }
    ASSERT_EQ(QX_Axis(2), crOk);
    double map[5] = {0.0, 2.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(QX_MapAxis(2, map), crOk);
    log().clear();
    EXPECT_EQ(QX_SetAccLmt(100.0), crOk);
    const std::vector<qxtest::Item> expected = ItemSequence()
                                                   .word(85, 100 << 16)
                                                   .reals(124, {kNoLimit, 50.0, kNoLimit, kNoLimit})
                                                   .word(141, 0);
    EXPECT_EQ(confirmedItems(), expected);

    // A later map carries the limit solved from the stored acceleration limit.
    log().clear();
    ASSERT_EQ(QX_MapAxis(2, map), crOk);
    EXPECT_DOUBLE_EQ(sentPointAndLimits()[5], 50.0);
}

} // namespace

namespace {

// The position is set before the axis is mapped, so the 1000 in the block can only come from the
// solve reading the axis. Reading the point back shows the card stored it.
TEST_F(AxisMapTest, TheMapSolvesFromTheAxesActualPositions) {
    ASSERT_EQ(QX_Axis(1), crOk);
    ASSERT_EQ(QX_SetAtlPos(1000), crOk);
    log().clear();
    double map[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(QX_MapAxis(1, map), crOk);
    const auto sent = sentPointAndLimits();
    EXPECT_EQ(sent, (std::array<double, 8>{1000.0, 0.0, 0.0, 0.0, kNoLimit, kNoLimit, kNoLimit,
                                           kNoLimit}));
    double point[4] = {};
    ASSERT_EQ(QX_GetPrfPnt(point), crOk);
    EXPECT_EQ(point[0], 1000.0) << "the card took the point";
}

// If axis 2's row still counted, Y would be 500 + 20 = 520. X stays 10 from axis 1's row.
TEST_F(AxisMapTest, AProfileCommandLeavesTheAxisOutOfTheNextSolve) {
    double first[5] = {1.0, 0.0, 0.0, 0.0, -10.0};
    double second[5] = {0.0, 1.0, 0.0, 0.0, -20.0};
    ASSERT_EQ(QX_MapAxis(1, first), crOk);
    ASSERT_EQ(QX_MapAxis(2, second), crOk);
    ASSERT_EQ(QX_Axis(2), crOk);
    ASSERT_EQ(QX_PrflT(), crOk);
    log().clear();
    ASSERT_EQ(QX_SetAtlPos(500), crOk);
    const std::vector<qxtest::Item> expected =
        ItemSequence().word(39, 500).reals(120, {10.0, 0.0, 0.0, 0.0}).word(141, 0);
    EXPECT_EQ(confirmedItems(), expected) << "axis 2's row is zero: Y is not solved";
}

TEST_F(AxisMapTest, SynchronisingAMappedAxisKeepsItsOwnPositionInTheSolve) {
    ASSERT_EQ(QX_Axis(1), crOk);
    ASSERT_EQ(QX_SetAtlPos(300), crOk);
    double map[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(QX_MapAxis(1, map), crOk);
    log().clear();
    ASSERT_EQ(QX_SynchPos(), crOk);
    // Synchronising brings no new position, so axis 1 is queried along with the other three.
    EXPECT_EQ(log().countCommands(kQueryAxisPosition), 4u);
    const std::vector<qxtest::Item> expected =
        ItemSequence().word(20, 0).reals(120, {300.0, 0.0, 0.0, 0.0}).word(141, 0);
    EXPECT_EQ(confirmedItems(), expected);

    log().clear();
    ASSERT_EQ(QX_ZeroPos(), crOk);
    // Zeroing fixes the selected axis at 0, so only the other three are queried and X solves to 0.
    EXPECT_EQ(log().countCommands(kQueryAxisPosition), 3u);
    const std::vector<qxtest::Item> zeroed =
        ItemSequence().word(21, 0).reals(120, {0.0, 0.0, 0.0, 0.0}).word(141, 0);
    EXPECT_EQ(confirmedItems(), zeroed);
}

} // namespace
