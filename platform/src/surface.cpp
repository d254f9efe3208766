// The persistent drawing surface: every operation paints straight into the
// image, which is what the widget shows and what Point() reads back.
#include "platform/surface.h"

#include "scanfill.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace plat {

namespace {

constexpr int DotsPerMeter96 = 3780; // 96 dpi
// Pixel positions further out than this are clipped or clamped before they
// reach the painter, whose fixed-point rasteriser would overflow on them.
constexpr double FarPixel = 1 << 20;

// A position made a whole pixel: nearest, halves to the even one.
int whole(double v) {
    v = std::clamp(v, -FarPixel * 4, FarPixel * 4);
    return int(std::nearbyint(v));
}
QPoint wholePoint(QPointF p) {
    return QPoint(whole(p.x()), whole(p.y()));
}

bool finite(double a) {
    return std::isfinite(a);
}
bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPainter::CompositionMode compositionFor(DrawMode m) {
    switch (m) {
    case DrawMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case DrawMode::NotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case DrawMode::Copy:
        break;
    }
    return QPainter::CompositionMode_Source;
}

#if defined(__x86_64__) || defined(__i386__)
// Qt's drawing code can leave the upper halves of the AVX registers in use;
// the SSE code that runs after it then pays a transition penalty on each
// step (a ray step measured 4.3 us, 2.5 us with the state cleared). Cleared
// only where the processor has AVX: the suite is built for plain x86-64.
__attribute__((target("avx"))) void zeroUpperHalves() {
    _mm256_zeroupper();
}
bool processorHasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
const bool haveAvx = processorHasAvx();
#endif

// A painter on an image of its own (not the surface's) that clears the
// vector state when it ends.
class ImagePainter : public QPainter {
public:
    explicit ImagePainter(QImage* image) : QPainter(image) {}
    ~ImagePainter() {
        if (isActive()) end();
    }
    bool end() {
        const bool ok = QPainter::end();
        ClearVectorState();
        return ok;
    }
};

// A one-pixel solid line between two whole-pixel points, pixel for pixel as
// the raster paint engine draws it with a 1-pixel square-capped pen (checked
// against QPainter on a table of lines): the ends are clipped in floating
// point to the image grown by one pixel on the left and top and two on the
// right and bottom, then taken to 26.6 fixed point (cut towards zero); the
// line walks its major axis from half a pixel before the first end to half a
// pixel after the last, the minor coordinate in 16.16 steps of the slope,
// cut towards zero, starting half a step back. `skip` (may be null) is a
// pixel left as it was.
void thinLine(QImage& img, QPoint a, QPoint b, uint32_t pixel, const QPoint* skip) {
    const int w = img.width(), h = img.height();
    double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    const double xmin = -1, xmax = w + 1, ymin = -1, ymax = h + 1;
    if (x1 < xmin) {
        if (x2 <= xmin) return;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax) return;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin) return;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax) return;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    const int fx1 = int(x1 * 64), fy1 = int(y1 * 64), fx2 = int(x2 * 64), fy2 = int(y2 * 64);
    // u: the major axis, v: the minor one (x is major on a tie).
    const bool steep = std::abs(fx2 - fx1) < std::abs(fy2 - fy1);
    int u1 = steep ? fy1 : fx1, v1 = steep ? fx1 : fy1;
    int u2 = steep ? fy2 : fx2, v2 = steep ? fx2 : fy2;
    if (u1 == u2) return;
    if (u1 > u2) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const int inc = int(int64_t(v2 - v1) * 65536 / (u2 - u1));
    int v = v1 * 1024 - (inc >> 1);
    u1 -= 32;
    u2 += 32;
    int u = (u1 + 32) >> 6;
    const int uEnd = (u2 + 32) >> 6;
    if (u == uEnd) return;
    v += ((u * 64 + (inc > 0 ? 32 : 0) - u1) * inc) >> 6;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (; u < uEnd; ++u, v += inc) {
        const int px = steep ? v >> 16 : u, py = steep ? u : v >> 16;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        if (skip && px == skip->x() && py == skip->y()) continue;
        reinterpret_cast<uint32_t*>(bits + py * bpl)[px] = pixel;
    }
}

