// What a run does when things go wrong: a segment the card refuses, a move beyond the card's
// positions, a card that stops answering, an operator's pause while the card's list is full, a run
// that ends with compensation state behind it, limit switches that cannot be switched on after
// homing.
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

TEST_F(RunFaults, AMoveBeyondTheCardsPositionsIsRefusedAtItsLineWithNothingOfItSent) {
    // 1000 pulses a unit: the card's positions end 1073741.823 units either way of where its
    // axes count 0. The first move ends there; the refused one changes the feed as well.
    const struct {
        const char* what;
        std::string refused;
        std::string settings = {};
    } cases[] = {
        {"X beyond the positive end", "G01X1073741.824F3000"},
        {"Y beyond the negative end", "G00Y-1073741.824"},
        {"Z beyond", "G01Z1073741.824F3000"},
        {"an arc's end beyond", "G03X2147490Y0R1073745F3000"},
        {"a via point beyond", "G28X1073741.824"},
        {"a card axis that carries X as well as Y", "G01X600000Y600000",
         "[Axis 1]\r\nMap_a=1000\r\n[Axis 2]\r\nMap_a=1000\r\nMap_b=1000\r\n"},
        {"an arc whose ends lie within but whose path bulges beyond", "G02X1073741.823Y-2R1F3000"},
        {"an arc beyond on a card axis that carries X as well as Y, its ends within",
         "G03X1073739.823Y0R1F3000",
         "[Axis 1]\r\nMap_a=1000\r\n[Axis 2]\r\nMap_a=1000\r\nMap_b=1000\r\n"},
        // 1e-12 units a servo cycle of 200 microseconds: the card would take it as no speed.
        {"a feed the card would receive as 0", "G01X5F0.0000003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (!c.settings.empty()) {
            dir.write("XYTable.ini", c.settings);
        }
        prepare("G90G01X5Y0F6000\nX1073741.823\n" + c.refused + "\nM30\n");
        ASSERT_EQ(ReadCurrent(0), 1);
        ASSERT_EQ(ReadCurrent(0), 1) << "the last position the card takes";
        const palvane::Position before = state().CurrentPos;
        log().clear();
        EXPECT_EQ(ReadCurrent(0), -1);
        EXPECT_EQ(state().ErrorCode, palvane::kOutOfRange);
        EXPECT_EQ(state().ErrorLine, 3);
        EXPECT_EQ(state().SegmentCounter, 2);
        EXPECT_EQ(state().CurrentPos, before);
        // Only the stop that ends a run on an error: no feed, no move.
        for (const auto& entry : log().commands()) {
            if (entry.argWords == 2 && entry.replyWords == 1) {
                EXPECT_EQ(entry.code, qxprotocol::coord::kStopMotion);
            }
        }
        FreeNodes();
        EXPECT_EQ(dir.read("Blocks.txt").find(c.refused), std::string::npos);
    }
}

// The arc that bulges beyond the card's positions above, the other way round: from the last
// position the card takes it turns back inside, and runs.
TEST_F(RunFaults, AnArcFromTheEdgeOfTheCardsPositionsThatStaysInsideRuns) {
    prepare("G90G01X5Y0F6000\nX1073741.823\nG03X1073741.823Y-2R1F3000\nM30\n");
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 1, 1, 0}));
    EXPECT_EQ(state().ErrorCode, palvane::kNoError);
    EXPECT_EQ(state().SegmentCounter, 3);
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
