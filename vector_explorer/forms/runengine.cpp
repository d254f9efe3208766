// The run engine and the events the motion applications share.
#include "runengine.h"

#include "dirago.h"
#include "dirago/pipeline.h"
#include "platform/dialogs.h"
#include "pmenu.h"
#include "window2d.h"
#include "window3d.h"

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace dirago {

const QString MotionApplication::kTooSlowMessage = QStringLiteral(
    "The velocity and acceleration are too small. It would take too long (possibly forever) to "
    "reach the edge of the window. You cannot run this application when the velocity and "
    "acceleration are too small.");
const QString MotionApplication::kNoForceMessage = QStringLiteral(
    "The net force is too small. It would take a long time for the ball to move out of the "
    "window.");

namespace {

// The ball, 16 x 16 pixels.
constexpr int kBallPixels = 16;
// The ball is placed at most this far outside the window (pixels).
constexpr double kFarPlace = 100000;
// A step is shown for this long before the next one (seconds); waits are
// taken as done within a microsecond of it.
constexpr double kStepPause = kStepSeconds;
constexpr double kTimeSlack = 1e-6;

frmApply2d* PlaneOf(AppWindow& w) {
    return qobject_cast<frmApply2d*>(&w);
}
frmApply3d* SpaceOf(AppWindow& w) {
    return qobject_cast<frmApply3d*>(&w);
}

VectorRecord& Record(AppWindow& w, int i) {
    return w.VectorList[i - 1];
}

bool HasMotionRecords(const AppWindow& w) {
    return w.VectorCount() >= motion_record::Acceleration;
}

// A 3D tip inside the window's scale (y upward: the top is the larger).
bool InsideView(const frmApply3d& w, QPointF q) {
    const ViewScale sc = ViewScaleFor(w.View);
    return InsidePlane(q.x(), q.y(), sc.Left, sc.Right, sc.Bottom, sc.Top);
}

// The position's tip lies inside the window (the edge test of a run).
bool TipInside(AppWindow& w) {
    const VectorRecord& p = Record(w, motion_record::Position);
    if (frmApply2d* plane = PlaneOf(w))
        return InsidePlane(p.EndX, p.EndY, plane->XMin, plane->XMax, plane->YMin, plane->YMax);
    if (frmApply3d* space = SpaceOf(w)) {
        const auto q = ProjectedTip(*space, EndOf(p));
        return q && InsideView(*space, *q);
    }
    return false;
}

// The width and height of the window's visible area in world units.
std::pair<double, double> Extent(AppWindow& w) {
    if (frmApply2d* plane = PlaneOf(w))
        return {plane->XMax - plane->XMin, plane->YMax - plane->YMin};
    if (frmApply3d* space = SpaceOf(w)) {
        const ViewScale sc = ViewScaleFor(space->View);
        return {std::abs(sc.Width()), std::abs(sc.Height())};
    }
    return {0, 0};
}

void ReProject(AppWindow& w) {
    if (frmApply3d* space = SpaceOf(w)) {
        const Vector3D& vp = space->View.ViewPoint;
        space->ApplyViewPoint(vp.X, vp.Y, vp.Z);
    }
}

int PlacePixel(double v) {
    if (!std::isfinite(v)) return int(kFarPlace);
    return int(std::lround(std::clamp(v, -kFarPlace, kFarPlace)));
}

// The ball centred on the position's tip; with size, made 16 x 16 first.
// In a 3D window a tip out of view hides it.
void PlaceBall(AppWindow& w, bool size) {
    QWidget* ball = w.Shape1;
    if (!ball || !HasMotionRecords(w)) return;
    const VectorRecord& p = Record(w, motion_record::Position);
    std::optional<QPointF> at;
    // The tip is the components' point: Position Vectors keeps the
    // position at the origin, and a run draws it from there.
    if (PlaneOf(w)) {
        at = w.WorldToPixel(QPointF(p.CompX, p.CompY));
    } else if (frmApply3d* space = SpaceOf(w)) {
        if (const auto q = ProjectedTip(*space, ComponentsOf(p))) at = w.WorldToPixel(*q);
    }
    if (!at) {
        ball->hide();
        return;
    }
    if (size) ball->resize(kBallPixels, kBallPixels);
    ball->move(PlacePixel(at->x() - ball->width() / 2.0),
               PlacePixel(at->y() - ball->height() / 2.0));
    ball->show();
}

} // namespace

std::optional<QPointF> ProjectedTip(frmApply3d& window, const Vector3D& point) {
    float x = point.X, y = point.Y, z = point.Z;
    RotatePoint(window.View, x, y, z);
    VectorRecord r;
    r.EndX = x;
    r.EndY = y;
    r.EndZ = z;
    const ProjectedSegment seg = ProjectSegment(window.View, r);
    // The origin is always in view: only a whole segment has its tip in view.
    if (seg.Visibility != visibility::Whole && seg.Visibility != visibility::StartCut)
        return std::nullopt;
    return QPointF(seg.X2, seg.Y2);
}

MotionApplication::MotionApplication(int16_t mode, Motion motion)
    : ModeApplication(mode), motion_(motion) {}

void MotionApplication::Event(AppWindow& window, AppEvent code) {
    DiragoState& st = window.State();
    switch (code) {
    case AppEvent::Recalculate:
        RunEngine(window);
        break;
    case AppEvent::VectorPopup: {
        const int i = window.SelectedVector;
        if (i < 1 || i > window.VectorCount()) break;
        const VectorRecord& v = window.VectorList[i - 1];
        PMenu* menus = st.pmenu.get();
        st.DialogResult = PopupEditable(v);
        st.DialogLock = true;
        if (menus && !PopupDeletable(v)) menus->mnuVectorDelete->setEnabled(false);
        window.PopupVectorProperties();
        if (menus) menus->mnuVectorDelete->setEnabled(true);
        st.DialogResult = true;
        st.DialogLock = false;
        break;
    }
    case AppEvent::ToolButton: {
        const double tool = window.EventArg1.toDouble();
        if (tool == 1 || tool != std::floor(tool) || std::abs(tool) > 32767) {
            ModeApplication::Event(window, code);
            break;
        }
        ToolButton(window, int(tool));
        break;
    }
    case AppEvent::Activated:
        if (!PublishTools(window) && HasResetTool() && !window.Flag(winflag::Running))
            st.ToolBox.SetButtonEnabled(4, false);
        break;
    case AppEvent::MayEditVector: {
        const int i = window.EventArg1.toInt();
        if (i >= 1 && i <= window.VectorCount() && !MayEdit(window.VectorList[i - 1]))
            window.EventArg1 = -1;
        break;
    }
    case AppEvent::AfterPaint:
        if (window.Flag(winflag::Running)) DrawPath(window);
        break;
    default:
        ModeApplication::Event(window, code);
        break;
    }
}

void MotionApplication::ToolButton(AppWindow& window, int tool) {
    ToolBoxSeam& tools = window.State().ToolBox;
    QPointer<AppWindow> self(&window);
    switch (tool) {
    case 2: // Run: no tool request can come in the middle of it
        window.SetFlag(winflag::RunRequested, true);
        for (int16_t n = 1; n <= 4; ++n) tools.SetButtonEnabled(n, false);
        window.DispatchAppEvent(AppEvent::Recalculate);
        if (!self) return;
        // Reset stays disabled.
        for (int16_t n = 1; n <= 3; ++n) tools.SetButtonEnabled(n, true);
        break;
    case 3: // Step
        window.SetFlag(winflag::StepRequested, true);
        tools.SetButtonEnabled(4, true);
        window.DispatchAppEvent(AppEvent::Recalculate);
        break;
    case 4: // Reset
        window.SetFlag(winflag::ResetRequested, true);
        for (int16_t n = 1; n <= 3; ++n) tools.SetButtonEnabled(n, false);
        window.DispatchAppEvent(AppEvent::Recalculate);
        if (!self) return;
        for (int16_t n = 1; n <= 3; ++n) tools.SetButtonEnabled(n, true);
        tools.SetButtonEnabled(4, false);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the run engine

void MotionApplication::RunEngine(AppWindow& w) {
    using namespace winflag;
    if (!HasMotionRecords(w)) {
        // No motion without its three vectors: the request is dropped.
        w.SetFlag(RunRequested, false);
        w.SetFlag(StepRequested, false);
        w.SetFlag(ResetRequested, false);
        return;
    }
    const bool timeBound = motion_ == Motion::Acceleration3D;
    if (w.Flag(RunRequested)) {
        if (!w.Flag(Running)) {
            if (Refused(w)) return;
            StartRun(w);
        }
        // Steps until the edge (a run that continues single steps goes on
        // from their time), at most kMaxRunSteps in all.
        while (HasMotionRecords(w) && TipInside(w) && StepCount < kMaxRunSteps &&
               !(timeBound && double(RunTime) > kLast3DSeconds)) {
            const Went went = Step(w);
            if (went == Went::Gone) return;
            if (went == Went::Quit) break;
        }
        EndRun(w);
    } else if (w.Flag(StepRequested)) {
        if (!w.Flag(Running)) StartRun(w);
        // No edge test: single steps may carry the ball past the edge.
        const Went went = Step(w);
        if (went == Went::Gone) return;
        w.SetFlag(StepRequested, false);
        if (went == Went::Quit || StepCount >= kMaxRunSteps) EndRun(w);
    } else if (w.Flag(ResetRequested)) {
        if (w.Flag(Running))
            EndRun(w);
        else
            w.SetFlag(ResetRequested, false);
    } else {
        PlaceBall(w, true);
    }
}

bool MotionApplication::Refused(AppWindow& w) {
    const Vector3D a = ComponentsOf(Record(w, motion_record::Acceleration));
    Vector3D first = ComponentsOf(Record(w, motion_record::Velocity));
    if (motion_ == Motion::Forces2D) {
        const int r = LastOfClass(w.VectorList, motion_class::Resultant);
        first = r ? ComponentsOf(w.VectorList[r - 1]) : Vector3D{};
    }
    const auto [width, height] = Extent(w);
    if (!TooSmallToRun(first, a, width, height, motion_ == Motion::Acceleration3D)) return false;
    // Cleared before the message: a paint while it is up recalculates only.
    w.SetFlag(winflag::RunRequested, false);
    DiragoState& st = w.State();
    if (plat::Dialogs* d = st.frame.services.dialogs)
        d->MsgBox(motion_ == Motion::Forces2D ? kNoForceMessage : kTooSlowMessage,
                  plat::mb::OkOnly | plat::mb::Exclamation, st.frame.AppInfo.Title);
    return true;
}

void MotionApplication::StartRun(AppWindow& w) {
    SavedVelocity = Record(w, motion_record::Velocity);
    SavedPosition = Record(w, motion_record::Position);
    RunTime = 0;
    StepCount = 0;
    w.PositionVectors();
    w.SetFlag(winflag::PositionVectors, false);
}

MotionApplication::Went MotionApplication::Step(AppWindow& w) {
    DiragoState& st = w.State();
    frame::FrameState& fs = st.frame;
    const plat::Clock* clock = fs.services.clock;
    const double started = clock ? clock->MonotonicSeconds() : 0;

    w.SetFlag(winflag::Running, true);
    RunTime = NextRunTime(RunTime);
    ++StepCount;
    SetStatusText(st,
                  QStringLiteral("Time = ") + FormatFixed(RunTime, 2) + QStringLiteral(" seconds"));
    MoveToTime(motion_, Record(w, motion_record::Velocity), Record(w, motion_record::Position),
               Record(w, motion_record::Acceleration), SavedVelocity, SavedPosition, RunTime);
    ReProject(w);
    w.Paint();
    PlaceBall(w, false);

    // The step is shown until 50 ms have passed since it began; events run
    // meanwhile (at least once). From here on this application may be gone
    // with its window.
    QPointer<AppWindow> self(&w);
    for (;;) {
        const double left = clock ? started + kStepPause - clock->MonotonicSeconds() : kStepPause;
        const int ms = left > kTimeSlack ? int(std::ceil(left * 1000 - kTimeSlack * 1000)) : 0;
        const bool going = fs.WaitFor ? fs.WaitFor(ms) : !plat::pump::QuitRequested();
        if (!self) return Went::Gone;
        if (!going) return Went::Quit;
        if (!clock || ms == 0 || clock->MonotonicSeconds() - started >= kStepPause - kTimeSlack)
            return Went::On;
    }
}

void MotionApplication::EndRun(AppWindow& w) {
    using namespace winflag;
    if (HasMotionRecords(w)) {
        Record(w, motion_record::Velocity) = SavedVelocity;
        Record(w, motion_record::Position) = SavedPosition;
        if (motion_ == Motion::Projectile2D || motion_ == Motion::Forces2D) {
            VectorRecord& a = Record(w, motion_record::Acceleration);
            a.StartX = a.StartY = a.StartZ = 0;
            a.EndX = a.CompX;
            a.EndY = a.CompY;
            a.EndZ = a.CompZ;
        }
    }
    ReProject(w);
    w.Paint();
    PlaceBall(w, true);
    for (int f : {RunRequested, StepRequested, ResetRequested, Running}) w.SetFlag(f, false);
    w.SetFlag(PositionVectors, true);
    w.Paint();
}

// The whole path from the start to the edge, a dot of width 2 every 0.05 s
// in the colour of the initial position. A 2D path is drawn only while the
// origin is in view; a 3D path goes on while its points are in view, for at
// most 2.45 s.
void MotionApplication::DrawPath(AppWindow& w) {
    PathDots = 0;
    if (!HasMotionRecords(w)) return;
    const Vector3D p0 = ComponentsOf(SavedPosition), v0 = ComponentsOf(SavedVelocity);
    const Vector3D a = ComponentsOf(Record(w, motion_record::Acceleration));
    QVector<QPointF> dots;
    if (frmApply2d* plane = PlaneOf(w)) {
        const auto inside = [plane](double x, double y) {
            return InsidePlane(x, y, plane->XMin, plane->XMax, plane->YMin, plane->YMax);
        };
        if (!inside(0, 0)) return;
        PathDots = TracePath(motion_, p0, v0, a, false, kMaxRunSteps, [&](const Vector3D& p) {
            dots << QPointF(p.X, p.Y);
            return inside(p.X, p.Y);
        });
    } else if (frmApply3d* space = SpaceOf(w)) {
        TracePath(motion_, p0, v0, a, true, kMaxRunSteps, [&](const Vector3D& p) {
            const auto q = ProjectedTip(*space, p);
            if (!q) return false;
            dots << *q;
            return InsideView(*space, *q);
        });
        PathDots = int(dots.size());
    }
    plat::Surface& s = w.surface();
    s.DrawWidth = 2;
    s.Mode = plat::DrawMode::Copy;
    s.PSetPoints(dots,
                 plat::FromColorValue(ColorToRGB(ClassColorOf(w.State(), motion_class::Position))));
    s.DrawWidth = 1;
}

} // namespace dirago
