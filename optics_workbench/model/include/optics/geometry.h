// Small numeric procedures and the crossing tests that keep the scene free of
// overlaps. Crossings are proper crossings only: touching, meeting at an end
// point or lying on one line is no crossing.
#pragma once

#include "optics/scene.h"

#include <cstdint>
#include <span>

namespace optics {

struct Workbench;

// Euclidean distance in double precision.
double Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// arctan(a / sqrt(1 - a*a)) in double; +-1 give +-pi/2.
double ArcSin(float a);
// arctan(-a / sqrt(1 - a*a)) + 1.5708, with 1 (and above) replaced by
// 0.999999 held single; -1 and below give pi/2 + 1.5708.
double ArcCos(float a);
// 1-based index of the first largest (strictly above 0) / first smallest
// (strictly below 1e36) of the values; 0 when none qualifies. values[0] is
// element 1.
int16_t IndexOfMax(std::span<const float> values);
int16_t IndexOfMin(std::span<const float> values);
// (vx*wx + vy*wy) / len, products and sum held single.
float Projection(float vx, float vy, float wx, float wy, float len);

// Does segment (x1,y1)-(x2,y2) properly cross segment (px,py)-(qx,qy)? Each
// segment's end points must lie strictly on opposite sides of the other's
// line. Decided by the signs of exact side values (no overflow for any
// 32-bit coordinates).
bool ProperlyCrosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py,
                     int32_t qx, int32_t qy);

// True when the segment crosses an edge of an object of the scene other than
// wb.CurrentObject (0 skips none).
bool SegmentCrosses(const Workbench& wb, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool GameSegmentCrosses(const Workbench& wb, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Does some edge of object i cross an edge of another object of its scene?
// Sets wb.CurrentObject = i and leaves it so.
bool ObjectOverlaps(Workbench& wb, int16_t i);
bool GameObjectOverlaps(Workbench& wb, int16_t i);

// Results of EdgeCrossesObjects.
constexpr int16_t kClear = 0;
constexpr int16_t kCrossesObject = -1; // True
constexpr int16_t kCrossesItself = -2;

// The crossing core of the Experimenter's EdgeCrossesObjects: the segment
// against every Experimenter object (none skipped), then, unless expState is
// 3 (placing the ray), against the edges between consecutive clicks of the
// shape being drawn (clicks rounded halves to even). clickPoints holds the
// placed clicks in order, ClickPoints(1) first (the first ClickCount of them).
int16_t EdgeCrossesObjects(const Workbench& wb, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int16_t expState, std::span<const SinglePoint> clickPoints);

} // namespace optics
