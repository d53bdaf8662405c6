// Interpreting one command-file line: parse, argument check, conversions and the card call
// through the card library and the simulated card, on the real clock. Goal: well under the
// millisecond a command-file line may take, so that the interpreter adds nothing a run notices.
#include "exec_cmd_line.h"

#include "qx820.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kLines[] = {
    "QX_Delay(0) ; parse and convert only",
    "QX_SetKp(100)",
    "QX_SetVel(12.5) ; velocity",
    "QX_MapAxis(1, 1,0,0,0, 0)",
    "QX_GetSts()",
};

void InterpretLine(benchmark::State& state) {
    const std::string line = kLines[state.range(0)];
    state.SetLabel(line);
    if (QX_Open() != crOk) {
        state.SkipWithError("card 0 did not open");
        return;
    }
    for (auto _ : state) {
        std::int32_t status = 0;
        try {
            kelmor::ExecCmdLine(line, status);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        if (status != 0) {
            state.SkipWithError("the card refused the line");
            break;
        }
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    QX_Close();
}
BENCHMARK(InterpretLine)->DenseRange(0, std::size(kLines) - 1);

} // namespace

BENCHMARK_MAIN();
