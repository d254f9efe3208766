// The direct fills: the painter's pixels exactly, and a refusal wherever the
// painter would clip or treat the shape otherwise.
#include "../src/scanfill.h"

#include "pixel_diff.h"
#include "platform/surface.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace plat;
using pixeltest::differences;

namespace {

constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr int W = 160, H = 120;

QImage blank() {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Blue);
    return img;
}

QImage painterPolygon(const QVector<QPoint>& pts, bool winding) {
    QImage img = blank();
    QPainter g(&img);
    // Source mode writes the colour as a plain copy, which is what the direct fill is compared
    // with.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    // Without a pen only the interior is painted; an outline would add pixels along the edges.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(Red));
    g.drawPolygon(QPolygon(pts), winding ? Qt::WindingFill : Qt::OddEvenFill);
    return img;
}

QImage painterWideLine(QPoint a, QPoint b, int width) {
    QImage img = blank();
    QPainter g(&img);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    // Round caps reach half the width beyond both end points, so the line touches pixels outside
    // the box spanned by a and b.
    g.setPen(QPen(QColor(Red), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(a, b);
    return img;
}

std::string text(const QVector<QPoint>& pts) {
    std::string out;
    for (const QPoint& p : pts) {
        out += '(';
        out += std::to_string(p.x());
        out += ',';
        out += std::to_string(p.y());
        out += ')';
    }
    return out;
}

// An arrow's head as the vector explorer draws it: the tip and two points
// 15 pixels back, turned 16 degrees either side of the shaft.
QVector<QPoint> arrowHead(QPoint tip, double angle) {
    QVector<QPoint> head{tip};
    for (double turn : {-16.0, 16.0}) {
        // For a tip at (80,60) and angle 0 the turns give 164 and 196 degrees. The first point is
        // 80 - 14.42 and 60 + 4.13, rounded to (66,64); the second is (66,56).
        const double a = (angle + 180 + turn) * M_PI / 180;
        head << QPoint(int(std::lround(tip.x() + 15 * std::cos(a))),
                       int(std::lround(tip.y() + 15 * std::sin(a))));
    }
    return head;
}

} // namespace

TEST(DirectFill, PolygonsGiveThePaintersPixels) {
    struct Row {
        const char* name;
        QVector<QPoint> pts;
    };
    const Row rows[] = {
        {"triangle", {{10, 10}, {90, 30}, {40, 100}}},
        {"flat triangle", {{10, 50}, {150, 51}, {80, 50}}},
        {"degenerate: one line", {{10, 10}, {50, 50}, {90, 90}}},
        {"on the image's edges", {{0, 0}, {W - 1, 0}, {W / 2, H - 1}}},
        {"along the bottom row", {{0, H - 1}, {W - 1, H - 1}, {W / 2, H - 3}}},
        {"star (self-crossing)", {{80, 5}, {105, 110}, {15, 45}, {145, 45}, {55, 110}, {80, 5}}},
        {"closed explicitly", {{20, 20}, {60, 25}, {70, 50}, {50, 80}, {30, 70}, {20, 20}}},
        {"six points", {{20, 20}, {60, 10}, {100, 40}, {90, 90}, {40, 100}, {10, 60}}},
        {"twisted bow", {{10, 10}, {150, 110}, {150, 10}, {10, 110}, {80, 60}, {20, 60}}},
    };
    for (const Row& r : rows) {
        // Each figure runs under both rules, because they differ where an outline crosses itself,
        // as in the star and the twisted bow.
        for (bool winding : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (winding ? ", winding" : ", alternate"));
            QImage got = blank();
            // A refusal stops the test here, since an untouched image would only give a misleading
            // pixel difference. The OR forces an opaque alpha; qRgb already sets it, so the colour
            // equals Red.
            ASSERT_TRUE(detail::FillPolygonDirect(got, r.pts.constData(), int(r.pts.size()),
                                                  winding, 0xFF000000u | Red));
            const QImage want = painterPolygon(r.pts, winding);
            EXPECT_EQ(got, want) << differences(got, want);
        }
    }

    // Arrow heads at every angle, and seeded random figures of 3 and 6 to 12 points.
    std::mt19937 rng(18);
    // The ranges keep every random point inside the image, as a point outside is refused and would
    // fail the ASSERT_TRUE below. Counts start at 6 because figures of four and five points are
    // refused as well.
    std::uniform_int_distribution<int> px(0, W - 1), py(0, H - 1), extra(6, 12);
    std::vector<QVector<QPoint>> figures;
    // The steps give 120 heads whose tips and fractional angles vary too. For deg 9 the tip is (80
    // + 2 * 3, 60 - 4 * 4) = (86,44) and the angle is 9 + 0.3 * 1 = 9.3 degrees.
    for (int deg = 0; deg < 360; deg += 3)
        figures.push_back(
            arrowHead({W / 2 + (deg % 7) * 3, H / 2 - (deg % 5) * 4}, deg + 0.3 * (deg % 4)));
    for (int i = 0; i < 200; ++i) {
        QVector<QPoint> f;
        // Odd rounds make triangles and even rounds 6 to 12 points. The count is drawn from rng
        // only on even rounds, so a change here shifts all figures that follow.
        const int n = i % 2 ? 3 : extra(rng);
        for (int k = 0; k < n; ++k) f << QPoint(px(rng), py(rng));
        figures.push_back(f);
    }
    for (const auto& f : figures) {
        for (bool winding : {false, true}) {
            QImage got = blank();
            ASSERT_TRUE(detail::FillPolygonDirect(got, f.constData(), int(f.size()), winding,
                                                  0xFF000000u | Red));
            const QImage want = painterPolygon(f, winding);
            // ASSERT ends the run at the first mismatch and prints the points, so that the figure
            // can be copied into the rows above.
            ASSERT_EQ(got, want) << text(f) << (winding ? " winding: " : " alternate: ")
                                 << differences(got, want);
        }
    }
}

