// The motion applications and their run engine, in the 2D and 3D windows,
// driven through the tool-button queue with the frame's wait replaced (each
// wait advances the manual clock): Run, Step and Reset with their tool-box
// sequences, the kinematics shown, the end of a run, the too-small test, the
// bounds on steps and dots, the ball, the net force and Change Mass, the
// events of each application, and two windows running at once.
#include "app_forces2d.h"
#include "dirago_fixture.h"
#include "pmenu.h"
#include "runengine.h"
#include "window2d.h"
#include "window2d_fixture.h"
#include "window3d.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace dirago;

namespace {

// Application indexes as SelectApp leaves them.
constexpr int16_t kAcceleration2D = 2;
constexpr int16_t kAcceleration3D = 3;
constexpr int16_t kProjectile2D = 4;
constexpr int16_t kForces2D = 6;

struct Vec {
    float x, y, z;
};

// A window of one of the motion applications as New Application opens it
// (2D: 400 x 240 pixels, 4 pixels per unit, the origin at (200, 120); 3D:
// its design size), with the tool box's enabling recorded ("4-", "1+") and
// every wait recorded (in ms) and passed on the manual clock.
struct MotionFixture : DiragoFixture {
    std::unique_ptr<AppWindow> window;
    QStringList tools;
    std::vector<int> waits;
    // Called at each wait with its number (1 for the first); false ends
    // the program there.
    std::function<bool(int)> onWait;

    explicit MotionFixture(int16_t index) {
        Form();
        st.ClassColors = st.FactoryColors;
        st.pmenu = std::make_unique<PMenu>(st);
        fs.WaitFor = [this](int ms) {
            waits.push_back(ms);
            ts.clock.Advance(ms / 1000.0);
            return onWait ? onWait(int(waits.size())) : true;
        };
        st.ToolBox.PlugButtons([this](int16_t n, bool on) {
            tools << QString::number(n) + (on ? QLatin1Char('+') : QLatin1Char('-'));
        });
        window = Open(index);
    }
    ~MotionFixture() { window.reset(); }

    std::unique_ptr<AppWindow> Open(int16_t index) {
        st.DialogResult = index;
        if (DimensionOfApp(st, index) == 3) return std::make_unique<frmApply3d>(st);
        auto w = std::make_unique<frmApply2d>(st);
        w->resize(400, 240);
        w->Form_Resize();
        return w;
    }
    AppWindow& W() { return *window; }
    frmApply2d& Plane() { return static_cast<frmApply2d&>(*window); }
    static MotionApplication& App(AppWindow& w) {
        return *static_cast<MotionApplication*>(w.Application());
    }
    MotionApplication& App() { return App(*window); }
    // A click on tool n, handled by the window's next queue drain.
    static void Click(AppWindow& w, int n) {
        w.Tag += QStringLiteral("TBCLICK:%1;").arg(n);
        w.Timer1_Timer();
    }
    void Click(int n) { Click(*window, n); }
    QString Status() { return Form().lblStatus->text(); }
    // Vectors 1 to 3 from the origin to the given points.
    void SetMotion(Vec v, Vec p, Vec a) {
        const Vec ends[3] = {v, p, a};
        for (int i = 0; i < 3; ++i) {
            VectorRecord& r = window->VectorList[i];
            r = MakeVectorRecord(0, 0, 0, ends[i].x, ends[i].y, ends[i].z, r.Class);
        }
    }
    int MessagesAsked() const {
        int n = 0;
        for (const auto& a : ts.dialogs.asked) n += a.kind == plat::ScriptedDialogs::Kind::MsgBox;
        return n;
    }
};

void ExpectEnds(const VectorRecord& v, Vec start, Vec end) {
    EXPECT_NEAR(v.StartX, start.x, 1e-4);
    EXPECT_NEAR(v.StartY, start.y, 1e-4);
    EXPECT_NEAR(v.StartZ, start.z, 1e-4);
    EXPECT_NEAR(v.EndX, end.x, 1e-4);
    EXPECT_NEAR(v.EndY, end.y, 1e-4);
    EXPECT_NEAR(v.EndZ, end.z, 1e-4);
}

// The opening vectors of the 2D motions (the acceleration -9.8 as -10).
void ExpectOpening2D(const AppWindow& w) {
    ExpectEnds(w.VectorList[0], {0, 0, 0}, {5, 5, 0});
    ExpectEnds(w.VectorList[1], {0, 0, 0}, {5, 0, 0});
    ExpectEnds(w.VectorList[2], {0, 0, 0}, {0, -10, 0});
    EXPECT_FLOAT_EQ(w.VectorList[0].Magnitude, std::sqrt(50.0f));
    EXPECT_FLOAT_EQ(w.VectorList[1].Magnitude, 5);
}

bool Idle(const AppWindow& w) {
    using namespace winflag;
    return !w.Flag(RunRequested) && !w.Flag(StepRequested) && !w.Flag(ResetRequested) &&
           !w.Flag(Running) && w.Flag(PositionVectors);
}

// The ball's place as the centre of its 16 x 16 square, in pixels.
QRect BallAt(QPointF centre) {
    return QRect(int(std::lround(centre.x() - 8)), int(std::lround(centre.y() - 8)), 16, 16);
}

} // namespace

