// Aliased fills with the raster paint engine's pixels, without a painter.
//
// The painter fills an aliased shape in three steps, each reproduced here
// operation for operation (in double precision where it works in double, in
// its fixed point where it works in fixed point), so that the pixels agree
// exactly; the tests compare both on tables of shapes:
// 1. a wide line is stroked into an outline: the two sides offset by half the
//    width along the normal, each round cap two cubic quarter arcs;
// 2. the outline's curves are flattened (split in halves until flat within a
//    quarter pixel) and every point is rounded to 26.6 fixed point;
// 3. the polygon is scan converted: each edge is sampled at the centre of
//    every pixel row it crosses, in 16.16 steps of its slope, and the pixels
//    from one crossing to the next are set where the winding (or odd-even)
//    count is not zero.
// The shapes are kept away from the image's edges, where the painter would
// clip them, and away from coordinates its fixed point cannot hold.
#include "scanfill.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat::detail {

namespace {

// Largest image side the fixed-point paths take, as the painter's limit.
constexpr int CoordLimit = 32767;

// A point in 26.6 fixed point.
struct Fixed {
    int x, y;
};

// The painter's rounding to 26.6 on x86-64: half away from zero, by adding
// a signed half and cutting towards zero.
int toFixed(double v) {
    const double s = v * 64;
    return int(s + std::copysign(0.5, s));
}

// ---- scan conversion ----

struct Edge {
    int64_t x;     // 16.16 at the current row, half a pixel added
    int64_t delta; // per row
    int top, bottom, winding;
};

// The edges of one figure, sampled row by row. Points must lie inside the
// image (the painter would clip edges there; here nothing needs it).
class ScanFill {
public:
    ScanFill(QImage& img, const Fixed* pts, int count) : img_(img) {
        if (count < 3) return;
        int minY = pts[0].y, maxY = pts[0].y;
        for (int i = 1; i < count; ++i) {
            minY = std::min(minY, pts[i].y);
            maxY = std::max(maxY, pts[i].y);
        }
        top_ = std::max(0, (minY + 32) >> 6);
        bottom_ = std::min(img.height() - 1, (maxY - 32) >> 6);
        if (top_ > bottom_) return;
        for (int i = 0; i + 1 < count; ++i) addEdge(pts[i], pts[i + 1]);
    }

    void fill(bool winding, uint32_t pixel) {
        if (edges_.isEmpty()) return;
        std::sort(edges_.begin(), edges_.end(),
                  [](const Edge& a, const Edge& b) { return a.top < b.top; });
        const int mask = winding ? ~0 : 1;
        const int width = img_.width();
        uchar* bits = img_.bits();
        const qsizetype bpl = img_.bytesPerLine();
        QVarLengthArray<Edge*, 16> active;
        qsizetype next = 0;
        for (int y = edges_.first().top; y <= bottom_; ++y) {
            for (; next < edges_.size() && edges_[next].top == y; ++next)
                active.append(&edges_[next]);
            if (active.isEmpty()) {
                if (next == edges_.size()) break;
                continue;
            }
            // Insertion sort by x: the list is short and mostly in order.
            for (qsizetype i = 1; i < active.size(); ++i) {
                Edge* e = active[i];
                qsizetype j = i - 1;
                for (; j >= 0 && e->x < active[j]->x; --j) active[j + 1] = active[j];
                active[j + 1] = e;
            }
            auto* row = reinterpret_cast<uint32_t*>(bits + y * bpl);
            int x = 0, count = 0;
            for (qsizetype i = 0; i < active.size(); ++i) {
                Edge* e = active[i];
                const int current = int(e->x >> 16);
                if ((count & mask) && current > x)
                    std::fill(row + std::max(x, 0), row + std::min(current, width), pixel);
                x = current;
                count += e->winding;
                if (e->bottom == y) {
                    active.remove(i);
                    --i;
                } else {
                    e->x += e->delta;
                }
            }
        }
    }

private:
    // The rows whose centres lie above the lower end and at or below the
    // upper one (y down), and the edge's x at the first of them.
    void addEdge(Fixed a, Fixed b) {
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        const int top = std::max(top_, (a.y + 32) >> 6);
        const int bottom = std::min(bottom_, (b.y - 32) >> 6);
        if (top > bottom) return;
        const int64_t ax = 32768 + int64_t(a.x) * 1024;
        if (b.x == a.x) {
            edges_.append({ax, 0, top, bottom, winding});
            return;
        }
        const double slope = (b.x - a.x) / double(b.y - a.y);
        const auto slopeFixed = int64_t(slope * 65536.);
        const int64_t x =
            ax + ((slopeFixed * (int64_t(top) * 65536 + 32768 - int64_t(a.y) * 1024)) >> 16);
        edges_.append({x, slopeFixed, top, bottom, winding});
    }

