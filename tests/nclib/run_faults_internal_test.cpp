// What a run does when things go wrong: a segment the card refuses, a card that stops
// answering, an operator's pause while the card's list is full, a run that ends with
// compensation state behind it, limit switches that cannot be switched on after homing.
#include "qx820.h"

#include "compensation_path.h"
#include "error_texts.h"
#include "table_run_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RunFaults = nctest::TableRunTest;

constexpr std::uint16_t kLineHeaderXYZ = qxprotocol::coord::kLineHeader2 + 1;
constexpr std::uint16_t kLmtsOnCode = qxprotocol::codes::kLmtsOn;

std::string longProgram(int lines) {
    std::string program = "G90G01X0Y0F6000\n";
    for (int line = 1; line <= lines; ++line) {
        program += "X" + std::to_string(line) + "\n";
    }
    return program + "M30\n";
}

TEST_F(RunFaults, ARefusedSegmentIsNeitherLoggedNorCounted) {
    prepare("G01X5Y0F6000\nG01X10\nM30\n");
    ASSERT_EQ(ReadCurrent(0), 1);
    card().faults().refusedCodes = {kLineHeaderXYZ};
    EXPECT_EQ(ReadCurrent(0), -1);
    EXPECT_EQ(state().ErrorCode, palvane::kMotionRefused);
    EXPECT_EQ(state().ErrorLine, 2);
    EXPECT_EQ(state().SegmentCounter, 1);
    FreeNodes();
    const std::string log = dir.read("Blocks.txt");
    EXPECT_EQ(log.find("G01X10"), std::string::npos);
    EXPECT_NE(log.find("G01X5Y0F6000"), std::string::npos);
}

TEST_F(RunFaults, ACardThatStopsAnsweringEndsTheRunWithALinkError) {
    prepare("G01X5Y0F6000\nG01X10\nM30\n");
    card().faults().failedRequests = 1000000;
    EXPECT_EQ(ReadCurrent(0), -1);
    EXPECT_EQ(state().ErrorCode, palvane::kCardCallFailed);
    EXPECT_EQ(state().ErrorLine, 1);
    card().faults().failedRequests = 0;
}

TEST_F(RunFaults, APauseWhileTheListIsFullIsNotOverriddenByTheLibrary) {
    prepare(longProgram(1100));
    int pumps = 0;
    bool pausedPointChecked = false;
    std::array<double, 4> pausedAt{};
    qxplatform::installMessagePumpHook([&] {
        clock().advance(kServoCycleMicroseconds);
        ++pumps;
        if (pumps == 20) {
            EXPECT_EQ(QX_StpMtn(), crOk); // the operator's Pause
        } else if (pumps == 2000) {
            pausedAt = profilePoint();
        } else if (pumps == 4000) {
            EXPECT_EQ(profilePoint(), pausedAt) << "the table stands while paused";
            pausedPointChecked = true;
            QX_AddList(); // the operator's Run resumes
            QX_StrtMtn();
        }
        return false;
    });
    const auto results = runProgram();
    EXPECT_EQ(results.back(), 0);
    EXPECT_TRUE(pausedPointChecked);
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 1100.0, 1e-6);
}

TEST_F(RunFaults, ARunEndedEarlyLeavesNoCompensationBehind) {
    state().CompState = palvane::kCompensationActive;
    state().ToolRadius = 2.5;
    prepare("G01X5Y0F6000\nM30\n");
    EXPECT_EQ(ReadCurrent(0), -1);
    FreeNodes();
    EXPECT_EQ(state().CompState, palvane::kCompensationOff);
    EXPECT_EQ(state().ToolRadius, 0.0);
    prepare("G01X5Y0F6000\nM30\n");
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 0}));
}

TEST_F(RunFaults, HomingThatCannotSwitchTheLimitsOnIsNotComplete) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].axes[0].positiveLimit = 20000;
    configureCards(settings);
    TableRunTest::SetUp();
    state().RapidSpeed = 0.1;
    card().faults().refusedCodes = {kLmtsOnCode};
    Retract(1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Limit switches can not be enabled!!!"});
}

} // namespace
