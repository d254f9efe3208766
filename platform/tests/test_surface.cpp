// The drawing surface: what is drawn reads back exactly, modes, fills, scales.
#include "platform/surface.h"

#include "pixel_diff.h"

#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace plat;
using pixeltest::differences;

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Navy = qRgb(0, 0, 128);

QRgb at(const Surface& s, int x, int y) {
    // The stand-by value has alpha 0x12 while qRgb always gives 255, so a pixel outside the
    // surface equals none of the expected colours. The coordinates are pixels whatever scale is
    // set.
    return s.PixelAt(x, y).value_or(0x12345678);
}

int countNot(const Surface& s, QRgb back) {
    int n = 0;
    for (int y = 0; y < s.PixelHeight(); ++y)
        for (int x = 0; x < s.PixelWidth(); ++x) n += at(s, x, y) != back;
    return n;
}

QVector<QPoint> pentagram(QPoint c, double r) {
    QVector<QPoint> pts;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144 degrees join every second corner of a pentagon, so the outline crosses
        // itself. With centre (50,50) and radius 40 the first corners are (50,10), (74,82) and
        // (12,38); y grows downwards, so -90 degrees is the top.
        const double a = (-90.0 + 144.0 * k) * M_PI / 180.0;
        pts << QPoint(int(std::lround(c.x() + r * std::cos(a))),
                      int(std::lround(c.y() + r * std::sin(a))));
    }
    return pts;
}

} // namespace

TEST(Surface, StarFillAlternateLeavesCentreWindingFillsIt) {
    Surface s(100, 100, Blue);
    s.FillColor = qRgb(0, 255, 0);
    const QVector<QPoint> star = pentagram({50, 50}, 40);
    s.PaintPolygon(star, FillRule::Alternate);
    // The outline goes twice round the centre. Two is even, so the alternate rule leaves it empty,
    // while the winding rule fills whatever is not zero.
    EXPECT_EQ(at(s, 50, 50), Blue) << "inner pentagon stays empty";
    // This pixel lies 5 below the tip at (50,10), where the outline goes round only once and both
    // rules fill.
    EXPECT_EQ(at(s, 50, 15), qRgb(0, 255, 0)) << "a point of the star is filled";
    EXPECT_EQ(at(s, 50, 95), Blue) << "outside the star";

    s.Cls();
    // The colour given in the call is used in place of FillColor, which the first call fell back
    // on.
    s.PaintPolygon(star, FillRule::Winding, Red);
    EXPECT_EQ(at(s, 50, 50), Red);
    EXPECT_EQ(at(s, 50, 15), Red);

    s.Cls();
    s.PaintPolygon({{0, 0}, {99, 99}}, FillRule::Winding, Red);
    EXPECT_EQ(countNot(s, Blue), 0) << "fewer than 3 points paint nothing";
}

// Every figure drawn twice in XOR or not-XOR mode leaves the image as it was.
TEST(Surface, XorAndNotXorDrawnTwiceRestore) {
    // Both modes undo themselves: (d ^ c) ^ c is d, and in not-XOR the two inversions cancel as
    // well.
    for (DrawMode mode : {DrawMode::Xor, DrawMode::NotXor}) {
        SCOPED_TRACE(int(mode));
        Surface s(120, 90, White);
        // Stripes of different colours make the restore check depend on what lay under each
        // figure, not on one plain background.
        for (int i = 0; i < 90; i += 7) s.BoxFilled(0, i, 119, i + 3, qRgb(i * 2, 40, 200 - i));
        // A deep copy, so that drawing on the surface cannot change the reference.
        const QImage before = s.Image().copy();
        s.Mode = mode;
        s.FillColor = qRgb(0, 200, 100);
        // Each setting the figures change is put back before the end, so the second run draws
        // exactly the same pixels. A style or width left over would make the runs differ and the
        // image would not be restored.
        auto figures = [&] {
            s.Line(3, 4, 110, 80, Red);
            s.Line(100, 10, 5, 60, Blue);
            s.Style = DrawStyle::Dot;
            s.Line(0, 45, 119, 45, Navy);
            s.Style = DrawStyle::Solid;
            s.DrawWidth = 2;
            s.Line(10, 80, 60, 20, Red);
            s.DrawWidth = 1;
            s.Polyline({{10, 10}, {60, 15}, {40, 70}}, qRgb(1, 2, 3), true);
            s.Polyline({{70, 10}, {100, 30}, {80, 60}}, qRgb(9, 9, 9), false);
            s.Box(20, 20, 70, 50, qRgb(200, 0, 0));
            s.BoxFilled(50, 5, 90, 40, qRgb(0, 0, 128));
            s.Fill = FillStyle::Solid;
            s.Circle(60, 45, 25, qRgb(255, 255, 0));
            s.Fill = FillStyle::Transparent;
            s.PaintPolygon(pentagram({60, 45}, 40), FillRule::Winding);
            s.PSet(5, 5, Red);
        };
        figures();
        // Guards the check below, which would also hold if nothing had been drawn at all.
        EXPECT_NE(s.Image(), before);
        figures();
        EXPECT_EQ(s.Image(), before);
    }
}

