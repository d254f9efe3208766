// Benchmarks of the vector explorer's model: a viewpoint change that
// re-projects 1000 vectors (their segments transformed, clipped to the view
// cone and projected), and 1000 arrows drawn on an 800 x 600 surface.
#include "dirago/pipeline.h"
#include "dirago/vecmath.h"
#include "dirago/vrecord.h"
#include "platform/surface.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

// 1000 vectors with ends anywhere in a cube of side 80 around the origin:
// seen from (25, 25, 25) many of them leave the view cone or pass behind
// the viewer, so every clipping path is taken.
std::vector<dirago::VectorRecord> Vectors(int n) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> c(-40, 40);
    std::vector<dirago::VectorRecord> list(1);
    for (int i = 0; i < n; ++i)
        list.push_back(dirago::MakeVectorRecord(c(rng), c(rng), c(rng), c(rng), c(rng), c(rng), 1));
    return list;
}

void BM_ApplyViewPoint(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto list = Vectors(n);
    dirago::ViewPipeline view;
    dirago::ApplyViewPoint(view, 25, 25, 25, list, int16_t(n));
    bool flip = false;
    for (auto _ : state) {
        // Two viewpoints in turn, so that each call builds a new basis.
        const dirago::ViewScale s =
            flip ? dirago::ApplyViewPoint(view, 25, 25, 25, list, int16_t(n))
                 : dirago::ApplyViewPoint(view, 30, -10, 20, list, int16_t(n));
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(view.SegmentList.data());
        flip = !flip;
    }
}
BENCHMARK(BM_ApplyViewPoint)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1000 arrows drawn as the 3D window draws vectors (width 2) in its scale:
// -d..d across, d = 43.3, y upward. Arg 0: vectors as the applications make
// them, 2 to 15 units long (about 20 to 140 pixels) from starts anywhere in
// the window; arg 1: ends anywhere in and a little beyond the window (about
// 380 pixels on average), where the cost of the shaft's pixels dominates.
void drawArrows(benchmark::State& state, bool batched) {
    const bool across = state.range(0) == 1;
    plat::Surface surface(800, 600, plat::RGB(255, 255, 255));
    surface.SetUserScale(-43.3, 32.475, 86.6, -64.95);
    surface.DrawWidth = 2;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> x(-50, 50), y(-38, 38), length(2, 15), turn(0, 6.2832f);
    struct Arrow {
        float x1, y1, x2, y2;
    };
    std::vector<Arrow> arrows;
    for (int i = 0; i < 1000; ++i) {
        Arrow a{x(rng), y(rng), 0, 0};
        if (across) {
            a.x2 = x(rng), a.y2 = y(rng);
        } else {
            const float l = length(rng), t = turn(rng);
            a.x2 = a.x1 + l * std::cos(t), a.y2 = a.y1 + l * std::sin(t);
        }
        arrows.push_back(a);
    }
    const QRgb colors[] = {plat::RGB(255, 0, 0), plat::RGB(0, 0, 255), plat::RGB(0, 128, 0)};
    for (auto _ : state) {
        {
            std::optional<plat::Surface::Batch> batch;
            if (batched) batch.emplace(surface);
            int k = 0;
            for (const Arrow& a : arrows)
                dirago::DrawArrow(a.x1, a.y1, a.x2, a.y2, surface, colors[k++ % 3]);
        }
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}

void BM_DrawArrow(benchmark::State& state) {
    drawArrows(state, false);
}
BENCHMARK(BM_DrawArrow)->ArgName("across")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same inside one surface batch, as the windows draw them.
void BM_DrawArrowBatched(benchmark::State& state) {
    drawArrows(state, true);
}
BENCHMARK(BM_DrawArrowBatched)->ArgName("across")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
