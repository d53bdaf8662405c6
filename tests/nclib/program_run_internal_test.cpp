// Programs run end to end on the simulated card: lines and arcs in both arc forms, G90 and
// G91, with the card's segments, speeds and end points as programmed, the log "Blocks.txt",
// the running block found by GetBlock, and a program longer than the card's segment list.
#include "qx820.h"

#include "error_texts.h"
#include "motion_emission.h"
#include "table_run_fixture.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace {

using nctest::TableRunTest;

constexpr double kFeed = 0.02; // F6000 at a servo cycle of 200 microseconds
constexpr double kNear = 1e-6;

std::string padded(const std::string& text) {
    return text + std::string(50 - text.size(), ' ');
}

class ProgramRun : public TableRunTest {
protected:
    struct RunningBlock {
        std::string text;
        double x = -1, y = -1, z = -1;
    };
    // What GetBlock gives, with room for `capacity` characters, once the card runs the segment
    // numbered `segment`; the card is then run to rest.
    RunningBlock runningBlock(std::uint16_t segment, std::int32_t capacity) {
        RunningBlock running;
        bool asked = false;
        runCardToRest([&] {
            std::uint16_t number = 0;
            QX_GetMtnNm(&number);
            if (number == segment && !asked) {
                unsigned char block[256] = {};
                GetBlock(block, capacity, &running.x, &running.y, &running.z);
                running.text.assign(reinterpret_cast<char*>(block + 1), block[0]);
                asked = true;
            }
        });
        EXPECT_TRUE(asked) << "the card never ran segment " << segment;
        return running;
    }

    // A program whose second line is this one is refused at that line with error 5, with
    // nothing built and nothing sent.
    void expectRefusedAtItsLine(const std::string& line) {
        dir.write("program.nc", "G90G00X0Y0\n" + line + "\nM30\n");
        log().clear();
        EXPECT_EQ(PreCompile(dir.file("program.nc").c_str(), 1), 0);
        EXPECT_EQ(state().ErrorCode, palvane::kMalformedNumber);
        EXPECT_EQ(state().ErrorLine, 2);
        EXPECT_EQ(PChain(), nullptr);
        EXPECT_EQ(log().countCommands(qxprotocol::coord::kOpenList), 0u);
        FreeNodes();
    }
};