// The progress bar's trick: not-XOR with a colour turns white into the
// colour and the colour into white.
TEST(Surface, NotXorSwapsColourAndWhite) {
    Surface s(40, 10, White);
    s.BoxFilled(20, 0, 39, 9, Navy);
    s.Mode = DrawMode::NotXor;
    // Per channel, white 0xFFFFFF ^ 0x000080 is 0xFFFF7F, which inverts to 0x000080, navy. Navy ^
    // navy is 0, which inverts to 0xFFFFFF, white.
    s.BoxFilled(0, 0, 39, 9, Navy);
    EXPECT_EQ(at(s, 5, 5), Navy);
    EXPECT_EQ(at(s, 30, 5), White);
}

TEST(Surface, DrawnColoursReadBackExactly) {
    Surface s(200, 80, Blue);
    const QRgb odd = qRgb(12, 34, 56);
    s.BoxFilled(10, 10, 30, 30, odd);
    s.PSet(50, 5, qRgb(1, 2, 3));
    EXPECT_EQ(s.Point(20, 20), odd);
    // The alpha has to be 255, or the value would not equal a colour made with qRgb.
    EXPECT_EQ(qAlpha(*s.Point(20, 20)), 255);
    EXPECT_EQ(s.Point(50, 5), qRgb(1, 2, 3));

    // Text pixels are the fore colour exactly: no antialiased shades.
    QFont f("DejaVu Sans");
    // A size in pixels keeps the glyphs independent of the screen's resolution.
    f.setPixelSize(28);
    s.SetFont(f);
    s.ForeColor = Red;
    s.CurrentX = 60;
    s.CurrentY = 20;
    s.Print("Wg&%");
    int textPixels = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb c = at(s, x, y);
            // Columns below 60 hold the box and the single point drawn above, so only pixels from
            // the text's start onwards are judged.
            if (x >= 60 && c != Blue) {
                ++textPixels;
                ASSERT_EQ(c, Red) << x << "," << y;
            }
        }
    // Without this the loop would pass on a surface where no text had appeared.
    EXPECT_GT(textPixels, 50);
}

TEST(Surface, PrintMovesDownOneLineAndMeasuresInScale) {
    Surface s(300, 200, White);
    QFont f("DejaVu Sans");
    f.setPixelSize(20);
    s.SetFont(f);
    // Measured while the scale is still in pixels; the twips and user-scale checks below are
    // multiples of these two values.
    const double w = s.TextWidth("Hello"), h = s.TextHeight("Hello");
    EXPECT_GT(w, 30);
    EXPECT_GE(h, 20);
    EXPECT_DOUBLE_EQ(s.TextHeight("a\nb"), 2 * h);
    s.CurrentX = 10;
    s.CurrentY = 10;
    s.Print("Hello");
    // After a print the x position is back at the column where the text began, and y is one line
    // height lower.
    EXPECT_EQ(s.CurrentX, 10);
    EXPECT_DOUBLE_EQ(s.CurrentY, 10 + h);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (at(s, x, y) != White) {
                EXPECT_GE(x, 10);
                // Every marked pixel must lie in the measured box; one extra column is allowed on
                // the right for a width that is not whole.
                EXPECT_LT(x, 10 + w + 1);
                EXPECT_GE(y, 10);
                EXPECT_LT(y, 10 + h);
            }

    // In twips the same text measures 15 times as much; a y-up scale still
    // gives positive sizes and moves CurrentY down the screen.
    s.SetScaleMode(ScaleMode::Twips);
    EXPECT_DOUBLE_EQ(s.TextWidth("Hello"), 15 * w);
    // Here 100 units cover 200 pixels, so one unit is two pixels high and the text measures h / 2.
    // The top edge is 100 and values fall towards the bottom, so a step down the screen lowers
    // CurrentY.
    s.SetUserScale(0, 100, 300, -100);
    EXPECT_DOUBLE_EQ(s.TextHeight("Hello"), h / 2);
    s.CurrentY = 50;
    s.Print("x");
    EXPECT_DOUBLE_EQ(s.CurrentY, 50 - h / 2);
}