TEST(DirectFill, WideLinesGiveThePaintersPixels) {
    struct Row {
        const char* name;
        QPoint a, b;
        int width;
    };
    const Row rows[] = {
        {"horizontal", {10, 20}, {100, 20}, 2},
        {"vertical", {30, 10}, {30, 100}, 2},
        {"diagonal", {10, 10}, {100, 100}, 2},
        {"one pixel long", {50, 50}, {51, 50}, 2},
        {"one step diagonal", {50, 50}, {51, 51}, 3},
        {"shallow", {5, 40}, {150, 43}, 3},
        {"steep", {70, 5}, {73, 110}, 4},
        {"up and left", {140, 100}, {12, 7}, 4},
        {"just inside the margin", {3, 3}, {W - 4, H - 4}, 2},
        {"width 5", {20, 30}, {130, 70}, 5},
        {"width 8", {120, 20}, {30, 95}, 8},
        {"width 13", {20, 60}, {140, 55}, 13},
        {"width 21, short", {60, 60}, {67, 64}, 21},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QImage got = blank();
        // Every row here has to be accepted. The one named "just inside the margin" starts at
        // (3,3) with width 2, one pixel further in than the left-edge cap that the refusal test
        // expects to be turned down.
        ASSERT_TRUE(detail::WideLineDirect(got, r.a, r.b, r.width, 0xFF000000u | Red));
        const QImage want = painterWideLine(r.a, r.b, r.width);
        EXPECT_EQ(got, want) << differences(got, want);
    }

    // Every width the windows use, lengths from 1 to 150 pixels at many angles.
    std::mt19937 rng(2);
    // Only the start is kept 6 pixels from the edges. The end may fall near or beyond them, which
    // is why a refusal is allowed in this loop.
    std::uniform_int_distribution<int> px(6, W - 7), py(6, H - 7);
    std::uniform_real_distribution<double> length(1, 150), turn(0, 2 * M_PI);
    int drawn = 0;
    for (int i = 0; i < 600; ++i) {
        const int width = 2 + i % 3;
        const QPoint a(px(rng), py(rng));
        // The first 120 lines are 1 to 6 pixels long, where the two caps make up most of the
        // shape; the rest take a random length.
        const double l = i < 120 ? 1 + i % 6 : length(rng), t = turn(rng);
        // A length of at least 1 cannot round to nothing: the larger of |cos| and |sin| is at
        // least 0.707, so one coordinate moves by a whole pixel or more.
        const QPoint b(int(std::lround(a.x() + l * std::cos(t))),
                       int(std::lround(a.y() + l * std::sin(t))));
        QImage got = blank();
        // A refusal must leave the image untouched, since the shape then has to be drawn some
        // other way and half-filled pixels would remain under it.
        if (!detail::WideLineDirect(got, a, b, width, 0xFF000000u | Red)) {
            EXPECT_EQ(got, blank()) << "a refusal draws nothing";
            continue;
        }
        ++drawn;
        const QImage want = painterWideLine(a, b, width);
        ASSERT_EQ(got, want) << "(" << a.x() << "," << a.y() << ")-(" << b.x() << "," << b.y()
                             << ") width " << width << ": " << differences(got, want);
    }
    // Without this count a function that refused every line would pass the loop, because each
    // refusal is skipped.
    EXPECT_GT(drawn, 300);
}

