// Pre-compiling programs whose M98 calls go to labels far down the text: every call to its
// own label, the subprograms at the end. Goal: the time grows with the program, not with
// the program times the calls (100,000 calls into a 1,000,000-line program in well under a
// second).
#include "program_compiler.h"
#include "program_text.h"
#include "run_state.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Labels are numbers up to 99999: more calls than that share their subprograms.
constexpr int kLargestLabel = 99999;

int labelCount(int calls) {
    return calls < kLargestLabel ? calls : kLargestLabel;
}

// `calls` lines calling labels 1, 2, ..., the end, filler up to `lines` lines that are never
// run, and one two-line subprogram per label at the end of the text.
std::string generateProgram(int calls, int lines) {
    const int labels = labelCount(calls);
    std::string text;
    for (int call = 0; call < calls; ++call) {
        text += "M98 O" + std::to_string(call % labels + 1) + "\r\n";
    }
    text += "M30\r\n";
    for (int filler = calls + 1 + 2 * labels; filler < lines; ++filler) {
        text += "G01 X1.5 Y2.5\r\n";
    }
    for (int label = 1; label <= labels; ++label) {
        text +=
            "N" + std::to_string(label) + " G01 X" + std::to_string(label % 100) + "\r\nM99\r\n";
    }
    return text;
}

void PreCompileFarLabelCalls(benchmark::State& state) {
    const int calls = static_cast<int>(state.range(0));
    const int lines = static_cast<int>(state.range(1));
    const std::string text = generateProgram(calls, lines);
    palvane::NCRunState run;
    run.ServoCycle = 200;
    run.RunMode = palvane::kRunLoad;
    for (auto _ : state) {
        state.PauseTiming();
        palvane::freeBlockList(run);
        palvane::ProgramBytes contents;
        contents.reserve(text.size() + 1 + palvane::kProgramTextPadding);
        contents.assign(text.begin(), text.end());
        state.ResumeTiming();
        if (palvane::CompileProgram(run, std::move(contents)) != palvane::CompileOutcome::kBuilt) {
            const std::string error = "the program did not pre-compile: error " +
                                      std::to_string(run.ErrorCode) + " at line " +
                                      std::to_string(run.ErrorLine);
            state.SkipWithError(error.c_str());
            break;
        }
    }
    // Each call is three blocks: the call, the subprogram's line and its return.
    if (run.Blocks.nodeCount() != static_cast<std::size_t>(3 * calls + 1)) {
        state.SkipWithError("wrong number of blocks");
    }
    state.counters["calls_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * calls, benchmark::Counter::kIsRate);
    palvane::freeBlockList(run);
}
BENCHMARK(PreCompileFarLabelCalls)
    ->Args({10000, 100000})
    ->Args({100000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