    QImage& img_;
    int top_ = 0, bottom_ = -1;
    QVarLengthArray<Edge, 32> edges_;
};

// ---- the wide line's outline ----

bool fuzzyEqual(double a, double b) {
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}
bool fuzzyZero(double d) {
    return std::abs(d) <= 0.000000000001;
}
bool samePoint(QPointF p, QPointF q) {
    const auto same = [](double a, double b) {
        return (a == 0 || b == 0) ? fuzzyZero(a - b) : fuzzyEqual(a, b);
    };
    return same(p.x(), q.x()) && same(p.y(), q.y());
}

// A line as the stroker computes with it.
struct Seg {
    double x1, y1, x2, y2;
    double dx() const { return x2 - x1; }
    double dy() const { return y2 - y1; }
    void translate(double ax, double ay) {
        x1 += ax;
        y1 += ay;
        x2 += ax;
        y2 += ay;
    }
    void setLength(double len) {
        const double old = std::hypot(dx(), dy());
        if (old > 0) {
            const double ux = dx() / old, uy = dy() / old;
            x2 = x1 + len * ux;
            y2 = y1 + len * uy;
        }
    }
    Seg normalVector() const { return {x1, y1, x1 + dy(), y1 - dx()}; }
};

struct Cubic {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    // The two halves (de Casteljau at one half).
    void split(Cubic& left, Cubic& right) const {
        const auto mid = [](double a, double b) { return (a + b) * .5; };
        const double x12 = mid(x1, x2), y12 = mid(y1, y2);
        const double x23 = mid(x2, x3), y23 = mid(y2, y3);
        const double x34 = mid(x3, x4), y34 = mid(y3, y4);
        const double x123 = mid(x12, x23), y123 = mid(y12, y23);
        const double x234 = mid(x23, x34), y234 = mid(y23, y34);
        const double xm = mid(x123, x234), ym = mid(y123, y234);
        left = {x1, y1, x12, y12, x123, y123, xm, ym};
        right = {xm, ym, x234, y234, x34, y34, x4, y4};
    }
};

using Polygon = QVarLengthArray<QPointF, 32>;

// Appends the curve's points after its start: halves split off until each
// lies within a quarter pixel of its chord, at most nine levels deep.
void flatten(const Cubic& curve, Polygon& out) {
    constexpr double threshold = 0.25;
    Cubic stack[10];
    int levels[10];
    stack[0] = curve;
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        Cubic* b = &stack[top];
        const double y4y1 = b->y4 - b->y1, x4x1 = b->x4 - b->x1;
        double l = std::abs(x4x1) + std::abs(y4y1);
        double d;
        if (l > 1.) {
            d = std::abs((x4x1) * (b->y1 - b->y2) - (y4y1) * (b->x1 - b->x2)) +
                std::abs((x4x1) * (b->y1 - b->y3) - (y4y1) * (b->x1 - b->x3));
        } else {
            d = std::abs(b->x1 - b->x2) + std::abs(b->y1 - b->y2) + std::abs(b->x1 - b->x3) +
                std::abs(b->y1 - b->y3);
            l = 1.;
        }
        if (d < threshold * l || levels[top] == 0) {
            out.append(QPointF(b->x4, b->y4));
            --top;
        } else {
            Cubic left, right;
            b->split(left, right);
            b[1] = left;
            b[0] = right;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

// The stroker's walk round one straight segment with round caps: out along
// one side, the cap at the end, back along the other side, the cap at the
// start. Points go straight into the flattened polygon.
class RoundCapStroke {
public:
    RoundCapStroke(QPointF a, QPointF b, double width, Polygon& out)
        : out_(out), offset_(width / 2) {
        Seg forward = side(a, b);
        moveTo(forward.x1, forward.y1);
        lineTo(forward.x2, forward.y2);
        Seg backward = side(b, a);
        cap(b, backward);
        lineTo(backward.x2, backward.y2);
        cap(a, forward);
        // The fill closes the figure unless it ends where it started.
        if (!samePoint(out_.back(), out_.front())) out_.append(out_.front());
    }

private:
    // The segment moved out by half the width along its normal.
    Seg side(QPointF from, QPointF to) const {
        Seg line{from.x(), from.y(), to.x(), to.y()};
        Seg normal = line.normalVector();
        normal.setLength(offset_);
        line.translate(normal.dx(), normal.dy());
        return line;
    }

    void moveTo(double x, double y) {
        back2x_ = back1x_, back2y_ = back1y_;
        back1x_ = x, back1y_ = y;
        out_.append(QPointF(x, y));
    }
    void lineTo(double x, double y) {
        back2x_ = back1x_, back2y_ = back1y_;
        back1x_ = x, back1y_ = y;
        out_.append(QPointF(x, y));
    }
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double ex, double ey) {
        if (c2x == ex && c2y == ey) {
            if (c1x == ex && c1y == ey) {
                back2x_ = back1x_, back2y_ = back1y_;
            } else {
                back2x_ = c1x, back2y_ = c1y;
            }
        } else {
            back2x_ = c2x, back2y_ = c2y;
        }
        back1x_ = ex, back1y_ = ey;
        const QPointF start = out_.back();
        flatten({start.x(), start.y(), c1x, c1y, c2x, c2y, ex, ey}, out_);
    }

    // Half a circle round the focal point, from the last point drawn to the
    // start of the next line, as two cubic quarter arcs.
    void cap(QPointF focal, const Seg& next) {
        if (fuzzyEqual(back1x_, next.x1) && fuzzyEqual(back1y_, next.y1)) return;
        constexpr double kappa = 0.5522847498;
        const Seg prev{back2x_, back2y_, back1x_, back1y_};
        Seg l1 = prev;
        const double dp = prev.dx() * next.dx() + prev.dy() * next.dy();
        if (dp > 0)
            l1 = Seg{prev.x2, prev.y2, prev.x1, prev.y1};
        else
            l1.translate(l1.dx(), l1.dy());
        l1.setLength(kappa * offset_);
        Seg l2{focal.x(), focal.y(), prev.x2, prev.y2};
        l2.translate(-l2.dy(), l2.dx());
        l2.setLength(kappa * offset_);
        cubicTo(l1.x2, l1.y2, l2.x2, l2.y2, l2.x1, l2.y1);
        l2 = Seg{l2.x1, l2.y1, l2.x1 - l2.dx(), l2.y1 - l2.dy()};
        l1.translate(next.x1 - l1.x1, next.y1 - l1.y1);
        cubicTo(l2.x2, l2.y2, l1.x2, l1.y2, l1.x1, l1.y1);
    }

    Polygon& out_;
    const double offset_;
    double back1x_ = 0, back1y_ = 0, back2x_ = 0, back2y_ = 0;
};

bool insideImage(const QImage& img, QPoint p, int margin) {
    return p.x() >= margin && p.y() >= margin && p.x() < img.width() - margin &&
           p.y() < img.height() - margin;
}

} // namespace

bool FillPolygonDirect(QImage& img, const QPoint* pts, int count, bool winding, uint32_t pixel) {
#if defined(__x86_64__)
    if (count < 3 || count == 4 || count == 5) return false;
    if (img.width() > CoordLimit || img.height() > CoordLimit) return false;
    QVarLengthArray<Fixed, 16> fixed;
    for (int i = 0; i < count; ++i) {
        if (!insideImage(img, pts[i], 0)) return false;
        fixed.append({pts[i].x() * 64, pts[i].y() * 64});
    }
    // The figure is closed back to its first point.
    if (pts[count - 1] != pts[0]) fixed.append(fixed.front());
    ScanFill(img, fixed.data(), int(fixed.size())).fill(winding, pixel);
    return true;
#else
    // The fixed-point rounding above is the painter's on x86-64 only.
    Q_UNUSED(img)
    , Q_UNUSED(pts)
    , Q_UNUSED(count)
    , Q_UNUSED(winding)
    , Q_UNUSED(pixel);
    return false;
#endif
}

bool WideLineDirect(QImage& img, QPoint a, QPoint b, int width, uint32_t pixel) {
#if defined(__x86_64__)
    if (a == b || width < 2 || width > 64) return false;
    if (img.width() > CoordLimit || img.height() > CoordLimit) return false;
    // The caps reach half the width beyond the ends; the margin keeps every
    // point of the outline clear of the image's edges.
    const int margin = width / 2 + 2;
    if (!insideImage(img, a, margin) || !insideImage(img, b, margin)) return false;
    Polygon outline;
    RoundCapStroke(a, b, width, outline);
    QVarLengthArray<Fixed, 32> fixed;
    for (const QPointF& p : outline) fixed.append({toFixed(p.x()), toFixed(p.y())});
    ScanFill(img, fixed.data(), int(fixed.size())).fill(true, pixel);
    return true;
#else
    Q_UNUSED(img)
    , Q_UNUSED(a)
    , Q_UNUSED(b)
    , Q_UNUSED(width)
    , Q_UNUSED(pixel);
    return false;
#endif
}

} // namespace plat::detail
