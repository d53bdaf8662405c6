// One confirmed command through the card library's export (QX_SetKp in libqx820.so), its
// transport and the simulated card, on the real clock. Goal: at least 2 million calls per
// second.
#include "qx820.h"

#include <benchmark/benchmark.h>

namespace {

void ConfirmedCommand(benchmark::State& state) {
    if (QX_Open() != crOk) {
        state.SkipWithError("card 0 did not open");
        return;
    }
    std::uint16_t gain = 0;
    for (auto _ : state) {
        if (QX_SetKp(gain) != crOk) {
            state.SkipWithError("command not confirmed");
            break;
        }
        gain = static_cast<std::uint16_t>((gain + 1) & 0x7FFF);
    }
    state.counters["calls_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    QX_Close();
}
BENCHMARK(ConfirmedCommand);

} // namespace

BENCHMARK_MAIN();