TEST_F(ProgramRun, LinesAndArcsRunToTheirEndPointsAtTheirSpeeds) {
    prepare("G90G00X10Y0Z0\n"
            "G01X20Y0F6000\n"
            "G02X30Y0R5\n"
            "G02X40Y0I5J0\n"
            "G03X50Y0I5J0\n"
            "G91G01X5Y5\n"
            "G90X0Y0\n"
            "M30\n");
    const std::vector<std::int16_t> results = runProgram();
    EXPECT_EQ(results, (std::vector<std::int16_t>{1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(state().SegmentCounter, 7);
    EXPECT_EQ(state().ProgramEnd, 1);
    runCardToRest();

    struct Expected {
        double x, y, speed;
    };
    const Expected expected[] = {{10, 0, kRapidSpeed}, {20, 0, kFeed}, {30, 0, kFeed},
                                 {40, 0, kFeed},       {50, 0, kFeed}, {55, 5, kFeed},
                                 {0, 0, kFeed}};
    for (std::uint16_t n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(segments.count(n));
        const nctest::SegmentTrace& trace = segments[n];
        EXPECT_NEAR(trace.lastPoint[0], expected[n - 1].x, 0.05);
        EXPECT_NEAR(trace.lastPoint[1], expected[n - 1].y, 0.05);
        EXPECT_LE(trace.maxVelocity, expected[n - 1].speed * 1.001);
        EXPECT_GE(trace.maxVelocity, expected[n - 1].speed * 0.95);
    }
    const auto point = profilePoint();
    EXPECT_NEAR(point[0], 0.0, kNear);
    EXPECT_NEAR(point[1], 0.0, kNear);
    EXPECT_NEAR(point[2], 0.0, kNear);

    const std::string log = dir.read("Blocks.txt");
    EXPECT_EQ(log.substr(0, 2 * 60),
              padded("G90G00X10Y0Z0") + "10 0 0 1\r\n" + padded("G01X20Y0F6000") + "20 0 0 2\r\n");
    EXPECT_NE(log.find(padded("G91G01X5Y5") + "55 5 0 6\r\n"), std::string::npos);
    EXPECT_NE(log.find(padded("M30") + "0 0 0 7\r\n"), std::string::npos)
        << "a block without motion logs the last target again";
}

TEST_F(ProgramRun, EveryCuttingBlockAfterARapidOrTheRunsFirstMoveRunsAtItsOwnFeed) {
    // The run's first move and every rapid leave their own velocity on the card; the cutting
    // block after them must send its feed again.
    constexpr double kF600 = 600.0 * kServoCycleMicroseconds / 60'000'000.0;
    struct Case {
        const char* program;
        std::uint16_t cuttingSegment;
        double x;
    };
    const Case cases[] = {
        {"G90G00X10Y0Z0\nG01X20F600\nM30\n", 2, 20.0},
        {"G90G01X10Y0Z0F600\nM30\n", 1, 10.0},
        {"G90G01X5Y0Z0F600\nG00X10\nG01X20\nM30\n", 3, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        segments.clear();
        prepare(c.program);
        EXPECT_EQ(runProgram().back(), 0);
        runCardToRest();
        ASSERT_TRUE(segments.count(c.cuttingSegment));
        const nctest::SegmentTrace& cutting = segments[c.cuttingSegment];
        EXPECT_NEAR(cutting.maxVelocity, kF600, kF600 * 1e-6);
        EXPECT_NEAR(cutting.lastPoint[0], c.x, 1e-6);
        FreeNodes();
    }
}

TEST_F(ProgramRun, BothArcFormsTurnAsProgrammed) {
    // Half circles from left to right: G02 passes over the top, G03 under the bottom.
    prepare("G90G01X10Y0F6000\nG02X20Y0R5\nG02X30Y0I5J0\nG03X40Y0R5\nG03X50Y0I5J0\nM30\n");
    runProgram();
    std::map<std::uint16_t, std::pair<double, double>> extremes; // lowest and highest Y
    runCardToRest([&] {
        std::uint16_t number = 0;
        QX_GetMtnNm(&number);
        const double y = profilePoint()[1];
        auto& range = extremes.try_emplace(number, y, y).first->second;
        range.first = std::min(range.first, y);
        range.second = std::max(range.second, y);
    });
    for (std::uint16_t clockwise : {2, 3}) {
        EXPECT_NEAR(extremes[clockwise].second, 5.0, 0.01) << clockwise;
        EXPECT_NEAR(extremes[clockwise].first, 0.0, 0.05) << clockwise;
    }
    for (std::uint16_t counterClockwise : {4, 5}) {
        EXPECT_NEAR(extremes[counterClockwise].first, -5.0, 0.01) << counterClockwise;
        EXPECT_NEAR(extremes[counterClockwise].second, 0.0, 0.05) << counterClockwise;
    }
}

TEST_F(ProgramRun, AnArcInTheZXPlaneRunsInThatPlane) {
    prepare("G90G01X0Y0Z0F6000\nG18G02Z10X0R5\nM30\n");
    runProgram();
    double highestX = 0.0;
    double furthestY = 0.0;
    runCardToRest([&] {
        const auto point = profilePoint();
        highestX = std::max(highestX, point[0]);
        furthestY = std::max(furthestY, std::fabs(point[1]));
    });
    const auto end = profilePoint();
    EXPECT_NEAR(end[2], 10.0, kNear);
    EXPECT_NEAR(end[0], 0.0, kNear);
    EXPECT_NEAR(highestX, 5.0, 0.01) << "a half circle in Z and X";
    EXPECT_EQ(furthestY, 0.0);
}

TEST_F(ProgramRun, SegmentNumbersGoOnAtOneAfter32767) {
    prepare("G90G01X5Y0F6000\nX10\nM30\n");
    state().SegmentCounter = 32766;
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 1, 0}));
    EXPECT_EQ(state().SegmentCounter, 1);
}

TEST_F(ProgramRun, ARequestOfAnotherKindSendsNothingButMovesTheCurrentPosition) {
    prepare("M30\n");
    log().clear();
    state().MotionRequest = palvane::TMotionRequest{0, 3.0, 4.0, 5.0, 0, 0.0, 0.0, 0};
    EXPECT_TRUE(palvane::IssueMotion(state()));
    EXPECT_EQ(state().CurrentPos[0], 3.0);
    EXPECT_EQ(state().CurrentPos[2], 5.0);
    EXPECT_TRUE(log().commands().empty());
}

TEST_F(ProgramRun, GetBlockReturnsTheBlockTheCardIsRunning) {
    prepare("G90G01X10Y0F6000\nG01X20\nG02X30Y0R5\nG01X40\nM30\n");
    runProgram();
    const RunningBlock running = runningBlock(3, 20);
    EXPECT_EQ(running.text, padded("G02X30Y0R5").substr(0, 20));
    EXPECT_DOUBLE_EQ(running.x, 30.0);
    EXPECT_DOUBLE_EQ(running.y, 0.0);
    EXPECT_EQ(dir.read("Blocks.txt").substr(0, 50), padded("G02X30Y0R5"))
        << "the log now starts with the running block";
    EXPECT_TRUE(boxes.empty());
}

// A block longer than the log's 50-character text field, as CAM systems write them with many
// decimals, is returned whole while the card runs it.
TEST_F(ProgramRun, GetBlockReturnsALongBlockWhole) {
    const std::string longBlock = "N20G01X20.0000000000Y0.0000000000Z0.0000000000F6000.0000000000";
    prepare("G90G01X10Y0F6000\n" + longBlock + "\nG01X30\nM30\n");
    runProgram();
    const RunningBlock running = runningBlock(2, 255);
    EXPECT_EQ(running.text, longBlock);
    EXPECT_DOUBLE_EQ(running.x, 20.0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProgramRun, AProgramLongerThanTheCardsListSendsEverySegmentOnce) {
    constexpr int kLines = 1200;
    std::string program = "G90G01X0Y0F6000\n";
    for (int line = 1; line <= kLines; ++line) {
        program += "X" + std::to_string(line) + "\n";
    }
    program += "M30\n";
    prepare(program);
    const auto results = runProgram();
    ASSERT_EQ(results.size(), static_cast<std::size_t>(kLines + 2));
    EXPECT_EQ(results.back(), 0);
    EXPECT_EQ(state().SegmentCounter, kLines) << "the move to the start point is zero length";
    runCardToRest();
    for (std::uint16_t n = 1; n <= kLines; ++n) {
        ASSERT_TRUE(segments.count(n)) << n;
        ASSERT_NEAR(segments[n].lastPoint[0], n, 0.05) << n;
    }
    EXPECT_NEAR(profilePoint()[0], kLines, kNear);
    // The library started the list once: as many start commands as one more start sends.
    constexpr std::uint16_t kStartMotionCode = qxprotocol::coord::kStartMotion;
    const std::size_t startedByRun = log().countCommands(kStartMotionCode);
    log().clear();
    QX_StrtMtn();
    EXPECT_EQ(startedByRun, log().countCommands(kStartMotionCode));
}

TEST_F(ProgramRun, ABlockThatCannotRunStopsTheRunAtItsLine) {
    struct Case {
        const char* program;
        std::uint8_t code;
        std::int32_t line;
    };
    const Case cases[] = {
        {"G90\nG01X10Y0\nM30\n", palvane::kOutOfRange, 2},        // no feed yet
        {"G01X1F600\nG02X5Y5\nM30\n", palvane::kInvalidArc, 2},   // neither I, J, K nor R
        {"G01X1F600\nG02X1Y20R5\nM30\n", palvane::kInvalidArc, 2} // chord over the diameter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        prepare(c.program);
        const auto results = runProgram();
        EXPECT_EQ(results.back(), -1);
        EXPECT_EQ(state().ErrorCode, c.code);
        EXPECT_EQ(state().ErrorLine, c.line);
        EXPECT_NE(state().CurrentNode, nullptr) << "the failed block stays current";
        FreeNodes();
    }
}

TEST_F(ProgramRun, ALineHoldingAZeroByteRunsOnlyAsItsTextShowsIt) {
    using namespace std::string_literals;
    // A block's text ends at a zero byte: a line with more after one is refused at that line,
    // with nothing built and nothing sent, rather than run as more than it shows.
    const std::string refused[] = {
        "G90 G01 X1\0Y2 F1200"s,
        "\0G90G01X1Y2F1200"s,
        "G90G01X1\0"
        "2F1200"s,
        "G90G01X1Y2F1200\0\t"s,
    };
    for (std::size_t index = 0; index < std::size(refused); ++index) {
        SCOPED_TRACE(index);
        expectRefusedAtItsLine(refused[index]);
    }
    // Zero bytes that end a line or make up all of it hide nothing: the block runs as shown.
    prepare("G90 G01 X1 Y2 F1200\0\0\n\0\0\nM30\n"s);
    EXPECT_EQ(runProgram().back(), 0);
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 1.0, kNear);
    EXPECT_NEAR(profilePoint()[1], 2.0, kNear);
    const std::string log = dir.read("Blocks.txt");
    EXPECT_EQ(log.substr(0, 50), padded("G90G01X1Y2F1200"));
    EXPECT_EQ(log.substr(log.find("\r\n") + 2, 50), padded(""));
}

TEST_F(ProgramRun, ANumberIsNeverCutShortByACharacterTheParserSkips) {
    // A tab, a decimal comma, a non-breaking space, a control character or a degree sign inside
    // a number would end it there: X1<tab>0 would run X1 while the text shows X1 0. Such a line
    // is refused at its line, with nothing built and nothing sent.
    const std::string refused[] = {
        "N2 X1\t0 Y3",
        "G01 X10,5 F1200",
        "G01 X1\xC2\xA0"
        "0 F1200",
        "G01 X1\x1A"
        "0 F1200",
        "G01 X1\x7F"
        "0 F1200",
        "G01 X1\xB0"
        "0 F1200",
        "G01 X1 Y2 F12\t00",
        "G01 X1;-2 F1200",
    };
    for (std::size_t index = 0; index < std::size(refused); ++index) {
        SCOPED_TRACE(index);
        expectRefusedAtItsLine(refused[index]);
    }
    // Between words the same characters separate them: the block runs as it reads.
    prepare("G90\tG01\tX1\xC2\xA0Y2,F1200\x1A\nM30\n");
    EXPECT_EQ(runProgram().back(), 0);
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 1.0, kNear);
    EXPECT_NEAR(profilePoint()[1], 2.0, kNear);
}

