// What a host pays to ready a program, through the library's exports as a host meets them: in a
// fresh process (this program started again as a child), QXInit and then the first PreCompile
// of a program of 1,000,000 blocks as a CAM system writes them, read from its file. The two
// are measured as one, as a host pays them before its first run. Later PreCompile calls of the
// same process, which reuse what the library kept of the block list's memory, are measured
// apart, and so is the memory the library gives back after the program: the resident size after
// FreeNodes and after QXFinal(1).
// Goals: the two together at least 10 million blocks per second, as is a later call; a resident
// size under 16 MB after QXInit alone (QXInit takes no memory for a program it has not seen);
// at most 256 bytes per block of peak memory, counted from before QXInit; at most 80 MB
// resident after FreeNodes and at most 32 MB after QXFinal(1).
// PreCompile also writes "XYTable.ini" beside the program (each write synced to disk) and
// creates "Blocks.txt": the benchmarks with the argument 1 keep those two files in memory
// (/dev/shm), to tell the pre-compiler's time from the disk's.
#include "generated_programs.h"

#include "palvane.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char* kChildOption = "--fresh-process-in=";
constexpr std::uint8_t kSimulationMode = 2;
constexpr int kLaterCalls = 3;
constexpr double kGoalBlocksPerSecond = 10e6;
constexpr double kGoalResidentMegabytesAfterInit = 16.0;
constexpr double kGoalPeakBytesPerBlock = 256.0;
constexpr double kGoalResidentMegabytesAfterFreeNodes = 80.0;
constexpr double kGoalResidentMegabytesAfterFinal = 32.0;
constexpr double kBytesPerMegabyte = 1e6;

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double systemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return secondsOf(usage.ru_stime);
}

// A memory figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in bytes; 0 when
// it cannot be read.
double statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = field + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(prefix)) {
            return std::strtod(line.c_str() + prefix.size(), nullptr) * 1024.0; // in kB
        }
    }
    return 0.0;
}

// What one child measured.
struct ChildFigures {
    double readySeconds = 0.0; // QXInit and the first PreCompile
    double initSeconds = 0.0;  // QXInit alone
    double readySystemSeconds = 0.0;
    double residentAfterInit = 0.0;      // bytes
    double peakAboveStart = 0.0;         // peak bytes up to the end of the first PreCompile, above
                                         // the resident size before QXInit
    double laterSeconds = 0.0;           // the fastest later call
    double residentAfterFreeNodes = 0.0; // bytes, the largest after a FreeNodes
    double residentAfterFinal = 0.0;     // bytes, after QXFinal(1)
    long long blocks = 0;
};

bool preCompile(const std::string& program) {
    return PreCompile(program.c_str(), kSimulationMode) == -1;
}

// The child: set up as a host does with its settings in `home`, then measure; prints its
// figures on one line.
int runChild(const std::string& home, const std::string& program) {
    setenv("KELMOR_HOME", home.c_str(), 1);
    ChildFigures figures;
    // The peak is counted from here: reset to the present resident size where the kernel can.
    if (std::ofstream clearRefs("/proc/self/clear_refs"); clearRefs) {
        clearRefs << "5";
    }
    const double residentAtStart = statusBytes("VmRSS");
    const double systemAtStart = systemSeconds();
    const auto start = std::chrono::steady_clock::now();
    QXInit();
    figures.initSeconds = secondsSince(start);
    figures.residentAfterInit = statusBytes("VmRSS");
    if (!preCompile(program)) {
        return 1;
    }
    figures.readySeconds = secondsSince(start);
    figures.readySystemSeconds = systemSeconds() - systemAtStart;
    figures.peakAboveStart = statusBytes("VmHWM") - residentAtStart;
    for (PSourceLine node = PChain(); node != nullptr; node = node->Next) {
        ++figures.blocks;
    }
    for (int call = 0; call < kLaterCalls; ++call) {
        FreeNodes();
        figures.residentAfterFreeNodes =
            std::max(figures.residentAfterFreeNodes, statusBytes("VmRSS"));
        const auto callStart = std::chrono::steady_clock::now();
        if (!preCompile(program)) {
            return 1;
        }
        const double seconds = secondsSince(callStart);
        figures.laterSeconds = call == 0 ? seconds : std::min(figures.laterSeconds, seconds);
    }
    FreeNodes();
    figures.residentAfterFreeNodes = std::max(figures.residentAfterFreeNodes, statusBytes("VmRSS"));
    QXFinal(1);
    figures.residentAfterFinal = statusBytes("VmRSS");
    std::printf("%.9f %.9f %.9f %.0f %.0f %.9f %.0f %.0f %lld\n", figures.readySeconds,
                figures.initSeconds, figures.readySystemSeconds, figures.residentAfterInit,
                figures.peakAboveStart, figures.laterSeconds, figures.residentAfterFreeNodes,
                figures.residentAfterFinal, figures.blocks);
    return 0;
}