// Acceleration - 2D as opened, V (5, 5), P (5, 0), A (0, -10): the first
// step at 0.05 s with the ball at (5.25, 0.2375), the path dotted in, then
// Run carries on from there to the edge (Y below -30 at 3.05 s, the 61st
// step), each step shown for 50 ms, and the run ends with V and P back.
TEST(MotionRuns, StepThenRunToTheEdge) {
    MotionFixture f(kAcceleration2D);
    frmApply2d& w = f.Plane();
    ExpectOpening2D(w);
    EXPECT_FALSE(w.Shape1->isHidden());
    EXPECT_EQ(w.Shape1->geometry(), BallAt(w.WorldToPixel({5, 0})));

    f.Click(3);
    EXPECT_EQ(f.Status(), "  Time = 0.05 seconds");
    EXPECT_EQ(f.tools, QStringList({"4+"}));
    EXPECT_EQ(f.waits, std::vector<int>({50}));
    EXPECT_TRUE(w.Flag(winflag::Running));
    EXPECT_FALSE(w.Flag(winflag::StepRequested));
    EXPECT_FALSE(w.Flag(winflag::PositionVectors));
    ExpectEnds(w.VectorList[1], {0, 0, 0}, {5.25f, 0.2375f, 0});
    // The velocity (5, 4.5) drawn from the ball; the acceleration stays.
    ExpectEnds(w.VectorList[0], {5.25f, 0.2375f, 0}, {10.25f, 4.7375f, 0});
    ExpectEnds(w.VectorList[2], {0, 0, 0}, {0, -10, 0});
    EXPECT_EQ(w.Shape1->geometry(), BallAt(w.WorldToPixel({5.25f, 0.2375f})));
    // The whole path to the edge, a dot every 0.05 s in the position's
    // colour: at s = 2 the ball passes (15, -10).
    EXPECT_EQ(f.App().PathDots, 61);
    const QRgb green = plat::FromColorValue(ColorToRGB(ClassColorOf(f.st, 4)));
    EXPECT_EQ(w.surface().Point(15, -10), green);
    // A paint while stepping recalculates nothing and waits for nothing.
    w.Paint();
    EXPECT_EQ(f.waits.size(), 1u);
    ExpectEnds(w.VectorList[1], {0, 0, 0}, {5.25f, 0.2375f, 0});
    EXPECT_TRUE(w.Form_QueryUnload()) << "a stepped run is in progress";

    QStringList statuses;
    f.tools.clear();
    f.onWait = [&](int) { return statuses << f.Status(), true; };
    f.Click(2);
    EXPECT_EQ(statuses.value(0), "  Time = 0.10 seconds");
    EXPECT_EQ(statuses.size(), 60);
    EXPECT_EQ(f.Status(), "  Time = 3.05 seconds");
    EXPECT_EQ(f.App().StepCount, 61);
    EXPECT_EQ(f.waits, std::vector<int>(61, 50));
    EXPECT_EQ(f.tools, QStringList({"1-", "2-", "3-", "4-", "1+", "2+", "3+"}));
    ExpectOpening2D(w);
    EXPECT_TRUE(Idle(w));
    EXPECT_EQ(w.Shape1->geometry(), BallAt(w.WorldToPixel({5, 0})));
    EXPECT_EQ(w.surface().Point(15, -10), plat::RGB(255, 255, 255)) << "no path after the run";
    EXPECT_FALSE(w.Form_QueryUnload());
    EXPECT_TRUE(w.Tag.isEmpty());
}

