// How fast the simulated card runs against real time with its four axes moving.
// Goal: at least 1000 times real time at the default sample time (200 µs).
#include "cardsim/firmware.h"
#include "platform/card_protocol.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t kOne16_16 = 65536;
constexpr std::int64_t kCyclesPerBatch = 5000; // one second of card time

// Every axis switched on and running a velocity profile that never ends.
void startFourAxes(cardsim::Firmware& firmware) {
    for (int axis = 0; axis < cardsim::Firmware::axisCount(); ++axis) {
        firmware.execute(static_cast<std::uint16_t>(qxprotocol::codes::kAxis1 + axis), 0);
        firmware.execute(qxprotocol::codes::kLmtsOff, 0);
        firmware.execute(qxprotocol::codes::kAxisOn, 0);
        firmware.execute(qxprotocol::codes::kPrflV, 0);
        firmware.execute(qxprotocol::codes::kSetVel, (axis + 1) * kOne16_16);
        firmware.execute(qxprotocol::codes::kSetAcc, kOne16_16 / 100);
        firmware.execute(qxprotocol::codes::kUpdate, 0);
    }
}

// The card type as the argument: 1 the servo card (PID loop and motor), 3 a pulse card.
void FourAxesMoving(benchmark::State& state) {
    cardsim::Firmware firmware(static_cast<int>(state.range(0)));
    startFourAxes(firmware);
    for (auto _ : state) {
        firmware.runCycles(kCyclesPerBatch);
    }
    benchmark::DoNotOptimize(firmware.axis(3).actualPosition());
    const double cardSeconds = static_cast<double>(state.iterations() * kCyclesPerBatch) *
                               static_cast<double>(firmware.sampleTimeMicroseconds()) * 1e-6;
    state.counters["times_real_time"] =
        benchmark::Counter(cardSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(FourAxesMoving)->Arg(1)->Arg(3);

// The same card left idle: an hour of card time per iteration.
void IdleHour(benchmark::State& state) {
    cardsim::Firmware firmware(1);
    const std::int64_t hour = 3600LL * 1000 * 1000 / firmware.sampleTimeMicroseconds();
    for (auto _ : state) {
        firmware.runCycles(hour);
    }
    state.counters["times_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 3600.0, benchmark::Counter::kIsRate);
}
BENCHMARK(IdleHour);

} // namespace

BENCHMARK_MAIN();