std::string executablePath() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// A table the library can set the card up for: the card refuses a run prepared with a zero
// map factor, speed or acceleration.
constexpr const char* kTableSettings =
    "[Default Parameters]\r\nRapid Speed=3000\r\nServo Cycle=200\r\n"
    "[Initial]\r\nMotion Acceleration=60000\r\n[Map Axes]\r\nx=1\r\ny=2\r\n"
    "[Axis 1]\r\nEquivalent=0.001\r\nMap_a=1000\r\n"
    "[Axis 2]\r\nEquivalent=0.001\r\nMap_b=1000\r\n";

// The program file on disk with the settings of the table beside it, and a second copy of
// the settings in memory.
class ProgramDirectory {
public:
    ProgramDirectory() {
        char onDisk[] = "/tmp/ready_program_bench.XXXXXX";
        char inMemory[] = "/dev/shm/ready_program_bench.XXXXXX";
        path_ = mkdtemp(onDisk);
        memoryPath_ = mkdtemp(inMemory) != nullptr ? inMemory : "";
        blocks_ = qxbench::benchmarkBlocks(1000000);
        ok_ = qxbench::writeFile(path_ + "/XYTable.ini", kTableSettings) &&
              (memoryPath_.empty() ||
               qxbench::writeFile(memoryPath_ + "/XYTable.ini", kTableSettings)) &&
              qxbench::writeCamProgram(program(), blocks_);
    }
    ~ProgramDirectory() {
        std::filesystem::remove_all(path_);
        if (!memoryPath_.empty()) {
            std::filesystem::remove_all(memoryPath_);
        }
    }
    bool ok() const { return ok_; }
    std::string program() const { return path_ + "/program.nc"; }
    // Where the settings are: beside the program, or in memory (empty when there is none).
    const std::string& home(bool inMemory) const { return inMemory ? memoryPath_ : path_; }
    std::int64_t blocks() const { return blocks_; }

private:
    std::string path_;
    std::string memoryPath_;
    std::int64_t blocks_ = 0;
    bool ok_ = false;
};

bool runFreshProcess(const ProgramDirectory& directory, bool settingsInMemory,
                     ChildFigures& figures) {
    // Each argument quoted for the shell (the paths hold no quotes).
    std::string command;
    for (const std::string& argument :
         {executablePath(), kChildOption + directory.home(settingsInMemory), directory.program()}) {
        command.append(command.empty() ? "'" : " '").append(argument).append("'");
    }
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return false;
    }
    const int read =
        std::fscanf(child, "%lf %lf %lf %lf %lf %lf %lf %lf %lld", &figures.readySeconds,
                    &figures.initSeconds, &figures.readySystemSeconds, &figures.residentAfterInit,
                    &figures.peakAboveStart, &figures.laterSeconds, &figures.residentAfterFreeNodes,
                    &figures.residentAfterFinal, &figures.blocks);
    return pclose(child) == 0 && read == 9 && figures.blocks == directory.blocks();
}

// The fresh processes of one benchmark, one an iteration.
class FreshProcesses {
public:
    explicit FreshProcesses(benchmark::State& state) : state_(state) {}

