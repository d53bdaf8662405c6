// Pre-compiling a generated program of 1,000,000 blocks (lines, arcs, feeds), from memory and
// from its file, inside the library (ready_program_bench.cpp measures the exports in fresh
// processes). Goals: at least 10 million blocks per second and at most 256 bytes per block
// held by the block list. The warm cases pre-compile once before measuring, as a host does
// for every run after its first; the cold case gives every list memory new to the process.
#include "generated_programs.h"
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
constexpr double kGoalBlocksPerSecond = 10e6;
constexpr double kGoalBytesPerBlock = 256.0;

palvane::ProgramBytes generateProgram() {
    const std::string text = qxbench::camProgram(kBlocks);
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
    state.counters["goal_blocks_per_second"] = kGoalBlocksPerSecond;
    state.counters["goal_bytes_per_block"] = kGoalBytesPerBlock;
    state.counters["program_bytes_per_block"] = static_cast<double>(program().size()) / kBlocks;
}

// Pre-compiles the program again and again; with `cold` every list's memory is new to the
// process (as for the first program of a session), otherwise the part of the last list's memory
// that the pool kept is reused and grown (as for the next run).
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

// Normalising the program's text alone, by each tier as the fastest (0 the byte shuffle, 1 eight
// bytes at a time, 2 one byte at a time): what each tier gains over the next.
void NormalizeProgramText(benchmark::State& state) {
    const auto fastest = static_cast<palvane::NormalizeTier>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        palvane::ProgramBytes contents = copyOfProgram();
        state.ResumeTiming();
        const palvane::ProgramText text =
            palvane::ProgramText::normalize(std::move(contents), fastest);
        if (text.lineCount() != kBlocks) {
            state.SkipWithError("wrong number of lines");
            break;
        }
    }
    state.counters["bytes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * program().size()), benchmark::Counter::kIsRate);
}
BENCHMARK(NormalizeProgramText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
