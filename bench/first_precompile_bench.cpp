// PreCompile through the library's export, as a host meets it: a program of 1,000,000 blocks
// as a CAM system writes them, read from its file. Every measurement runs in a fresh process
// (this program started again as a child): QXInit, then the first PreCompile of the process,
// whose block list takes memory new to the process, then PreCompile again, which reuses it.
// Goals: at least 10 million blocks per second for the first and for a later call.
// PreCompile also writes "XYTable.ini" beside the program (each write synced to disk) and
// creates "Blocks.txt": the benchmarks with the argument 1 keep those two files in memory
// (/dev/shm), to tell the pre-compiler's time from the disk's.
#include "generated_programs.h"

#include "palvane.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char* kChildOption = "--fresh-process-in=";
constexpr std::uint8_t kSimulationMode = 2;
constexpr int kLaterCalls = 3;
constexpr double kGoalBlocksPerSecond = 10e6;

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// What one child measured.
struct ChildFigures {
    double initSeconds = 0.0; // QXInit, which faults in the block list's memory
    double firstSeconds = 0.0;
    double firstSystemSeconds = 0.0;
    double laterSeconds = 0.0; // the fastest later call
    double peakMegabytes = 0.0;
    long long blocks = 0;
};

// One PreCompile of the program: its wall time and the kernel time it took.
bool timedPreCompile(const std::string& program, double& seconds, double& systemSeconds) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const bool compiled = PreCompile(program.c_str(), kSimulationMode) == -1;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    systemSeconds = secondsOf(after.ru_stime) - secondsOf(before.ru_stime);
    return compiled;
}

// The child: set up as a host does with its settings in `home`, then measure; prints its
// figures on one line.
int runChild(const std::string& home, const std::string& program) {
    setenv("KELMOR_HOME", home.c_str(), 1);
    ChildFigures figures;
    const auto initStart = std::chrono::steady_clock::now();
    QXInit();
    figures.initSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - initStart).count();
    if (!timedPreCompile(program, figures.firstSeconds, figures.firstSystemSeconds)) {
        return 1;
    }
    for (PSourceLine node = PChain(); node != nullptr; node = node->Next) {
        ++figures.blocks;
    }
    for (int call = 0; call < kLaterCalls; ++call) {
        FreeNodes();
        double seconds = 0.0;
        double systemSeconds = 0.0;
        if (!timedPreCompile(program, seconds, systemSeconds)) {
            return 1;
        }
        figures.laterSeconds = call == 0 ? seconds : std::min(figures.laterSeconds, seconds);
    }
    FreeNodes();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    QXFinal(0);
    std::printf("%.9f %.9f %.9f %.9f %.3f %lld\n", figures.initSeconds, figures.firstSeconds,
                figures.firstSystemSeconds, figures.laterSeconds, figures.peakMegabytes,
                figures.blocks);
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
        char onDisk[] = "/tmp/first_precompile_bench.XXXXXX";
        char inMemory[] = "/dev/shm/first_precompile_bench.XXXXXX";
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
    const int read = std::fscanf(child, "%lf %lf %lf %lf %lf %lld", &figures.initSeconds,
                                 &figures.firstSeconds, &figures.firstSystemSeconds,
                                 &figures.laterSeconds, &figures.peakMegabytes, &figures.blocks);
    return pclose(child) == 0 && read == 6 && figures.blocks == directory.blocks();
}

// Each iteration is one fresh process; `later` measures its fastest later call instead of
// its first.
void measureFreshProcesses(benchmark::State& state, bool later) {
    static const ProgramDirectory directory;
    const bool settingsInMemory = state.range(0) != 0;
    if (!directory.ok() || directory.home(settingsInMemory).empty()) {
        state.SkipWithError("cannot write the program and its settings");
        return;
    }
    double seconds = 0.0;
    double systemSeconds = 0.0;
    double initSeconds = 0.0;
    double slowest = 0.0;
    double peakMegabytes = 0.0;
    for (auto _ : state) {
        ChildFigures figures;
        if (!runFreshProcess(directory, settingsInMemory, figures)) {
            state.SkipWithError("the child did not pre-compile the program");
            return;
        }
        const double measured = later ? figures.laterSeconds : figures.firstSeconds;
        state.SetIterationTime(measured);
        seconds += measured;
        slowest = std::max(slowest, measured);
        systemSeconds += figures.firstSystemSeconds;
        initSeconds += figures.initSeconds;
        peakMegabytes = std::max(peakMegabytes, figures.peakMegabytes);
    }
    const auto blocks = static_cast<double>(directory.blocks());
    const auto runs = static_cast<double>(state.iterations());
    state.counters["blocks_per_second"] = blocks * runs / seconds;
    state.counters["slowest_blocks_per_second"] = blocks / slowest;
    state.counters["goal_blocks_per_second"] = kGoalBlocksPerSecond;
    if (!later) {
        state.counters["system_seconds"] = systemSeconds / runs;
        state.counters["init_seconds"] = initSeconds / runs;
    }
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["blocks"] = blocks;
}

void FirstPreCompileOfAProcess(benchmark::State& state) {
    measureFreshProcesses(state, false);
}
BENCHMARK(FirstPreCompileOfAProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void LaterPreCompileOfAProcess(benchmark::State& state) {
    measureFreshProcesses(state, true);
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
