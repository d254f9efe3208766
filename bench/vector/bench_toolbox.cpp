// Benchmarks of the vector program's tool box.
//
// BM_ToolBoxTickNoChange: one tick of the tool box's 50 ms timer when the
// published list equals its four buttons (the usual case: nothing to do).
// BM_ToolBoxRebuild2To4: the tick that finds four tools where two buttons
// stand: the buttons reloaded and the window sized, offscreen.
// Each runs 5 times; min, median and max are reported.
#include "bench_app.h"
#include "dirago.h"
#include "platform/pump.h"
#include "platform/services.h"
#include "toolbox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using bench_vector::EnsureApp;
using bench_vector::Max;
using bench_vector::Min;

// The main form with its tool box, on test services.
struct ToolBoxBench : bench_vector::StateFixture {
    dirago::ToolBox* box = nullptr;

    ToolBoxBench() {
        MakeMainForm();
        box = dirago::InstallToolBox(st);
        box->ShowBox();
        // The timer is driven by hand here.
        box->Timer1->stop();
        QCoreApplication::processEvents();
    }
    void Publish(int n) {
        static const QStringList four{"Axis Properties", "Run", "Step", "Reset"};
        static const QStringList two{"Axis Properties", "Re-Calculate"};
        dirago::SetToolButtons(st, n == 4 ? four : two, int16_t(n));
    }
};

void BM_ToolBoxTickNoChange(benchmark::State& state) {
    EnsureApp();
    ToolBoxBench b;
    b.Publish(4);
    b.box->Timer1_Timer();
    for (auto _ : state) {
        b.box->Timer1_Timer();
        benchmark::DoNotOptimize(b.box->BuiltButtonCount);
    }
    if (b.box->BuiltButtonCount != 4) state.SkipWithError("the tool box did not build");
}
BENCHMARK(BM_ToolBoxTickNoChange)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

void BM_ToolBoxRebuild2To4(benchmark::State& state) {
    EnsureApp();
    ToolBoxBench b;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        b.Publish(2);
        b.box->Timer1_Timer();
        b.Publish(4);
        const auto t0 = Clock::now();
        b.box->Timer1_Timer();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // What the event loop does between two ticks (deleted buttons, paints).
        QCoreApplication::processEvents();
    }
    if (b.box->BuiltButtonCount != 4) state.SkipWithError("the tool box did not build");
}
BENCHMARK(BM_ToolBoxRebuild2To4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

} // namespace