TEST_F(ProgramRun, ANumberInExponentFormIsRefusedNotRunAsItsFirstDigits) {
    // Scripts print 0.00001 as 1e-05: run as X1 it would be a hundred thousand times off.
    for (const char* line : {"G01 X1e-05 F1200", "G01 X1E-1 F1200", "G01 X2.5E3 F1200",
                             "G01 X1E5 F1200", "G01 X1 Y2 F1.2e3"}) {
        SCOPED_TRACE(line);
        expectRefusedAtItsLine(line);
    }
}

TEST_F(ProgramRun, InchesAndWordsThatContradictEachOtherAreRefusedAtTheirLine) {
    for (const char* line :
         {"G20 G1 X1 F1200", "G17 G18 G2 X10 Y0 R5 F1200", "G90 G91 G01 X5 F1200",
          "G01 X5 X10 F1200", "G02 X10 Y0 R5 I5 J3 F1200", "G00 G01 X5 F1200"}) {
        SCOPED_TRACE(line);
        expectRefusedAtItsLine(line);
    }
}

TEST_F(ProgramRun, CodesOfDifferentGroupsInOneBlockAllTakeEffect) {
    prepare("G21 G90 G94 G17 G40 G00 X1 Y1\nG91 G01 X1 Y2 F1200\nG90 G17 G02 X4 Y3 R1\n"
            "G00 G40 X4 Y5\nM30\n");
    EXPECT_EQ(runProgram().back(), 0);
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 4.0, kNear);
    EXPECT_NEAR(profilePoint()[1], 5.0, kNear);
    EXPECT_EQ(state().ErrorCode, palvane::kNoError);
}

