// A solid polygon fill and a bitmap drawn with one transparent colour.
#include "frame/gdi.h"

#include <QWidget>
#include <algorithm>

namespace frame {

void FillPolygon(plat::Surface& pictureBox, int32_t count, const std::vector<QPoint>& points) {
    pictureBox.FillColor = plat::RGB(0, 255, 0);
    pictureBox.Fill = plat::FillStyle::Solid;
    const auto n = std::clamp<int64_t>(count, 0, static_cast<int64_t>(points.size()));
    const QVector<QPoint> region(points.begin(), points.begin() + n);
    pictureBox.PaintPolygon(region, plat::FillRule::Alternate);
}

void DrawTransparentBitmap(plat::Surface& form, const QWidget& pictureBox, const QImage& bitmap,
                           int16_t x, int16_t y, QRgb transparent) {
    const int w = std::min(pictureBox.width(), bitmap.width());
    const int h = std::min(pictureBox.height(), bitmap.height());
    if (w <= 0 || h <= 0) return;
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage& back = form.Image();
    const QRgb key = transparent & 0xFFFFFF;
    // The work area: the form's pixels where the bitmap has the key colour,
    // the bitmap's own pixels elsewhere.
    QImage work(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j) {
        const QRgb* src = reinterpret_cast<const QRgb*>(source.constScanLine(j));
        QRgb* dst = reinterpret_cast<QRgb*>(work.scanLine(j));
        const int fy = y + j;
        for (int i = 0; i < w; ++i) {
            const int fx = x + i;
            if ((src[i] & 0xFFFFFF) != key)
                dst[i] = src[i] | 0xFF000000;
            else if (fx >= 0 && fy >= 0 && fx < back.width() && fy < back.height())
                dst[i] = back.pixel(fx, fy);
            else
                dst[i] = 0xFF000000; // outside the form: never shown
        }
    }
    form.DrawImage(x, y, work);
}

} // namespace frame
