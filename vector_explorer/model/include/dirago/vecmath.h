// Dirago's arithmetic: three-component vectors, small square matrices,
// quadratic equations, number conversions, the bracketed-operator
// expression evaluator and the vector arrow. Arithmetic is single precision
// (float) unless a comment says otherwise; where a power or a trigonometric
// function is involved the intermediate is a double, rounded to float when
// stored.
#pragma once

#include <QRgb>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace plat {
class Dialogs;
class Surface;
} // namespace plat

namespace dirago {

// Radians per degree (3.14159254358979 / 180, not the exact pi / 180).
constexpr double AngleFactor = 0.017453291908832165;
// Degrees per radian (180 / 3.14159254358979).
constexpr double DegreesPerRadian = 57.29578151924189;

struct Vector3D {
    float X = 0;
    float Y = 0;
    float Z = 0;
    // Length (X^2 + Y^2 + Z^2)^0.5; every procedure that returns a Vector3D sets it.
    float Magnitude = 0;
};

// A double as a single-precision value; empty when it is not finite in
// single precision (so that no conversion leaves the float range).
std::optional<float> ToSingle(double v);
// The same, with values beyond the float range as infinities of their sign
// (NaN stays NaN): for exchange values that a later step checks.
float SaturateToSingle(double v);

// (x^2 + y^2 + z^2)^0.5: squares and root in double, the result as a float
// (infinity beyond the float range).
float VecLength(float x, float y, float z);
// A vector with its magnitude set.
Vector3D MakeVector(float x, float y, float z);

// Sets v.Magnitude from X, Y and Z.
void VecMagnitude(Vector3D& v);
// aX bX + aY bY + aZ bZ, each product and sum a float.
float VecDot(const Vector3D& a, const Vector3D& b);
// (aY bZ - aZ bY, aZ bX - aX bZ, aX bY - aY bX), magnitude set.
Vector3D VecCross(const Vector3D& a, const Vector3D& b);
// (s X, s Y, s Z), magnitude set.
Vector3D VecScale(const Vector3D& v, float s);
// a + b, magnitude set.
Vector3D VecAdd(const Vector3D& a, const Vector3D& b);
// Divides X, Y and Z by v.Magnitude in place (all 0 when Magnitude is 0);
// Magnitude itself is left as it was.
void VecNormalize(Vector3D& v);
// (X cos a - Y sin a, X sin a + Y cos a, 0), a = degrees x AngleFactor held
// as a float; Z of the result is 0 whatever v.Z is; magnitude set.
Vector3D VecRotate2D(const Vector3D& v, float degrees);
// Angle between a and b in radians, InverseCosine(VecDot / (|a| |b|)) from
// the stored magnitudes; 0 when either magnitude is 0.
float VecAngle(const Vector3D& a, const Vector3D& b);

// Atn(-x / (1 - x^2)^0.5) + 1.5708 (the constant is 1.5708, not pi / 2).
// At 1 and -1 the limits 1.5708 -+ pi / 2; beyond them the value at 1 or -1.
float InverseCosine(float x);
// Atn(x / (1 - x^2)^0.5); +-pi / 2 at +-1 and beyond.
float InverseSine(float x);
// ((x1 - x2)^2 + (y1 - y2)^2)^0.5 in double.
double Distance2D(double x1, double y1, double x2, double y2);
// 270 when x is 0 (whatever y is), else Atn(y / x) in degrees, plus 180 when
// x < 0: a value in (-90, 270).
float DirectionAngle(float x, float y);

// The value of a hexadecimal text: the i-th character from the right adds its
// digit ("0"-"9", upper-case "A"-"F") times 16^(i - 1); any other character
// adds nothing but keeps its place. A contribution that would take the value
// past 2147483647 is skipped. "FF" is 255, "FF00" 65280, "" 0, "1G" 16.
int32_t HexToLong(const QString& text);
// The same in base 2 with the digits "0" and "1".
int32_t BinToLong(const QString& text);

// Fixed-point text with the given number of decimals, as the format
// "0.000" (decimals 3) or "0.0" (decimals 1): the value's seven significant
// digits rounded half away from zero, "." as the separator, no sign for a
// value that rounds to 0.
QString FormatFixed(float v, int decimals);

// ---- matrices ----

// A single-precision matrix indexed (row, column) from 1.
class Matrix {
public:
    Matrix() = default;
    // rows x cols zeros.
    Matrix(int rows, int cols);
    // From rows of values: {{1, 2}, {3, 4}}. Short rows are padded with 0.
    Matrix(std::initializer_list<std::initializer_list<float>> rows);
    static Matrix Identity(int n);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool IsSquare() const { return rows_ == cols_; }
    // 1 <= row <= Rows(), 1 <= col <= Cols().
    float& operator()(int row, int col) { return a_[size_t((row - 1) * cols_ + (col - 1))]; }
    float operator()(int row, int col) const { return a_[size_t((row - 1) * cols_ + (col - 1))]; }
    bool operator==(const Matrix&) const = default;

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<float> a_;
};

// target becomes a copy of source, dimensions included.
void CopyMatrix(const Matrix& source, Matrix& target);
// a x b, each element summed in single precision over k = 1 .. rows of b.
// Empty (0 x 0) when the columns of a differ from the rows of b.
Matrix MatMultiply(const Matrix& a, const Matrix& b);
// m without that row and column, order kept; empty when either lies outside m.
Matrix MatMinor(const Matrix& m, int row, int column);
// Expansion along row 1 (2 x 2: m11 m22 - m12 m21), summed in single
// precision; a 1 x 1 matrix gives its element, an empty one 1, a matrix
// that is not square 0.
float Determinant(const Matrix& m);
// Replaces m by its inverse: the transposed cofactors times 1 / det, the
// reciprocal held as a float. False, and m unchanged, when m is not square,
// singular, or its inverse does not fit in single precision.
bool InvertMatrix(Matrix& m);
// Shows m in an information box: each element's shortest text and a tab,
// a carriage return (no line feed) after each row.
void ShowMatrix(const Matrix& m, plat::Dialogs& dialogs, const QString& title);

// ---- quadratic equations ----

struct QuadRoots {
    float QuadRoot1 = 0;
    float QuadRoot2 = 0; // equal to the first for a double root
};
constexpr int16_t TwoRoots = 0, DoubleRoot = 1, NoRealRoot = 2;

// a t^2 + b t + c = 0: TwoRoots with QuadRoot1 = (-b + d^0.5) / (2a) and
// QuadRoot2 = (-b - d^0.5) / (2a), d = b^2 - 4ac held as a float;
// DoubleRoot with both roots -b / (2a); NoRealRoot when d < 0 (roots
// untouched) or when a step fails (a = 0, an overflow, a value that is not
// finite): a root whose computation failed keeps its value. Never throws.
int16_t SolveQuadratic(float a, float b, float c, QuadRoots& roots);

// ---- expressions ----

// Entries of the table that EvaluateWithValues substitutes.
struct NamedValue {
    QString Name;
    float Value = 0;
};

// Evaluates numbers joined by bracketed operators, "[^]", "[/]", "[*]",
// "[-]", "[+]", with round parentheses for grouping, in place: groups first
// (innermost by recursion), then every power, then every division,
// multiplication, subtraction and addition, each from the left, each result
// written back as "0.000". So 1[+]2[*]3 becomes 7.000 and 2[^]3[^]2 64.000.
// False when the expression cannot be computed (an operand missing or not a
// number, blanks next to an operator, unbalanced parentheses, division by
// zero, overflow, a result that is no number); the text then keeps the state
// reached.
bool EvaluateExpression(QString& text);
// The same; a failure shows "Unable to compute! Invalid expression!"
// (exclamation, OK) with the title.
bool EvaluateExpression(QString& text, plat::Dialogs& dialogs, const QString& title);
// Applies every occurrence of "[op]" in place, from the left: the left
// operand (a double) runs back to the nearest "]" or blank, the right one (a
// float) up to the next "[" or blank. False on an error, the text as reached.
bool ApplyOperator(QString& text, QChar op);
// Replaces each "[Name]" of the table, in order, by its value as "0.0", then
// evaluates the text.
bool EvaluateWithValues(QString& text, std::span<const NamedValue> table, plat::Dialogs& dialogs,
                        const QString& title);

// ---- drawing ----

// Draws the vector arrow from (X1, Y1) to (X2, Y2), given in the target's
// current scale, with its head at (X2, Y2): the shaft in the colour with the
// target's DrawWidth and Style, the head a solid triangle 15 pixels long at
// +-16 degrees. Identical ends draw nothing and change nothing. Otherwise the
// target keeps DrawMode copy, ForeColor and FillColor the colour and a solid
// fill; its scale is restored. The shaft is clipped to the client area grown
// by 100 pixels, a coordinate that is not finite draws nothing, and the head
// is drawn only when the tip lies inside that grown area.
void DrawArrow(float X1, float Y1, float X2, float Y2, plat::Surface& target, QRgb color);
// A line in the target's current scale, clipped in the same way (the part
// inside the client area grown by 100 pixels), with the target's draw
// state; nothing when a coordinate is not finite.
void DrawClippedLine(plat::Surface& target, float X1, float Y1, float X2, float Y2, QRgb color);

} // namespace dirago
