// A card that stops the motion by itself, or refuses to start it, ends the run with an error
// instead of a hang or a false success; a run that ends on an error holds the motion; a new
// run is not prepared while the card still moves.
#include "qx820.h"

#include "error_texts.h"
#include "nc_card_fixture.h"
#include "table_run_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint16_t kStartMotionCode = qxprotocol::coord::kStartMotion;
constexpr std::uint16_t kStartListCode = qxprotocol::coord::kOpenList;
constexpr std::uint16_t kMapAxisCode = qxprotocol::coord::kMapAxis;
// A wait that goes on this long is taken for a hang: the host "quits", which ends it.
constexpr int kPumpsBeforeGivingUp = 2000000;

// Lines of 0.1 along X (within the axis's limit switches), then the last line given.
std::string longProgram(int lines, const std::string& last = "M30\n") {
    std::string program = "G90G01X0Y0F6000\n";
    for (int line = 1; line <= lines; ++line) {
        program += "X" + std::to_string(line / 10) + "." + std::to_string(line % 10) + "\n";
    }
    return program + last;
}

class CardStopTest : public nctest::TableRunTest {
protected:
    void SetUp() override {
        TableRunTest::SetUp();
        // As QXInit sets the card up: an axis error stops the path.
        ASSERT_EQ(QX_CrdAuStpOn(), crOk);
        pumpWithFault([] {});
    }

    // Every pump lets one servo cycle pass and then runs `fault`; a wait that never ends
    // makes the host quit, so that the test fails instead of hanging.
    template <typename Fault> void pumpWithFault(Fault fault) {
        pumps = 0;
        qxplatform::installMessagePumpHook([this, fault]() mutable {
            clock().advance(kServoCycleMicroseconds);
            fault();
            return ++pumps >= kPumpsBeforeGivingUp;
        });
    }

    // Card axis 1 (X) trips at a following error of more than one pulse.
    void tightenFollowingErrorOfX() {
        ASSERT_EQ(QX_Axis(1), crOk);
        ASSERT_EQ(QX_SetPosErr(1), crOk);
        ASSERT_EQ(QX_Update(), crOk);
    }

    std::string errorText() {
        TErrorInfo info{nullptr, 0};
        GetErrorInfo(&info);
        return info.Msg != nullptr ? info.Msg : "";
    }

    // Neither the path nor any axis moves over many cycles.
    void expectNothingMoves() {
        const auto before = profilePoint();
        for (int cycle = 0; cycle < 2000; ++cycle) {
            clock().advance(kServoCycleMicroseconds);
        }
        EXPECT_EQ(profilePoint(), before);
        std::uint16_t crd = 0;
        ASSERT_EQ(QX_GetCrdSts(&crd), crOk);
        EXPECT_NE(crd & CrdAllDone, 0) << std::hex << crd;
        for (std::uint16_t axis = 1; axis <= 4; ++axis) {
            std::uint16_t status = 0;
            ASSERT_EQ(QX_Axis(axis), crOk);
            ASSERT_EQ(QX_GetSts(&status), crOk);
            EXPECT_EQ(status & stsInMtn, 0) << "axis " << axis;
        }
    }

    int pumps = 0;
};

TEST_F(CardStopTest, AServoTripDuringALongProgramEndsTheRunWithTheAxisAndTheReason) {
    tightenFollowingErrorOfX();
    prepare(longProgram(3000));
    const auto results = runProgram();
    ASSERT_EQ(results.back(), -1) << "after " << results.size() << " blocks";
    EXPECT_EQ(state().ErrorCode, palvane::kCardStoppedMotion);
    EXPECT_EQ(errorText(), "运动控制卡停止了运动：X轴（1号轴）伺服报警！");
    // The card started at the first full buffer: the block then being sent is reported.
    EXPECT_GT(state().ErrorLine, 1000);
    EXPECT_LT(state().ErrorLine, 1100);
    EXPECT_LT(pumps, kPumpsBeforeGivingUp);
    expectNothingMoves();
}

TEST_F(CardStopTest, AServoTripDuringTheDrainOfAShortProgramEndsItAtThatBlock) {
    tightenFollowingErrorOfX();
    // G92 runs out what is buffered before it re-maps the axes.
    prepare("G90G01X5Y0F6000\nG92X0Y0\nG01X1\nM30\n");
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, -1}));
    EXPECT_EQ(state().ErrorCode, palvane::kCardStoppedMotion);
    EXPECT_EQ(state().ErrorLine, 2);
    EXPECT_EQ(errorText(), "运动控制卡停止了运动：X轴（1号轴）伺服报警！");
    expectNothingMoves();
}

TEST_F(CardStopTest, AShortProgramHandedOverBeforeTheTripShowsItInTheCoordinatedStatus) {
    tightenFollowingErrorOfX();
    prepare("G90G01X5Y0F6000\nM30\n");
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 0}));
    runCardToRest();
    std::uint16_t crd = 0;
    ASSERT_EQ(QX_GetCrdSts(&crd), crOk);
    EXPECT_NE(crd & (CrdAxisErr | CrdMtnErr), 0) << std::hex << crd;
}

