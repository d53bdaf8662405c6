// A host that calls the library from two threads at once: a call made while another thread is
// inside the library, or keeps the block list it built, is turned away with an error and does
// nothing, so that nothing is freed or changed under the other thread's feet.
#include "palvane.h"
#include "qx820.h"

#include "platform/message_hooks.h"
#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr const char* kTurnedAwayText = "NC程序库正由另一个线程使用：所有调用须来自同一个线程！";

class TwoHostThreadsTest : public qxtest::SimCardTest {
protected:
    TwoHostThreadsTest() {
        setenv("KELMOR_HOME", dir.path().c_str(), 1);
        qxplatform::installMessageBoxHook(
            [](const std::string&, const std::string&, unsigned flags) {
                return qxplatform::defaultMessageBoxAnswer(flags);
            });
        dir.write("XYTable.ini",
                  "[Default Parameters]\r\nServo Cycle=200\r\nRapid Speed=3000\r\n"
                  "[Initial]\r\nMotion Acceleration=60000\r\n"
                  "[Map Axes]\r\nx=1\r\ny=2\r\n[Axis 1]\r\nEquivalent=0.01\r\nMap_a=100\r\n"
                  "[Axis 2]\r\nEquivalent=0.01\r\nMap_b=100\r\n");
        EXPECT_EQ(QX_Open(), crOk);
        QXInit();
    }
    ~TwoHostThreadsTest() override {
        FreeNodes();
        qxplatform::installMessagePumpHook({});
        qxplatform::installMessageBoxHook({});
        unsetenv("KELMOR_HOME");
    }

    static std::string errorText() {
        TErrorInfo info{nullptr, -1};
        GetErrorInfo(&info);
        return info.Msg != nullptr ? info.Msg : "";
    }

    qxtest::TempDir dir;
};

// What every export did on a second thread while the first was inside the library.
struct SecondThreadCalls {
    int preCompile = 1;
    int readCurrent = 1;
    int stopRequest = 1;
    bool chainEmpty = false;
    bool speedTaken = true;
    double speed = -1.0;
    double acceleration = -1.0;
    std::string errorText;
    int errorLine = -1;
    unsigned char blockLength = 0xff;
    double blockX = -1.0;
    double machineCoord = -1.0;
};

SecondThreadCalls callEveryExport(const std::string& program) {
    SecondThreadCalls calls;
    calls.preCompile = PreCompile(program.c_str(), 1);
    calls.readCurrent = ReadCurrent(0);
    calls.stopRequest = ReadCurrent(1);
    calls.chainEmpty = PChain() == nullptr;
    calls.speedTaken = SetSpeed(0.5);
    calls.speed = SpeedConvert(600.0);
    calls.acceleration = AccelConvert(600.0);
    unsigned char block[32] = {0xff};
    double y = 0.0, z = 0.0;
    GetBlock(block, 30, &calls.blockX, &y, &z);
    calls.blockLength = block[0];
    double coord[4] = {-1.0, -1.0, -1.0, -1.0};
    GetMachCoord(coord);
    calls.machineCoord = coord[0];
    // Calls that would change or end the run: turned away, they leave it alone.
    FreeNodes();
    CoordZoom(2.0, 2.0, 2.0);
    SetZAxisSpeed(100.0);
    QXInit();
    Retract(1);
    QXFinal(1);
    TErrorInfo info{nullptr, -1};
    GetErrorInfo(&info);
    calls.errorText = info.Msg != nullptr ? info.Msg : "";
    calls.errorLine = info.Line;
    return calls;
}

