// The motion of the four motion applications: a ball that moves with a
// constant acceleration from an initial position and velocity. Time runs in
// steps of 0.05 s; the window's vectors 1, 2 and 3 are the velocity, the
// position (the ball sits at its tip) and the acceleration. What the
// windows draw and how a run is paced is the forms' business; the formulas,
// the too-small test, the net force of the forces application and the path
// of the ball are here.
#pragma once

#include "dirago/vecmath.h"
#include "dirago/vrecord.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

namespace dirago {

enum class Motion : int16_t {
    Acceleration2D, // P = P0 + V0 t + A t^2 / 2 in X and Y
    Projectile2D,   // the same, but X moves with the velocity alone
    Forces2D,       // as Acceleration2D, A = net force / mass
    Acceleration3D, // as Acceleration2D in X, Y and Z
};

// The roles of the first three records of a motion window, 1-based.
namespace motion_record {
inline constexpr int Velocity = 1;
inline constexpr int Position = 2;
inline constexpr int Acceleration = 3;
} // namespace motion_record

// Vector classes the motion applications use.
namespace motion_class {
inline constexpr int16_t Resultant = 2;
inline constexpr int16_t Velocity = 3;
inline constexpr int16_t Position = 4;
inline constexpr int16_t Acceleration = 5;
inline constexpr int16_t Force = 9;
} // namespace motion_class

// One step of the run time, in seconds.
inline constexpr double kStepSeconds = 0.05;
// A run ends after this many steps, as at the edge of the window, and a
// path has at most this many dots: a motion too slow to leave the window
// (or none at all) neither hangs the program nor redraws without end.
inline constexpr int kMaxRunSteps = 2000;
// The 3D run and its path end once the time exceeds this (the 49th step,
// at about 2.45 s, is the last).
inline constexpr double kLast3DSeconds = 2.4;

// The run time one step later: the single-precision sum t + 0.05.
float NextRunTime(float t);

// Where the ball is at time t, from the position p0 and velocity v0 at the
// start and the acceleration a (Projectile2D leaves out a's X; the 2D
// motions keep Z at 0).
Vector3D PositionAt(Motion m, const Vector3D& p0, const Vector3D& v0, const Vector3D& a, float t);
// The velocity at time t (Projectile2D keeps v0's X).
Vector3D VelocityAt(Motion m, const Vector3D& v0, const Vector3D& a, float t);

// Moves the three records to time t of the run that started with
// savedVelocity and savedPosition: the position from the origin to the
// ball, the velocity drawn from the ball, the acceleration at the origin
// (Acceleration2D, Acceleration3D) or drawn from the ball (Projectile2D,
// Forces2D). Magnitudes stay as they were; the end of the run restores them.
void MoveToTime(Motion m, VectorRecord& velocity, VectorRecord& position, VectorRecord& accel,
                const VectorRecord& savedVelocity, const VectorRecord& savedPosition, float t);

// The too-small test: true (the run is refused) when each X component of
// first (the velocity, or the forces' resultant) and of the acceleration is
// within a thousandth of the window's width, each Y component within a
// thousandth of its height and, with withZ, each Z component within a
// thousandth of the smaller of the two.
bool TooSmallToRun(const Vector3D& first, const Vector3D& accel, double width, double height,
                   bool withZ);

// The forces application's net force, at every recalculation: the sum of
// the force records (class 9) goes into the last resultant (class 2, its
// start kept), appended from the origin when there is none, and the
// acceleration (record 3) becomes the net force divided by the mass, from
// the origin. A sum beyond single precision changes nothing (false), as
// does a list without its three motion records.
bool ApplyNetForce(QVector<VectorRecord>& list, int16_t mass);
// The index (1-based) of the last record of a class, 0 for none.
int LastOfClass(const QVector<VectorRecord>& list, int16_t vectorClass);

// The mass typed into the Change Mass prompt as a 16-bit integer (rounded,
// halves to even: "2.5" gives 2); empty for a text without a number ("abc",
// "") and for a number beyond the 16-bit range.
std::optional<int16_t> MassFromText(const QString& text);

// The dotted path of the ball: s from 0 in steps of 0.05, each point the
// position at time s. tip(point) takes the point for its dot and tells
// whether it lies inside the window; the path goes on while the last point
// was inside, for at most maxDots points, and with timeBound only while s
// has not exceeded kLast3DSeconds. The first point is always taken (a 2D
// path that starts only when the origin is inside is tested by its caller).
// Returns the number of points taken.
int TracePath(Motion m, const Vector3D& p0, const Vector3D& v0, const Vector3D& a, bool timeBound,
              int maxDots, const std::function<bool(const Vector3D&)>& tip);

// The 2D window's edge test: a point lies outside when x > xMax, y < yMin,
// x < xMin or y > yMax (and when a coordinate is not a number).
bool InsidePlane(double x, double y, double xMin, double xMax, double yMin, double yMax);

} // namespace dirago