// Clips the segment a-b to the rectangle (Liang-Barsky); false when nothing is left.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF a0 = a;
    a = a0 + t0 * QPointF(dx, dy);
    b = a0 + t1 * QPointF(dx, dy);
    return true;
}

QStringList textLines(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return {text};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QFont exactFont(const QFont& f) {
    QFont g = f;
    g.setStyleStrategy(QFont::NoAntialias);
    return g;
}

QImage blankImage(int w, int h, QRgb back) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.setDotsPerMeterX(DotsPerMeter96);
    img.setDotsPerMeterY(DotsPerMeter96);
    img.fill(back);
    ClearVectorState();
    return img;
}

} // namespace

void ClearVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    if (haveAvx) zeroUpperHalves();
#endif
}

Surface::Surface(int pixelWidth, int pixelHeight, QRgb back)
    : img_(blankImage(pixelWidth, pixelHeight, back)), back_(back) {
    cw_ = img_.width();
    ch_ = img_.height();
}

Surface::~Surface() {
    endPainter();
}

void Surface::changed() {
    if (batchDepth_ > 0) {
        batchChanged_ = true;
        return;
    }
    if (OnChanged) OnChanged();
}

// ---- the painter, and batches of calls that share it ----

Surface::Batch::Batch(Surface& s) : s_(s) {
    ++s_.batchDepth_;
}

Surface::Batch::~Batch() {
    if (--s_.batchDepth_ > 0) return;
    s_.endPainter();
    if (s_.batchChanged_) {
        s_.batchChanged_ = false;
        s_.changed();
    }
}

// Every call sets the painter state it draws with (a batch's painter keeps
// what the last call left). Pixels written straight into the image meanwhile
// are safe: the raster engine draws at once, into the image's own memory.
QPainter& Surface::painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        painter_->begin(&img_);
        painterHasFont_ = false;
    }
    return *painter_;
}

void Surface::donePainting() {
    if (batchDepth_ == 0)
        endPainter();
    else
        ClearVectorState();
}

void Surface::endPainter() {
    if (painter_ && painter_->isActive()) painter_->end();
    ClearVectorState();
}

QImage& Surface::Image() {
    endPainter();
    return img_;
}

void Surface::Resize(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    if (pixelWidth != img_.width() || pixelHeight != img_.height()) {
        endPainter();
        QImage grown = blankImage(pixelWidth, pixelHeight, back_);
        ImagePainter p(&grown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, img_);
        p.end();
        img_ = std::move(grown);
    }
    cw_ = pixelWidth;
    ch_ = pixelHeight;
    changed();
}

void Surface::SetClientSize(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    if (pixelWidth > img_.width() || pixelHeight > img_.height()) {
        const int w = std::max(pixelWidth, img_.width());
        const int h = std::max(pixelHeight, img_.height());
        Resize(w, h);
    }
    cw_ = pixelWidth;
    ch_ = pixelHeight;
    changed();
}

void Surface::SetBackColor(QRgb c) {
    back_ = qRgb(qRed(c), qGreen(c), qBlue(c));
    Cls();
}

// ---- scale ----

void Surface::SetScaleMode(ScaleMode m) {
    if (m == scale_) return;
    if (m == ScaleMode::User) {
        uLeft_ = ScaleLeft();
        uTop_ = ScaleTop();
        uWidth_ = ScaleWidth();
        uHeight_ = ScaleHeight();
    }
    scale_ = m;
}

void Surface::SetUserScale(double left, double top, double width, double height) {
    if (!finite(left) || !finite(top) || !finite(width) || !finite(height) || width == 0 ||
        height == 0)
        return;
    uLeft_ = left;
    uTop_ = top;
    uWidth_ = width;
    uHeight_ = height;
    scale_ = ScaleMode::User;
}

