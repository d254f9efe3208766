// Locale-independent numbers and text. Conversions use std::to_chars and
// std::from_chars (never printf, strtod or QLocale), so the results do not
// depend on the user's regional settings.
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace plat {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

template <typename Int> std::optional<Int> RoundToInt(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = RoundHalfEven(v);
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

template <typename Int> Int RoundClamp(double v) {
    if (std::isnan(v)) return 0;
    const double r = RoundHalfEven(v);
    if (r <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (r >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

// A number in decimal scientific form: the significant digits (no leading or
// trailing zeros) and the power of ten of the first digit.
struct Decimal {
    bool negative = false;
    std::string digits; // empty for zero
    int exponent = 0;
};

// Splits the scientific text of std::to_chars ("-1.2345e+07") into digits and exponent.
Decimal ParseScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    if (p < last && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < last && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (p < last) {
        int e = 0;
        const char* q = p + 1;
        if (q < last && *q == '+') ++q;
        std::from_chars(q, last, e);
        d.exponent = e;
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d = Decimal{}; // zero, also -0
    return d;
}

template <typename F> Decimal ToDecimal(F v, int maxDigits) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    Decimal d = ParseScientific(buf, res.ptr);
    if (static_cast<int>(d.digits.size()) > maxDigits) {
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, maxDigits - 1);
        d = ParseScientific(buf, res.ptr);
    }
    return d;
}

// Plain positional text of a decimal: no exponent, "." when there is a fraction.
QString FixedText(const Decimal& d) {
    if (d.digits.empty()) return QStringLiteral("0");
    std::string s;
    if (d.negative) s += '-';
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        s += "0.";
        s.append(static_cast<size_t>(-d.exponent - 1), '0');
        s += d.digits;
    } else if (d.exponent >= n - 1) {
        s += d.digits;
        s.append(static_cast<size_t>(d.exponent - (n - 1)), '0');
    } else {
        s.append(d.digits, 0, static_cast<size_t>(d.exponent + 1));
        s += '.';
        s.append(d.digits, static_cast<size_t>(d.exponent + 1));
    }
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString NonFiniteText(double v) {
    if (std::isnan(v)) return QStringLiteral("nan");
    return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// Windows-1252 characters 0x80 to 0x9F; 0 marks the five unassigned bytes,
// which stand for the code points of the same value.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The ANSI byte of a code point, or -1 when Windows-1252 lacks it.
int AnsiByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return static_cast<int>(c);
    if (c > 0xFFFF) return -1;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c) return 0x80 + i;
    return -1;
}

// Windows-1252 lower case of a byte.
unsigned char AnsiLower(unsigned char b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return b + 32;
    switch (b) {
    case 0x8A:
        return 0x9A; // S caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z caron
    case 0x9F:
        return 0xFF; // Y diaeresis
    default:
        return b;
    }
}

} // namespace

double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    const double f = std::floor(v);
    const double frac = v - f; // exact: the fraction of a double is representable
    double r;
    if (frac < 0.5)
        r = f;
    else if (frac > 0.5)
        r = f + 1.0;
    else
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return r == 0.0 ? std::copysign(0.0, v) : r;
}

std::optional<int16_t> RoundToInt16(double v) {
    return RoundToInt<int16_t>(v);
}
std::optional<int32_t> RoundToInt32(double v) {
    return RoundToInt<int32_t>(v);
}
int16_t RoundClampInt16(double v) {
    return RoundClamp<int16_t>(v);
}
int32_t RoundClampInt32(double v) {
    return RoundClamp<int32_t>(v);
}

std::optional<double> ReadDecimalStrict(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end && IsBlank(*p)) ++p;
    std::string s;
    if (p < end && (*p == u'+' || *p == u'-')) {
        if (*p == u'-') s += '-';
        ++p;
    }
    bool any = false;
    bool nonZeroInteger = false;
    for (; p < end && IsDigit(*p); ++p) {
        s += static_cast<char>(*p);
        any = true;
        nonZeroInteger = nonZeroInteger || *p != u'0';
    }
    if (p < end && *p == u'.') {
        std::string frac;
        for (++p; p < end && IsDigit(*p); ++p) frac += static_cast<char>(*p);
        if (!frac.empty()) {
            s += '.';
            s += frac;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    double v = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range) {
        // Without an exponent only a huge integer part overflows; a long run of
        // leading zeros underflows.
        v = nonZeroInteger ? std::numeric_limits<double>::infinity() : 0.0;
        if (s[0] == '-') v = -v;
    }
    return v;
}

double ReadDecimal(const QString& text) {
    return ReadDecimalStrict(text).value_or(0.0);
}

int32_t ReadProfileInt(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
    // Accumulate as a negative number so that INT32_MIN fits; saturate beyond the range.
    int64_t v = 0;
    constexpr int64_t kLimit = int64_t{1} << 32;
    for (; p < end && IsDigit(*p); ++p)
        if (v > -kLimit) v = v * 10 - (*p - u'0');
    if (!negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

QString SingleText(float v) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    return FixedText(ToDecimal(v, 7));
}

QString DoubleText(double v) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    return FixedText(ToDecimal(v, 15));
}

QString FormatVersion(double v) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    // Round the value's decimal digits (as DoubleText shows them) to three
    // places, halves away from zero, then show one to three decimals.
    Decimal d = ToDecimal(v, 15);
    const int keep = d.exponent + 4; // digits up to the third decimal
    if (keep < static_cast<int>(d.digits.size())) {
        bool up = keep >= 0 && d.digits[static_cast<size_t>(keep)] >= '5';
        d.digits.resize(static_cast<size_t>(std::max(keep, 0)));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
                d.digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++d.digits[static_cast<size_t>(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
        if (d.digits.empty()) d = Decimal{};
    }
    QString s = FixedText(d);
    if (!s.contains(u'.')) s += QStringLiteral(".0");
    return s;
}

int AnsiCompareNoCase(const QString& a, const QString& b) {
    const QByteArray x = ToAnsi(a);
    const QByteArray y = ToAnsi(b);
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int cx = AnsiLower(static_cast<unsigned char>(x[i]));
        const int cy = AnsiLower(static_cast<unsigned char>(y[i]));
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

bool AnsiEqualNoCase(const QString& a, const QString& b) {
    return AnsiCompareNoCase(a, b) == 0;
}

QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00); // one "?" per character
        }
        const int b = AnsiByte(c);
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* q = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        q[i] = (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

} // namespace plat