    // Runs the next process; false (with the benchmark skipped) when it failed.
    bool run(ChildFigures& figures) {
        static const ProgramDirectory directory;
        const bool settingsInMemory = state_.range(0) != 0;
        if (!directory.ok() || directory.home(settingsInMemory).empty()) {
            state_.SkipWithError("cannot write the program and its settings");
            return false;
        }
        blocks_ = static_cast<double>(directory.blocks());
        if (!runFreshProcess(directory, settingsInMemory, figures)) {
            state_.SkipWithError("the child did not pre-compile the program");
            return false;
        }
        return true;
    }
    // Counts a measured time of the process.
    void measured(double seconds) {
        state_.SetIterationTime(seconds);
        seconds_ += seconds;
        slowest_ = std::max(slowest_, seconds);
    }
    void reportRates() {
        const auto runs = static_cast<double>(state_.iterations());
        state_.counters["blocks_per_second"] = blocks_ * runs / seconds_;
        state_.counters["slowest_blocks_per_second"] = blocks_ / slowest_;
        state_.counters["goal_blocks_per_second"] = kGoalBlocksPerSecond;
        state_.counters["blocks"] = blocks_;
    }
    double blocks() const { return blocks_; }

private:
    benchmark::State& state_;
    double blocks_ = 0.0;
    double seconds_ = 0.0;
    double slowest_ = 0.0;
};

// QXInit and the first PreCompile of a fresh process, as one time: the rate in blocks per
// second of the two together. Beside it the time QXInit alone takes, the kernel's share of
// both, the resident size after QXInit (the largest of the processes) and the peak memory
// from before QXInit to the end of the first PreCompile, per block (the largest).
void ReadyAProgramInAFreshProcess(benchmark::State& state) {
    FreshProcesses processes(state);
    double initSeconds = 0.0;
    double systemSeconds = 0.0;
    double residentAfterInit = 0.0;
    double peakAboveStart = 0.0;
    for (auto _ : state) {
        ChildFigures figures;
        if (!processes.run(figures)) {
            return;
        }
        processes.measured(figures.readySeconds);
        initSeconds += figures.initSeconds;
        systemSeconds += figures.readySystemSeconds;
        residentAfterInit = std::max(residentAfterInit, figures.residentAfterInit);
        peakAboveStart = std::max(peakAboveStart, figures.peakAboveStart);
    }
    processes.reportRates();
    const auto runs = static_cast<double>(state.iterations());
    state.counters["init_seconds"] = initSeconds / runs;
    state.counters["system_seconds"] = systemSeconds / runs;
    state.counters["resident_MB_after_init"] = residentAfterInit / kBytesPerMegabyte;
    state.counters["goal_resident_MB_after_init"] = kGoalResidentMegabytesAfterInit;
    state.counters["peak_bytes_per_block"] = peakAboveStart / processes.blocks();
    state.counters["goal_peak_bytes_per_block"] = kGoalPeakBytesPerBlock;
}
BENCHMARK(ReadyAProgramInAFreshProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The fastest later PreCompile of a fresh process; beside it the memory the library gives back
// after the runs (the largest of the processes): the resident size after FreeNodes (the largest
// after any of a process's FreeNodes calls) and after QXFinal(1).
void LaterPreCompileOfAProcess(benchmark::State& state) {
    FreshProcesses processes(state);
    double residentAfterFreeNodes = 0.0;
    double residentAfterFinal = 0.0;
    for (auto _ : state) {
        ChildFigures figures;
        if (!processes.run(figures)) {
            return;
        }
        processes.measured(figures.laterSeconds);
        residentAfterFreeNodes = std::max(residentAfterFreeNodes, figures.residentAfterFreeNodes);
        residentAfterFinal = std::max(residentAfterFinal, figures.residentAfterFinal);
    }
    processes.reportRates();
    state.counters["resident_MB_after_free_nodes"] = residentAfterFreeNodes / kBytesPerMegabyte;
    state.counters["goal_resident_MB_after_free_nodes"] = kGoalResidentMegabytesAfterFreeNodes;
    state.counters["resident_MB_after_final"] = residentAfterFinal / kBytesPerMegabyte;
    state.counters["goal_resident_MB_after_final"] = kGoalResidentMegabytesAfterFinal;
}
BENCHMARK(LaterPreCompileOfAProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        return runChild(argv[1] + std::strlen(kChildOption), argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