TEST_F(ProgramRun, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    // Editors that write UTF-8 may put a byte-order mark first: the N word stays first in its
    // line, and the block shown and logged is the line without the mark.
    prepare("\xEF\xBB\xBFN1 G90 G01 X1 Y2 F1200\nM30\n");
    ASSERT_NE(state().FirstNode, nullptr);
    EXPECT_STREQ(state().FirstNode->Text, "N1G90G01X1Y2F1200");
    EXPECT_EQ(runProgram().back(), 0);
    runCardToRest();
    EXPECT_NEAR(profilePoint()[0], 1.0, kNear);
    EXPECT_NEAR(profilePoint()[1], 2.0, kNear);
    EXPECT_EQ(dir.read("Blocks.txt").substr(0, 50), padded("N1G90G01X1Y2F1200"));
}

TEST_F(ProgramRun, ReadCurrentWithStopOrAfterTheEndDoesNothing) {
    prepare("G01X1F600\nM30\n");
    EXPECT_EQ(ReadCurrent(1), 0);
    EXPECT_EQ(state().SegmentCounter, 0);
    EXPECT_EQ(runProgram(), (std::vector<std::int16_t>{1, 0}));
    EXPECT_EQ(ReadCurrent(0), 0);
}

TEST_F(ProgramRun, AQuitDuringAWaitEndsTheRunWithoutLoggingTheBlock) {
    std::string program = "G90G01X0Y0F6000\n";
    for (int line = 1; line <= 1100; ++line) {
        program += "X" + std::to_string(line) + "\n";
    }
    prepare(program + "M30\n");
    qxplatform::installMessagePumpHook([this] {
        clock().advance(kServoCycleMicroseconds);
        return true;
    });
    const auto results = runProgram();
    EXPECT_EQ(results.back(), 0);
    EXPECT_LT(results.size(), 1100u);
    EXPECT_NE(state().CurrentNode, nullptr);
    state().QuitRequested = false;
}

} // namespace
