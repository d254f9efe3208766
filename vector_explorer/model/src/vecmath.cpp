#include "dirago/vecmath.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace dirago {

std::optional<float> ToSingle(double v) {
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return std::nullopt;
    return float(v);
}

float SaturateToSingle(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(v) > double(FLT_MAX))
        return v > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
    return float(v);
}

float VecLength(float x, float y, float z) {
    const double dx = x, dy = y, dz = z;
    return SaturateToSingle(std::sqrt(dx * dx + dy * dy + dz * dz));
}

Vector3D MakeVector(float x, float y, float z) {
    return {x, y, z, VecLength(x, y, z)};
}

void VecMagnitude(Vector3D& v) {
    v.Magnitude = VecLength(v.X, v.Y, v.Z);
}

float VecDot(const Vector3D& a, const Vector3D& b) {
    const float xx = a.X * b.X, yy = a.Y * b.Y, zz = a.Z * b.Z;
    return xx + yy + zz;
}

Vector3D VecCross(const Vector3D& a, const Vector3D& b) {
    return MakeVector(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

Vector3D VecScale(const Vector3D& v, float s) {
    return MakeVector(s * v.X, s * v.Y, s * v.Z);
}

Vector3D VecAdd(const Vector3D& a, const Vector3D& b) {
    return MakeVector(a.X + b.X, a.Y + b.Y, a.Z + b.Z);
}

void VecNormalize(Vector3D& v) {
    if (v.Magnitude == 0) {
        v.X = v.Y = v.Z = 0;
        return;
    }
    v.X = v.X / v.Magnitude;
    v.Y = v.Y / v.Magnitude;
    v.Z = v.Z / v.Magnitude;
}

Vector3D VecRotate2D(const Vector3D& v, float degrees) {
    const float a = float(double(degrees) * AngleFactor);
    const double c = std::cos(double(a)), s = std::sin(double(a));
    const double x = v.X, y = v.Y;
    return MakeVector(float(x * c - y * s), float(x * s + y * c), 0);
}

float VecAngle(const Vector3D& a, const Vector3D& b) {
    const float lengths = a.Magnitude * b.Magnitude;
    if (lengths == 0) return 0;
    return InverseCosine(VecDot(a, b) / lengths);
}

float InverseCosine(float x) {
    if (x >= 1) return float(1.5708 - std::numbers::pi / 2);
    if (x <= -1) return float(1.5708 + std::numbers::pi / 2);
    const double xd = x;
    return float(std::atan(-xd / std::sqrt(1 - xd * xd)) + 1.5708);
}

float InverseSine(float x) {
    if (x >= 1) return float(std::numbers::pi / 2);
    if (x <= -1) return float(-std::numbers::pi / 2);
    const double xd = x;
    return float(std::atan(xd / std::sqrt(1 - xd * xd)));
}

double Distance2D(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

float DirectionAngle(float x, float y) {
    if (x == 0) return 270;
    const float q = y / x;
    double a = std::atan(double(q)) * DegreesPerRadian;
    if (x < 0) a += 180;
    return float(a);
}

namespace {

// Sums digit x base^(i - 1) over the characters, the i-th from the right,
// skipping every contribution that would pass the 32-bit range.
int32_t DigitsToLong(const QString& text, int bitsPerDigit, int (*digitOf)(char16_t)) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 1; i <= n; ++i) {
        const int digit = digitOf(text[n - i].unicode());
        if (digit <= 0) continue;
        const int64_t shift = int64_t(bitsPerDigit) * (i - 1);
        if (shift >= 32) continue; // past the range for every non-zero digit
        const int64_t add = int64_t(digit) << shift;
        if (value + add <= kMax) value += add;
    }
    return int32_t(value);
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

int BinDigit(char16_t c) {
    return c == u'1' ? 1 : c == u'0' ? 0 : -1;
}

} // namespace

int32_t HexToLong(const QString& text) {
    return DigitsToLong(text, 4, HexDigit);
}

int32_t BinToLong(const QString& text) {
    return DigitsToLong(text, 1, BinDigit);
}

QString FormatFixed(float v, int decimals) {
    if (!std::isfinite(v)) return plat::SingleText(v);
    decimals = std::clamp(decimals, 0, 40);
    // Seven significant digits d0.d1...d6 x 10^exponent.
    std::string digits;
    int exponent = 0;
    bool negative = false;
    if (v != 0) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        const char* p = buf;
        if (*p == '-') negative = true, ++p;
        for (; p < res.ptr && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        if (p < res.ptr) {
            ++p;
            if (*p == '+') ++p;
            std::from_chars(p, res.ptr, exponent);
        }
    }
    // Round at the last decimal kept, halves away from zero.
    const int keep = exponent + 1 + decimals; // digits up to the last decimal
    if (keep < int(digits.size())) {
        const bool up = keep >= 0 && digits[size_t(keep)] >= '5';
        digits.resize(size_t(std::max(keep, 0)));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    if (digits.find_first_not_of('0') == std::string::npos) {
        digits.clear();
        negative = false;
    }
    // Positional text: the integer part, then exactly `decimals` decimals.
    std::string whole, fraction;
    if (digits.empty()) {
        whole = "0";
    } else if (exponent >= 0) {
        const size_t n = size_t(exponent) + 1;
        whole = digits.substr(0, std::min(n, digits.size()));
        whole.append(n > whole.size() ? n - whole.size() : 0, '0');
        if (digits.size() > n) fraction = digits.substr(n);
    } else {
        whole = "0";
        fraction.assign(size_t(-exponent - 1), '0');
        fraction += digits;
    }
    fraction.resize(size_t(decimals), '0');
    std::string s = negative ? "-" + whole : whole;
    if (decimals > 0) s += "." + fraction;
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace dirago
