// The library's active axis and the map records that the profile commands clear.
#include "library_state.h"
#include "qx820.h"

#include "platform/card_protocol.h"
#include "support/sim_card_fixture.h"

#include <gtest/gtest.h>

namespace {

using qx820::libraryState;

// Drives axis selection and the profile commands through the public calls and checks their effect
// directly in the shared library state. The fixture opens the card before it clears the maps and
// sets the active axis, and it restores both at the end because the state is shared beyond one
// test. Tests plant recognisable records with mapAxis, issue a command and look at which records
// survived.
class AxisSelectionTest : public qxtest::SimCardTest {
protected:
    AxisSelectionTest() {
        // Opening resets the card, which clears the maps; the tests set theirs afterwards.
        EXPECT_EQ(QX_Open(), crOk);
        qx820::ClearMapState();
        libraryState().ActiveAxis = 1;
    }
    ~AxisSelectionTest() override {
        qx820::ClearMapState();
        libraryState().ActiveAxis = 1;
    }
    static void mapAxis(int axis, double coefficient) {
        libraryState().AxisMapped[static_cast<std::size_t>(axis)] = 1;
        libraryState().AxisMap[static_cast<std::size_t>(axis)].coef = {coefficient, 0, 0, 0};
        libraryState().AxisMap[static_cast<std::size_t>(axis)].offset = 7.0;
    }
};

TEST_F(AxisSelectionTest, AConfirmedSelectionMovesTheActiveAxisAndOthersDoNot) {
    EXPECT_EQ(QX_Axis(3), crOk);
    // QX_Axis counts from 1 and ActiveAxis from 0, so selecting axis 3 stores 2.
    EXPECT_EQ(libraryState().ActiveAxis, 2);
    EXPECT_EQ(loggedCodes().back(), qxprotocol::codes::kAxisBase + 3);

    EXPECT_EQ(QX_Axis(0), crRefused);
    EXPECT_EQ(QX_Axis(5), crRefused);
    card().faults().refusedCodes.insert(qxprotocol::codes::kAxis1);
    EXPECT_EQ(QX_Axis(1), crRefused);
    // This fails one request only, so the reset further down gets through.
    card().faults().failedRequests = 1;
    EXPECT_EQ(QX_Axis(4), crLinkError);
    EXPECT_EQ(libraryState().ActiveAxis, 2);
    EXPECT_EQ(QX_Reset(), crOk);
    EXPECT_EQ(libraryState().ActiveAxis, 2);
}

TEST_F(AxisSelectionTest, AProfileCommandZeroesTheMapOfTheMappedActiveAxisOnly) {
    const struct {
        const char* what;
        TCardResult (*call)();
    } profiles[] = {{"QX_PrflT", QX_PrflT}, {"QX_PrflS", QX_PrflS}, {"QX_PrflV", QX_PrflV}};
    for (const auto& profile : profiles) {
        // Both records are set again on each pass, because the previous command has zeroed record
        // 1.
        mapAxis(0, 2.0);
        mapAxis(1, 3.0);
        ASSERT_EQ(QX_Axis(2), crOk);
        EXPECT_EQ(profile.call(), crOk) << profile.what;
        EXPECT_EQ(libraryState().AxisMap[1].coef[0], 0.0) << profile.what;
        EXPECT_EQ(libraryState().AxisMap[1].offset, 0.0) << profile.what;
        // Only the record is zeroed. The axis still counts as mapped, now with a row of zeros.
        EXPECT_EQ(libraryState().AxisMapped[1], 1) << profile.what;
        EXPECT_EQ(libraryState().AxisMap[0].coef[0], 2.0) << profile.what;
    }
}

TEST_F(AxisSelectionTest, ARefusedProfileCommandOrAnUnmappedAxisKeepsTheRecord) {
    mapAxis(1, 3.0);
    card().faults().refusedCodes.insert(qxprotocol::codes::kPrflT);
    // No selection is needed here, since the fixture has already made index 1 the active axis.
    EXPECT_EQ(QX_PrflT(), crRefused);
    EXPECT_EQ(libraryState().AxisMap[1].coef[0], 3.0);

    // The gear command leaves the map as it is.
    EXPECT_EQ(QX_PrflG(3), crOk);
    EXPECT_EQ(libraryState().AxisMap[1].coef[0], 3.0);

    libraryState().AxisMapped[1] = 0;
    EXPECT_EQ(QX_PrflV(), crOk);
    EXPECT_EQ(libraryState().AxisMap[1].coef[0], 3.0);
}

} // namespace
