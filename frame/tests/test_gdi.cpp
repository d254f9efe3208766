// The polygon fill and the transparent bitmap.
#include "frame/gdi.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

using namespace frame;

namespace {

constexpr QRgb Green = qRgb(0, 255, 0), White = qRgb(255, 255, 255);

QRgb At(const plat::Surface& s, int x, int y) {
    return *s.PixelAt(x, y) | 0xFF000000;
}

TEST(Gdi, FillPolygonLeavesTheStarsCentreEmpty) {
    plat::Surface s(101, 101, White);
    std::vector<QPoint> star;
    for (int k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 4 * M_PI / 5; // every second tip: self-crossing
        star.emplace_back(int(std::lround(50 + 45 * std::cos(a))),
                          int(std::lround(50 + 45 * std::sin(a))));
    }
    star.emplace_back(0, 0); // beyond the count: not used
    FillPolygon(s, 5, star);
    EXPECT_EQ(At(s, 50, 52), White); // the inner pentagon
    EXPECT_EQ(At(s, 50, 12), Green); // near the top tip
    EXPECT_EQ(At(s, 14, 38), Green); // near the left tip
    EXPECT_EQ(At(s, 2, 2), White);   // outside
    EXPECT_EQ(s.FillColor | 0xFF000000, Green);
    EXPECT_EQ(s.Fill, plat::FillStyle::Solid);
}

TEST(Gdi, FillPolygonWithTooFewPointsPaintsNothing) {
    plat::Surface s(20, 20, White);
    FillPolygon(s, 2, {{0, 0}, {19, 19}});
    FillPolygon(s, 9, {{0, 0}, {19, 0}}); // count larger than the points given
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(s, x, y), White);
}

TEST(Gdi, TransparentBitmapKeepsTheFormWhereTheKeyColourIs) {
    const QRgb key = qRgb(255, 0, 255), red = qRgb(200, 0, 0), blue = qRgb(0, 0, 255);
    plat::Surface form(40, 30, red);
    for (int x = 0; x < 40; ++x) form.PSet(x, 12, qRgb(0, 128, 0)); // a line under the bitmap
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(key);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) bitmap.setPixel(x, y, blue);
    const QImage before = bitmap.copy();
    QWidget pictureBox;
    pictureBox.resize(10, 10);

    DrawTransparentBitmap(form, pictureBox, bitmap, 8, 6, key);
    EXPECT_EQ(bitmap, before);      // the source is unchanged
    EXPECT_EQ(At(form, 9, 7), red); // transparent half: the form shows
    EXPECT_EQ(At(form, 9, 12), qRgb(0, 128, 0));
    EXPECT_EQ(At(form, 14, 7), blue); // opaque half: the bitmap
    EXPECT_EQ(At(form, 14, 12), blue);
    EXPECT_EQ(At(form, 18, 7), red); // beside the bitmap: untouched
}

TEST(Gdi, BitmapWithoutKeyColourIsAPlainCopyOfThePictureBoxArea) {
    plat::Surface form(30, 30, White);
    QImage bitmap(12, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) bitmap.setPixel(x, y, qRgb(x * 20, y * 20, 7));
    QWidget pictureBox;
    pictureBox.resize(8, 8); // only this much is drawn
    DrawTransparentBitmap(form, pictureBox, bitmap, 2, 3, qRgb(1, 2, 3));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(At(form, 2 + x, 3 + y), bitmap.pixel(x, y) | 0xFF000000);
    EXPECT_EQ(At(form, 10, 3), White);
    EXPECT_EQ(At(form, 2, 11), White);
}

} // namespace
