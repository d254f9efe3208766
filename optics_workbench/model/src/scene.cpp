#include "optics/scene.h"

#include "optics/geometry.h"
#include "optics/workbench.h"
#include "platform/numbers.h"
#include "platform/process.h"
#include "platform/surface.h"

#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace optics {

void OpticalObject::computeBounds() const {
    const double cx = CenterX, cy = CenterY;
    const double rcx = plat::RoundHalfEven(cx), rcy = plat::RoundHalfEven(cy);
    double m = 0, mr = 0;
    for (int k = 1; k <= Vertices(); ++k) {
        const double x = X[k], y = Y[k];
        m = std::max(m, std::hypot(x - cx, y - cy));
        mr = std::max(mr, std::hypot(x - rcx, y - rcy));
    }
    const int n = Vertices();
    edges_ = EdgeCells{};
    edges_.N = n;
    for (int k = 1; k <= n; ++k) {
        edges_.X[k - 1] = X[k];
        edges_.Y[k - 1] = Y[k];
    }
    edges_.X[n] = X[1];
    edges_.Y[n] = Y[1];
    bound_ = m + 1;
    boundRounded_ = mr + 1;
    boundStampX_ = X.Stamp();
    boundStampY_ = Y.Stamp();
    boundN_ = NumVertices;
    boundCx_ = CenterX;
    boundCy_ = CenterY;
}

QVariant ObjectProp(const Workbench& wb, int i, const QString& key) {
    const OpticalObject* o = wb.Object(SceneKind::Experimenter, i);
    if (!o || key.isEmpty()) return {};
    const QChar letter = key.at(0).toUpper();
    auto cell = [&](const VertexCells& cells) -> QVariant {
        const double k = plat::RoundHalfEven(plat::ReadDecimal(key.mid(1)));
        if (!(k >= 0 && k < VertexCells::Count)) return {};
        return QVariant::fromValue<int16_t>(cells[int(k)]);
    };
    switch (letter.unicode()) {
    case 'I':
        return QVariant::fromValue(o->RefractionIndex);
    case 'N':
        return QVariant::fromValue<int16_t>(o->NumVertices);
    case 'X':
        return cell(o->X);
    case 'Y':
        return cell(o->Y);
    case 'C':
        return QVariant::fromValue(
            key.compare(QLatin1String("CX"), Qt::CaseInsensitive) == 0 ? o->CenterX : o->CenterY);
    case 'M':
        return QVariant::fromValue<int16_t>(o->MaxWidth);
    case 'T':
        return o->ObjectType;
    default:
        return {};
    }
}

bool CopyObject(Workbench& wb, int from, int to) {
    auto& list = wb.ExpObjects;
    if (from < 1 || to < 1 || from >= int(list.size()) || to >= int(list.size())) return false;
    if (from == to) return true;
    const OpticalObject& s = list[from];
    OpticalObject& t = list[to];
    t.RefractionIndex = s.RefractionIndex;
    t.NumVertices = s.NumVertices;
    for (int k = 1; k <= s.Vertices(); ++k) {
        t.X[k] = s.X[k];
        t.Y[k] = s.Y[k];
    }
    t.CenterX = s.CenterX;
    t.CenterY = s.CenterY;
    t.MaxWidth = s.MaxWidth;
    t.ObjectType = s.ObjectType;
    return true;
}

void FillObject(Workbench& wb, int i, plat::Surface& surface, SceneKind kind) {
    const OpticalObject* o = wb.Object(kind, i);
    if (!o) return;
    const int n = o->Vertices();
    wb.PolyPoints.assign(size_t(n) + 1, QPoint());
    wb.PolyPointCount = int16_t(n);
    for (int k = 1; k <= n; ++k) wb.PolyPoints[k - 1] = QPoint(o->X[k], o->Y[k]);
    // A polygon region of fewer than 3 points is empty and paints nothing.
    surface.PaintPolygon(QVector<QPoint>(wb.PolyPoints.begin(), wb.PolyPoints.begin() + n),
                         plat::FillRule::Winding);
}

namespace {

void drawOutline(const OpticalObject& o, plat::Surface& surface) {
    const int n = o.Vertices();
    if (n == 2) {
        surface.Line(o.X[1], o.Y[1], o.X[2], o.Y[2], colors::Mirror);
        return;
    }
    if (n < 2) return;
    QVector<QPointF> pts;
    pts.reserve(n);
    for (int k = 1; k <= n; ++k) pts.append(QPointF(o.X[k], o.Y[k]));
    surface.Polyline(pts, o.RefractionIndex != 0 ? colors::TransparentLine : colors::ReflectiveLine,
                     true);
}

} // namespace

void RedrawScene(Workbench& wb, plat::Surface& surface, SceneKind kind) {
    wb.SetPointer(plat::Pointer::Hourglass);
    {
        // The objects through one painter; events are let through after it.
        const plat::Surface::Batch batch(surface);
        surface.Cls();
        const int count = wb.ObjectCount(kind);
        if (kind == SceneKind::Experimenter && count > 0) wb.SetRunButtonEnabled(true);
        for (int i = 1; i <= count; ++i) {
            const OpticalObject* o = wb.Object(kind, i);
            if (!o) break;
            surface.FillColor =
                o->RefractionIndex != 0 ? colors::TransparentFill : colors::ReflectiveFill;
            FillObject(wb, i, surface, kind);
            drawOutline(*o, surface);
        }
    }
    wb.DoEvents();
    wb.Refresh(surface);
    wb.SetPointer(plat::Pointer::Default);
}

void RedrawScene(Workbench& wb, plat::Surface& surface) {
    RedrawScene(wb, surface,
                &surface == wb.ExperimenterSurface ? SceneKind::Experimenter : SceneKind::Game);
}

void RedrawOutlines(Workbench& wb, plat::Surface& surface, SceneKind kind) {
    const int count = wb.ObjectCount(kind);
    for (int i = 1; i <= count; ++i) {
        const OpticalObject* o = wb.Object(kind, i);
        if (!o) break;
        drawOutline(*o, surface);
    }
}

OpticalObject MakeObject(std::span<const SinglePoint> clicks, float refractionIndex,
                         const QString& shapeName) {
    OpticalObject o;
    const int n = int(std::min<size_t>(clicks.size(), MaxVertices));
    o.RefractionIndex = refractionIndex;
    o.NumVertices = int16_t(n);
    float sx = 0, sy = 0;
    for (int k = 1; k <= n; ++k) {
        o.X[k] = plat::RoundClampInt16(clicks[k - 1].X);
        o.Y[k] = plat::RoundClampInt16(clicks[k - 1].Y);
        sx += clicks[k - 1].X;
        sy += clicks[k - 1].Y;
    }
    if (n > 0) {
        o.CenterX = sx / float(n);
        o.CenterY = sy / float(n);
    }
    const int32_t cx = plat::RoundClampInt32(o.CenterX), cy = plat::RoundClampInt32(o.CenterY);
    std::vector<float> d(n);
    for (int k = 1; k <= n; ++k) d[k - 1] = float(Distance(cx, cy, o.X[k], o.Y[k]));
    const int m = IndexOfMax(d);
    o.MaxWidth = m > 0 ? plat::RoundClampInt16(d[m - 1]) : 0;
    o.ObjectType =
        (refractionIndex == 0 ? QStringLiteral("Reflective ") : QStringLiteral("Transparent ")) +
        shapeName;
    return o;
}

} // namespace optics