TEST_F(TwoHostThreadsTest, ASecondThreadIsTurnedAwayWhileTheFirstRunsAndChangesNothing) {
    // G92 waits for the card to finish the line before it, letting messages through: the
    // second thread calls then, and a handler on the first thread calls in too.
    dir.write("part.nc", "G90 G01 X5 F600\nG92 X0 Y0\nG01 X1 F600\nM30\n");
    dir.write("other.nc", "G01 Y1\nM30\n");
    ASSERT_EQ(PreCompile(dir.file("part.nc").c_str(), 1), -1);

    SecondThreadCalls second;
    bool handlerWentIn = false;
    bool secondThreadCalled = false;
    qxplatform::installMessagePumpHook([&] {
        clock().advance(200);
        if (!secondThreadCalled) {
            secondThreadCalled = true;
            std::thread other([&] { second = callEveryExport(dir.file("other.nc")); });
            other.join();
            // A handler of this thread re-enters the library: it goes in.
            handlerWentIn = SpeedConvert(600.0) > 0.0 && errorText() == "无错";
        }
        return false;
    });
    int result = 1;
    int calls = 0;
    while (result == 1 && calls++ < 10) {
        result = ReadCurrent(0);
    }
    EXPECT_EQ(result, 0) << errorText();
    ASSERT_TRUE(secondThreadCalled);
    EXPECT_TRUE(handlerWentIn);

    EXPECT_EQ(second.preCompile, 0);
    EXPECT_EQ(second.readCurrent, -1);
    EXPECT_EQ(second.stopRequest, -1);
    EXPECT_TRUE(second.chainEmpty);
    EXPECT_FALSE(second.speedTaken);
    EXPECT_EQ(second.speed, 0.0);
    EXPECT_EQ(second.acceleration, 0.0);
    EXPECT_EQ(second.blockLength, 0);
    EXPECT_EQ(second.blockX, 0.0);
    EXPECT_EQ(second.machineCoord, -1.0) << "left as the caller set it";
    EXPECT_EQ(second.errorText, kTurnedAwayText);
    EXPECT_EQ(second.errorLine, 0);

    // The first thread's run went on as if nothing had been called: its list, its settings
    // and the card are as they were, and its own error record is untouched.
    EXPECT_TRUE(sim().isOpen(0));
    EXPECT_EQ(SpeedConvert(600.0), 200 * 600 / 60000000.0);
    EXPECT_EQ(errorText(), "无错");
}

TEST_F(TwoHostThreadsTest, TheListBelongsToTheThreadThatBuiltItUntilItIsFreed) {
    dir.write("part.nc", "G01 X1\nM30\n");
    ASSERT_EQ(PreCompile(dir.file("part.nc").c_str(), 1), -1);
    // Between the first thread's calls its list is still its own.
    std::string turnedAway;
    bool chainEmpty = false;
    std::thread([&] {
        chainEmpty = PChain() == nullptr;
        turnedAway = errorText();
    }).join();
    EXPECT_TRUE(chainEmpty);
    EXPECT_EQ(turnedAway, kTurnedAwayText);
    EXPECT_NE(PChain(), nullptr);

    // Once it is freed, another thread may run a program, and is then told its own errors.
    FreeNodes();
    int precompiled = 0;
    std::string afterwards;
    std::thread([&] {
        precompiled = PreCompile(dir.file("part.nc").c_str(), 1);
        afterwards = errorText();
        FreeNodes();
    }).join();
    EXPECT_EQ(precompiled, -1);
    EXPECT_EQ(afterwards, "无错");
}

// One thread loops PreCompile and FreeNodes while another calls ReadCurrent and GetErrorInfo
// and walks the list PChain gives: the second ends on the error, and nothing is corrupted
// (AddressSanitizer watches the memory of both).
TEST_F(TwoHostThreadsTest, ALoopOnEachOfTwoThreadsEndsWithTheErrorNotWithCorruption) {
    FreeNodes();
    std::string program;
    for (int line = 1; line <= 400; ++line) {
        program += "N" + std::to_string(line) + " G01 X" + std::to_string(line % 7) + " Y" +
                   std::to_string(line % 5) + " F600\n";
    }
    dir.write("long.nc", program + "M30\n");
    const std::string file = dir.file("long.nc");

    std::atomic<bool> secondDone{false};
    std::atomic<int> firstRounds{0};
    std::thread first([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!secondDone.load() && std::chrono::steady_clock::now() < giveUp) {
            PreCompile(file.c_str(), 1);
            FreeNodes();
            ++firstRounds;
        }
    });
    std::string endedWith;
    int endedWithResult = 1;
    long nodesWalked = 0;
    std::thread second([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp) {
            const int result = ReadCurrent(0);
            const std::string text = errorText();
            if (result == -1) {
                endedWith = text;
                endedWithResult = result;
                break;
            }
            for (PSourceLine node = PChain(); node != nullptr; node = node->Next) {
                nodesWalked += node->Text[0] != '\0' ? 1 : 0;
            }
        }
        secondDone = true;
    });
    second.join();
    first.join();
    EXPECT_EQ(endedWithResult, -1);
    EXPECT_EQ(endedWith, kTurnedAwayText);
    EXPECT_GT(firstRounds.load(), 0);
    // The first thread's library is whole: it compiles and frees as before.
    EXPECT_EQ(PreCompile(file.c_str(), 1), -1);
    int nodes = 0;
    for (PSourceLine node = PChain(); node != nullptr; node = node->Next) {
        ++nodes;
    }
    EXPECT_EQ(nodes, 401);
    FreeNodes();
}

} // namespace
