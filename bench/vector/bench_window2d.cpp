// Benchmarks of the 2D application window, a "Vectors - 2D" window of 800 x
// 600 pixels (the Load ranges, so 8 x 10 pixels per unit) holding 1000
// vectors 2 to 15 units long from starts anywhere in the window, and their
// resultant:
//
// BM_Window2dPaint: one Paint (background, axes with ticks and labels, the
// resultant recalculated, every arrow drawn at width 2); shown 1 with Show
// Components and Show Coordinates (two dotted legs and a text per vector),
// 2 and 3 with each of them alone (where the time goes).
// BM_Window2dTipDragMove: one mouse move of a tip drag among them (the
// cursor position written, the rubber band erased and drawn with the XOR
// pen); BM_Window2dHoverMove: a move with no button over one vector's body
// (the ends of all vectors tested, every body tested up to the hit, the
// hover text written). The screen copy is not included: the window is never
// shown, so its repaint is only scheduled.
// Each runs 5 times; min, median and max are reported.
#include "bench_app.h"
#include "dirago.h"
#include "platform/services.h"
#include "window2d.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>

namespace {

using bench_vector::EnsureApp;
using bench_vector::Max;
using bench_vector::Min;

struct Window2dBench : bench_vector::StateFixture {
    std::unique_ptr<dirago::frmApply2d> w;

    // shown: 0 nothing more, 1 Show Components and Show Coordinates, 2 Show
    // Components only, 3 Show Coordinates only.
    explicit Window2dBench(int shown) {
        st.DefaultOptions = {0, int16_t(shown == 1 || shown == 2),
                             int16_t(shown == 1 || shown == 3), 1};
        MakeMainForm();
        w.reset(static_cast<dirago::frmApply2d*>(st.OpenAppWindow(0)));
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-50, 50), y(-30, 30), length(2, 15),
            turn(0, 6.2832f);
        for (int i = 0; i < 1000; ++i) {
            const float x1 = x(rng), y1 = y(rng), l = length(rng), t = turn(rng);
            w->VectorList << dirago::MakeVectorRecord(x1, y1, 0, x1 + l * std::cos(t),
                                                      y1 + l * std::sin(t), 0, 1);
        }
        w->resize(800, 600);
        w->Form_Resize();
    }
};

void BM_Window2dPaint(benchmark::State& state) {
    EnsureApp();
    Window2dBench b(int(state.range(0)));
    for (auto _ : state) {
        b.w->Paint();
        benchmark::DoNotOptimize(b.w->surface().Image().constBits());
    }
    if (b.w->VectorCount() != 1001) state.SkipWithError("the resultant is missing");
}
BENCHMARK(BM_Window2dPaint)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

void BM_Window2dTipDragMove(benchmark::State& state) {
    EnsureApp();
    Window2dBench b(0);
    dirago::frmApply2d& w = *b.w;
    // The tip of vector 500, pressed.
    const dirago::VectorRecord v = w.VectorList[499];
    w.ProcessMouse(dirago::mouse::Down, dirago::mouse::Left, 0, v.EndX, v.EndY);
    if (w.DragMode != 500) state.SkipWithError("no tip drag");
    bool out = false;
    for (auto _ : state) {
        out = !out;
        const float d = out ? 3.5f : 1.25f;
        w.ProcessMouse(dirago::mouse::Move, dirago::mouse::Left, 0, v.EndX + d, v.EndY - d);
    }
    benchmark::DoNotOptimize(w.surface().Image().constBits());
}
BENCHMARK(BM_Window2dTipDragMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

void BM_Window2dHoverMove(benchmark::State& state) {
    EnsureApp();
    Window2dBench b(0);
    dirago::frmApply2d& w = *b.w;
    // Over the middle of a vector clear of every end (near one the
    // cross-hair ends the move early), from vector 500 on, back and forth
    // along it.
    auto over = [&](const dirago::VectorRecord& v, float t) {
        w.ProcessMouse(dirago::mouse::Move, 0, 0, v.StartX + t * v.CompX, v.StartY + t * v.CompY);
        return b.st.mainForm->lblStatus->text().startsWith("  Normal Vector # ") &&
               w.MousePointer == plat::Pointer::Default;
    };
    int k = 499;
    while (k < 1000 && !(over(w.VectorList[k], 0.45f) && over(w.VectorList[k], 0.55f))) ++k;
    if (k == 1000) {
        state.SkipWithError("no vector clear of the others' ends");
        return;
    }
    const dirago::VectorRecord v = w.VectorList[k];
    bool out = false;
    for (auto _ : state) {
        out = !out;
        over(v, out ? 0.45f : 0.55f);
    }
    state.SetLabel("vector " + std::to_string(k + 1));
}
BENCHMARK(BM_Window2dHoverMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

} // namespace
