// Aliased fills written straight into an RGB32 image, pixel for pixel as Qt's
// raster paint engine draws them, for the shapes the surface draws most: a
// filled polygon (an arrow's head) and a wide round-capped line (its shaft).
// Each gives up (draws nothing and returns false) where the painter would
// clip or treat the shape specially; the caller then draws with the painter.
#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>

namespace plat::detail {

// QPainter::drawPolygon of the points with no pen and a solid brush, in copy
// mode. Applies when every point lies inside the image and there are 3 or
// more than 5 of them (the painter may take 4 or 5 as a rectangle).
bool FillPolygonDirect(QImage& img, const QPoint* pts, int count, bool winding, uint32_t pixel);

// QPainter::drawLine(a, b) with a solid round-capped pen of the width (2 or
// more) in copy mode. Applies when a and b differ and the line with its caps
// lies well inside the image.
bool WideLineDirect(QImage& img, QPoint a, QPoint b, int width, uint32_t pixel);

} // namespace plat::detail