TEST(Surface, DottedLineHasGapsSolidLineHasNone) {
    Surface s(100, 20, White);
    s.Style = DrawStyle::Dot;
    s.Line(0, 5, 90, 5, Red);
    int drawn = 0, gaps = 0;
    // The conditional picks which of the two counters is incremented. The thresholds are loose on
    // purpose: only the presence of many dots and many gaps matters, not their pattern.
    for (int x = 0; x < 90; ++x) (at(s, x, 5) == Red ? drawn : gaps)++;
    EXPECT_GT(drawn, 20);
    EXPECT_GT(gaps, 20);
    s.Style = DrawStyle::Solid;
    s.Line(0, 10, 90, 10, Red);
    // The loop stops at 89 because a thin line leaves out its end pixel at 90.
    for (int x = 0; x < 90; ++x) EXPECT_EQ(at(s, x, 10), Red) << x;
}

TEST(Surface, LineOmitsItsEndPixel) {
    struct Row {
        const char* name;
        QPoint a, b;
    };
    const Row rows[] = {
        {"right", {5, 20}, {30, 20}},     {"left", {30, 20}, {5, 20}},
        {"down", {20, 5}, {20, 30}},      {"up", {20, 30}, {20, 5}},
        {"down-right", {5, 5}, {30, 30}}, {"up-left", {30, 30}, {5, 5}},
        {"steep", {10, 35}, {14, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Surface s(40, 40, White);
        s.Line(r.a.x(), r.a.y(), r.b.x(), r.b.y(), Red);
        EXPECT_EQ(at(s, r.a.x(), r.a.y()), Red) << "start drawn";
        EXPECT_EQ(at(s, r.b.x(), r.b.y()), White) << "end omitted";
        // The current position moves to the end point although that pixel is not drawn, so a line
        // continued from there would start on it.
        EXPECT_EQ(s.CurrentX, r.b.x());
        EXPECT_EQ(s.CurrentY, r.b.y());
        // A wide line includes its end.
        s.DrawWidth = 2;
        s.Line(r.a.x(), r.a.y(), r.b.x(), r.b.y(), Blue);
        EXPECT_EQ(at(s, r.b.x(), r.b.y()), Blue);
    }
    Surface s(10, 10, White);
    // Start and end are the same pixel, and the end is left out.
    s.Line(4, 4, 4, 4, Red);
    EXPECT_EQ(countNot(s, White), 0) << "a line of no length draws nothing";
    // Far-off end points are clipped, not overflowed.
    s.Line(5, 5, 5, 1e12, Red);
    // Row 9 is the last of the image, so the line was cut at the edge although its end does not
    // fit an int.
    EXPECT_EQ(at(s, 5, 9), Red);
    // Nothing is checked after this line; the call only has to return when a coordinate is not a
    // number.
    s.Line(0, 0, NAN, 3, Red);
}

namespace {

// What the painter draws for a 1-pixel solid line between two whole points,
// with the end pixel put back as it was: the reference for Surface::Line.
QImage painterLine(QImage img, QPoint a, QPoint b, QRgb color) {
    // Pixels may only be read and written inside the image, so an end point outside is neither
    // saved nor restored.
    const bool keepEnd = img.rect().contains(b);
    // The old pixel is saved rather than assumed to be background, because in the fan of lines it
    // may carry the colour of an earlier line.
    const QRgb endWas = keepEnd ? img.pixel(b) : 0;
    QPainter g(&img);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.setPen(QPen(QColor(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    g.drawLine(a, b);
    // The painter has to finish with the image before its pixels are set directly.
    g.end();
    if (keepEnd) img.setPixel(b, endWas);
    return img;
}

} // namespace

// Solid one-pixel lines are drawn straight into the image: the same pixels as
// the painter's, in every octant, either way round, and clipped at every edge.
TEST(Surface, ThinLinesGiveThePaintersPixels) {
    struct Row {
        const char* name;
        QPoint a, b;
    };
    const Row rows[] = {
        {"octant 1: flat, right and down", {3, 4}, {37, 11}},
        {"octant 2: steep, down and right", {4, 3}, {11, 26}},
        {"octant 3: steep, down and left", {30, 2}, {22, 27}},
        {"octant 4: flat, left and down", {38, 5}, {2, 17}},
        {"octant 5: flat, left and up", {38, 27}, {3, 20}},
        {"octant 6: steep, up and left", {21, 28}, {14, 1}},
        {"octant 7: steep, up and right", {9, 28}, {17, 2}},
        {"octant 8: flat, right and up", {1, 26}, {39, 13}},
        {"diagonal down-right", {2, 2}, {27, 27}},
        {"diagonal up-left", {27, 27}, {2, 2}},
        {"diagonal down-left", {29, 1}, {4, 26}},
        {"diagonal up-right", {4, 26}, {29, 1}},
        {"horizontal", {2, 9}, {35, 9}},
        {"vertical", {9, 28}, {9, 1}},
        {"one step", {10, 10}, {11, 11}},
        {"two pixels, slope 1/2", {10, 10}, {12, 11}},
        {"slope just under 1", {0, 0}, {40, 39}},
        {"slope just over 1", {0, 0}, {39, 40}},
        {"clipped at the left", {-25, 3}, {15, 22}},
        {"clipped at the right", {20, 5}, {70, 18}},
        {"clipped at the top", {12, -30}, {19, 20}},
        {"clipped at the bottom", {30, 8}, {6, 60}},
        {"across the whole image", {-9, -4}, {52, 35}},
        {"out through a corner", {20, 15}, {45, 33}},
        {"ending just outside", {5, 5}, {40, 20}},
        {"ending on the last column", {5, 5}, {39, 20}},
        {"from far away", {-30000, 12000}, {20, 10}},
        {"passing outside a corner", {30, 35}, {45, 25}},
        {"wholly outside", {-20, -5}, {60, -3}},
        {"along the bottom edge", {-5, 29}, {50, 29}},
    };
    // All rows start from this empty image. painterLine takes its image by value, so it is never
    // altered.
    const QImage blank = Surface(40, 30, Blue).Image();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Surface s(40, 30, Blue);
        s.Line(r.a.x(), r.a.y(), r.b.x(), r.b.y(), Red);
        const QImage want = painterLine(blank, r.a, r.b, Red);
        EXPECT_EQ(s.Image(), want) << differences(s.Image(), want);
    }
    // Every slope: a fan from the centre to each pixel of a ring around it.
    Surface s(40, 30, Blue);
    QImage want = blank;
    // For k = -18 the four ends are (2,-3), (2,33), (1,6) and (39,24). Halving k makes
    // neighbouring rounds share their side ends, so those lines are drawn over each other.
    for (int k = -18; k <= 18; ++k) {
        for (const QPoint end : {QPoint(20 + k, -3), QPoint(20 + k, 33), QPoint(1, 15 + k / 2),
                                 QPoint(39, 15 - k / 2)}) {
            // For odd negative k the remainder is -1, which still counts as true, so the colours
            // alternate on both sides of zero.
            s.Line(20, 15, end.x(), end.y(), k % 2 ? Red : Navy);
            // The reference collects the lines in the same order as the surface, so overlaps must
            // agree as well.
            want = painterLine(want, {20, 15}, end, k % 2 ? Red : Navy);
        }
    }
    EXPECT_EQ(s.Image(), want) << differences(s.Image(), want);
}

// A small circle drawn again in the same place copies its pixels from the
// first drawing: the painter's pixels still, over whatever lies there now.
TEST(Surface, CircleDrawnAgainGivesThePaintersPixels) {
    struct Row {
        const char* name;
        QPoint centre;
        double radius;
        int width;
        bool filled;
    };
    const Row rows[] = {
        {"filled, radius 2", {20, 15}, 2, 1, true},
        {"outline only", {20, 15}, 5, 1, false},
        {"wide outline", {20, 15}, 3, 2, true},
        {"clipped at a corner", {1, 28}, 4, 1, true},
        {"half a pixel radius", {10, 10}, 0.5, 1, true},
    };
    const QRgb yellow = qRgb(255, 255, 0), cyan = qRgb(0, 255, 255);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Surface s(40, 30, Blue);
        s.DrawWidth = r.width;
        s.Fill = r.filled ? FillStyle::Solid : FillStyle::Transparent;
        s.FillColor = yellow;
        // The reference shares the starting pixels with the surface until either is drawn on, and
        // then has its own.
        QImage want = s.Image();
        auto painterCircle = [&] {
            QPainter g(&want);
            g.setCompositionMode(QPainter::CompositionMode_Source);
            g.setPen(QPen(QColor(yellow), r.width, Qt::SolidLine, Qt::RoundCap));
            // The brush has the colour of the outline, just as FillColor equals the colour passed
            // to Circle below.
            g.setBrush(r.filled ? QBrush(QColor(yellow)) : QBrush(Qt::NoBrush));
            g.drawEllipse(QPointF(r.centre), r.radius, r.radius);
        };
        // The first round draws the circle anew, and the later ones can reuse it. The second ray
        // is cyan, so a copy that took its background along would bring back the red of the first
        // round.
        for (int round = 0; round < 3; ++round) {
            // A ray across the circle, in another colour each time, then the circle.
            const QRgb ray = round == 1 ? cyan : Red;
            // The ray must be one pixel wide to match painterLine; a wider line would also include
            // its end pixel. The circle's own width is set again afterwards.
            s.DrawWidth = 1;
            s.Line(0, r.centre.y(), 39, r.centre.y() + 1, ray);
            s.DrawWidth = r.width;
            want = painterLine(want, {0, r.centre.y()}, {39, r.centre.y() + 1}, ray);
            // The surface and the reference each get the ray first and then the circle, because
            // both are drawn on top of the earlier rounds.
            s.Circle(r.centre.x(), r.centre.y(), r.radius, yellow);
            painterCircle();
            EXPECT_EQ(s.Image(), want) << "round " << round << ": " << differences(s.Image(), want);
        }
    }
}

// Many points in one call give the pixels of one PSet per point: every
// draw width and mode, points on and beyond the edges, overlapping dots
// (XOR twice), half pixels (halves to even) and a user scale.
TEST(Surface, PointsInOneCallGiveThePixelsOfPSet) {
    struct Row {
        const char* name;
        int width;
        DrawMode mode;
        bool userScale;
    };
    const Row rows[] = {
        {"width 1, copy", 1, DrawMode::Copy, false},
        {"width 2, copy", 2, DrawMode::Copy, false},
        {"width 2, XOR", 2, DrawMode::Xor, false},
        {"width 2, not-XOR", 2, DrawMode::NotXor, false},
        {"width 3, copy", 3, DrawMode::Copy, false},
        {"width 5, XOR", 5, DrawMode::Xor, false},
        {"width 2 in a user scale", 2, DrawMode::Copy, true},
        {"width 4 in a user scale, not-XOR", 4, DrawMode::NotXor, true},
    };
    QVector<QPointF> pts;
    // Odd rows are shifted by half a pixel, the negative ones too, since -3 % 2 is -1. The grid
    // runs from -3 to beyond the right and bottom edges, so dots are cut at all four sides.
    for (int y = -3; y <= 33; y += 3)
        for (int x = -3; x <= 43; x += 4) pts << QPointF(x + (y % 2 ? 0.5 : 0), y);
    // The repeated (10,10) cancels itself in XOR, and (11,10) overlaps it when dots are wide.
    // Rounding halves to even puts (1.5,2.5) and (2.5,1.5) both on pixel (2,2). An ordinary point
    // comes last, because the final position is compared below and NaN equals nothing.
    pts << QPointF(10, 10) << QPointF(10, 10) << QPointF(11, 10) << QPointF(1.5, 2.5)
        << QPointF(2.5, 1.5) << QPointF(NAN, 5) << QPointF(1e30, -1e30) << QPointF(20, 20);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Surface one(40, 30, White), many(40, 30, White);
        for (Surface* s : {&one, &many}) {
            // Drawn before the scale, width and mode are set, as each of them would change this
            // line.
            s->Line(0, 15, 39, 16, Navy); // something under the dots for the XOR modes
            // 40 units over 40 pixels and -30 over 30 keep one unit per pixel, with y pointing up.
            if (r.userScale) s->SetUserScale(-20, 15, 40, -30);
            s->DrawWidth = r.width;
            s->Mode = r.mode;
        }
        // In the user scale the same pixel grid: x - 20, 15 - y.
        QVector<QPointF> at = pts;
        // Pixel (10,10) becomes (-10,5), which the scale maps back to 10 and 10. The local list
        // hides the helper function of the same name inside this loop.
        if (r.userScale)
            for (QPointF& p : at) p = QPointF(p.x() - 20, 15 - p.y());
        for (const QPointF& p : at) one.PSet(p.x(), p.y(), Red);
        int changes = 0;
        // Hooked up only after the preparation, so the navy line is not counted.
        many.OnChanged = [&] { ++changes; };
        many.PSetPoints(at, Red);
        EXPECT_EQ(many.Image(), one.Image()) << differences(many.Image(), one.Image());
        // The whole list reports one change, not one per point.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(many.CurrentX, at.back().x());
        EXPECT_EQ(many.CurrentY, at.back().y());
    }
    Surface s(10, 10, White);
    s.PSetPoints({}, Red);
    EXPECT_EQ(countNot(s, White), 0) << "no points draw nothing";
}

TEST(Surface, PolylineTouchesSharedCornersOnceInXor) {
    Surface s(40, 40, White);
    s.Mode = DrawMode::Xor;
    // White ^ yellow gives blue, and a second yellow would turn it white again. The corner stays
    // blue because each segment leaves out its end and the next one draws it as its start.
    s.Polyline({{5, 5}, {30, 5}, {30, 30}}, qRgb(255, 255, 0));
    EXPECT_EQ(at(s, 30, 5), Blue) << "corner XORed once";
    EXPECT_EQ(at(s, 30, 30), White) << "end omitted";
    // The last point equals the first. The final segment omits it, so only the first segment has
    // touched it.
    s.Polyline({{5, 35}, {20, 35}, {20, 38}, {5, 35}}, qRgb(255, 255, 0));
    EXPECT_EQ(at(s, 5, 35), Blue) << "a figure that closes itself touches its start once";
}

TEST(Surface, BoxIncludesBothCornersBoxFilledToo) {
    Surface s(40, 30, White);
    s.Box(10, 10, 20, 15, Red);
    for (QPoint p : {QPoint(10, 10), QPoint(20, 10), QPoint(20, 15), QPoint(10, 15), QPoint(15, 10),
                     QPoint(20, 12)})
        EXPECT_EQ(at(s, p.x(), p.y()), Red) << p.x() << "," << p.y();
    EXPECT_EQ(at(s, 15, 12), White) << "inside left alone";
    // The outline covers x 10 to 20 and y 10 to 15: two rows of 11 pixels and two columns of the 4
    // rows between them, 30 in all.
    EXPECT_EQ(countNot(s, White), 2 * 11 + 2 * 4);

    s.Cls();
    s.BoxFilled(20, 15, 10, 10, Red); // corners in either order
    // Both corners count, so the area is 11 by 6 pixels.
    EXPECT_EQ(countNot(s, White), 11 * 6);
    EXPECT_EQ(at(s, 20, 15), Red);
    EXPECT_EQ(at(s, 21, 15), White);
    EXPECT_EQ(at(s, 20, 16), White);

    // With a solid fill style the box is filled with the fill colour.
    s.Cls();
    s.Fill = FillStyle::Solid;
    s.FillColor = Blue;
    s.Box(10, 10, 20, 15, Red);
    EXPECT_EQ(at(s, 15, 12), Blue);
    // The border keeps its own colour; the fill must not run over it.
    EXPECT_EQ(at(s, 10, 12), Red);
}

TEST(Surface, CircleOutlineAndFill) {
    Surface s(60, 60, White);
    s.Circle(30, 30, 10, Red);
    // With radius 10 the outline passes through the pixels exactly 10 to the right of and above
    // the centre.
    EXPECT_EQ(at(s, 40, 30), Red);
    EXPECT_EQ(at(s, 30, 20), Red);
    EXPECT_EQ(at(s, 30, 30), White);
    EXPECT_EQ(at(s, 45, 30), White);
    s.Fill = FillStyle::Solid;
    s.FillColor = qRgb(255, 255, 0);
    s.Circle(30, 30, 10, Red);
    EXPECT_EQ(at(s, 30, 30), qRgb(255, 255, 0));
    // The outline has to stay visible over the fill.
    EXPECT_EQ(at(s, 40, 30), Red);
}

TEST(Surface, ScaleMapping) {
    Surface s(200, 100, White);
    struct Row {
        const char* name;
        std::function<void(Surface&)> set;
        QPointF in, px;
    };
    // On 200 by 100 pixels, twips divide by 15, so (150,300) is (10,20). The 20 by 10 scale has 10
    // pixels to a unit, so (5,5) is (50,50). With the top at 50 and y pointing up, y = 20 lies 50
    // - 20 = 30 pixels down.
    const Row rows[] = {
        {"pixels", [](Surface& t) { t.SetScaleMode(ScaleMode::Pixels); }, {7, 9}, {7, 9}},
        {"twips", [](Surface& t) { t.SetScaleMode(ScaleMode::Twips); }, {150, 300}, {10, 20}},
        {"user", [](Surface& t) { t.SetUserScale(0, 0, 20, 10); }, {5, 5}, {50, 50}},
        {"y-up origin centre",
         [](Surface& t) { t.SetUserScale(-100, 50, 200, -100); },
         {0, 0},
         {100, 50}},
        {"y-up above centre",
         [](Surface& t) { t.SetUserScale(-100, 50, 200, -100); },
         {-100, 20},
         {0, 30}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One surface serves all rows, so each new scale must fully replace the one before.
        r.set(s);
        EXPECT_EQ(s.ToPixel(r.in.x(), r.in.y()), r.px);
        const QPointF back = s.FromPixel(r.px.x(), r.px.y());
        EXPECT_DOUBLE_EQ(back.x(), r.in.x());
        EXPECT_DOUBLE_EQ(back.y(), r.in.y());
        s.Cls();
        // Clearing moves the current position to the scale's left edge, which is -100 in the last
        // two rows, not to zero.
        EXPECT_EQ(s.CurrentX, s.ScaleLeft());
        // Drawing has to use the same mapping as ToPixel; the pixel is read back by its pixel
        // position.
        s.PSet(r.in.x(), r.in.y(), Red);
        EXPECT_EQ(at(s, int(r.px.x()), int(r.px.y())), Red);
    }

    s.SetScaleMode(ScaleMode::Twips);
    // 200 by 100 pixels at 15 twips each.
    EXPECT_EQ(s.ScaleWidth(), 3000);
    EXPECT_EQ(s.ScaleHeight(), 1500);
    // Switching to the user scale keeps the values of the mode left.
    s.SetScaleMode(ScaleMode::User);
    EXPECT_EQ(s.ScaleWidth(), 3000);
    EXPECT_EQ(s.ToPixel(150, 150), QPointF(10, 10));
    // A zero size is refused; the scale stays.
    s.SetUserScale(0, 0, 0, 10);
    // A width of 0 would leave nothing to divide by when mapping to pixels.
    EXPECT_EQ(s.ScaleWidth(), 3000);
    // A user scale keeps its values when the client grows: the mapping stretches.
    s.SetUserScale(0, 0, 10, 10);
    s.Resize(400, 100);
    EXPECT_EQ(s.ScaleWidth(), 10);
    // 400 pixels over 10 units is 40 across, while 100 over 10 is still 10 down, so (5,5) maps to
    // (200,50).
    EXPECT_EQ(s.ToPixel(5, 5), QPointF(200, 50));
    // Circle radius is in x units.
    s.Cls();
    s.Circle(5, 5, 1, Red);
    // One x unit is 40 pixels, so the rightmost point is 200 + 40 = 240. Taken in y units the
    // radius would reach only 210.
    EXPECT_EQ(at(s, 240, 50), Red);
}

TEST(Surface, PointOutsideIsEmpty) {
    Surface s(20, 10, White);
    EXPECT_TRUE(s.Point(0, 0).has_value());
    EXPECT_TRUE(s.Point(19, 9).has_value());
    // 20 and 10 are the first column and row outside. 1e300 does not fit an int and NaN compares
    // false with everything, so neither may slip through a range check.
    for (QPointF p : {QPointF(-1, 0), QPointF(20, 0), QPointF(0, 10), QPointF(0, -1),
                      QPointF(1e300, 0), QPointF(NAN, 0)})
        EXPECT_FALSE(s.Point(p.x(), p.y()).has_value()) << p.x() << "," << p.y();
}

TEST(Surface, ResizeKeepsDrawing) {
    Surface s(20, 20, White);
    s.PSet(5, 5, Red);
    s.PSet(18, 18, Blue);
    s.Resize(50, 40);
    EXPECT_EQ(at(s, 5, 5), Red);
    EXPECT_EQ(at(s, 49, 39), White);
    // In the pixel scale the width follows the new size, unlike the values of a user scale.
    EXPECT_EQ(s.ScaleWidth(), 50);

    // A client that shrinks and grows again keeps what was drawn outside it.
    s.SetClientSize(10, 10);
    // The smaller client hides the pixel from reading, but the check after growing shows that it
    // was kept.
    EXPECT_FALSE(s.Point(18, 18).has_value());
    EXPECT_EQ(s.ScaleWidth(), 10);
    s.SetClientSize(30, 30);
    EXPECT_EQ(at(s, 18, 18), Blue);
    s.SetClientSize(60, 60);
    // 60 by 60 is larger than the earlier 50 by 40, so new area is needed and must come up in the
    // back colour.
    EXPECT_EQ(at(s, 59, 59), White);
    EXPECT_EQ(at(s, 5, 5), Red);
}

TEST(Surface, SetBackColorClears) {
    Surface s(10, 10, White);
    s.PSet(1, 1, Red);
    s.CurrentX = 4;
    s.SetBackColor(Blue);
    // The new colour replaces both the old background and the drawn point.
    EXPECT_EQ(countNot(s, Blue), 0);
    // The current position goes back to the start, as it does after Cls.
    EXPECT_EQ(s.CurrentX, 0);
}

TEST(SurfaceWidget, ShowsTheImageAndFollowsItsSize) {
    SurfaceWidget w(nullptr, White);
    w.resize(80, 60);
    // Qt holds back the resize event of a hidden widget until it is shown, so the surface's size
    // is checked only after this call.
    w.show();
    // The reference is used again after the second resize, so the widget must keep the same
    // surface and only change its size.
    Surface& s = w.surface();
    EXPECT_EQ(s.PixelWidth(), 80);
    EXPECT_EQ(s.PixelHeight(), 60);
    s.BoxFilled(10, 10, 20, 20, Red);
    // What was drawn has to reach the widget before it is grabbed.
    w.Refresh();
    // The grabbed picture may come in another format; RGB32 makes its pixels comparable with qRgb
    // colours.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(15, 15), Red);
    EXPECT_EQ(shot.pixel(30, 30), White);

    w.resize(120, 90);
    // The widget is visible now, so the new size reaches the surface without running the event
    // loop.
    EXPECT_EQ(s.PixelWidth(), 120);
    EXPECT_EQ(at(s, 15, 15), Red);
    EXPECT_EQ(at(s, 110, 80), White);
}

TEST(Fonts, DejaVuSansIsInstalled) {
    // Qt silently substitutes another family for a missing font. QFontInfo reports the one really
    // used, so this failure explains odd results in the text tests above.
    EXPECT_EQ(QFontInfo(QFont("DejaVu Sans")).family(), QString("DejaVu Sans"));
}
