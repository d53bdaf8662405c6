// Running a generated program file of 1,000,000 blocks (lines and arcs in both forms, G90 and
// G91) through PreCompile and ReadCurrent in simulation mode on the simulated card and
// the virtual clock, with "Blocks.txt" written. Goal: at least 1 million blocks per second.
#include "qx820.h"

#include "axis_mapping.h"
#include "palvane.h"
#include "run_state.h"

#include "cardsim/simulator.h"
#include "platform/clock.h"
#include "platform/message_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBlocks = 1000000;
constexpr std::int64_t kServoCycleMicroseconds = 200;
// The card has run this long whenever the library waits for room in its list.
constexpr std::int64_t kTimePerWaitMicroseconds = 10 * kServoCycleMicroseconds;

// Moves of a few units at a high feed, so that the simulated card runs a segment in a servo
// cycle or two and the benchmark measures the library rather than the card's interpolation.
// (Moves shorter than one unit would run at the crawl speed of a block near its last end.)
std::string generateProgram() {
    std::string text = "G90 G01 X0 Y0 F600000\r\n";
    text.reserve(static_cast<std::size_t>(kBlocks) * 24);
    char line[96];
    // Cycles of five blocks from (x, 0): line, G02 by radius, G03 by centre, two G91 lines.
    for (int i = 5; i < kBlocks + 3; ++i) {
        const int x = 4 * ((i / 5) % 10);
        switch (i % 5) {
        case 0: std::snprintf(line, sizeof line, "N%d G90 G01 X%d Y0\r\n", i % 99999, x); break;
        case 1: std::snprintf(line, sizeof line, "G02 X%d Y0 R1\r\n", x + 2); break;
        case 2: std::snprintf(line, sizeof line, "G03 X%d Y0 I1 J0\r\n", x + 4); break;
        case 3: std::snprintf(line, sizeof line, "G91 G01 X-2 Y2\r\n"); break;
        default: std::snprintf(line, sizeof line, "Y-2\r\n"); break;
        }
        text += line;
    }
    text += "M30\r\n";
    return text;
}

class BenchTable {
public:
    BenchTable() {
        char pattern[] = "/tmp/nc_run_bench.XXXXXX";
        directory_ = mkdtemp(pattern);
        cardsim::simulator().configure(cardsim::defaultSimSettings());
        palvane::NCRunState& state = palvane::runState();
        state.IniFileName = directory_ + "/XYTable.ini";
        state.BlocksFileName = directory_ + "/Blocks.txt";
        std::ofstream(state.IniFileName) << "[Axis 1]\r\nMap_a=1000\r\n[Axis 2]\r\nMap_b=1000\r\n";
        state.ServoCycle = kServoCycleMicroseconds;
        state.RapidSpeed = 2.0;
        state.MotionAcc = 100.0;
        state.TableAxes = 2;
        state.TableAxisMap = {1, 2, 3, 4};
        state.AxisEquivalent = {0.001, 0.001, 0.001, 0.001};
        state.CardType = 1;
        QX_SetSynAcc(state.MotionAcc);
        palvane::MapTableAxes(state, palvane::kMapAtInit);
        qxplatform::installMessagePumpHook([this] {
            clock_.get().advance(kTimePerWaitMicroseconds);
            return false;
        });
        qxplatform::installMessageBoxHook(
            [](const std::string&, const std::string&, unsigned) { return qxplatform::kIdOk; });
    }
    ~BenchTable() {
        qxplatform::installMessagePumpHook({});
        qxplatform::installMessageBoxHook({});
        QX_Close();
        std::remove((directory_ + "/Blocks.txt").c_str());
        std::remove((directory_ + "/program.nc").c_str());
        std::remove((directory_ + "/XYTable.ini").c_str());
        rmdir(directory_.c_str());
    }
    void waitForCard() {
        std::uint16_t status = 0;
        while (QX_GetCrdSts(&status) == crOk && (status & CrdAllDone) == 0) {
            clock_.get().advance(kTimePerWaitMicroseconds);
        }
    }
    std::string writeProgram(const std::string& text) {
        const std::string path = directory_ + "/program.nc";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::size_t logBytes() const {
        std::ifstream log(directory_ + "/Blocks.txt", std::ios::binary | std::ios::ate);
        return static_cast<std::size_t>(log.tellg());
    }

private:
    qxplatform::ScopedVirtualClock clock_;
    std::string directory_;
};

void RunProgramInSimulation(benchmark::State& state) {
    BenchTable table;
    const std::string programFile = table.writeProgram(generateProgram());
    palvane::NCRunState& run = palvane::runState();
    std::int64_t blocks = 0;
    constexpr std::uint8_t kSimulationMode = 2;
    for (auto _ : state) {
        if (PreCompile(programFile.c_str(), kSimulationMode) != -1) {
            state.SkipWithError("the program did not compile");
            return;
        }
        std::int16_t result = 1;
        while (result == 1) {
            result = ReadCurrent(0);
            ++blocks;
        }
        FreeNodes();
        // The host waits for the card to finish before it starts the next run.
        state.PauseTiming();
        table.waitForCard();
        state.ResumeTiming();
        if (result != 0) {
            state.SkipWithError("the run ended with an error");
            return;
        }
    }
    state.counters["blocks_per_second"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
    state.counters["log_bytes"] = static_cast<double>(table.logBytes());
    state.counters["segments"] = run.SegmentCounter;
}

BENCHMARK(RunProgramInSimulation)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
