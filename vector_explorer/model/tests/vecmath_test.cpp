#include "dirago/vecmath.h"
#include "dirago/vrecord.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace dirago;

namespace {

void ExpectVector(const Vector3D& v, float x, float y, float z, float magnitude, float tol = 0) {
    EXPECT_NEAR(v.X, x, tol);
    EXPECT_NEAR(v.Y, y, tol);
    EXPECT_NEAR(v.Z, z, tol);
    EXPECT_NEAR(v.Magnitude, magnitude, tol == 0 ? 1e-5f * std::max(1.0f, magnitude) : tol);
}

} // namespace

TEST(VecMath, DotCrossAndMagnitude) {
    struct Row {
        const char* name;
        Vector3D a, b;
        float dot;
        float cross[3];
        float crossMagnitude;
    };
    const Row rows[] = {
        {"unit x by unit y", MakeVector(1, 0, 0), MakeVector(0, 1, 0), 0, {0, 0, 1}, 1},
        {"unit y by unit x turns the other way",
         MakeVector(0, 1, 0),
         MakeVector(1, 0, 0),
         0,
         {0, 0, -1},
         1},
        {"general", MakeVector(1, 2, 3), MakeVector(4, 5, 6), 32, {-3, 6, -3}, std::sqrt(54.0f)},
        // The two vectors of a new Cross Products - 3D window.
        {"cross-product window",
         MakeVector(10, -3, 4),
         MakeVector(8, 9, 6),
         77,
         {-54, -28, 114},
         std::sqrt(16696.0f)},
        {"parallel", MakeVector(2, 4, 6), MakeVector(-1, -2, -3), -28, {0, 0, 0}, 0},
        {"zero vector", Vector3D{}, MakeVector(1, 2, 3), 0, {0, 0, 0}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FLOAT_EQ(VecDot(r.a, r.b), r.dot);
        EXPECT_FLOAT_EQ(VecDot(r.b, r.a), r.dot);
        ExpectVector(VecCross(r.a, r.b), r.cross[0], r.cross[1], r.cross[2], r.crossMagnitude);
    }

    // Magnitudes: squares and root in double, so large components do not overflow.
    Vector3D v{3, 4, 12, 0};
    VecMagnitude(v);
    EXPECT_FLOAT_EQ(v.Magnitude, 13);
    Vector3D big{3e30f, 4e30f, 0, 0};
    VecMagnitude(big);
    EXPECT_FLOAT_EQ(big.Magnitude, 5e30f);
    EXPECT_FLOAT_EQ(VecLength(0, -5, 0), 5);
    // A length beyond the float range is an infinity, not an undefined conversion.
    EXPECT_EQ(VecLength(3e38f, 3e38f, 3e38f), std::numeric_limits<float>::infinity());
}

TEST(VecMath, ScaleAddNormalizeRotate) {
    ExpectVector(VecScale(MakeVector(1, -2, 2), 3), 3, -6, 6, 9);
    ExpectVector(VecScale(MakeVector(1, -2, 2), 0), 0, 0, 0, 0);
    ExpectVector(VecAdd(MakeVector(1, 2, 3), MakeVector(2, 2, -3)), 3, 4, 0, 5);

    // Normalising keeps the stored magnitude, and a zero magnitude gives zero.
    Vector3D v = MakeVector(3, 4, 0);
    VecNormalize(v);
    ExpectVector(v, 0.6f, 0.8f, 0, 5, 1e-7f);
    Vector3D zero{};
    VecNormalize(zero);
    ExpectVector(zero, 0, 0, 0, 0);
    Vector3D stale{3, 4, 0, 0}; // magnitude never set: counts as zero length
    VecNormalize(stale);
    ExpectVector(stale, 0, 0, 0, 0);

    // Z is dropped by the 2D rotation.
    ExpectVector(VecRotate2D(MakeVector(1, 0, 7), 90), 0, 1, 0, 1, 1e-6f);
    ExpectVector(VecRotate2D(MakeVector(0, 2, 0), -90), 2, 0, 0, 2, 1e-6f);
    // The angle is 180 x 0.017453291908832165 held as a float (3.1415925...),
    // which leaves sin(a) at 1.50996e-7 (1.1e-7 without the float rounding).
    const Vector3D half = VecRotate2D(MakeVector(1, 0, 0), 180);
    EXPECT_FLOAT_EQ(half.X, -1);
    EXPECT_NEAR(half.Y, 1.50996e-7, 1e-11);
}

TEST(VecMath, InverseCosineAndAngles) {
    const float nearOne = std::nextafter(1.0f, 2.0f);
    struct Row {
        const char* name;
        float x;
        double expected;
    };
    const Row rows[] = {
        {"at 1: the limit 1.5708 - pi/2", 1, 1.5708 - std::numbers::pi / 2},
        {"just beyond 1 counts as 1", nearOne, 1.5708 - std::numbers::pi / 2},
        {"far beyond 1", 1e30f, 1.5708 - std::numbers::pi / 2},
        {"at -1: the limit 1.5708 + pi/2", -1, 1.5708 + std::numbers::pi / 2},
        {"just beyond -1", -nearOne, 1.5708 + std::numbers::pi / 2},
        {"zero gives the constant itself", 0, 1.5708},
        {"a half", 0.5f, std::acos(0.5) + (1.5708 - std::numbers::pi / 2)},
        {"just below 1", std::nextafter(1.0f, 0.0f),
         std::acos(double(std::nextafter(1.0f, 0.0f))) + (1.5708 - std::numbers::pi / 2)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const float got = InverseCosine(r.x);
        EXPECT_TRUE(std::isfinite(got));
        EXPECT_NEAR(got, r.expected, 2e-7);
    }
    EXPECT_FLOAT_EQ(InverseSine(1), float(std::numbers::pi / 2));
    EXPECT_FLOAT_EQ(InverseSine(-nearOne), float(-std::numbers::pi / 2));
    EXPECT_NEAR(InverseSine(0.5f), std::numbers::pi / 6, 1e-7);

    // Angles between vectors, from their stored magnitudes.
    const float offset = float(1.5708 - std::numbers::pi / 2);
    EXPECT_NEAR(VecAngle(MakeVector(1, 0, 0), MakeVector(0, 3, 0)), 1.5708, 1e-6);
    EXPECT_NEAR(VecAngle(MakeVector(1, 1, 0), MakeVector(2, 0, 0)), std::numbers::pi / 4 + offset,
                1e-6);
    EXPECT_NEAR(VecAngle(MakeVector(2, 0, 0), MakeVector(-3, 0, 0)), 1.5708 + std::numbers::pi / 2,
                1e-6);
    // Parallel vectors whose quotient rounds past 1 still give an angle.
    EXPECT_NEAR(VecAngle(MakeVector(0.1f, 0.2f, 0.3f), MakeVector(0.3f, 0.6f, 0.9f)), offset, 1e-6);
    EXPECT_EQ(VecAngle(Vector3D{}, MakeVector(1, 0, 0)), 0) << "a zero-length vector has no angle";
}

TEST(VecMath, DistanceAndDirection) {
    EXPECT_DOUBLE_EQ(Distance2D(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(Distance2D(-1.5, 2, -1.5, 2), 0);
    struct Row {
        const char* name;
        float x, y, degrees;
    };
    const Row rows[] = {
        {"on the y axis, up", 0, 5, 270},
        {"on the y axis, down", 0, -5, 270},
        {"origin", 0, 0, 270},
        {"second quadrant", -1, 1, 135},
        {"fourth quadrant", 1, -1, -45},
        {"first quadrant", 1, 1, 45},
        {"third quadrant", -1, -1, 225},
        {"negative x axis", -2, 0, 180},
        {"steep: quotient overflows", 1e-30f, 1e30f, 90},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(DirectionAngle(r.x, r.y), r.degrees, 1e-4);
    }
}

TEST(VecMath, HexAndBinaryText) {
    struct Row {
        const char* name;
        const char* text;
        int32_t hex;
    };
    const Row rows[] = {
        {"FF", "FF", 255},
        {"one letter", "A", 10},
        {"empty", "", 0},
        {"other character keeps its place", "1G", 16},
        {"80", "80", 128},
        {"green as a colour", "FF00", 65280},
        {"white", "FFFFFF", 16777215},
        {"largest", "7FFFFFFF", 2147483647},
        {"8 at the top overflows and is skipped", "80000000", 0},
        {"the top F is skipped", "FFFFFFFF", 268435455},
        {"nine digits: the ninth is skipped", "1FFFFFFFF", 268435455},
        {"leading zeros far up", "0000000000000FF", 255},
        {"lower case adds nothing", "ff", 0},
        {"long text of letters", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 268435455},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(HexToLong(QString::fromLatin1(r.text)), r.hex);
    }
    EXPECT_EQ(BinToLong("101"), 5);
    EXPECT_EQ(BinToLong(""), 0);
    EXPECT_EQ(BinToLong("1x1"), 5);
    EXPECT_EQ(BinToLong(QString(31, u'1')), 2147483647);
    EXPECT_EQ(BinToLong(QString(40, u'1')), 2147483647) << "bits past 31 are skipped";
}

TEST(VecMath, FixedPointText) {
    struct Row {
        const char* name;
        float v;
        int decimals;
        const char* text;
    };
    const Row rows[] = {
        {"whole", 7, 3, "7.000"},
        {"negative", -4, 3, "-4.000"},
        {"zero", 0, 3, "0.000"},
        {"negative zero", -0.0f, 3, "0.000"},
        {"half away from zero", 0.0625f, 3, "0.063"},
        {"negative half", -0.0625f, 3, "-0.063"},
        {"rounds to zero: no sign", -0.0004f, 3, "0.000"},
        {"seven digits decide (2.0004999...)", 2.0005f, 3, "2.001"},
        {"carry into a new digit", 9.9996f, 3, "10.000"},
        {"seven significant digits", 123456789.0f, 3, "123456800.000"},
        {"a third", 1.0f / 3, 3, "0.333"},
        {"one decimal", 1.25f, 1, "1.3"},
        {"one decimal, small", 0.04f, 1, "0.0"},
        {"no decimals", 2.5f, 0, "3"},
        {"huge", 1e30f, 1, "1000000000000000000000000000000.0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatFixed(r.v, r.decimals), QString::fromLatin1(r.text));
    }
}

TEST(VectorRecordTest, ComponentsFollowTheEnds) {
    VectorRecord v = MakeVectorRecord(1, 2, 3, 4, 6, 3, 3);
    EXPECT_FLOAT_EQ(v.CompX, 3);
    EXPECT_FLOAT_EQ(v.CompY, 4);
    EXPECT_FLOAT_EQ(v.CompZ, 0);
    EXPECT_FLOAT_EQ(v.Magnitude, 5);
    EXPECT_EQ(v.Class, 3);

    // Dragging the tip.
    v.EndZ = 15;
    UpdateVector(v);
    EXPECT_FLOAT_EQ(v.CompZ, 12);
    EXPECT_FLOAT_EQ(v.Magnitude, 13);

    // Scalar multiple: components scaled from the start, end follows.
    v.CompX *= 2, v.CompY *= 2, v.CompZ *= 2;
    UpdateVectorEnd(v);
    EXPECT_FLOAT_EQ(v.EndX, 7);
    EXPECT_FLOAT_EQ(v.EndY, 10);
    EXPECT_FLOAT_EQ(v.EndZ, 27);
    EXPECT_FLOAT_EQ(v.Magnitude, 26);

    ExpectVector(ComponentsOf(v), 6, 8, 24, 26);
    ExpectVector(StartOf(v), 1, 2, 3, std::sqrt(14.0f));
    ExpectVector(EndOf(v), 7, 10, 27, VecLength(7, 10, 27));
}
