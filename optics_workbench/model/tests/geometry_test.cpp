#include "optics/geometry.h"
#include "optics_fixture.h"

#include <cmath>
#include <numbers>

using namespace optics;
using optics::testing::Bench;
using optics::testing::Shape;

TEST(Geometry, AnglesAndIndexes) {
    EXPECT_NEAR(ArcCos(1), 0.0014272, 1e-7);
    EXPECT_NEAR(ArcCos(1.0000001f), 0.0014272, 1e-7); // above 1 counts as 1
    EXPECT_DOUBLE_EQ(ArcCos(0), 1.5708);
    EXPECT_DOUBLE_EQ(ArcCos(-1), std::numbers::pi / 2 + 1.5708);
    EXPECT_NEAR(ArcCos(0.5f), std::acos(0.5) + (1.5708 - std::numbers::pi / 2), 1e-12);
    EXPECT_DOUBLE_EQ(ArcSin(1), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ArcSin(-1), -std::numbers::pi / 2);
    EXPECT_NEAR(ArcSin(0.5f), std::numbers::pi / 6, 1e-12);
    EXPECT_DOUBLE_EQ(Distance(-3, 0, 0, 4), 5);

    const float a[] = {5, 9, 9}, b[] = {4, 1, 1}, zeros[] = {0, 0}, neg[] = {-1, -2};
    EXPECT_EQ(IndexOfMax(a), 2);
    EXPECT_EQ(IndexOfMin(b), 2);
    EXPECT_EQ(IndexOfMax(zeros), 0);
    EXPECT_EQ(IndexOfMax(neg), 0);
    EXPECT_EQ(IndexOfMin(std::span<const float>()), 0);
    EXPECT_FLOAT_EQ(Projection(3, 4, 1, 0, 1), 3);
    EXPECT_FLOAT_EQ(Projection(3, 4, 0, 10, 10), 4);
}

TEST(Geometry, ProperCrossingTable) {
    struct Row {
        const char* name;
        int32_t s[4], e[4];
        bool crosses;
    };
    const Row rows[] = {
        {"true cross", {0, 0, 10, 10}, {0, 10, 10, 0}, true},
        {"shared end point", {0, 0, 10, 10}, {10, 10, 20, 0}, false},
        {"T-touch: ends on the other", {5, 0, 5, 10}, {0, 0, 10, 0}, false},
        {"T-touch the other way", {0, 0, 10, 0}, {5, 0, 5, 10}, false},
        {"collinear overlap", {0, 0, 10, 0}, {5, 0, 15, 0}, false},
        {"through a vertex", {0, 5, 10, 5}, {5, 5, 8, 0}, false},
        {"apart", {0, 0, 10, 0}, {0, 5, 10, 6}, false},
        {"beyond the end", {0, 0, 10, 10}, {20, 0, 12, 10}, false},
        // Side values near 2^32 whose product overflows 64 bits.
        {"corner to corner at the limits",
         {-32768, -32768, 32767, 32767},
         {-32768, 32767, 32767, -32768},
         true},
        {"long parallel edges at the limits",
         {-32768, -32768, 32767, -32768},
         {-32768, 32767, 32767, 32766},
         false},
        {"limits, near miss", {-32768, -32768, 32767, 32766}, {32767, 32767, 32766, 32767}, false},
        {"limits, near hit", {-32768, -32768, 32767, 32767}, {32767, 32766, 32766, 32767}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ProperlyCrosses(r.s[0], r.s[1], r.s[2], r.s[3], r.e[0], r.e[1], r.e[2], r.e[3]),
                  r.crosses);
        // Symmetric in the two segments and in their directions.
        EXPECT_EQ(ProperlyCrosses(r.e[2], r.e[3], r.e[0], r.e[1], r.s[0], r.s[1], r.s[2], r.s[3]),
                  r.crosses);
    }
}

TEST(Geometry, SegmentTestsOverTheScene) {
    Bench b;
    auto& wb = b.wb;
    wb.AppendObject(SceneKind::Experimenter,
                    Shape({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 1.5f, "Quadrilateral"));
    wb.AppendObject(SceneKind::Experimenter, Shape({{200, 0}, {200, 100}}, 0, "Mirror"));
    wb.AppendObject(SceneKind::Experimenter,
                    Shape({{300, 0}, {400, 0}, {350, 80}}, 1.5f, "Triangle"));

    wb.CurrentObject = 0;
    EXPECT_FALSE(SegmentCrosses(wb, -10, -10, 110, 110)) << "the square's diagonal, extended";
    EXPECT_FALSE(SegmentCrosses(wb, -50, 50, 0, 50)) << "ends on an edge";
    EXPECT_FALSE(SegmentCrosses(wb, 100, -20, 100, 120)) << "along an edge";
    EXPECT_TRUE(SegmentCrosses(wb, 150, 50, 250, 50)) << "through the mirror";
    EXPECT_TRUE(SegmentCrosses(wb, 350, -20, 350, 120)) << "straight through the triangle";
    wb.CurrentObject = 3;
    EXPECT_FALSE(SegmentCrosses(wb, 350, -20, 350, 120)) << "object 3 is skipped";
    EXPECT_TRUE(SegmentCrosses(wb, 150, 50, 250, 50));

    // The game list is tested on its own.
    wb.GameObjects = wb.ExpObjects;
    wb.GameObjectCount = 2;
    wb.CurrentObject = 0;
    EXPECT_TRUE(GameSegmentCrosses(wb, 150, 50, 250, 50));
    EXPECT_FALSE(GameSegmentCrosses(wb, 350, -20, 350, 120));

    // Overlaps: move the mirror into the square.
    EXPECT_FALSE(ObjectOverlaps(wb, 2));
    EXPECT_EQ(wb.CurrentObject, 2);
    wb.ExpObjects[2].X[1] = 50;
    wb.ExpObjects[2].CenterX = 125;
    EXPECT_TRUE(ObjectOverlaps(wb, 2));
    EXPECT_TRUE(ObjectOverlaps(wb, 1));
    EXPECT_FALSE(GameObjectOverlaps(wb, 2));
    EXPECT_EQ(wb.CurrentObject, 2);
}

TEST(Geometry, EdgeCrossesObjectsAndTheShapeBeingDrawn) {
    Bench b;
    auto& wb = b.wb;
    wb.AppendObject(SceneKind::Experimenter, Shape({{200, 0}, {200, 100}}, 0, "Mirror"));
    // A quadrilateral being drawn: three clicks placed, the fourth closes a bow tie.
    const SinglePoint clicks[] = {{0.4f, 0}, {100, 0}, {0, 100.4f}, {100, 100}};

    EXPECT_EQ(EdgeCrossesObjects(wb, 150, 50, 250, 50, 1, {}), kCrossesObject);
    // The new edge (click 3 to 4) itself and the one before it share end points.
    EXPECT_EQ(EdgeCrossesObjects(wb, 0, 100, 100, 100, 1, std::span(clicks, 4)), kClear);
    // The closing edge (1 to 4) crosses edge 2-3.
    EXPECT_EQ(EdgeCrossesObjects(wb, 0, 0, 100, 100, 1, std::span(clicks, 4)), kCrossesItself);
    // While the ray is placed the clicks are not looked at.
    EXPECT_EQ(EdgeCrossesObjects(wb, 0, 0, 100, 100, 3, std::span(clicks, 4)), kClear);
    EXPECT_EQ(EdgeCrossesObjects(wb, 150, 50, 250, 50, 3, std::span(clicks, 4)), kCrossesObject);
}
