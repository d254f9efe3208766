// Two drawing procedures: a solid polygon fill and a bitmap drawn with one
// transparent colour.
#pragma once

#include "frame/state.h"
#include "platform/surface.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

class QWidget;

namespace frame {

// Fills the polygon of the first count points (pixels of the picture box) in
// green, with the alternate rule (a five-point star keeps its centre empty).
void FillPolygon(plat::Surface& pictureBox, int32_t count, const std::vector<QPoint>& points);

// Draws the bitmap onto the form's surface with its top-left corner at (x, y),
// keeping the form's pixels wherever the bitmap has the transparent colour.
// The drawn area is the picture box's client size (cut to the bitmap's own
// size). The bitmap is not changed.
void DrawTransparentBitmap(plat::Surface& form, const QWidget& pictureBox, const QImage& bitmap,
                           int16_t x, int16_t y, QRgb transparent);

} // namespace frame
