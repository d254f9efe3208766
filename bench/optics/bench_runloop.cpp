// Benchmarks of the Experimenter's run loop.
//
// BM_RunLoopLogging: a run of 30,000 iterations (normal speed) in a reflective
// border around the workspace, so that the beam never leaves, once without
// and once with the run log (one "To" key per step). The clearing question at
// every 240th step is answered No; both runs show the same status texts on a
// label. Counter "ratio": logged time / unlogged time (median of the pairs).
//
// BM_RunLoopIdleWait: the run loop waiting for Go for 2 seconds; counter
// "cpu_percent": the process's user and system time over that wall time.
#include "experimenter.h"
#include "frame/state.h"
#include "gowindow.h"
#include "optics/workbench.h"
#include "platform/process.h"
#include "platform/pump.h"
#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kIterations = 30000;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One Experimenter with scripted services, a reflective border and a status label.
struct RunBench {
    QTemporaryDir dir;
    plat::TestServices services{dir.path()};
    frame::FrameState fs;
    optics::Workbench wb{fs};
    QLabel label;
    QObject context;
    std::unique_ptr<optics::Experimenter> exp;
    // Called when the run loop starts to wait for a command.
    std::function<void()> onWait;
    int steps = 0; // iterations shown in the status line

    RunBench() {
        fs.services = services.get();
        wb.Links.SetPointer = [](plat::Pointer) {};
        optics::ExperimenterHost host;
        host.SetStatusText = [this](const QString& t) {
            label.setText(t);
            if (t.startsWith(QStringLiteral("Running Experiment... Press"))) ++steps;
            if (t == QStringLiteral("Running Experiment...") && onWait) {
                auto f = std::move(onWait);
                onWait = {};
                QTimer::singleShot(0, &context, f);
            }
        };
        exp = std::make_unique<optics::Experimenter>(wb, host);
        exp->Form_Load();
        const int w = exp->surface().PixelWidth(), h = exp->surface().PixelHeight();
        const std::vector<optics::SinglePoint> border{
            {0, 0}, {float(w - 1), 0}, {float(w - 1), float(h - 1)}, {0, float(h - 1)}};
        wb.AppendObject(optics::SceneKind::Experimenter, optics::MakeObject(border, 0, "Border"));
        optics::RedrawScene(wb, exp->surface(), optics::SceneKind::Experimenter);
    }

    // Places a horizontal ray; the run loop then runs inside the second click.
    // It bounces between the left and right border for ever.
    void PlaceRay() {
        exp->ToolbarRun();
        exp->Form_MouseUp(1, 0, 100, 100);
        exp->Form_MouseUp(1, 0, 110, 100);
    }

    // One run of kIterations steps; seconds of wall time.
    double Run(bool logged) {
        plat::ScriptedDialogs& d = services.dialogs;
        d.asked.clear();
        wb.SaveExInfo = logged ? 1 : 0;
        onWait = [this, logged, &d] {
            if (logged) {
                d.File(QDir(dir.path()).filePath("run.exp"));
                d.Extended(1, "Experiment1");
                d.Button(plat::mb::IdNo); // no game support
            }
            for (int i = 0; i < kIterations / 240; ++i) d.Button(plat::mb::IdNo);
            onWait = [this] { exp->RunWindow().cmdStop_Click(); };
            wb.RunIterations = kIterations;
            wb.RunCommand = 1;
        };
        steps = 0;
        const auto t0 = Clock::now();
        PlaceRay();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

bool HaveWidgets(benchmark::State& state) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    state.SkipWithError("the Experimenter needs a QApplication");
    return false;
}

void BM_RunLoopLogging(benchmark::State& state) {
    if (!HaveWidgets(state)) return;
    RunBench b;
    std::vector<double> plain, logged;
    for (auto _ : state) {
        plain.push_back(b.Run(false));
        logged.push_back(b.Run(true));
        state.SetIterationTime(plain.back() + logged.back());
        if (b.steps != kIterations || b.wb.HitCount != kIterations) {
            state.SkipWithError("the run did not make all its steps");
            return;
        }
    }
    state.counters["plain_ms"] = Median(plain) * 1e3;
    state.counters["logged_ms"] = Median(logged) * 1e3;
    state.counters["ratio"] = Median(logged) / Median(plain);
}
BENCHMARK(BM_RunLoopLogging)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RunLoopIdleWait(benchmark::State& state) {
    if (!HaveWidgets(state)) return;
    RunBench b;
    for (auto _ : state) {
        double cpu0 = 0, t0 = 0, cpu = 0, wall = 0;
        b.onWait = [&] {
            // The loop is now waiting for Go; Stop ends it after 2 s.
            cpu0 = CpuSeconds();
            t0 = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
            QTimer::singleShot(2000, &b.context, [&] {
                cpu = CpuSeconds() - cpu0;
                wall = std::chrono::duration<double>(Clock::now().time_since_epoch()).count() - t0;
                b.exp->RunWindow().cmdStop_Click();
            });
        };
        b.PlaceRay();
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100 * cpu / wall;
    }
}
BENCHMARK(BM_RunLoopIdleWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
