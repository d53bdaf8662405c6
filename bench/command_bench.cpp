// One confirmed command through the card library's transport and the simulated card, on the
// real clock. Goal: at least 2 million calls per second.
#include "transport.h"

#include "qx820.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr std::uint16_t kCodeSetKp = 76;

void ConfirmedCommand(benchmark::State& state) {
    if (QX_Open() != crOk) {
        state.SkipWithError("card 0 did not open");
        return;
    }
    std::int32_t gain = 0;
    for (auto _ : state) {
        const auto result = qx820::SendCommand(kCodeSetKp, gain);
        if (result != crOk) {
            state.SkipWithError("command not confirmed");
            break;
        }
        gain = (gain + 1) & 0x7FFF;
    }
    state.counters["calls_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    QX_Close();
}
BENCHMARK(ConfirmedCommand);

} // namespace

BENCHMARK_MAIN();
