// One poll of the status frame on the simulated card, on the real clock: the card reads of
// the four axes, the limit logic and the shown page repainted into its labels. Goal: under 1%
// of the 30 ms poll period, that is under 300 µs per poll.
#include "session.h"
#include "status_frame.h"

#include "qx820.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr double kGoalMicroseconds = 300.0;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_status_poll";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

void pollWithPage(benchmark::State& state, bool axisPage) {
    application();
    if (QX_Open() != crOk || QX_Reset() != crOk) {
        state.SkipWithError("card 0 did not open");
        return;
    }
    kelmor::ScopedSession session;
    TStatusFrm frame;
    frame.show();
    session->StatusShowsAxisPage = axisPage;
    for (auto _ : state) {
        frame.Timer1Timer();
    }
    state.counters["goal_us"] = kGoalMicroseconds;
    QX_Close();
}

void StatusPollAxisPage(benchmark::State& state) {
    pollWithPage(state, true);
}
void StatusPollCrdPage(benchmark::State& state) {
    pollWithPage(state, false);
}

BENCHMARK(StatusPollAxisPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(StatusPollCrdPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
