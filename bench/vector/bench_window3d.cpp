// Benchmark of the 3D application window: one paint of an 800 x 600
// "Vectors - 3D" window holding 1000 vectors, the re-projection included
// (the paint's recalculation sums the resultant and re-projects every
// vector), as the window draws them: arrows of width 2 and, as the
// application opens, each vector's dotted component box and Z leg.
//
// BM_Paint3D/components:1: as opened (Show Components on).
// BM_Paint3D/components:0: Show Components off.
// BM_ReProject3D: the re-projection alone (ApplyViewPoint of the window).
// Each runs 5 times; min, median and max are reported.
#include "bench_app.h"
#include "dirago.h"
#include "platform/services.h"
#include "window3d.h"

#include <QResizeEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>

namespace {

using bench_vector::EnsureApp;
using bench_vector::Max;
using bench_vector::Min;

// A "Vectors - 3D" window of 800 x 600 pixels with 1000 vectors 2 to 15
// units long, starting anywhere in a cube of side 40 around the origin, seen
// from (25, 25, 25): most lie in view, some are cut by the view cone.
struct Window3DBench : bench_vector::StateFixture {
    std::unique_ptr<dirago::frmApply3d> w;

    explicit Window3DBench(bool components) {
        st.DialogResult = 1; // Vectors - 3D
        w = std::make_unique<dirago::frmApply3d>(st);
        const QSize size(800, 600), old = w->size();
        w->resize(size);
        QResizeEvent e(size, old);
        QCoreApplication::sendEvent(w.get(), &e);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> at(-20, 20), length(2, 15), unit(-1, 1);
        w->VectorList.clear();
        for (int i = 0; i < 1000; ++i) {
            float dx, dy, dz, n;
            do {
                dx = unit(rng), dy = unit(rng), dz = unit(rng);
                n = std::sqrt(dx * dx + dy * dy + dz * dz);
            } while (n < 0.1f || n > 1);
            const float l = length(rng) / n;
            const float x = at(rng), y = at(rng), z = at(rng);
            // Every class but the resultant's (2), in turn.
            const int16_t cls = int16_t(i % 9 == 0 ? 1 : i % 9 + 2);
            w->VectorList.append(
                dirago::MakeVectorRecord(x, y, z, x + dx * l, y + dy * l, z + dz * l, cls));
        }
        w->SetFlag(dirago::winflag::ShowComponents, components);
        w->Paint();
    }
};

void BM_Paint3D(benchmark::State& state) {
    EnsureApp();
    Window3DBench b(state.range(0) != 0);
    for (auto _ : state) {
        b.w->Paint();
        benchmark::DoNotOptimize(b.w->surface().Image().constBits());
    }
    if (b.w->VectorCount() != 1001) state.SkipWithError("the resultant is missing");
}
BENCHMARK(BM_Paint3D)
    ->ArgName("components")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

void BM_ReProject3D(benchmark::State& state) {
    EnsureApp();
    Window3DBench b(true);
    for (auto _ : state) {
        b.w->ApplyViewPoint(25, 25, 25);
        benchmark::DoNotOptimize(b.w->View.SegmentList.data());
    }
}
BENCHMARK(BM_ReProject3D)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

} // namespace
