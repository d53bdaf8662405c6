// Mapping the table axes onto the card: at a run's start, in simulation, and in the middle of
// a program after the coordinated list has been drained.
#include "nc_card_fixture.h"

#include "axis_mapping.h"
#include "palvane.h"
#include "run_state.h"

#include "platform/message_hooks.h"
#include "qx820.h"

#include <gtest/gtest.h>

namespace {

using namespace nctest;
using palvane::runState;

class AxisMappingTest : public nctest::NcCardTest {
protected:
    AxisMappingTest() {
        // Servo axes that may lag behind their path (the file's default limit is 0).
        writeTableSettings({{"Axis 1", "Position Error Limit", "32767"},
                            {"Axis 2", "Position Error Limit", "32767"}});
        QXInit();
        log().clear();
    }
    ~AxisMappingTest() override { qxplatform::installMessagePumpHook({}); }

    // Pumping lets 1 ms of card time pass; after `limit` pumps the host "quits", so that a
    // wait that never ends fails the test instead of hanging it.
    void pumpAdvancesTheClock(int limit) {
        qxplatform::installMessagePumpHook([this, limit]() mutable {
            clock().advance(1000);
            return --limit <= 0;
        });
    }
};

TEST_F(AxisMappingTest, ARunMapsXAndYAndASimulationFreesTheAxesAfterwards) {
    ASSERT_EQ(runState().Initialized, 1);
    const std::string program = writeProgram("a.nc", "X1\nM30\n");
    ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
    EXPECT_EQ(sim().log().countCommands(kMapAxis) > 0, true);
    EXPECT_EQ(sim().log().countCommands(kPrflT), 0u);
    FreeNodes();

    log().clear();
    ASSERT_EQ(PreCompile(program.c_str(), 2), -1);
    std::vector<std::uint16_t> expected = {kMapAxis, kPrflT, kPrflT, kPrflT, kPrflT};
    EXPECT_TRUE(nctest::containsInOrder(loggedCodes(), expected));
    FreeNodes();
}

TEST_F(AxisMappingTest, InAProgramTheListIsDrainedThenMappedAndReopened) {
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_SetSynVel(0.01), crOk);
    ASSERT_EQ(QX_LnXY(0.5, 0.25), crOk);
    log().clear();
    pumpAdvancesTheClock(10000);
    palvane::MapTableAxes(runState(), palvane::kMapInProgram);
    EXPECT_FALSE(runState().QuitRequested);
    EXPECT_TRUE(nctest::containsInOrder(
        loggedCodes(), {kStartMotion, kCloseList, kMapAxis, kMapAxis, kReopenList}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AxisMappingTest, AHostQuittingDuringTheDrainMapsNothing) {
    ASSERT_EQ(QX_StrtList(), crOk);
    ASSERT_EQ(QX_LnXY(0.5, 0.25), crOk);
    log().clear();
    pumpAdvancesTheClock(1);
    palvane::MapTableAxes(runState(), palvane::kMapInProgram);
    EXPECT_TRUE(runState().QuitRequested);
    EXPECT_EQ(sim().log().countCommands(kMapAxis), 0u);
    EXPECT_EQ(sim().log().countCommands(kReopenList), 0u);
}

TEST_F(AxisMappingTest, AnUnusableTableAxisIsReportedAndNotMapped) {
    runState().AxisEquivalent[1] = 0.0;
    palvane::MapTableAxes(runState(), palvane::kMapAtInit);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "QX_MapAxis 2 failed!");
    EXPECT_EQ(boxes[0].caption, "Palvane");
    EXPECT_EQ(sim().log().countCommands(kMapAxis) > 0, true);
}

} // namespace
