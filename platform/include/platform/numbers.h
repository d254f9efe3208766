// Locale-independent numbers and text shared by every program of the suite.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace plat {

// Rounds to the nearest whole number, halves to the even one. Empty when the
// value is not finite or lies outside the target range; the caller decides
// whether to clamp, refuse or report.
std::optional<int16_t> RoundToInt16(double v);
std::optional<int32_t> RoundToInt32(double v);
// Same rounding, clamped into range (NaN gives 0).
int16_t RoundClampInt16(double v);
int32_t RoundClampInt32(double v);
// Round half to even without a range check (for values known to fit in a double).
double RoundHalfEven(double v);

// The longest leading decimal number after leading blanks: optional sign,
// digits, ".", digits; no exponent. 0 when there is none.
double ReadDecimal(const QString& text);
// Same, and tells whether any number was found at all.
std::optional<double> ReadDecimalStrict(const QString& text);

// The profile-integer reader: the leading integer (blanks skipped, optional
// sign), a fraction cut off; 0 when there is none. "411.75" reads 411.
int32_t ReadProfileInt(const QString& text);

// Shortest text of a single-precision value (at most 7 significant digits)
// that reads back to the same float; "." always, never an exponent, "0" for -0.
QString SingleText(float v);
// The same for a double, at most 15 significant digits.
QString DoubleText(double v);
// The "0.0##" format: at least one decimal, at most three.
QString FormatVersion(double v);

// Case-insensitive comparison of ANSI text (Windows-1252 letters).
int AnsiCompareNoCase(const QString& a, const QString& b);
bool AnsiEqualNoCase(const QString& a, const QString& b);

// Text to and from file bytes as Windows-1252. Encoding gives "?" for a
// character it lacks; bytes with no Windows-1252 meaning map to the code
// points of the same value, so every byte string survives a round trip.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

} // namespace plat