double Surface::ScaleLeft() const {
    return scale_ == ScaleMode::User ? uLeft_ : 0.0;
}
double Surface::ScaleTop() const {
    return scale_ == ScaleMode::User ? uTop_ : 0.0;
}

double Surface::ScaleWidth() const {
    switch (scale_) {
    case ScaleMode::User:
        return uWidth_;
    case ScaleMode::Twips:
        return double(cw_) * TwipsPerPixel;
    case ScaleMode::Pixels:
        break;
    }
    return cw_;
}

double Surface::ScaleHeight() const {
    switch (scale_) {
    case ScaleMode::User:
        return uHeight_;
    case ScaleMode::Twips:
        return double(ch_) * TwipsPerPixel;
    case ScaleMode::Pixels:
        break;
    }
    return ch_;
}

QPointF Surface::ToPixel(double x, double y) const {
    switch (scale_) {
    case ScaleMode::Pixels:
        return {x, y};
    case ScaleMode::Twips:
        return {x / TwipsPerPixel, y / TwipsPerPixel};
    case ScaleMode::User:
        break;
    }
    return {(x - uLeft_) * cw_ / uWidth_, (y - uTop_) * ch_ / uHeight_};
}

QPointF Surface::FromPixel(double px, double py) const {
    switch (scale_) {
    case ScaleMode::Pixels:
        return {px, py};
    case ScaleMode::Twips:
        return {px * TwipsPerPixel, py * TwipsPerPixel};
    case ScaleMode::User:
        break;
    }
    return {uLeft_ + px * uWidth_ / cw_, uTop_ + py * uHeight_ / ch_};
}

// ---- drawing ----

void Surface::Cls() {
    img_.fill(back_);
    ClearVectorState();
    CurrentX = ScaleLeft();
    CurrentY = ScaleTop();
    changed();
}

void Surface::PSet(double x, double y, QRgb color) {
    CurrentX = x;
    CurrentY = y;
    const QPointF pf = ToPixel(x, y);
    if (!finite(pf)) return;
    const QPoint p = wholePoint(pf);
    QPainter& g = painter();
    g.setCompositionMode(compositionFor(Mode));
    if (DrawWidth > 1) {
        g.setPen(QPen(QColor(color), DrawWidth, Qt::SolidLine, Qt::RoundCap));
        g.drawPoint(p);
    } else {
        g.fillRect(QRect(p, QSize(1, 1)), QColor(color));
    }
    donePainting();
    changed();
}

