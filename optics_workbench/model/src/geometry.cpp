#include "optics/geometry.h"

#include "optics/workbench.h"
#include "platform/numbers.h"

#include <cmath>
#include <numbers>

namespace optics {

double Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
    return std::sqrt(dx * dx + dy * dy);
}

double ArcSin(float a) {
    if (a >= 1) return std::numbers::pi / 2;
    if (a <= -1) return -std::numbers::pi / 2;
    const double ad = a;
    return std::atan(ad / std::sqrt(1 - ad * ad));
}

double ArcCos(float a) {
    if (a >= 1) a = 0.999999f;
    if (a <= -1) return std::numbers::pi / 2 + 1.5708;
    const double ad = a;
    return std::atan(-ad / std::sqrt(1 - ad * ad)) + 1.5708;
}

int16_t IndexOfMax(std::span<const float> values) {
    float best = 0;
    int16_t index = 0;
    for (size_t i = 0; i < values.size() && i < size_t(INT16_MAX); ++i)
        if (values[i] > best) best = values[i], index = int16_t(i + 1);
    return index;
}

int16_t IndexOfMin(std::span<const float> values) {
    double best = 1e36;
    int16_t index = 0;
    for (size_t i = 0; i < values.size() && i < size_t(INT16_MAX); ++i)
        if (values[i] < best) best = values[i], index = int16_t(i + 1);
    return index;
}

float Projection(float vx, float vy, float wx, float wy, float len) {
    const float a = vx * wx;
    const float b = vy * wy;
    const float sum = a + b;
    return sum / len;
}

namespace {

// Sign of the side value A*x + B*y + C of (x, y) against the line through
// (px, py) and (qx, qy), computed exactly.
int side(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t x, int64_t y) {
    const __int128 a = qy - py, b = px - qx;
    const __int128 c = __int128(qx) * py - __int128(px) * qy;
    const __int128 v = a * x + b * y + c;
    return (v > 0) - (v < 0);
}

// Opposite signs strictly: a zero (a point on the other line) is no crossing.
bool opposite(int a, int b) {
    return a * b < 0;
}

// The segment's midpoint and half length, as the bounding pre-filter uses them.
struct Probe {
    int32_t x1, y1, x2, y2, mx, my;
    double half;
};

Probe probe(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Probe p{x1, y1, x2, y2, 0, 0, 0};
    p.mx = plat::RoundClampInt32((double(x1) + double(x2)) / 2);
    p.my = plat::RoundClampInt32((double(y1) + double(y2)) / 2);
    p.half = Distance(p.mx, p.my, x1, y1);
    return p;
}

// Does the segment cross an edge of object o? The bounding circle about the
// rounded centre keeps the edge loop to objects near the segment.
bool crossesObject(const Probe& p, const OpticalObject& o) {
    const int32_t cx = plat::RoundClampInt32(o.CenterX), cy = plat::RoundClampInt32(o.CenterY);
    if (!(Distance(p.mx, p.my, cx, cy) < 2 * (o.BoundRadiusRounded() + p.half))) return false;
    const int n = o.Vertices();
    for (int k = 1; k <= n; ++k) {
        const int next = k == n ? 1 : k + 1;
        if (ProperlyCrosses(p.x1, p.y1, p.x2, p.y2, o.X[k], o.Y[k], o.X[next], o.Y[next]))
            return true;
    }
    return false;
}

bool segmentCrosses(const Workbench& wb, SceneKind kind, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2) {
    const Probe p = probe(x1, y1, x2, y2);
    const int count = wb.ObjectCount(kind);
    for (int i = 1; i <= count; ++i) {
        if (i == wb.CurrentObject) continue;
        const OpticalObject* o = wb.Object(kind, i);
        if (!o) break;
        if (crossesObject(p, *o)) return true;
    }
    return false;
}

bool objectOverlaps(Workbench& wb, SceneKind kind, int16_t i) {
    wb.CurrentObject = i;
    const OpticalObject* o = wb.Object(kind, i);
    if (!o) return false;
    const int n = o->Vertices();
    for (int k = 1; k <= n; ++k) {
        const int next = k == n ? 1 : k + 1;
        if (segmentCrosses(wb, kind, o->X[k], o->Y[k], o->X[next], o->Y[next])) return true;
    }
    return false;
}

} // namespace

bool ProperlyCrosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py,
                     int32_t qx, int32_t qy) {
    return opposite(side(px, py, qx, qy, x1, y1), side(px, py, qx, qy, x2, y2)) &&
           opposite(side(x1, y1, x2, y2, px, py), side(x1, y1, x2, y2, qx, qy));
}

bool SegmentCrosses(const Workbench& wb, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return segmentCrosses(wb, SceneKind::Experimenter, x1, y1, x2, y2);
}

bool GameSegmentCrosses(const Workbench& wb, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return segmentCrosses(wb, SceneKind::Game, x1, y1, x2, y2);
}

bool ObjectOverlaps(Workbench& wb, int16_t i) {
    return objectOverlaps(wb, SceneKind::Experimenter, i);
}

bool GameObjectOverlaps(Workbench& wb, int16_t i) {
    return objectOverlaps(wb, SceneKind::Game, i);
}

int16_t EdgeCrossesObjects(const Workbench& wb, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int16_t expState, std::span<const SinglePoint> clickPoints) {
    const Probe p = probe(x1, y1, x2, y2);
    for (int i = 1; i <= wb.ExpObjectCount; ++i) {
        const OpticalObject* o = wb.Object(SceneKind::Experimenter, i);
        if (!o) break;
        if (crossesObject(p, *o)) return kCrossesObject;
    }
    if (expState == 3) return kClear;
    for (size_t k = 1; k < clickPoints.size(); ++k) {
        const SinglePoint& a = clickPoints[k - 1];
        const SinglePoint& b = clickPoints[k];
        if (ProperlyCrosses(x1, y1, x2, y2, plat::RoundClampInt32(a.X), plat::RoundClampInt32(a.Y),
                            plat::RoundClampInt32(b.X), plat::RoundClampInt32(b.Y)))
            return kCrossesItself;
    }
    return kClear;
}

} // namespace optics
