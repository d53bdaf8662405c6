// Pre-compiling a generated program of 1,000,000 blocks (lines, arcs, feeds), from memory and
// from its file. Goals: at least 10 million blocks per second and at most 256 bytes per block
// held by the block list. The warm cases pre-compile once before measuring, as a host does
// for every run after its first; the cold case gives every list memory new to the process.
#include "program_compiler.h"
#include "program_file.h"
#include "program_text.h"
#include "run_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBlocks = 1000000;

// Blocks as a CAM program writes them: block numbers, blanks between words, lines and arcs
// by centre and by radius, feeds.
palvane::ProgramBytes generateProgram() {
    std::string text;
    text.reserve(static_cast<std::size_t>(kBlocks) * 32);
    char line[128];
    double x = 0.0;
    double y = 0.0;
    for (int i = 0; i < kBlocks - 1; ++i) {
        const double step = 0.125 * (i % 97) - 6.0;
        switch (i % 4) {
        case 0:
            std::snprintf(line, sizeof line, "N%d G01 X%.3f Y%.3f F%d\r\n", i % 99999 + 1, x + step,
                          y - step, 300 + i % 1200);
            break;
        case 1:
            std::snprintf(line, sizeof line, "G02 X%.3f Y%.3f I%.3f J%.3f\r\n", x + 2 * step, y,
                          step, -0.5 * step);
            break;
        case 2: std::snprintf(line, sizeof line, "G01 X%.4f Y%.4f\r\n", x - step, y + step); break;
        default:
            std::snprintf(line, sizeof line, "G03 X%.3f Y%.3f R%.2f F%d\r\n", x, y + step,
                          12.5 + step, 800);
            break;
        }
        text += line;
        x += 0.01;
        y -= 0.005;
    }
    text += "M30\r\n";
    return {text.begin(), text.end()};
}

const palvane::ProgramBytes& program() {
    static const palvane::ProgramBytes generated = generateProgram();
    return generated;
}

// A copy of the program as the file reader leaves it, with room for the terminator and
// padding.
palvane::ProgramBytes copyOfProgram() {
    palvane::ProgramBytes contents;
    contents.reserve(program().size() + 1 + palvane::kProgramTextPadding);
    contents = program();
    return contents;
}

void reportCounters(benchmark::State& state, const palvane::NCRunState& run) {
    state.counters["blocks_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlocks, benchmark::Counter::kIsRate);
    state.counters["bytes_per_block"] = static_cast<double>(run.Blocks.retainedBytes()) /
                                        static_cast<double>(run.Blocks.nodeCount());
    state.counters["program_bytes_per_block"] = static_cast<double>(program().size()) / kBlocks;
}

// Pre-compiles the program again and again; with `cold` every list's memory is new to the
// process (as for the first program of a session), otherwise the pooled chunks of the last
// list are reused (as for the next run).
void preCompileFromMemory(benchmark::State& state, bool cold) {
    palvane::NCRunState run;
    run.ServoCycle = 200;
    run.RunMode = palvane::kRunLoad;
    std::size_t nodes = 0;
    if (!cold) {
        // The run before: its list's memory is what the measured runs reuse.
        palvane::CompileProgram(run, copyOfProgram());
    }
    for (auto _ : state) {
        state.PauseTiming();
        palvane::freeBlockList(run);
        if (cold) {
            palvane::BlockStore::releaseSpareChunks();
        }
        palvane::ProgramBytes contents = copyOfProgram();
        state.ResumeTiming();
        if (palvane::CompileProgram(run, std::move(contents)) != palvane::CompileOutcome::kBuilt) {
            state.SkipWithError("the program did not pre-compile");
            break;
        }
        nodes = run.Blocks.nodeCount();
    }
    if (nodes != kBlocks) {
        state.SkipWithError("wrong number of blocks");
    }
    reportCounters(state, run);
    palvane::freeBlockList(run);
}
void PreCompileFromMemory(benchmark::State& state) {
    preCompileFromMemory(state, false);
}
BENCHMARK(PreCompileFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void PreCompileFromMemoryCold(benchmark::State& state) {
    preCompileFromMemory(state, true);
}
BENCHMARK(PreCompileFromMemoryCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void PreCompileFromFile(benchmark::State& state) {
    char path[] = "/tmp/precompile_bench.XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0 || write(descriptor, program().data(), program().size()) !=
                              static_cast<ssize_t>(program().size())) {
        state.SkipWithError("cannot write the program file");
        return;
    }
    close(descriptor);
    palvane::NCRunState run;
    run.ServoCycle = 200;
    run.RunMode = palvane::kRunLoad;
    // The run before, whose list's memory the measured runs reuse.
    palvane::CompileProgram(run, copyOfProgram());
    for (auto _ : state) {
        state.PauseTiming();
        palvane::freeBlockList(run);
        state.ResumeTiming();
        palvane::ProgramBytes contents;
        if (!palvane::readProgramFile(path, contents) ||
            palvane::CompileProgram(run, std::move(contents)) != palvane::CompileOutcome::kBuilt) {
            state.SkipWithError("the program did not pre-compile");
            break;
        }
    }
    reportCounters(state, run);
    palvane::freeBlockList(run);
    std::remove(path);
}
BENCHMARK(PreCompileFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
