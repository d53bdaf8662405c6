// Running a generated program file of 1,000,000 blocks (lines and arcs in both forms, G90 and
// G91) through PreCompile and ReadCurrent in simulation mode on the simulated card and
// the virtual clock, with "Blocks.txt" written. Goal: at least 1 million blocks per second.
// QX_BENCH_BLOCKS sets another length (bench/scale_run.sh runs ten million blocks); the
// peak memory of the process is reported with it.
#include "generated_programs.h"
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
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kServoCycleMicroseconds = 200;
constexpr double kGoalBlocksPerSecond = 1e6;
// The card has run this long whenever the library waits for room in its list.
constexpr std::int64_t kTimePerWaitMicroseconds = 10 * kServoCycleMicroseconds;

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
    // The program file, or an empty path when it cannot be written.
    std::string writeProgram(std::int64_t blocks) {
        const std::string path = directory_ + "/program.nc";
        return qxbench::writeSimulationProgram(path, blocks) ? path : std::string();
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
    const std::string programFile = table.writeProgram(qxbench::benchmarkBlocks(1000000));
    if (programFile.empty()) {
        state.SkipWithError("cannot write the program file");
        return;
    }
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
    state.counters["goal_blocks_per_second"] = kGoalBlocksPerSecond;
    state.counters["log_bytes"] = static_cast<double>(table.logBytes());
    state.counters["segments"] = run.SegmentCounter;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(RunProgramInSimulation)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
