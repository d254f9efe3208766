// The simulator's procedures on its state.
#include "orvane/simulation.h"

#include "platform/numbers.h"
#include "platform/process.h"
#include "platform/surface.h"

#include <cmath>
#include <cstdint>

namespace orvane {

namespace {

// A world coordinate in whole million km (16-bit, halves to even).
int16_t Whole(float v) {
    return plat::RoundClampInt16(v);
}

Projected ProjectPoint(const Simulation& s, int k, int n) {
    return ViewTransform(s, Whole(s.OrbitX[k][n]), Whole(s.OrbitY[k][n]), Whole(s.OrbitZ[k][n]));
}

// Pixels from the centre of a projected point.
double PixelsFromCentre(const Simulation& s, const Projected& p) {
    return double(s.CurScale) * std::sqrt(double(p.X) * p.X + double(p.Y) * p.Y);
}

} // namespace

void StartModel(Simulation& s) {
    InitPlanets(s.Planets);
    DerivePlanetConstants(s.Planets);
    PrecomputeOrbits(s);
}

void PrecomputeOrbits(Simulation& s) {
    s.OrbitX = {};
    s.OrbitY = {};
    s.OrbitZ = {};
    for (int n = 0; n < PlanetCount; ++n) PrecomputeOrbit(s, n);
}

void PrecomputeOrbit(Simulation& s, int n) {
    const PlanetRecord& p = s.Planets[n];
    int count = 0;
    // The angle is held in double and compared with the end after each addition.
    for (double theta = 0; theta <= TwoPI; theta += 0.1) {
        const float t = float(theta);
        const Position pos = PlanetPosition(p, float(OrbitRadius(p, t)), t);
        ++count;
        s.OrbitX[count][n] = pos.X;
        s.OrbitY[count][n] = pos.Y;
        s.OrbitZ[count][n] = pos.Z;
    }
}

float ViewScale(int screenHeight, float a) {
    return float(1.35 * (screenHeight - 20) / (2.01807491038457 * double(a)));
}

float ScaleOfView(const Simulation& s) {
    return s.ViewMode == OuterView ? s.OuterScale : s.InnerScale;
}

bool ComputeViewMatrix(Simulation& s) {
    return ComputeViewMatrix(s.View, s.ViewPoint);
}

Projected ViewTransform(const Simulation& s, int16_t x, int16_t y, int16_t z) {
    return ViewTransform(s.View, x, y, z);
}

void MovePlanet(Simulation& s, int n, PlanetShape* shape, int halfSize, int16_t days) {
    PlanetRecord& p = s.Planets[n];
    double rate = AngularRate(p, p.Theta);
    if (s.ViewMode == OuterView) rate *= OuterStepDays;
    // One explicit step, the rate taken at its start.
    const double theta = double(p.Theta) + days * (rate / DaysPerYear);
    p.Theta = NormalizedAngle(theta);
    if (!shape) return;
    const float t = float(theta);
    const Position pos = PlanetPosition(p, float(OrbitRadius(p, t)), t);
    const Projected v = ViewTransform(s, Whole(pos.X), Whole(pos.Y), Whole(pos.Z));
    // Behind the Sun disc: hidden.
    if (v.Depth < 0 && PixelsFromCentre(s, v) <= SunRadius + halfSize) {
        shape->SetVisible(false);
        return;
    }
    if (!shape->Visible() && !s.ShapesHeld && n != s.MovingPlanet) shape->SetVisible(true);
    shape->Move(float(double(s.CurScale) * v.X - halfSize),
                float(double(s.CurScale) * v.Y + halfSize));
}

void MovePlanetsOfView(Simulation& s, int16_t days) {
    for (int n = 0; n < PlanetCount; ++n)
        if (InView(s.ViewMode, n)) MovePlanet(s, n, s.Shapes[n], ShapeHalfSize[n], days);
}

void ShowShapesOfView(Simulation& s) {
    for (int n = 0; n < PlanetCount; ++n)
        if (s.Shapes[n]) s.Shapes[n]->SetVisible(InView(s.ViewMode, n));
}

void HideAllShapes(Simulation& s) {
    for (PlanetShape* shape : s.Shapes)
        if (shape) shape->SetVisible(false);
}

void DrawSun(plat::Surface& surface) {
    surface.FillColor = SunColor;
    surface.Fill = plat::FillStyle::Solid;
    surface.Circle(0, 0, SunRadius, SunColor);
}

void DrawOrbit(Simulation& s, int n, QRgb color) {
    if (!s.Surface) return;
    plat::Surface& surface = *s.Surface;
    const double scale = s.CurScale;
    auto hidden = [&](const Projected& newer, const Projected& older) {
        return newer.Depth < 0 &&
               (PixelsFromCentre(s, newer) <= SunRadius || PixelsFromCentre(s, older) <= SunRadius);
    };
    auto segment = [&](const Projected& newer, const Projected& older) {
        if (hidden(newer, older)) return;
        surface.Line(scale * newer.X, scale * newer.Y, scale * older.X, scale * older.Y, color);
    };
    const Projected first = ProjectPoint(s, 1, n);
    Projected previous = first;
    for (int k = 2; k <= 62; ++k) {
        const Projected point = ProjectPoint(s, k, n);
        segment(point, previous);
        previous = point;
    }
    // The closing segment, from point 1 to point 62.
    segment(first, previous);
}

void DrawOrbits(Simulation& s) {
    if (!s.Surface) return;
    for (int n = 0; n < PlanetCount; ++n)
        if (InView(s.ViewMode, n)) DrawOrbit(s, n, PlanetColor[n]);
    if (!s.Random) return;
    // The time of day in milliseconds mixed into the running sequence: every
    // redraw has a new pattern, also two within one millisecond.
    if (s.Clock) s.Random->MixIn(*s.Clock);
    plat::Surface& surface = *s.Surface;
    const double w = surface.ScaleWidth(), h = surface.ScaleHeight();
    for (int i = 0; i < StarCount; ++i) {
        const double r1 = s.Random->Next();
        const double r2 = s.Random->Next();
        surface.PSet(w * r1 - w / 2, h * r2 - h / 2, StarColor);
    }
}

void RedrawView(Simulation& s) {
    if (!s.Surface) return;
    // The orbits and the stars through one painter.
    const plat::Surface::Batch batch(*s.Surface);
    s.Surface->Cls();
    DrawSun(*s.Surface);
    DrawOrbits(s);
}

void ResetView(Simulation& s) {
    if (s.Surface) {
        s.Surface->Cls();
        DrawSun(*s.Surface);
    }
    s.ViewPoint = DefaultViewPoint;
    if (s.ShowViewPoint) s.ShowViewPoint();
    s.DaysAfterEpoch = 0;
    s.CurDay = EpochDate.Day;
    s.CurMonth = EpochDate.Month;
    s.CurYear = EpochDate.Year;
    if (s.ShowDate) s.ShowDate();
    for (PlanetRecord& p : s.Planets) p.Theta = p.Theta0;
    ShowShapesOfView(s);
    s.CurScale = ScaleOfView(s);
    ComputeViewMatrix(s);
    DrawOrbits(s);
    MovePlanetsOfView(s, 0);
    NoteChange(s);
}

CalendarDate CurrentDate(const Simulation& s) {
    return CalendarDate{s.CurDay, s.CurMonth, s.CurYear};
}

void AdvanceDays(Simulation& s, int count) {
    CalendarDate d = CurrentDate(s);
    for (int i = 0; i < count; ++i) {
        if (!NextDay(d)) break;
        ++s.DaysAfterEpoch;
    }
    s.CurDay = d.Day;
    s.CurMonth = d.Month;
    s.CurYear = d.Year;
    if (s.ShowDate) s.ShowDate();
    NoteChange(s);
}

void SetCurrentDate(Simulation& s, const CalendarDate& d) {
    s.CurDay = d.Day;
    s.CurMonth = d.Month;
    s.CurYear = d.Year;
    s.DaysAfterEpoch = DayNumber(d);
    if (s.ShowDate) s.ShowDate();
    NoteChange(s);
}

void NoteChange(Simulation& s) {
    ++s.Revision;
    if (s.Changed) s.Changed();
}

double MoveDays(const PlanetRecord& p, int64_t n) {
    const float period = p.Period * float(DaysPerYear);
    const double P = period;
    if (!(P > 0)) return 0;
    double k = double(n) - P * std::floor(double(n) / P);
    // The quotient may round to the next whole number either way.
    if (k < 0) k += P;
    if (k >= P) k -= P;
    return k;
}

int64_t MoveSteps(const PlanetRecord& p, int64_t n, int16_t viewMode, StepRounding rounding) {
    double steps = MoveDays(p, n);
    if (viewMode == OuterView) steps /= OuterStepDays;
    return int64_t(rounding == StepRounding::Nearest ? plat::RoundHalfEven(steps)
                                                     : std::floor(steps));
}

void MovePlanetsByDays(Simulation& s, int64_t n, StepRounding rounding, const MoveEvents& events) {
    const bool outer = s.ViewMode == OuterView;
    for (int p = 0; p < PlanetCount; ++p) {
        if (!InView(s.ViewMode, p)) continue;
        PlanetShape* shape = s.Shapes[p];
        const int64_t steps = MoveSteps(s.Planets[p], n, s.ViewMode, rounding);
        if (outer) {
            // Hidden while it is moved; the steps in between let events run.
            s.MovingPlanet = p;
            if (shape) shape->SetVisible(false);
            if (events.RepaintNow) events.RepaintNow();
        }
        bool stopped = false;
        for (int64_t i = 0; i < steps && !stopped; ++i) {
            // Only the angle: the shape is placed once, after the steps.
            MovePlanet(s, p, nullptr, ShapeHalfSize[p], 1);
            if (outer) {
                NoteChange(s);
                if (events.LetEventsRun && !events.LetEventsRun()) stopped = true;
            }
        }
        s.MovingPlanet = -1;
        if (shape) {
            if (!s.ShapesHeld) shape->SetVisible(true);
            MovePlanet(s, p, shape, ShapeHalfSize[p], 0);
        }
        if (stopped) break;
    }
    NoteChange(s);
}

int64_t MoveToDayNumber(Simulation& s, int64_t dayNumber, StepRounding rounding,
                        const MoveEvents& events) {
    const CalendarDate d = DateOfDayNumber(dayNumber);
    const int64_t before = s.DaysAfterEpoch;
    SetCurrentDate(s, d);
    const int64_t n = s.DaysAfterEpoch - before;
    MovePlanetsByDays(s, n, rounding, events);
    return n;
}

void AdvanceDay(Simulation& s) {
    AdvanceDays(s, 1);
}

void AnimationTick(Simulation& s) {
    MovePlanetsOfView(s, 1);
    AdvanceDays(s, s.ViewMode == InnerView ? 1 : OuterStepDays);
}

} // namespace orvane
