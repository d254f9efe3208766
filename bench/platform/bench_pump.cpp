// Event pump: a loop that waits for a flag while letting events run must
// sleep on the event queue, not spin a core. Reports the process CPU time as
// a percentage of the wall time of the wait (target: under 5%).
#include "platform/pump.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// The benchmark program has no QApplication of its own: one is made on first
// use (offscreen without a display) and kept until the process ends.
void ensureApp() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_platform";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // leaked on purpose
    (void)app;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

template <typename Wait> void measure(benchmark::State& state, Wait wait) {
    ensureApp();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        wait();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += cpuSeconds() - c0;
    }
    state.counters["CPU%"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    state.counters["wall_s"] = wall / double(state.iterations());
}

// WaitUntil for a flag that a timer sets after 2 seconds.
void BM_WaitUntilFlag_2s(benchmark::State& state) {
    measure(state, [] {
        bool flag = false;
        QTimer::singleShot(2000, Qt::PreciseTimer, [&] { flag = true; });
        plat::pump::WaitUntil([&] { return flag; });
    });
}
BENCHMARK(BM_WaitUntilFlag_2s)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// WaitFor(2000): the timed wait.
void BM_WaitFor_2s(benchmark::State& state) {
    measure(state, [] { plat::pump::WaitFor(2000); });
}
BENCHMARK(BM_WaitFor_2s)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One DoEvents with nothing pending: what a run loop pays after each step.
void BM_DoEventsIdle(benchmark::State& state) {
    ensureApp();
    for (auto _ : state) plat::pump::DoEvents();
}
BENCHMARK(BM_DoEventsIdle);

} // namespace