// The tool sequences of Acceleration - 2D and what each leaves.
TEST(MotionRuns, RunStepAndReset) {
    struct Row {
        const char* name;
        std::vector<int> clicks;
        const char* status;
        int steps; // of the run, when it ended
        int waits;
        QStringList tools; // the tool box's enabling, in order
        bool running;
    } rows[] = {
        {"Run from the start",
         {2},
         "Time = 3.05 seconds",
         61,
         61,
         {"1-", "2-", "3-", "4-", "1+", "2+", "3+"},
         false},
        {"Step three times, then Run from 0.15 s",
         {3, 3, 3, 2},
         "Time = 3.05 seconds",
         61,
         61,
         {"4+", "4+", "4+", "1-", "2-", "3-", "4-", "1+", "2+", "3+"},
         false},
        {"Step three times, then Reset",
         {3, 3, 3, 4},
         "Time = 0.15 seconds",
         3,
         3,
         {"4+", "4+", "4+", "1-", "2-", "3-", "1+", "2+", "3+", "4-"},
         false},
        {"Reset with no run in progress changes nothing",
         {4},
         "",
         0,
         0,
         {"1-", "2-", "3-", "1+", "2+", "3+", "4-"},
         false},
        {"Step twice: the run stays in progress",
         {3, 3},
         "Time = 0.10 seconds",
         2,
         2,
         {"4+", "4+"},
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MotionFixture f(kAcceleration2D);
        SetStatusText(f.st, QString());
        for (int c : r.clicks) f.Click(c);
        EXPECT_EQ(f.Status(), QStringLiteral("  ") + r.status);
        EXPECT_EQ(f.App().StepCount, r.steps);
        EXPECT_EQ(int(f.waits.size()), r.waits);
        EXPECT_EQ(f.tools, r.tools);
        EXPECT_EQ(f.W().Flag(winflag::Running), r.running);
        if (!r.running) {
            ExpectOpening2D(f.W());
            EXPECT_TRUE(Idle(f.W()));
            EXPECT_FALSE(f.W().Form_QueryUnload()) << "the window can be closed";
        }
        EXPECT_EQ(f.MessagesAsked(), 0);
    }
}

// The 3D run in a window of its design size: the projected ball stays in
// the window, so the run takes 49 steps and ends at 2.45 s; the Z motion
// counts in the too-small test.
TEST(MotionRuns, Acceleration3D) {
    struct Row {
        const char* name;
        std::optional<std::array<Vec, 3>> motion; // V, P, A; empty: as opened
        int steps;
        const char* status;
        bool refused;
    } rows[] = {
        {"as opened", {}, 49, "Time = 2.45 seconds", false},
        {"a pure Z motion runs", std::array<Vec, 3>{{{0, 0, 5}, {5, 0, 0}, {0, 0, 0}}}, 49,
         "Time = 2.45 seconds", false},
        {"no motion is refused", std::array<Vec, 3>{{{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}}, 0, "",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MotionFixture f(kAcceleration3D);
        auto& w = static_cast<frmApply3d&>(f.W());
        EXPECT_EQ(w.size(), w.sizeHint());
        if (r.motion) f.SetMotion((*r.motion)[0], (*r.motion)[1], (*r.motion)[2]);
        const std::vector<VectorRecord> before(w.VectorList.cbegin(), w.VectorList.cend());
        SetStatusText(f.st, QString());
        int pathDots = 0;
        f.onWait = [&](int) { return pathDots = f.App().PathDots, true; };
        f.Click(2);
        EXPECT_EQ(f.App().StepCount, r.steps);
        EXPECT_EQ(int(f.waits.size()), r.steps);
        EXPECT_EQ(f.Status(), QStringLiteral("  ") + r.status);
        if (r.steps) {
            EXPECT_EQ(pathDots, 49) << "the path to 2.45 s";
        }
        ASSERT_EQ(f.MessagesAsked(), r.refused ? 1 : 0);
        if (r.refused) {
            EXPECT_EQ(f.ts.dialogs.asked.back().prompt, MotionApplication::kTooSlowMessage);
            EXPECT_EQ(f.ts.dialogs.asked.back().style, 48);
        }
        EXPECT_TRUE(Idle(w));
        for (int i = 0; i < 3; ++i) {
            ExpectEnds(w.VectorList[i], {before[i].StartX, before[i].StartY, before[i].StartZ},
                       {before[i].EndX, before[i].EndY, before[i].EndZ});
            EXPECT_EQ(w.VectorList[i].Magnitude, before[i].Magnitude);
        }
        // The ball on the projected tip of the position.
        const auto tip = ProjectedTip(w, EndOf(w.VectorList[1]));
        ASSERT_TRUE(tip);
        EXPECT_EQ(w.Shape1->geometry(), BallAt(w.WorldToPixel(*tip)));
    }
}

// Runs that cannot reach the edge: refused when nothing moves; a zero
// motion stepped (the too-small test is not made) draws its path up to the
// bound and returns at once; a Run that continues it ends after 2000 steps
// in all, as at the edge; the program ending ends a run at once.
TEST(MotionRuns, BoundsAndRefusals) {
    struct Row {
        const char* name;
        int16_t app;
        bool stillBall; // V and A of 0 (otherwise as opened)
        bool offOrigin; // a window beside the origin: no path is drawn
        std::vector<int> clicks;
        int endAtWait; // the program ends at this wait (0: never)
        int steps;
        int pathDots; // the last paint's, while running
        const char* message;
        bool running;
    } rows[] = {
        {"no velocity and no acceleration: Run is refused",
         kAcceleration2D,
         true,
         false,
         {2},
         0,
         0,
         0,
         "The velocity and acceleration are too small.",
         false},
        {"Projectile Motion too",
         kProjectile2D,
         true,
         false,
         {2},
         0,
         0,
         0,
         "The velocity and acceleration are too small.",
         false},
        {"Forces - 2D as opened: no net force",
         kForces2D,
         false,
         false,
         {3},
         0,
         0,
         0,
         "The net force is too small.",
         false},
        {"a zero motion stepped: the path stops at its bound",
         kAcceleration2D,
         true,
         false,
         {3},
         0,
         1,
         kMaxRunSteps,
         nullptr,
         true},
        {"a Run that continues it ends at the step bound",
         kAcceleration2D,
         true,
         true,
         {3, 2},
         0,
         kMaxRunSteps,
         0,
         nullptr,
         false},
        {"the program ends during a run",
         kAcceleration2D,
         false,
         false,
         {2},
         3,
         3,
         61,
         nullptr,
         false},
        {"the program ends during a step",
         kProjectile2D,
         false,
         false,
         {3},
         1,
         1,
         61,
         nullptr,
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MotionFixture f(r.app);
        frmApply2d& w = f.Plane();
        if (r.stillBall) f.SetMotion({0, 0, 0}, {5, 0, 0}, {0, 0, 0});
        if (r.offOrigin) {
            // No path, and (a step beyond the range) no ticks: 2000 cheap paints.
            w.XMin = 2;
            w.XMax = 102;
            w.XStep = 1000;
            w.Paint();
        }
        const std::vector<VectorRecord> before(w.VectorList.cbegin(), w.VectorList.cend());
        int dots = -1;
        f.onWait = [&](int n) {
            dots = f.App().PathDots;
            return n != r.endAtWait;
        };
        for (int c : r.clicks) f.Click(c);
        EXPECT_EQ(f.App().StepCount, r.steps);
        if (r.steps) {
            EXPECT_EQ(dots, r.pathDots);
        }
        ASSERT_EQ(f.MessagesAsked(), r.message ? 1 : 0);
        if (r.message) {
            EXPECT_TRUE(f.ts.dialogs.asked.back().prompt.startsWith(r.message));
            EXPECT_EQ(f.ts.dialogs.asked.back().title, "Dirago for Windows");
        }
        EXPECT_EQ(w.Flag(winflag::Running), r.running);
        EXPECT_FALSE(w.Flag(winflag::RunRequested));
        if (!r.running) {
            EXPECT_TRUE(Idle(w));
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(w.VectorList[i].EndX, before[size_t(i)].EndX);
                EXPECT_EQ(w.VectorList[i].EndY, before[size_t(i)].EndY);
            }
        }
    }
}

// Events 2, 3, 4, 6, 7, 8 and 10 of each application: the vector popup's
// switches while it is up, Position Vectors locked in the graph popup, the
// tools, Reset disabled on activation, the classes offered, the vectors the
// mouse may not edit, a drawn vector's class.
TEST(MotionApplications, EventRows) {
    struct Popup {
        bool editable, locked, deletable;
    };
    struct Row {
        const char* name;
        int16_t app;
        QStringList tools;
        // Per vector 1..3 and, for Forces, a force (4) and the resultant.
        std::vector<std::pair<int16_t, Popup>> popups; // class, what the popup showed
        std::vector<int16_t> refusedClasses;           // event 8
        std::vector<int16_t> offered;                  // event 7
        bool resetDisabledOnActivation;
        int16_t drawnClass; // event 10 on a new last vector of class 1
    } rows[] = {
        {"Acceleration - 2D",
         kAcceleration2D,
         {"Axis Properties", "Run", "Step", "Reset"},
         {{3, {true, true, false}}, {4, {true, true, false}}, {5, {true, true, false}}},
         {},
         {},
         true,
         1},
        {"Acceleration - 3D",
         kAcceleration3D,
         {"Axis Properties", "Run", "Step", "Reset"},
         {{3, {true, true, false}}, {4, {true, true, false}}, {5, {true, true, false}}},
         {},
         {},
         true,
         1},
        {"Projectile Motion - 2D: the acceleration read-only and not dragged",
         kProjectile2D,
         {"Axis Properties", "Run", "Step", "Reset"},
         {{3, {true, true, false}}, {4, {true, true, false}}, {5, {false, true, false}}},
         {5},
         {},
         true,
         1},
        {"Forces - 2D: only a force is deleted; the results are not dragged",
         kForces2D,
         {"Axis Properties", "Change Mass", "Run"},
         {{3, {true, true, false}},
          {4, {true, true, false}},
          {5, {true, true, false}},
          {9, {true, true, true}},
          {2, {true, true, false}}},
         {2, 5},
         {9},
         false,
         9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MotionFixture f(r.app);
        AppWindow& w = f.W();
        PMenu& pm = *f.st.pmenu;
        // Event 6 (the Load's activation published the list).
        EXPECT_EQ(f.st.ToolButtonCaptions, r.tools);
        f.tools.clear();
        w.Form_Activate();
        EXPECT_EQ(f.tools, r.resetDisabledOnActivation ? QStringList{"4-"} : QStringList{});
        // Event 7.
        w.DispatchAppEvent(AppEvent::AllowedClasses);
        for (int16_t c = 1; c <= 10; ++c)
            EXPECT_EQ(f.st.AllowedClasses.value(c - 1),
                      std::find(r.offered.begin(), r.offered.end(), c) != r.offered.end())
                << "class " << c;
        // Event 2 for each vector, through the real popup.
        if (r.app == kForces2D) {
            w.VectorList.insert(3, MakeVectorRecord(0, 0, 0, 10, 0, 0, 9));
            w.Paint(); // the resultant follows: the fifth vector
        }
        for (size_t i = 0; i < r.popups.size(); ++i) {
            SCOPED_TRACE(i + 1);
            ASSERT_EQ(w.VectorList[int(i)].Class, r.popups[i].first);
            Popup seen{};
            PopupCloser closer;
            closer.act = [&](QMenu* m) {
                seen = {IsTrue(f.st.DialogResult), f.st.DialogLock,
                        pm.mnuVectorDelete->isEnabled()};
                m->close();
            };
            ASSERT_TRUE(w.RunVectorPopup(int(i) + 1, 1, 1));
            EXPECT_EQ(closer.seen, QStringList({"mnuVectorProp"}));
            EXPECT_EQ(seen.editable, r.popups[i].second.editable);
            EXPECT_EQ(seen.locked, r.popups[i].second.locked);
            EXPECT_EQ(seen.deletable, r.popups[i].second.deletable);
            EXPECT_TRUE(IsTrue(f.st.DialogResult));
            EXPECT_FALSE(f.st.DialogLock);
            EXPECT_TRUE(pm.mnuVectorDelete->isEnabled());
        }
        // Event 3: Position Vectors cannot be switched off.
        {
            bool positionEnabled = true;
            PopupCloser closer;
            closer.act = [&](QMenu* m) {
                positionEnabled = pm.mnuPositionV->isEnabled();
                m->close();
            };
            w.ShowGraphMenu(0, 0);
            EXPECT_EQ(closer.seen, QStringList({"mnuGraphProperties"}));
            EXPECT_FALSE(positionEnabled);
            EXPECT_TRUE(pm.mnuPositionV->isEnabled());
            EXPECT_TRUE(w.Flag(winflag::PositionVectors));
        }
        // Event 8 for every class.
        for (int16_t c = 1; c <= 10; ++c) {
            w.VectorList[0].Class = c;
            w.EventArg1 = 1;
            w.DispatchAppEvent(AppEvent::MayEditVector);
            const bool refused = std::find(r.refusedClasses.begin(), r.refusedClasses.end(), c) !=
                                 r.refusedClasses.end();
            EXPECT_EQ(w.EventArg1, QVariant(refused ? -1 : 1)) << "class " << c;
        }
        // Event 10.
        w.VectorList << MakeVectorRecord(0, 0, 0, 3, 4, 0, 1);
        w.DispatchAppEvent(AppEvent::VectorDrawn);
        EXPECT_EQ(w.VectorList.last().Class, r.drawnClass);
    }
}

// Forces - 2D: one force (10, 0) gives the resultant and the acceleration
// (10, 0) at the next paint; with mass 2 the acceleration is (5, 0), and
// the run goes on to the edge with the acceleration drawn from the ball.
TEST(MotionApplications, ForcesResultantAndMass) {
    MotionFixture f(kForces2D);
    frmApply2d& w = f.Plane();
    auto& app = static_cast<AppForces2D&>(f.App());
    ASSERT_EQ(w.VectorCount(), 4);
    ExpectEnds(w.VectorList[3], {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(w.VectorList[3].Class, 2);
    EXPECT_EQ(app.Mass, 1);

    w.VectorList << MakeVectorRecord(0, 0, 0, 10, 0, 0, 9);
    w.Paint();
    ASSERT_EQ(w.VectorCount(), 5);
    ExpectEnds(w.VectorList[3], {0, 0, 0}, {10, 0, 0});
    EXPECT_FLOAT_EQ(w.VectorList[3].Magnitude, 10);
    ExpectEnds(w.VectorList[2], {0, 0, 0}, {10, 0, 0});

    f.ts.dialogs.Extended(1, "2");
    f.Click(2);
    EXPECT_EQ(app.Mass, 2);
    {
        SCOPED_TRACE("until the next paint");
        ExpectEnds(w.VectorList[2], {0, 0, 0}, {10, 0, 0});
    }
    w.Paint();
    ExpectEnds(w.VectorList[2], {0, 0, 0}, {5, 0, 0});
    EXPECT_FLOAT_EQ(w.VectorList[2].Magnitude, 5);

    // Run: Px = 5 + 5 t + 2.5 t^2 passes 50 first, at 3.40 s (the 68th
    // step; 49.8 at 3.35 s); the acceleration is drawn from the ball
    // meanwhile.
    f.tools.clear();
    bool accelFromBall = false;
    f.onWait = [&](int n) {
        if (n == 1)
            accelFromBall = w.VectorList[2].StartX == w.VectorList[1].EndX &&
                            w.VectorList[2].StartY == w.VectorList[1].EndY;
        return true;
    };
    f.Click(3);
    EXPECT_TRUE(accelFromBall);
    EXPECT_EQ(f.App().StepCount, 68);
    EXPECT_EQ(f.Status(), "  Time = 3.40 seconds");
    EXPECT_EQ(f.tools, QStringList({"1-", "2-", "3-", "1+", "2+", "3+"}));
    ExpectEnds(w.VectorList[0], {0, 0, 0}, {5, 5, 0});
    ExpectEnds(w.VectorList[1], {0, 0, 0}, {5, 0, 0});
    ExpectEnds(w.VectorList[2], {0, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(Idle(w));
}

// Change Mass: the prompt shows the current mass; 0 (or less) shows the
// message and asks again; a number is rounded (halves to even); a text that
// is no number, a number beyond 16 bits, or Cancel leave the mass.
TEST(MotionApplications, ChangeMass) {
    struct Answer {
        int button;
        const char* text;
    };
    struct Row {
        const char* name;
        std::vector<Answer> answers;
        int16_t mass;
        int messages;
    } rows[] = {
        {"2.5 gives 2", {{1, "2.5"}}, 2, 0},
        {"3.5 gives 4", {{1, "3.5"}}, 4, 0},
        {"0 asks again, then 7", {{1, "0"}, {1, "7"}}, 7, 1},
        {"-2 and 0 ask again, then Cancel", {{1, "-2"}, {1, "0"}, {2, "9"}}, 3, 2},
        {"abc leaves the mass", {{1, "abc"}}, 3, 0},
        {"an empty text leaves the mass", {{1, ""}}, 3, 0},
        {"40000 is beyond 16 bits", {{1, "40000"}}, 3, 0},
        {"Cancel leaves the mass", {{2, "5"}}, 3, 0},
        {"the box closed by the program ending", {{0, "5"}}, 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MotionFixture f(kForces2D);
        auto& app = static_cast<AppForces2D&>(f.App());
        app.Mass = 3;
        for (const Answer& a : r.answers) {
            f.ts.dialogs.Extended(a.button, a.text);
            if (QByteArray(a.text) == "0" || QByteArray(a.text) == "-2") f.ts.dialogs.Button(1);
        }
        f.Click(2);
        EXPECT_EQ(app.Mass, r.mass);
        EXPECT_TRUE(f.ts.dialogs.answers.empty());
        int prompts = 0, messages = 0;
        for (const auto& a : f.ts.dialogs.asked) {
            if (a.kind == plat::ScriptedDialogs::Kind::Extended) {
                EXPECT_EQ(a.prompt, "Enter the new mass of the object (kg):");
                EXPECT_EQ(a.title, "Enter new mass");
                EXPECT_TRUE(a.extended.showInput);
                EXPECT_EQ(a.extended.buttonCount, 2);
                EXPECT_EQ(a.extended.captions[0], "&OK");
                EXPECT_EQ(a.extended.captions[1], "&Cancel");
                EXPECT_EQ(a.defaultText, "3");
                ++prompts;
            } else {
                EXPECT_EQ(a.prompt, "The mass of the object must be greater than 0 kg!!");
                EXPECT_EQ(a.style, 48);
                ++messages;
            }
        }
        EXPECT_EQ(prompts, int(r.answers.size()));
        EXPECT_EQ(messages, r.messages);
    }
}

// A run started in a second window while the first waits in its run loop:
// the second runs to its end inside the first one's wait, then the first
// goes on to its own end; a click queued for the first window meanwhile is
// dropped with its queue.
TEST(MotionRuns, TwoWindowsRunning) {
    MotionFixture f(kAcceleration2D);
    std::unique_ptr<AppWindow> second = f.Open(kProjectile2D);
    AppWindow& first = f.W();
    int nestedSteps = -1;
    f.onWait = [&](int n) {
        if (n == 1) {
            first.Tag += QStringLiteral("TBCLICK:3;");
            MotionFixture::Click(*second, 2);
            nestedSteps = int(f.waits.size()) - 1;
        }
        return true;
    };
    f.Click(2);
    EXPECT_EQ(nestedSteps, 61) << "the second window ran to its edge inside the first one's wait";
    EXPECT_EQ(MotionFixture::App(first).StepCount, 61);
    EXPECT_EQ(MotionFixture::App(*second).StepCount, 61);
    EXPECT_EQ(f.waits.size(), 122u);
    for (AppWindow* w : {&first, second.get()}) {
        ExpectOpening2D(*w);
        EXPECT_TRUE(Idle(*w));
        EXPECT_TRUE(w->Tag.isEmpty());
    }
    // The dropped Step never ran.
    EXPECT_FALSE(first.Flag(winflag::Running));
    second.reset();
}