// The short program of a run whose every block is handed over before X trips: ReadCurrent
// gives 1, then 0, and the card stops the path afterwards with all done and the error bits.
class TripAfterTheLastBlockTest : public CardStopTest {
protected:
    void SetUp() override {
        CardStopTest::SetUp();
        tightenFollowingErrorOfX();
        prepare("G90 G01 X5 Y5 F1200\nM30\n");
        ASSERT_EQ(runProgram(), (std::vector<std::int16_t>{1, 0}));
        ASSERT_EQ(state().ErrorCode, palvane::kNoError);
        FreeNodes();
        runCardToRest();
        std::uint16_t crd = 0;
        ASSERT_EQ(QX_GetCrdSts(&crd), crOk);
        ASSERT_EQ(crd & (CrdAllDone | CrdAxisErr | CrdMtnErr), CrdAllDone | CrdAxisErr | CrdMtnErr)
            << std::hex << crd;
        ASSERT_LT(profilePoint()[0], 5.0) << "the card stopped short of the program's end";
        dir.write("b.nc", "G90G01X0Y10F6000\nM30\n");
    }

    // What the host does about the trip: X's alarm cleared and the axis switched on again, as
    // QXInit does, with a following-error limit that no longer trips.
    void clearTheTrip() {
        ASSERT_EQ(QX_Axis(1), crOk);
        ASSERT_EQ(QX_SetPosErr(0), crOk);
        ASSERT_EQ(QX_Update(), crOk);
        ASSERT_EQ(QX_ClrSts(), crOk);
        ASSERT_EQ(QX_AxisOn(), crOk);
    }

    void expectThePreviousProgramsStop() {
        EXPECT_EQ(state().ErrorCode, palvane::kCardStoppedMotion);
        EXPECT_EQ(state().ErrorLine, 0) << "no line of the new program";
        EXPECT_EQ(errorText(), "运动控制卡停止了上一个程序的运动：X轴（1号轴）伺服报警！");
    }

    // The second program runs alone to its end once the trip is cleared.
    void expectTheSecondProgramRuns() {
        ASSERT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), -1);
        EXPECT_EQ(runProgram().back(), 0);
        EXPECT_EQ(state().ErrorCode, palvane::kNoError);
        runCardToRest();
        std::uint16_t crd = 0;
        ASSERT_EQ(QX_GetCrdSts(&crd), crOk);
        EXPECT_EQ(crd & (CrdAxisErr | CrdMtnErr), 0) << std::hex << crd;
        EXPECT_NEAR(profilePoint()[0], 0.0, 1e-9);
        EXPECT_NEAR(profilePoint()[1], 10.0, 1e-9);
    }
};

TEST_F(TripAfterTheLastBlockTest, TheNextPreCompileReportsThePreviousProgramsStop) {
    log().clear();
    EXPECT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), 0);
    expectThePreviousProgramsStop();
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_FALSE(nctest::containsInOrder(loggedCodes(), {kStartListCode}));
    // Asked again before the axis is cleared: the card could still not move.
    EXPECT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), 0);
    expectThePreviousProgramsStop();

    clearTheTrip();
    expectTheSecondProgramRuns();
}

TEST_F(TripAfterTheLastBlockTest, AReadCurrentAfterTheEndReportsItOnce) {
    EXPECT_EQ(ReadCurrent(0), -1);
    expectThePreviousProgramsStop();
    EXPECT_EQ(ReadCurrent(0), 0);
    EXPECT_EQ(ReadCurrent(1), 0);
}

TEST_F(TripAfterTheLastBlockTest, ClearedAxesBeforeThePreCompileStillHearOfItOnce) {
    // A host that cleared the axes without looking at the status: the path's error bit still
    // tells of the stop, and the first PreCompile reports it; the axis no longer says why.
    clearTheTrip();
    EXPECT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), 0);
    EXPECT_EQ(state().ErrorCode, palvane::kCardStoppedMotion);
    EXPECT_EQ(state().ErrorLine, 0);
    EXPECT_EQ(errorText(), "运动控制卡停止了上一个程序的运动：插补运动出错！");
    expectTheSecondProgramRuns();
}

TEST_F(CardStopTest, ALimitSwitchDuringARunNamesTheSwitch) {
    cardsim::SimSettings settings = cardsim::defaultSimSettings();
    settings[0].axes[0].positiveLimit = 20000; // X = 20, long before the last block is sent
    configureCards(settings);
    SetUp();
    prepare(longProgram(1500));
    const auto results = runProgram();
    ASSERT_EQ(results.back(), -1);
    EXPECT_EQ(state().ErrorCode, palvane::kCardStoppedMotion);
    EXPECT_EQ(errorText(), "运动控制卡停止了运动：X轴（1号轴）正限位触发！");
    EXPECT_LT(profilePoint()[0], 21.0);
    expectNothingMoves();
}

