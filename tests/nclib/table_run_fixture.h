// A table of three axes on the simulated card, set up as the library's start sets it up, and a
// program run through the library with the host's side played by the test: the message pump
// moves the virtual clock on by one servo cycle and samples the card, message boxes are
// recorded.
#pragma once

#include "qx820.h"

#include "axis_mapping.h"
#include "palvane.h"
#include "run_state.h"

#include "platform/message_hooks.h"
#include "support/sim_card_fixture.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nctest {

// One segment as the card ran it, from samples taken every servo cycle.
struct SegmentTrace {
    double maxVelocity = 0.0;
    std::array<double, 4> lastPoint{};
};

class TableRunTest : public qxtest::SimCardTest {
protected:
    static constexpr std::int64_t kServoCycleMicroseconds = 200;
    static constexpr double kEquivalent = 0.001;       // 1000 pulses per unit
    static constexpr double kRapidSpeed = 0.05;        // units per servo cycle
    static constexpr double kPathAcceleration = 0.005; // units per servo cycle squared

    void SetUp() override {
        palvane::resetRunState();
        palvane::NCRunState& s = state();
        s.IniFileName = dir.file("XYTable.ini");
        s.BlocksFileName = dir.file("Blocks.txt");
        dir.write("XYTable.ini", "[Axis 1]\r\nMap_a=1000\r\n[Axis 2]\r\nMap_b=1000\r\n"
                                 "[Axis 3]\r\nMap_c=1000\r\n[Axis 4]\r\nMap_d=1000\r\n"
                                 "[Tool Length Compensate]\r\nCurrent Number=1\r\n1x=0\r\n"
                                 "1z=0\r\n2x=1.5\r\n2z=-2\r\n");
        s.ServoCycle = static_cast<std::uint16_t>(kServoCycleMicroseconds);
        s.RapidSpeed = kRapidSpeed;
        s.MotionAcc = kPathAcceleration;
        s.TableAxes = 3;
        s.TableAxisMap = {1, 2, 3, 4};
        s.AxisEquivalent = {kEquivalent, kEquivalent, kEquivalent, kEquivalent};
        s.CardType = 1;
        for (std::uint16_t axis = 1; axis <= 4; ++axis) {
            QX_Axis(axis);
            QX_PrflT();
            QX_AxisOn();
        }
        QX_SetSynAcc(kPathAcceleration);
        palvane::MapTableAxes(s, palvane::kMapAtInit);
        qxplatform::installMessagePumpHook([this] {
            clock().advance(kServoCycleMicroseconds);
            sample();
            return false;
        });
        qxplatform::installMessageBoxHook(
            [this](const std::string& text, const std::string&, unsigned) {
                boxes.push_back(text);
                return qxplatform::kIdOk;
            });
    }

    void TearDown() override {
        FreeNodes();
        qxplatform::installMessagePumpHook({});
        qxplatform::installMessageBoxHook({});
        palvane::resetRunState();
    }

    static palvane::NCRunState& state() { return palvane::runState(); }

    // PreCompile's mode byte for each run mode.
    static std::uint8_t precompileMode(std::uint8_t runMode) {
        switch (runMode) {
        case palvane::kRunLoad: return 1;
        case palvane::kRunSimulation: return 2;
        case palvane::kRunDry: return 3;
        default: return 4;
        }
    }

    // The program written to a file and pre-compiled for a run in this mode.
    void prepare(std::string_view program, std::uint8_t runMode = palvane::kRunLoad) {
        dir.write("program.nc", std::string(program));
        ASSERT_EQ(PreCompile(dir.file("program.nc").c_str(), precompileMode(runMode)), -1);
        ASSERT_EQ(state().RunMode, runMode);
    }

    // ReadCurrent until the run ends; the results of every call.
    std::vector<std::int16_t> runProgram(int callLimit = 100000) {
        std::vector<std::int16_t> results;
        for (int call = 0; call < callLimit; ++call) {
            results.push_back(ReadCurrent(0));
            if (results.back() != 1) {
                break;
            }
        }
        return results;
    }

    // Lets the card run until its coordinated motion is all done; each cycle is sampled and
    // then handed to `each`.
    template <typename Each> void runCardToRest(Each each, int cycleLimit = 2000000) {
        for (int cycle = 0; cycle < cycleLimit; ++cycle) {
            clock().advance(kServoCycleMicroseconds);
            sample();
            each();
            std::uint16_t status = 0;
            QX_GetCrdSts(&status);
            if ((status & CrdAllDone) != 0) {
                return;
            }
        }
        ADD_FAILURE() << "the card never came to rest";
    }
    void runCardToRest() {
        runCardToRest([] {});
    }

    std::array<double, 4> profilePoint() {
        std::array<double, 4> point{};
        EXPECT_EQ(QX_GetPrfPnt(point.data()), crOk);
        return point;
    }

    // Every servo cycle: which segment runs, how fast, and where the path is.
    void sample() {
        std::uint16_t number = 0;
        double velocity = 0.0;
        std::array<double, 4> point{};
        if (QX_GetMtnNm(&number) != crOk || QX_GetCrdVel(&velocity) != crOk ||
            QX_GetPrfPnt(point.data()) != crOk) {
            return;
        }
        SegmentTrace& trace = segments[number];
        trace.maxVelocity = std::max(trace.maxVelocity, std::fabs(velocity));
        trace.lastPoint = point;
    }

    qxtest::TempDir dir;
    std::vector<std::string> boxes;
    std::map<std::uint16_t, SegmentTrace> segments;
};

} // namespace nctest
