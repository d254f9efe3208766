// The motion of the motion applications: the formulas at a time, the run
// time's single-precision steps, the too-small test, the forces' net force,
// the typed mass, the dotted path and the 2D edge test.
#include "dirago/motion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace dirago;

namespace {

struct Ends {
    float sx, sy, sz, ex, ey, ez;
};

void ExpectEnds(const VectorRecord& v, const Ends& e) {
    EXPECT_NEAR(v.StartX, e.sx, 1e-5);
    EXPECT_NEAR(v.StartY, e.sy, 1e-5);
    EXPECT_NEAR(v.StartZ, e.sz, 1e-5);
    EXPECT_NEAR(v.EndX, e.ex, 1e-5);
    EXPECT_NEAR(v.EndY, e.ey, 1e-5);
    EXPECT_NEAR(v.EndZ, e.ez, 1e-5);
    EXPECT_NEAR(v.CompX, e.ex - e.sx, 1e-5);
    EXPECT_NEAR(v.CompY, e.ey - e.sy, 1e-5);
    EXPECT_NEAR(v.CompZ, e.ez - e.sz, 1e-5);
}

} // namespace

// Each motion at t = 0.05 from the opening vectors (V (5, 5), P (5, 0)): the
// position from the origin, the velocity from the ball, the acceleration at
// the origin or from the ball; magnitudes as they were.
TEST(Motion, VectorsAtATime) {
    struct Row {
        const char* name;
        Motion m;
        Ends v0, p0, a;
        Ends v, p, aAfter;
    } rows[] = {
        // Py = 5 t - 5 t^2 = 0.25 - 0.0125; V = (5, 5 - 10 t).
        {"Acceleration - 2D",
         Motion::Acceleration2D,
         {0, 0, 0, 5, 5, 0},
         {0, 0, 0, 5, 0, 0},
         {0, 0, 0, 0, -10, 0},
         {5.25f, 0.2375f, 0, 10.25f, 4.7375f, 0},
         {0, 0, 0, 5.25f, 0.2375f, 0},
         {0, 0, 0, 0, -10, 0}},
        // A's X does not move the ball, and the velocity keeps its X.
        {"Projectile Motion - 2D: the acceleration's X is left out",
         Motion::Projectile2D,
         {0, 0, 0, 5, 5, 0},
         {0, 0, 0, 5, 0, 0},
         {0, 0, 0, 3, -10, 0},
         {5.25f, 0.2375f, 0, 10.25f, 4.7375f, 0},
         {0, 0, 0, 5.25f, 0.2375f, 0},
         {5.25f, 0.2375f, 0, 8.25f, -9.7625f, 0}},
        // Px = 5 + 0.25 + 5 t^2 = 5.2625; V = (5.5, 5).
        {"Forces - 2D: an acceleration (10, 0) drawn from the ball",
         Motion::Forces2D,
         {0, 0, 0, 5, 5, 0},
         {0, 0, 0, 5, 0, 0},
         {0, 0, 0, 10, 0, 0},
         {5.2625f, 0.25f, 0, 10.7625f, 5.25f, 0},
         {0, 0, 0, 5.2625f, 0.25f, 0},
         {5.2625f, 0.25f, 0, 15.2625f, 0.25f, 0}},
        // Py = 0.25 - 4.9 t^2 = 0.23775; V = (5, 4.51, 5).
        {"Acceleration - 3D: X, Y and Z",
         Motion::Acceleration3D,
         {0, 0, 0, 5, 5, 5},
         {0, 0, 0, 5, 0, 0},
         {0, 0, 0, 0, -9.8f, 0},
         {5.25f, 0.23775f, 0.25f, 10.25f, 4.74775f, 5.25f},
         {0, 0, 0, 5.25f, 0.23775f, 0.25f},
         {0, 0, 0, 0, -9.8f, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto rec = [](const Ends& e, int16_t c) {
            return MakeVectorRecord(e.sx, e.sy, e.sz, e.ex, e.ey, e.ez, c);
        };
        const VectorRecord savedV = rec(r.v0, 3), savedP = rec(r.p0, 4);
        VectorRecord v = savedV, p = savedP, a = rec(r.a, 5);
        MoveToTime(r.m, v, p, a, savedV, savedP, NextRunTime(0));
        ExpectEnds(v, r.v);
        ExpectEnds(p, r.p);
        ExpectEnds(a, r.aAfter);
        EXPECT_EQ(v.Magnitude, savedV.Magnitude);
        EXPECT_EQ(p.Magnitude, savedP.Magnitude);
    }
}

// The run time is a single-precision sum of 0.05 steps: after 48 steps it
// is still below 2.4 (so the 3D run shows a 49th step, at 2.45 s), after
// 60 still below 3 (so Acceleration - 2D's ball is at Y = -29.99996, inside).
TEST(Motion, RunTimeSteps) {
    float t = 0;
    std::vector<float> times(62);
    for (float& each : times) each = t = NextRunTime(t);
    EXPECT_FLOAT_EQ(times[0], 0.05f);
    EXPECT_LE(double(times[47]), kLast3DSeconds);
    EXPECT_GT(double(times[48]), kLast3DSeconds);
    EXPECT_NEAR(times[48], 2.45, 1e-5);
    EXPECT_LT(times[59], 3.0f);
    const Vector3D y = PositionAt(Motion::Acceleration2D, MakeVector(5, 0, 0), MakeVector(5, 5, 0),
                                  MakeVector(0, -10, 0), times[59]);
    EXPECT_GT(y.Y, -30);
}

// The window is 1000 x 500: the thresholds are 1 and 0.5 (and 0.5 for Z).
TEST(Motion, TooSmallToRun) {
    struct Row {
        const char* name;
        Vector3D first, accel;
        bool withZ;
        bool refused;
    } rows[] = {
        {"nothing moves", {}, {}, false, true},
        {"every component at its threshold", {1, -0.5f, 0}, {-1, 0.5f, 0}, false, true},
        {"a velocity X just above", {1.0001f, 0, 0}, {}, false, false},
        {"an acceleration Y just above", {}, {0, -0.5001f, 0}, false, false},
        {"a pure Z motion in 2D is not looked at", {0, 0, 5}, {0, 0, -9.8f}, false, true},
        {"a pure Z velocity in 3D runs", {0, 0, 5}, {}, true, false},
        {"a pure Z acceleration in 3D runs", {}, {0, 0, -0.6f}, true, false},
        {"a Z within the smaller threshold is too small", {0, 0, 0.5f}, {0, 0, -0.4f}, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TooSmallToRun(r.first, r.accel, 1000, -500, r.withZ), r.refused);
    }
}

TEST(Motion, NetForce) {
    using List = QVector<VectorRecord>;
    const auto opening = [] {
        return List{MakeVectorRecord(0, 0, 0, 5, 5, 0, 3), MakeVectorRecord(0, 0, 0, 5, 0, 0, 4),
                    MakeVectorRecord(0, 0, 0, 0, 0, 0, 5)};
    };
    const auto force = [](float sx, float sy, float ex, float ey) {
        return MakeVectorRecord(sx, sy, 0, ex, ey, 0, 9);
    };
    struct Row {
        const char* name;
        List list;
        int16_t mass;
        bool changed;
        Ends resultant; // of the last class-2 record
        Ends accel;
        float accelMagnitude;
        int count;
    } rows[] = {
        {"no force: a resultant of 0 appended", opening(), 1, true, {}, {}, 0, 4},
        {"one force (10, 0)",
         opening() << force(0, 0, 10, 0),
         1,
         true,
         {0, 0, 0, 10, 0, 0},
         {0, 0, 0, 10, 0, 0},
         10,
         5},
        {"one force (10, 0), mass 2",
         opening() << force(0, 0, 10, 0),
         2,
         true,
         {0, 0, 0, 10, 0, 0},
         {0, 0, 0, 5, 0, 0},
         5,
         5},
        {"two forces, one away from the origin, mass 3",
         opening() << force(0, 0, 3, 4) << force(2, 2, 5, 6),
         3,
         true,
         {0, 0, 0, 6, 8, 0},
         {0, 0, 0, 2, 8.0f / 3, 0},
         10.0f / 3,
         6},
        {"the last resultant is the result and keeps its start",
         opening() << MakeVectorRecord(0, 0, 0, 1, 1, 0, 2) << force(0, 0, 3, 4)
                   << MakeVectorRecord(1, 1, 0, 7, 7, 0, 2),
         1,
         true,
         {1, 1, 0, 4, 5, 0},
         {0, 0, 0, 3, 4, 0},
         5,
         6},
        {"a sum beyond single precision changes nothing",
         opening() << force(0, 0, 3e38f, 0) << force(0, 0, 3e38f, 0),
         1,
         false,
         {},
         {0, 0, 0, 0, 0, 0},
         0,
         5},
        {"a list without its three motion records changes nothing",
         List{force(0, 0, 3, 4)},
         1,
         false,
         {},
         {},
         0,
         1},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ApplyNetForce(r.list, r.mass), r.changed);
        ASSERT_EQ(r.list.size(), r.count);
        if (!r.changed) {
            EXPECT_EQ(LastOfClass(r.list, 2), 0);
            continue;
        }
        const int R = LastOfClass(r.list, 2);
        ASSERT_GT(R, 0);
        ExpectEnds(r.list[R - 1], r.resultant);
        EXPECT_FLOAT_EQ(r.list[R - 1].Magnitude, std::hypot(r.resultant.ex - r.resultant.sx,
                                                            r.resultant.ey - r.resultant.sy));
        ExpectEnds(r.list[2], r.accel);
        EXPECT_FLOAT_EQ(r.list[2].Magnitude, r.accelMagnitude);
    }
}

TEST(Motion, MassFromText) {
    struct Row {
        const char* text;
        std::optional<int16_t> mass;
    } rows[] = {
        {"2.5", 2},         {"3.5", 4},  {"0", 0}, {"-3", -3},    {" 7 kg", 7},
        {"32767.4", 32767}, {"abc", {}}, {"", {}}, {"40000", {}}, {"-32769", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(MassFromText(QString::fromLatin1(r.text)), r.mass);
    }
}

// The path goes on while its last point was inside: Acceleration - 2D as
// opened leaves the window at its 61st point (3.05 s); the 3D path stops
// after 2.45 s; a path that never leaves stops at its bound; the first point
// is taken even outside.
TEST(Motion, PathDots) {
    const Vector3D v0 = MakeVector(5, 5, 0), p0 = MakeVector(5, 0, 0), a = MakeVector(0, -10, 0);
    const auto inPlane = [](const Vector3D& p) { return InsidePlane(p.X, p.Y, -50, 50, -30, 30); };
    struct Row {
        const char* name;
        Motion m;
        Vector3D v0, p0, a;
        bool timeBound;
        std::function<bool(const Vector3D&)> inside;
        int dots;
        float lastY;
    } rows[] = {
        {"to the first point outside", Motion::Acceleration2D, v0, p0, a, false, inPlane, 61,
         -31.26246f},
        {"at most 2.45 s", Motion::Acceleration3D, v0, p0, a, true,
         [](const Vector3D&) { return true; }, 49, -17.76248f},
        {"no motion: the bound",
         Motion::Acceleration2D,
         {},
         p0,
         {},
         false,
         inPlane,
         kMaxRunSteps,
         0},
        {"the first point outside", Motion::Acceleration2D, v0, MakeVector(60, 0, 0), a, false,
         inPlane, 1, 0.2375f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<Vector3D> taken;
        const int n = TracePath(r.m, r.p0, r.v0, r.a, r.timeBound, kMaxRunSteps,
                                [&](const Vector3D& p) { return taken.push_back(p), r.inside(p); });
        EXPECT_EQ(n, r.dots);
        ASSERT_EQ(int(taken.size()), r.dots);
        EXPECT_NEAR(taken.back().Y, r.lastY, 1e-4);
    }
}

TEST(Motion, InsidePlane) {
    struct Row {
        const char* name;
        double x, y;
        bool inside;
    } rows[] = {
        {"the centre", 0, 0, true},
        {"on the right edge", 50, 0, true},
        {"beyond the right", 50.01, 0, false},
        {"below the bottom", 0, -30.01, false},
        {"beyond the left", -50.01, 0, false},
        {"above the top", 0, 30.01, false},
        {"a corner", -50, 30, true},
        {"not a number", NAN, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(InsidePlane(r.x, r.y, -50, 50, -30, 30), r.inside);
    }
}