// One segment in pixels. Width 1 omits the end pixel (GDI's LineTo); the
// painter draws both ends, so the end pixel is put back as it was.
void Surface::linePixels(QPointF a, QPointF b, QRgb color) {
    if (!finite(a) || !finite(b)) return;
    const QRectF far(-FarPixel, -FarPixel, 2 * FarPixel + img_.width(),
                     2 * FarPixel + img_.height());
    bool endKept = true;
    if (!far.contains(a) || !far.contains(b)) {
        endKept = far.contains(b);
        if (!clipSegment(a, b, far)) return;
    }
    const QPoint pa = wholePoint(a), pb = wholePoint(b);
    if (pa == pb) return;
    const bool thin = DrawWidth <= 1;
    const bool restoreEnd = thin && endKept && img_.rect().contains(pb);
    // The fixed-point walk holds coordinates below 32768 (as the painter's does).
    const bool fits = img_.width() < 32767 && img_.height() < 32767;
    if (thin && Style == DrawStyle::Solid && Mode == DrawMode::Copy && fits) {
        thinLine(img_, pa, pb, 0xFF000000u | color, restoreEnd ? &pb : nullptr);
        return;
    }
    // A wide line well inside the image: the painter's pixels, computed here.
    if (!thin && Mode == DrawMode::Copy &&
        detail::WideLineDirect(img_, pa, pb, DrawWidth, 0xFF000000u | color))
        return;

    QPainter& g = painter();
    g.setCompositionMode(compositionFor(Mode));
    const QRgb endWas = restoreEnd ? img_.pixel(pb) : 0;
    if (thin) {
        QPen pen(QColor(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        if (Style != DrawStyle::Solid) {
            pen.setDashPattern(Style == DrawStyle::Dot ? QVector<qreal>{3, 3}
                                                       : QVector<qreal>{18, 6});
        }
        g.setPen(pen);
    } else {
        g.setPen(QPen(QColor(color), DrawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    g.drawLine(pa, pb);
    donePainting();
    if (restoreEnd) img_.setPixel(pb, endWas);
}

void Surface::Line(double x1, double y1, double x2, double y2, QRgb color) {
    CurrentX = x2;
    CurrentY = y2;
    linePixels(ToPixel(x1, y1), ToPixel(x2, y2), color);
    changed();
}

void Surface::Polyline(const QVector<QPointF>& pts, QRgb color, bool closed) {
    if (pts.isEmpty()) return;
    CurrentX = pts.back().x();
    CurrentY = pts.back().y();
    QPolygon poly;
    for (const QPointF& p : pts) {
        const QPointF pf = ToPixel(p.x(), p.y());
        if (!finite(pf)) return;
        if (std::abs(pf.x()) > FarPixel || std::abs(pf.y()) > FarPixel) {
            // Too far out for one figure: draw it segment by segment.
            for (qsizetype i = 0; i + 1 < pts.size(); ++i)
                linePixels(ToPixel(pts[i].x(), pts[i].y()), ToPixel(pts[i + 1].x(), pts[i + 1].y()),
                           color);
            if (closed && pts.size() > 2)
                linePixels(ToPixel(pts.back().x(), pts.back().y()),
                           ToPixel(pts.front().x(), pts.front().y()), color);
            changed();
            return;
        }
        const QPoint q = wholePoint(pf);
        if (poly.isEmpty() || poly.back() != q) poly.append(q);
    }
    if (poly.size() > 1 && poly.back() == poly.front()) {
        poly.removeLast();
        closed = true;
    }
    if (poly.size() < 2) {
        changed();
        return;
    }
    if (poly.size() == 2) {
        // A closed two-point figure is the same segment there and back.
        linePixels(poly[0], poly[1], color);
        if (closed) linePixels(poly[1], poly[0], color);
        changed();
        return;
    }
    QPainter& g = painter();
    g.setCompositionMode(compositionFor(Mode));
    const bool thin = DrawWidth <= 1;
    const QPoint end = poly.back();
    const bool restoreEnd = thin && !closed && img_.rect().contains(end);
    const QRgb endWas = restoreEnd ? img_.pixel(end) : 0;
    QPen pen(QColor(color), thin ? 1 : DrawWidth, Qt::SolidLine,
             thin ? Qt::SquareCap : Qt::RoundCap, thin ? Qt::MiterJoin : Qt::RoundJoin);
    if (thin && Style != DrawStyle::Solid) {
        pen.setDashPattern(Style == DrawStyle::Dot ? QVector<qreal>{3, 3} : QVector<qreal>{18, 6});
    }
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    if (closed)
        g.drawPolygon(poly);
    else
        g.drawPolyline(poly);
    donePainting();
    if (restoreEnd) img_.setPixel(end, endWas);
    changed();
}

void Surface::fillRectPixels(const QRect& r, QRgb color) {
    QPainter& g = painter();
    g.setCompositionMode(compositionFor(Mode));
    g.fillRect(r, QColor(color));
    donePainting();
}

namespace {
// The pixel rectangle with both corners included, clamped to a safe range.
QRect cornerRect(QPointF a, QPointF b) {
    constexpr int far = int(FarPixel);
    auto c = [](int v) { return std::clamp(v, -far, 2 * far); };
    const QPoint p = wholePoint(a), q = wholePoint(b);
    return QRect(QPoint(c(std::min(p.x(), q.x())), c(std::min(p.y(), q.y()))),
                 QPoint(c(std::max(p.x(), q.x())), c(std::max(p.y(), q.y()))));
}
} // namespace

void Surface::Box(double x1, double y1, double x2, double y2, QRgb color) {
    CurrentX = x2;
    CurrentY = y2;
    const QPointF a = ToPixel(x1, y1), b = ToPixel(x2, y2);
    if (!finite(a) || !finite(b)) return;
    const QRect r = cornerRect(a, b);
    if (Fill == FillStyle::Solid && r.width() > 2 && r.height() > 2)
        fillRectPixels(r.adjusted(1, 1, -1, -1), FillColor);
    if (DrawWidth <= 1 && (r.width() == 1 || r.height() == 1)) {
        // A flat box is a line; drawn once so that XOR stays exact.
        fillRectPixels(r, color);
    } else if (DrawWidth <= 1 && Style == DrawStyle::Solid) {
        QPainter& g = painter();
        g.setCompositionMode(compositionFor(Mode));
        g.setPen(QPen(QColor(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
        donePainting();
    } else {
        // Wide or styled outlines as one closed figure in pixels.
        const QPoint tl = r.topLeft(), br = r.bottomRight();
        QPainter& g = painter();
        g.setCompositionMode(compositionFor(Mode));
        QPen pen(QColor(color), std::max(1, DrawWidth), Qt::SolidLine, Qt::SquareCap,
                 Qt::MiterJoin);
        if (DrawWidth <= 1) {
            pen.setDashPattern(Style == DrawStyle::Dot ? QVector<qreal>{3, 3}
                                                       : QVector<qreal>{18, 6});
        }
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        g.drawPolygon(QPolygon({tl, QPoint(br.x(), tl.y()), br, QPoint(tl.x(), br.y())}));
        donePainting();
    }
    changed();
}

void Surface::BoxFilled(double x1, double y1, double x2, double y2, QRgb color) {
    CurrentX = x2;
    CurrentY = y2;
    const QPointF a = ToPixel(x1, y1), b = ToPixel(x2, y2);
    if (!finite(a) || !finite(b)) return;
    fillRectPixels(cornerRect(a, b), color);
    changed();
}

void Surface::Circle(double x, double y, double radius, QRgb color) {
    CurrentX = x;
    CurrentY = y;
    const QPointF c = ToPixel(x, y);
    const double r = std::abs(radius * cw_ / ScaleWidth());
    if (!finite(c) || !finite(r)) return;
    const QPoint pc = wholePoint(c);
    const double pr = std::min(r, FarPixel);
    const int width = std::max(1, DrawWidth);
    const bool filled = Fill == FillStyle::Solid;
    // A small circle drawn again in the same place (the game's light source,
    // after every ray segment) copies its pixels from a drawing made once.
    const CircleKey key{pc, pr, width, color, filled ? FillColor : 0, filled, img_.size()};
    const bool small = Mode == DrawMode::Copy && pr <= 8 && width <= 4;
    if (small && (key == stampKey_ || key == lastCircle_)) {
        if (!(key == stampKey_)) {
            stampKey_ = key;
            stampPixels_ = circlePixels(pc, pr, color);
        }
        uchar* bits = img_.bits();
        const qsizetype bpl = img_.bytesPerLine();
        for (const auto& [at, value] : stampPixels_)
            reinterpret_cast<uint32_t*>(bits + at.y() * bpl)[at.x()] = value;
        changed();
        return;
    }
    if (small) lastCircle_ = key;
    paintCircle(painter(), pc, pr, color);
    donePainting();
    changed();
}

void Surface::paintCircle(QPainter& g, QPoint pc, double pr, QRgb color) const {
    g.setCompositionMode(compositionFor(Mode));
    g.setPen(QPen(QColor(color), std::max(1, DrawWidth), Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Fill == FillStyle::Solid ? QBrush(QColor(FillColor)) : QBrush(Qt::NoBrush));
    g.drawEllipse(QPointF(pc), pr, pr);
}

// The pixels a copy-mode circle sets, found by drawing it on a scratch image
// of the same size (the painter clips the same way) over a colour that is
// neither of the circle's colours.
std::vector<std::pair<QPoint, uint32_t>> Surface::circlePixels(QPoint pc, double pr,
                                                               QRgb color) const {
    const uint32_t pen = 0xFF000000u | color, fill = 0xFF000000u | FillColor;
    uint32_t blank = 0xFF000000u;
    while (blank == pen || blank == fill) ++blank;
    const int reach = int(std::ceil(pr)) + std::max(1, DrawWidth) + 4;
    QImage scratch(img_.size(), QImage::Format_RGB32);
    const QRect box = QRect(pc - QPoint(reach, reach), pc + QPoint(reach, reach)) & scratch.rect();
    std::vector<std::pair<QPoint, uint32_t>> pixels;
    if (box.isEmpty()) return pixels;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(scratch.scanLine(y));
        std::fill(line + box.left(), line + box.right() + 1, blank);
    }
    ImagePainter g(&scratch);
    paintCircle(g, pc, pr, color);
    g.end();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x)
            if (line[x] != blank) pixels.emplace_back(QPoint(x, y), line[x]);
    }
    return pixels;
}

void Surface::PaintPolygon(const QVector<QPoint>& pixelPts, FillRule rule) {
    PaintPolygon(pixelPts, rule, FillColor);
}

void Surface::PaintPolygon(const QVector<QPoint>& pixelPts, FillRule rule, QRgb color) {
    if (pixelPts.size() < 3) return;
    // A polygon inside the image: the painter's pixels, computed here.
    const bool direct = Mode == DrawMode::Copy &&
                        detail::FillPolygonDirect(img_, pixelPts.constData(), int(pixelPts.size()),
                                                  rule == FillRule::Winding, 0xFF000000u | color);
    if (!direct) {
        QPainter& g = painter();
        g.setCompositionMode(compositionFor(Mode));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(color));
        g.drawPolygon(QPolygon(pixelPts),
                      rule == FillRule::Alternate ? Qt::OddEvenFill : Qt::WindingFill);
        donePainting();
    }
    changed();
}

void Surface::SetFont(const QFont& f) {
    font_ = f;
    exactFont_.reset();
    metrics_.reset();
    painterHasFont_ = false;
}

const QFontMetricsF& Surface::metrics() const {
    if (!metrics_) {
        exactFont_ = exactFont(font_);
        metrics_.emplace(*exactFont_, &img_); // every image of the surface has the same resolution
    }
    return *metrics_;
}

void Surface::Print(const QString& text) {
    const QFontMetricsF& fm = metrics();
    const QStringList lines = textLines(text);
    const QPointF start = ToPixel(CurrentX, CurrentY);
    if (finite(start)) {
        QPainter& g = painter();
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
        g.setRenderHint(QPainter::TextAntialiasing, false);
        if (!painterHasFont_) {
            g.setFont(*exactFont_);
            painterHasFont_ = true;
        }
        g.setPen(QColor(ForeColor));
        const QPoint p = wholePoint(start);
        const double ascent = fm.ascent(), height = fm.height();
        for (qsizetype i = 0; i < lines.size(); ++i)
            g.drawText(QPointF(p.x(), p.y() + ascent + i * height), lines[i]);
        donePainting();
    }
    // The next line: down by the text's height, back to the starting column.
    const double dy = lines.size() * fm.height() * ScaleHeight() / ch_;
    CurrentY += dy;
    changed();
}

double Surface::TextWidth(const QString& text) const {
    const QFontMetricsF& fm = metrics();
    double w = 0;
    for (const QString& line : textLines(text)) w = std::max(w, fm.horizontalAdvance(line));
    return w * std::abs(ScaleWidth()) / cw_;
}

double Surface::TextHeight(const QString& text) const {
    const QFontMetricsF& fm = metrics();
    return textLines(text).size() * fm.height() * std::abs(ScaleHeight()) / ch_;
}

std::optional<QRgb> Surface::PixelAt(int px, int py) const {
    if (px < 0 || py < 0 || px >= cw_ || py >= ch_) return std::nullopt;
    return img_.pixel(px, py) | 0xFF000000u;
}

std::optional<QRgb> Surface::Point(double x, double y) const {
    const QPointF p = ToPixel(x, y);
    if (!finite(p)) return std::nullopt;
    return PixelAt(whole(p.x()), whole(p.y()));
}

void Surface::DrawImage(int px, int py, const QImage& image) {
    QPainter& g = painter();
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(px, py, image);
    donePainting();
    changed();
}

// ---- many points ----

// PSet's dot is the same figure wherever it lands on the pixel grid: it is
// drawn once, as PSet draws it, on a small image of its own, and its
// pixels are then set on the surface for every point with the draw mode's
// operation (copy, XOR, not-XOR on the RGB bits).
void Surface::PSetPoints(const QVector<QPointF>& points, QRgb color) {
    if (points.isEmpty()) return;
    CurrentX = points.back().x();
    CurrentY = points.back().y();
    const int width = std::max(DrawWidth, 1);
    const int side = 2 * width + 8, centre = side / 2;
    QImage dot(side, side, QImage::Format_RGB32);
    dot.fill(0u);
    if (width > 1) {
        ImagePainter g(&dot);
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.setPen(QPen(QColor(255, 255, 255), width, Qt::SolidLine, Qt::RoundCap));
        g.drawPoint(QPoint(centre, centre));
    } else {
        dot.setPixel(centre, centre, 0xFFFFFFFFu);
    }
    std::vector<QPoint> figure;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((dot.pixel(x, y) & 0xFFFFFFu) != 0) figure.emplace_back(x - centre, y - centre);

    const uint32_t rgb = color & 0xFFFFFFu;
    const int w = img_.width(), h = img_.height();
    for (const QPointF& pt : points) {
        const QPointF pf = ToPixel(pt.x(), pt.y());
        if (!finite(pf)) continue;
        const QPoint p = wholePoint(pf);
        for (const QPoint& o : figure) {
            const int x = p.x() + o.x(), y = p.y() + o.y();
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            auto* line = reinterpret_cast<uint32_t*>(img_.scanLine(y));
            uint32_t& px = line[x];
            switch (Mode) {
            case DrawMode::Copy:
                px = 0xFF000000u | rgb;
                break;
            case DrawMode::Xor:
                px = 0xFF000000u | ((px ^ rgb) & 0xFFFFFFu);
                break;
            case DrawMode::NotXor:
                px = 0xFF000000u | (~(px ^ rgb) & 0xFFFFFFu);
                break;
            }
        }
    }
    changed();
}

// ---- widget ----

SurfaceWidget::SurfaceWidget(QWidget* parent, QRgb back) : QWidget(parent), surface_(1, 1, back) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.OnChanged = [this] { update(); };
}

void SurfaceWidget::Refresh() {
    repaint();
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage& image = std::as_const(surface_).Image();
    p.drawImage(r.topLeft(), image, r);
    // Any part beyond the image (only before the first resize) shows the back colour.
    const QRect img = image.rect();
    if (!img.contains(r)) {
        QRegion rest = QRegion(r).subtracted(QRegion(img));
        for (const QRect& piece : rest) p.fillRect(piece, QColor(surface_.BackColor()));
    }
    p.end();
    ClearVectorState();
}

void SurfaceWidget::resizeEvent(QResizeEvent* e) {
    surface_.SetClientSize(e->size().width(), e->size().height());
    QWidget::resizeEvent(e);
}

} // namespace plat