TEST_F(CardStopTest, AStatusReadFailingDuringAWaitEndsTheRunAndHoldsTheMotion) {
    prepare(longProgram(1500));
    bool failed = false;
    pumpWithFault([this, &failed] {
        // Once the card runs and the library waits for room, one status read fails.
        if (!failed && pumps > 2000) {
            card().faults().failedRequests = 1;
            failed = true;
        }
    });
    const auto results = runProgram();
    ASSERT_EQ(results.back(), -1);
    EXPECT_EQ(state().ErrorCode, palvane::kCardCallFailed);
    EXPECT_EQ(state().ErrorLine, static_cast<std::int32_t>(results.size()));
    runCardToRest();
    // Held where it was: far from the end of what the card had buffered.
    EXPECT_LT(profilePoint()[0], 100.0);
    expectNothingMoves();
}

TEST_F(CardStopTest, ARefusedStartOfTheMotionEndsTheRunWithAnError) {
    prepare("G90G01X5Y0F6000\nX6\nM30\n");
    card().faults().refusedCodes = {kStartMotionCode};
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 1, -1}));
    EXPECT_EQ(state().ErrorCode, palvane::kMotionRefused);
    EXPECT_EQ(state().ErrorLine, 3);
    card().faults().refusedCodes.clear();
    expectNothingMoves();
    EXPECT_EQ(profilePoint()[0], 0.0);
}

TEST_F(CardStopTest, AFailedProgramIsHeldAndTheNextOneRunsAloneAfterTheStop) {
    // Program A fails at its last line, long after the card started on its buffered blocks.
    prepare(longProgram(1100, "G02X0Y0\nM30\n"));
    const auto results = runProgram();
    ASSERT_EQ(results.back(), -1);
    EXPECT_EQ(state().ErrorCode, palvane::kInvalidArc);
    EXPECT_EQ(state().ErrorLine, 1102);
    FreeNodes();

    // Program B while A's motion still slows down: refused, and nothing sent for it.
    dir.write("b.nc", "G90G01X0Y5F6000\nY10\nM30\n");
    log().clear();
    EXPECT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), 0);
    EXPECT_EQ(state().ErrorCode, palvane::kCardStillMoving);
    EXPECT_EQ(errorText(), "运动控制卡仍在执行上一个程序的运动：请停止运动或等待运动结束后再试！");
    EXPECT_EQ(PChain(), nullptr);
    EXPECT_FALSE(nctest::containsInOrder(loggedCodes(), {kStartListCode}));

    // Once the card stands, B runs alone: from where A stopped, straight to its own points.
    runCardToRest();
    const double stoppedAtX = profilePoint()[0];
    EXPECT_LT(stoppedAtX, 100.0);
    ASSERT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), -1);
    EXPECT_EQ(runProgram().back(), 0);
    double largestX = 0.0;
    runCardToRest([&] { largestX = std::max(largestX, profilePoint()[0]); });
    EXPECT_LE(largestX, stoppedAtX + 1e-9);
    EXPECT_NEAR(profilePoint()[0], 0.0, 1e-9);
    EXPECT_NEAR(profilePoint()[1], 10.0, 1e-9);
}

TEST_F(CardStopTest, ANextRunIsRefusedWhileTheLastOneStillRunsOnTheCard) {
    prepare(longProgram(1100));
    ASSERT_EQ(runProgram().back(), 0);
    FreeNodes();
    dir.write("b.nc", "G90G01Y5F6000\nM30\n");
    EXPECT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), 0);
    EXPECT_EQ(state().ErrorCode, palvane::kCardStillMoving);
    // The refusal leaves the running program alone: it runs to its end.
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 110.0, 1e-9);
    EXPECT_EQ(PreCompile(dir.file("b.nc").c_str(), 1), -1);
}

TEST_F(CardStopTest, ACardCallOfThePreparationThatFailsFailsPreCompile) {
    for (const std::uint16_t code : {kMapAxisCode, kStartListCode}) {
        SCOPED_TRACE(code);
        boxes.clear();
        card().faults().refusedCodes = {code};
        dir.write("a.nc", "G90G01X5F6000\nM30\n");
        EXPECT_EQ(PreCompile(dir.file("a.nc").c_str(), 1), 0);
        EXPECT_EQ(state().ErrorCode, palvane::kCardCallFailed);
        EXPECT_EQ(state().ErrorLine, 0);
        EXPECT_EQ(PChain(), nullptr);
        if (code == kMapAxisCode) {
            EXPECT_EQ(boxes,
                      (std::vector<std::string>{"QX_MapAxis 1 failed!", "QX_MapAxis 2 failed!",
                                                "QX_MapAxis 3 failed!"}));
        }
        card().faults().refusedCodes.clear();
    }
}

} // namespace