// Where the painter would clip, take the figure as something else, or the
// mode is not a plain copy, the direct fills refuse and draw nothing.
TEST(DirectFill, RefusesWhereThePainterWouldClip) {
    struct Row {
        const char* name;
        // The fills below pass colour 0, which is black in this format, so any pixel written
        // before a refusal shows against the blue.
        std::function<bool(QImage&)> fill;
    };
    const QVector<QPoint> four{{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    // The same rectangle with its first point repeated at the end, which makes five points.
    const QVector<QPoint> five{{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}};
    // Columns run from 0 to W - 1, so x = W is the first one outside.
    const QVector<QPoint> outside{{10, 10}, {W, 10}, {50, 50}};
    // One row above the image is enough for a refusal, although the rest of the triangle lies
    // inside.
    const QVector<QPoint> above{{10, -1}, {100, 10}, {50, 50}};
    const Row rows[] = {
        {"two points",
         [&](QImage& i) { return detail::FillPolygonDirect(i, four.constData(), 2, true, 0); }},
        {"four points (a rectangle)",
         [&](QImage& i) { return detail::FillPolygonDirect(i, four.constData(), 4, true, 0); }},
        {"five points",
         [&](QImage& i) { return detail::FillPolygonDirect(i, five.constData(), 5, false, 0); }},
        {"a point right of the image",
         [&](QImage& i) { return detail::FillPolygonDirect(i, outside.constData(), 3, false, 0); }},
        {"a point above the image",
         [&](QImage& i) { return detail::FillPolygonDirect(i, above.constData(), 3, false, 0); }},
        {"line of no length",
         [](QImage& i) {
             return detail::WideLineDirect(i, {20, 20}, {20, 20}, 2, 0);
         }},
        {"width 1",
         [](QImage& i) {
             return detail::WideLineDirect(i, {20, 20}, {60, 20}, 1, 0);
         }},
        {"cap at the left edge",
         [](QImage& i) {
             // With width 2 an end at x = 2 is refused, while the accepted rows include one at x =
             // 3.
             return detail::WideLineDirect(i, {2, 20}, {60, 20}, 2, 0);
         }},
        {"cap at the bottom edge",
         [](QImage& i) {
             // H - 3 is refused here and H - 4 is accepted for the same width, so the margin at
             // the bottom matches the one at the left.
             return detail::WideLineDirect(i, {20, 20}, {60, H - 3}, 2, 0);
         }},
        {"wide cap near the top",
         [](QImage& i) {
             // The margin grows with the width: y = 3 is accepted for width 2 but refused here for
             // width 4.
             return detail::WideLineDirect(i, {20, 3}, {60, 20}, 4, 0);
         }},
        {"end outside",
         [](QImage& i) {
             return detail::WideLineDirect(i, {20, 20}, {W + 30, 20}, 2, 0);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QImage img = blank();
        EXPECT_FALSE(r.fill(img));
        EXPECT_EQ(img, blank());
    }
}

// Through the surface, direct or not: wide lines and polygons anywhere, the
// edges included, give the painter's pixels.
TEST(DirectFill, SurfaceShapesNearTheEdgesGiveThePaintersPixels) {
    std::mt19937 rng(7);
    // Coordinates reach 8 pixels beyond each side, so the shapes include ones that the direct
    // fills refuse and the surface has to draw in another way.
    std::uniform_int_distribution<int> px(-8, W + 7), py(-8, H + 7), width(2, 4);
    for (int i = 0; i < 300; ++i) {
        const QPoint a(px(rng), py(rng)), b(px(rng), py(rng));
        // WideLineDirect refuses a line of no length, and such a pair is left out of this
        // comparison too.
        if (a == b) continue;
        const int w = width(rng);
        // A fresh surface for each shape ties a mismatch to the one line or triangle printed with
        // it.
        Surface s(W, H, Blue);
        s.DrawWidth = w;
        s.Line(a.x(), a.y(), b.x(), b.y(), Red);
        const QImage want = painterWideLine(a, b, w);
        ASSERT_EQ(s.Image(), want) << "(" << a.x() << "," << a.y() << ")-(" << b.x() << "," << b.y()
                                   << ") width " << w << ": " << differences(s.Image(), want);

        // The triangle reuses the line's two points and adds a third, so its corners may also lie
        // outside the image.
        const QVector<QPoint> tri{a, b, QPoint(px(rng), py(rng))};
        Surface t(W, H, Blue);
        t.PaintPolygon(tri, FillRule::Alternate, Red);
        const QImage wantTri = painterPolygon(tri, false);
        ASSERT_EQ(t.Image(), wantTri) << text(tri) << ": " << differences(t.Image(), wantTri);
    }
}
