// The exports that read the card or set its path velocity: GetMachCoord and
// SetSpeed.
#include "nc_card_fixture.h"

#include "palvane.h"
#include "run_state.h"

#include "qx820.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace nctest;
using palvane::runState;

class CardQueriesTest : public nctest::NcCardTest {
protected:
    // The path velocity the card received last (a mantissa and an exponent item).
    double lastPathVelocity() {
        // The log is read from its start, so the items pile up in the order sent and the last two
        // belong to the latest velocity, mantissa first.
        std::vector<std::int32_t> items;
        for (const auto& entry : sim().log().commands()) {
            if (entry.code == kPathVelocity) {
                items.push_back(entry.argument);
            }
        }
        // Without a complete pair there is no velocity to rebuild, and 0 matches none of the
        // speeds expected below.
        if (items.size() < 2) {
            return 0.0;
        }
        // The value is mantissa times two to the exponent: items 3 and -2 would give 0.75.
        return std::ldexp(static_cast<double>(items[items.size() - 2]), items.back());
    }
};

TEST_F(CardQueriesTest, GetMachCoordConvertsTheActualPositionsOfTheMappedAxes) {
    writeTableSettings({{"Map Axes", "z", "3"},
                        {"Axis 3", "Equivalent", "0.5"},
                        {"Axis 1", "Machine Coord", "-1234"},
                        {"Axis 1", "Reference Coord", "-12.34"},
                        {"Axis 2", "Machine Coord", "-250"},
                        {"Axis 2", "Reference Coord", "-2.5"}});
    QXInit();
    ASSERT_EQ(runState().Initialized, 1);
    // Filled with ones, so that a 0 read below must have been written by the call.
    double coord[4] = {1, 1, 1, 1};
    GetMachCoord(coord);
    EXPECT_NEAR(coord[0], -12.34, 1e-9);
    EXPECT_NEAR(coord[1], -2.5, 1e-9);
    EXPECT_EQ(coord[2], 0.0);
    EXPECT_EQ(coord[3], 0.0) << "an A axis mapped to nothing reads 0";
    // No expectation follows: the test passes if a null array is survived.
    GetMachCoord(nullptr);
}

TEST_F(CardQueriesTest, AnAxisTurnedRoundReadsZeroWithoutASignWhereItCountsNoPulses) {
    // A host that prints the coordinates shows 0.000 there, not -0.000.
    writeTableSettings({{"Axis 1", "Equivalent", "-0.01"}, {"Axis 1", "Map_a", "-100"}});
    QXInit();
    ASSERT_EQ(runState().Initialized, 1);
    double coord[4] = {1, 1, 1, 1};
    GetMachCoord(coord);
    EXPECT_EQ(coord[0], 0.0);
    // -0.0 compares equal to 0.0, so the check above would miss the sign.
    EXPECT_FALSE(std::signbit(coord[0]));
}

TEST_F(CardQueriesTest, SetSpeedCapsShortMovesAndReportsTheCardsAnswer) {
    runState().SamePoint = 0;
    EXPECT_TRUE(SetSpeed(0.01));
    EXPECT_NEAR(lastPathVelocity(), 0.01, 1e-10);
    // With SamePoint set, 0.01 comes out as 0.002, while 0.001 lies under that cap and is sent
    // unchanged.
    runState().SamePoint = 1;
    EXPECT_TRUE(SetSpeed(0.01));
    EXPECT_NEAR(lastPathVelocity(), 0.002, 1e-10);
    EXPECT_TRUE(SetSpeed(0.001));
    EXPECT_NEAR(lastPathVelocity(), 0.001, 1e-10);
    // A velocity the library refuses before sending: false, no error code.
    runState().ErrorCode = 0;
    EXPECT_FALSE(SetSpeed(0.0));
    EXPECT_EQ(runState().ErrorCode, 0);
}

TEST_F(CardQueriesTest, ARefusedVelocityWithoutAFullBufferIsError15) {
    card().faults().refusedCodes = {kPathVelocity};
    // The error is reported against this line number, which info.Line must repeat.
    runState().LineNo = 1;
    EXPECT_FALSE(SetSpeed(0.01));
    const TErrorInfo info = errorInfo();
    EXPECT_EQ(runState().ErrorCode, 15);
    EXPECT_EQ(info.Line, 1);
    EXPECT_NE(info.Msg, nullptr);
}

} // namespace
