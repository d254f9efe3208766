// Benchmark of the run engine: one step of a "Projectile Motion - 2D" run in
// a window of 800 x 600 pixels whose whole path, redrawn at every step, is
// 1000 dots long (x = t, so the ball leaves the window's right edge at
// 50 s; the arc peaks at 31.25 units).
//
// BM_ProjectileStep: one Step through the window's tool queue (the status
// text, the vectors moved, one Paint with background, axes, vectors and the
// dotted path, the ball placed). The step's 50 ms wait is replaced by one
// that only passes the manual clock on; the run is reset (untimed) before
// it reaches the step bound. Runs 5 times; min, median and max are reported.
#include "bench_app.h"
#include "dirago.h"
#include "platform/services.h"
#include "runengine.h"
#include "window2d.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench_vector::EnsureApp;
using bench_vector::Max;
using bench_vector::Min;

// The application index of "Projectile Motion - 2D" in New Application's list.
constexpr int16_t kProjectile2D = 4;

struct ProjectileBench : bench_vector::StateFixture {
    std::unique_ptr<dirago::frmApply2d> w;

    ProjectileBench() {
        fs.WaitFor = [this](int ms) {
            services.clock.Advance(ms / 1000.0);
            return true;
        };
        MakeMainForm();
        w.reset(static_cast<dirago::frmApply2d*>(st.OpenAppWindow(kProjectile2D)));
        w->resize(800, 600);
        w->Form_Resize();
        w->XMin = -5;
        w->XMax = 49.99;
        w->YMin = -10;
        w->YMax = 40;
        // V (1, 2.5), P at the origin, A (0, -0.1).
        const float ends[3][2] = {{1, 2.5f}, {0, 0}, {0, -0.1f}};
        for (int i = 0; i < 3; ++i) {
            dirago::VectorRecord& r = w->VectorList[i];
            r = dirago::MakeVectorRecord(0, 0, 0, ends[i][0], ends[i][1], 0, r.Class);
        }
        w->Paint();
    }
    dirago::MotionApplication& App() {
        return *static_cast<dirago::MotionApplication*>(w->Application());
    }
    void Click(int tool) {
        w->Tag += QStringLiteral("TBCLICK:%1;").arg(tool);
        w->Timer1_Timer();
    }
};

void BM_ProjectileStep(benchmark::State& state) {
    EnsureApp();
    ProjectileBench b;
    for (auto _ : state) {
        if (b.App().StepCount >= dirago::kMaxRunSteps - 1) {
            state.PauseTiming();
            b.Click(4);
            state.ResumeTiming();
        }
        b.Click(3);
        benchmark::DoNotOptimize(b.w->surface().Image().constBits());
    }
    if (b.App().PathDots != 1000) state.SkipWithError("the path is not 1000 dots long");
    state.counters["dots"] = b.App().PathDots;
}
BENCHMARK(BM_ProjectileStep)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

} // namespace
