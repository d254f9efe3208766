// A batch shares one painter across the surface's calls: nothing it draws or
// reads back may differ from the same calls made one by one.
#include "pixel_diff.h"
#include "platform/surface.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plat;
using pixeltest::differences;

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 160, 0);

// One step of a paint and the pixels it reads back afterwards.
struct Step {
    const char* name;
    std::function<void(Surface&)> draw;
};

// Every kind of call, in every mode, each followed by reading back pixels
// it touched (Point must see what the batch's painter drew at once).
std::vector<Step> paintSteps() {
    return {
        {"thin line", [](Surface& s) { s.Line(2, 3, 150, 90, Red); }},
        {"wide line",
         [](Surface& s) {
             s.DrawWidth = 2;
             s.Line(10, 100, 140, 10, Blue);
         }},
        {"wide line at the edge", [](Surface& s) { s.Line(0, 0, 159, 5, Green); }},
        {"dotted line",
         [](Surface& s) {
             s.DrawWidth = 1;
             s.Style = DrawStyle::Dot;
             s.Line(0, 60, 159, 62, Red);
             s.Style = DrawStyle::Solid;
         }},
        {"arrow head",
         [](Surface& s) {
             s.PaintPolygon({{80, 40}, {66, 50}, {70, 30}}, FillRule::Alternate, Red);
         }},
        {"four-point polygon",
         [](Surface& s) {
             s.PaintPolygon({{5, 5}, {40, 5}, {40, 30}, {5, 30}}, FillRule::Winding, Green);
         }},
        {"box and filled box",
         [](Surface& s) {
             s.Box(20, 20, 60, 50, Blue);
             s.BoxFilled(90, 70, 120, 100, Green);
         }},
        {"filled circle",
         [](Surface& s) {
             s.Fill = FillStyle::Solid;
             s.FillColor = Green;
             s.Circle(100, 50, 12, Red);
             s.Fill = FillStyle::Transparent;
         }},
        {"small circle twice",
         [](Surface& s) {
             s.Circle(30, 80, 3, Blue);
             s.Circle(30, 80, 3, Blue);
         }},
        {"text",
         [](Surface& s) {
             QFont f("DejaVu Sans");
             f.setPixelSize(14);
             s.SetFont(f);
             s.ForeColor = Blue;
             s.CurrentX = 40;
             s.CurrentY = 90;
             s.Print("Ag 1.5");
         }},
        {"text in another font",
         [](Surface& s) {
             QFont f("DejaVu Sans");
             f.setPixelSize(20);
             s.SetFont(f);
             s.Print("W");
         }},
        {"points",
         [](Surface& s) {
             s.PSet(3, 110, Red);
             s.DrawWidth = 3;
             s.PSet(150, 110, Blue);
             s.DrawWidth = 2;
         }},
        {"xor line and polygon",
         [](Surface& s) {
             s.Mode = DrawMode::Xor;
             s.Line(0, 30, 159, 80, Green);
             s.PaintPolygon({{80, 40}, {66, 50}, {70, 30}}, FillRule::Alternate, Blue);
             s.Mode = DrawMode::Copy;
         }},
        {"image",
         [](Surface& s) {
             QImage tile(12, 9, QImage::Format_RGB32);
             tile.fill(qRgb(200, 100, 50));
             s.DrawImage(140, 100, tile);
         }},
        {"user scale",
         [](Surface& s) {
             s.SetUserScale(-10, 10, 20, -20);
             s.Line(-9, 9, 9, -9, Red);
             s.SetScaleMode(ScaleMode::Pixels);
         }},
    };
}

// Every pixel through Point, as a program reads the surface back.
std::vector<QRgb> readBack(const Surface& s) {
    std::vector<QRgb> out;
    for (int y = 0; y < s.PixelHeight(); y += 3)
        for (int x = 0; x < s.PixelWidth(); x += 2) out.push_back(s.Point(x, y).value_or(1));
    return out;
}

} // namespace

TEST(SurfaceBatch, DrawsAndReadsBackAsCallsOneByOne) {
    Surface plain(160, 120, White), batched(160, 120, White);
    Surface::Batch batch(batched);
    for (const Step& step : paintSteps()) {
        SCOPED_TRACE(step.name);
        step.draw(plain);
        step.draw(batched);
        ASSERT_EQ(readBack(batched), readBack(plain));
        EXPECT_EQ(batched.CurrentX, plain.CurrentX);
        EXPECT_EQ(batched.CurrentY, plain.CurrentY);
    }
    EXPECT_EQ(batched.Image(), plain.Image()) << differences(batched.Image(), plain.Image());
}

TEST(SurfaceBatch, OnChangedFiresOnceWhenTheOutermostBatchEnds) {
    Surface s(60, 40, White);
    int changes = 0;
    s.OnChanged = [&] { ++changes; };
    {
        Surface::Batch outer(s);
        s.Line(1, 1, 50, 30, Red);
        {
            Surface::Batch inner(s);
            s.DrawWidth = 2;
            s.Line(5, 30, 50, 5, Blue);
            s.PaintPolygon({{10, 10}, {20, 12}, {15, 25}}, FillRule::Alternate, Green);
        }
        EXPECT_EQ(changes, 0) << "the inner batch's end fires nothing";
        EXPECT_EQ(s.Point(10, 11), Green) << "drawn at once all the same";
        s.Cls();
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(changes, 1);

    { Surface::Batch idle(s); }
    EXPECT_EQ(changes, 1) << "a batch that drew nothing fires nothing";
    s.PSet(3, 3, Red);
    EXPECT_EQ(changes, 2) << "outside a batch every call fires";
}

// The caller's own drawing on the image, and copies taken of it, in the
// middle of a batch: the copy keeps what it saw, the caller's pixels stay.
TEST(SurfaceBatch, ImageMidBatchIsTheSurfacesPixels) {
    Surface s(80, 60, White), plain(80, 60, White);
    auto first = [](Surface& t) {
        t.DrawWidth = 2;
        t.Line(5, 5, 70, 50, Red);
        t.Box(10, 30, 40, 55, Blue);
    };
    auto own = [](QImage& img) {
        QPainter g(&img);
        g.fillRect(QRect(30, 10, 20, 8), QColor(Green));
    };
    auto then = [](Surface& t) {
        t.Line(70, 5, 5, 50, Blue);
        t.PaintPolygon({{40, 20}, {55, 40}, {25, 40}}, FillRule::Alternate, Red);
        t.Box(0, 0, 79, 59, Red);
    };
    first(plain);
    own(plain.Image());
    const QImage plainCopy = std::as_const(plain).Image().copy();
    then(plain);

    Surface::Batch batch(s);
    first(s);
    own(s.Image());
    EXPECT_EQ(s.Point(35, 12), Green);
    const QImage copy = std::as_const(s).Image(); // a shallow copy, taken while painting
    then(s);
    EXPECT_EQ(copy, plainCopy) << "the copy does not see later drawing";
    EXPECT_EQ(s.Image(), plain.Image()) << differences(s.Image(), plain.Image());

    // Resized in the middle of a batch, drawing goes on on the new image.
    s.Resize(120, 90);
    s.Line(100, 80, 5, 85, Green);
    EXPECT_EQ(s.Point(50, 83), Green);
    EXPECT_EQ(s.Point(35, 12), Green);
}
