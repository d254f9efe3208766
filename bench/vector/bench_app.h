// What the vector program's form benchmarks share: a QApplication made on
// first use, the program state their windows open in, and the min and max
// statistics of repeated runs.
#pragma once

#include "dirago.h"
#include "platform/services.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench_vector {

// The benchmark program has no QApplication of its own: one is made on first
// use (offscreen without a display) and kept until the process ends.
inline void EnsureApp() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_vector";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // leaked on purpose
    (void)app;
}

// A program state on test services in a folder of its own, with the
// application list, the colours and the classes filled as at start-up.
// A benchmark's window is a member of the derived fixture, so it goes
// before the main form does.
struct StateFixture {
    QTemporaryDir dir;
    plat::TestServices services{dir.path()};
    frame::FrameState fs;
    dirago::DiragoState st{fs};

    StateFixture() {
        fs.services = services.get();
        dirago::InitAppList(st);
        dirago::InitFactoryColors(st);
        dirago::InitVectorClasses(st);
        st.ClassColors = st.FactoryColors;
    }
    ~StateFixture() { st.mainForm.reset(); }
    StateFixture(const StateFixture&) = delete;
    StateFixture& operator=(const StateFixture&) = delete;

    // The main form, whose ending of the program does nothing here.
    void MakeMainForm() {
        st.mainForm = std::make_unique<dirago::Dirago>(st);
        st.mainForm->EndProgram = [](int) {};
    }
};

inline double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
inline double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

} // namespace bench_vector
