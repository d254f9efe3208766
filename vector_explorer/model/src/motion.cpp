#include "dirago/motion.h"

#include "platform/numbers.h"

#include <cmath>

namespace dirago {

namespace {

// A value of the formulas (worked in double, as the squares of time are)
// kept in single precision.
float Single(double v) {
    return static_cast<float>(v);
}

bool Finite(float x, float y, float z = 0) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// The record drawn from the ball's place with its components.
void DrawFrom(VectorRecord& v, const VectorRecord& from) {
    v.StartX = from.EndX;
    v.StartY = from.EndY;
    v.StartZ = from.EndZ;
    v.EndX = v.StartX + v.CompX;
    v.EndY = v.StartY + v.CompY;
    v.EndZ = v.StartZ + v.CompZ;
}

} // namespace

float NextRunTime(float t) {
    return Single(double(t) + kStepSeconds);
}

Vector3D PositionAt(Motion m, const Vector3D& p0, const Vector3D& v0, const Vector3D& a, float t) {
    const double s = t, half = 0.5 * s * s;
    const double ax = m == Motion::Projectile2D ? 0.0 : a.X;
    const double x = p0.X + v0.X * s + ax * half;
    const double y = p0.Y + v0.Y * s + a.Y * half;
    const double z = m == Motion::Acceleration3D ? p0.Z + v0.Z * s + a.Z * half : 0.0;
    return MakeVector(Single(x), Single(y), Single(z));
}

Vector3D VelocityAt(Motion m, const Vector3D& v0, const Vector3D& a, float t) {
    const double s = t;
    const double x = m == Motion::Projectile2D ? v0.X : v0.X + a.X * s;
    const double y = v0.Y + a.Y * s;
    const double z = m == Motion::Acceleration3D ? v0.Z + a.Z * s : 0.0;
    return MakeVector(Single(x), Single(y), Single(z));
}

void MoveToTime(Motion m, VectorRecord& velocity, VectorRecord& position, VectorRecord& accel,
                const VectorRecord& savedVelocity, const VectorRecord& savedPosition, float t) {
    const Vector3D a = ComponentsOf(accel);
    const Vector3D p =
        PositionAt(m, ComponentsOf(savedPosition), ComponentsOf(savedVelocity), a, t);
    const Vector3D v = VelocityAt(m, ComponentsOf(savedVelocity), a, t);
    position.StartX = position.StartY = position.StartZ = 0;
    position.CompX = position.EndX = p.X;
    position.CompY = position.EndY = p.Y;
    position.CompZ = position.EndZ = p.Z;
    velocity.CompX = v.X;
    velocity.CompY = v.Y;
    velocity.CompZ = v.Z;
    DrawFrom(velocity, position);
    if (m == Motion::Projectile2D || m == Motion::Forces2D) DrawFrom(accel, position);
}

bool TooSmallToRun(const Vector3D& first, const Vector3D& accel, double width, double height,
                   bool withZ) {
    const double w = std::abs(width) / 1000, h = std::abs(height) / 1000;
    const double d = std::min(w, h);
    const auto within = [](float v, double bound) { return std::abs(double(v)) <= bound; };
    return within(first.X, w) && within(accel.X, w) && within(first.Y, h) && within(accel.Y, h) &&
           (!withZ || (within(first.Z, d) && within(accel.Z, d)));
}

int LastOfClass(const QVector<VectorRecord>& list, int16_t vectorClass) {
    for (qsizetype i = list.size(); i >= 1; --i)
        if (list[i - 1].Class == vectorClass) return int(i);
    return 0;
}

bool ApplyNetForce(QVector<VectorRecord>& list, int16_t mass) {
    if (list.size() < motion_record::Acceleration || mass <= 0) return false;
    float fx = 0, fy = 0;
    for (const VectorRecord& v : std::as_const(list)) {
        if (v.Class != motion_class::Force) continue;
        fx += v.CompX;
        fy += v.CompY;
    }
    const float magnitude = VecLength(fx, fy, 0);
    if (!Finite(fx, fy, magnitude)) return false;
    const int r = LastOfClass(list, motion_class::Resultant);
    if (r == 0) {
        list.append(MakeVectorRecord(0, 0, 0, fx, fy, 0, motion_class::Resultant));
    } else {
        VectorRecord& R = list[r - 1];
        const float ex = R.StartX + fx, ey = R.StartY + fy;
        if (!Finite(ex, ey)) return false;
        R.CompX = fx;
        R.CompY = fy;
        R.CompZ = 0;
        R.EndX = ex;
        R.EndY = ey;
        R.EndZ = R.StartZ;
        R.Magnitude = magnitude;
    }
    VectorRecord& A = list[motion_record::Acceleration - 1];
    A.CompX = A.EndX = fx / mass;
    A.CompY = A.EndY = fy / mass;
    A.CompZ = A.EndZ = 0;
    A.StartX = A.StartY = A.StartZ = 0;
    A.Magnitude = magnitude / mass;
    return true;
}

std::optional<int16_t> MassFromText(const QString& text) {
    const std::optional<double> v = plat::ReadDecimalStrict(text);
    if (!v) return std::nullopt;
    return plat::RoundToInt16(*v);
}

int TracePath(Motion m, const Vector3D& p0, const Vector3D& v0, const Vector3D& a, bool timeBound,
              int maxDots, const std::function<bool(const Vector3D&)>& tip) {
    float s = 0;
    int dots = 0;
    bool inside = true;
    while (inside && dots < maxDots && !(timeBound && double(s) > kLast3DSeconds)) {
        s = NextRunTime(s);
        inside = tip(PositionAt(m, p0, v0, a, s));
        ++dots;
    }
    return dots;
}

bool InsidePlane(double x, double y, double xMin, double xMax, double yMin, double yMax) {
    // Written as the inside, so that a point that is not a number is outside.
    return x <= xMax && y >= yMin && x >= xMin && y <= yMax;
}

} // namespace dirago
