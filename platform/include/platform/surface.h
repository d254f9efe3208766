// The persistent drawing of a form or picture box, and the widget that shows it.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace plat {

constexpr int TwipsPerPixel = 15; // whatever the screen

// Colours are plain RGB values, alpha always 255.
constexpr QRgb RGB(int r, int g, int b) {
    return qRgb(r, g, b);
}
// The programs' 32-bit colour value: red in the lowest byte, then green, then blue.
constexpr QRgb FromColorValue(uint32_t v) {
    return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
constexpr uint32_t ToColorValue(QRgb c) {
    return uint32_t(qRed(c)) | (uint32_t(qGreen(c)) << 8) | (uint32_t(qBlue(c)) << 16);
}

enum class DrawMode { Copy = 13, Xor = 7, NotXor = 10 };
enum class ScaleMode { User = 0, Twips = 1, Pixels = 3 };
enum class FillStyle { Solid = 0, Transparent = 1 };
enum class DrawStyle { Solid = 0, Dash = 1, Dot = 2 };
enum class FillRule { Alternate, Winding };

// A QImage (RGB32, no antialiasing, one image pixel per logical pixel) is the
// single source of truth: what is drawn stays until cleared, and Point() reads
// back exactly what was drawn. Coordinates are in the current scale.
// Clears the upper halves of the vector registers where the processor has
// AVX (nothing elsewhere). Qt's drawing code may leave them in use, which
// makes the SSE code that follows slow; the surface clears them after its own
// painter calls, and a hot loop may clear them before it starts.
void ClearVectorState();

class Surface {
public:
    explicit Surface(int pixelWidth = 1, int pixelHeight = 1, QRgb back = RGB(255, 255, 255));
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Keeps one painter open on the image while it lives, so that the calls
    // made meanwhile (a window's paint) share it instead of each opening its
    // own; batches nest. What is drawn, and what Point reads back at any
    // moment, is the same as without it. OnChanged fires once, when the
    // outermost batch ends, if anything changed.
    class Batch {
    public:
        explicit Batch(Surface& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Surface& s_;
    };

    // Grows or shrinks the image; kept drawing stays, new area is the back colour.
    // The client area becomes the whole image.
    void Resize(int pixelWidth, int pixelHeight);
    // Sets the client area (what the scale spans and Point reads). The image
    // grows when the client outgrows it and never shrinks, so drawing outside
    // a shrunk window comes back when the window grows again.
    void SetClientSize(int pixelWidth, int pixelHeight);
    // The client size in pixels (the image may be larger, see SetClientSize).
    int PixelWidth() const { return cw_; }
    int PixelHeight() const { return ch_; }
    const QImage& Image() const { return img_; }
    // For drawing of the caller's own: ends a batch's painter first (the
    // next call of the surface opens it again).
    QImage& Image();

    // Drawing state.
    QRgb ForeColor = RGB(0, 0, 0);
    QRgb FillColor = RGB(0, 0, 0);
    FillStyle Fill = FillStyle::Transparent;
    DrawMode Mode = DrawMode::Copy;
    int DrawWidth = 1;
    DrawStyle Style = DrawStyle::Solid;
    double CurrentX = 0, CurrentY = 0;

    QRgb BackColor() const { return back_; }
    // Setting the back colour clears the surface to it.
    void SetBackColor(QRgb c);

    // Scale: pixels, twips (15 per pixel) or a user scale given by its
    // left, top, width and height (negative sizes flip the axis).
    // Switching to User keeps the scale values of the mode left, as the
    // programs expect; pixels and twips start at 0,0. A user scale keeps its
    // values when the client is resized. A width or height of 0 (or a value
    // that is not finite) is refused and the scale stays as it was.
    ScaleMode Scale() const { return scale_; }
    void SetScaleMode(ScaleMode m);
    void SetUserScale(double left, double top, double width, double height);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;  // the client width in the current scale
    double ScaleHeight() const; // the client height in the current scale
    QPointF ToPixel(double x, double y) const;
    QPointF FromPixel(double px, double py) const;

    void SetFont(const QFont& f);
    const QFont& Font() const { return font_; }

    // Clears to the back colour; CurrentX and CurrentY become the scale's origin.
    void Cls();
    // Positions are made whole pixels to the nearest, halves to the even one.
    // Points, lines, boxes, circles and polygon fills use the draw mode; text
    // and DrawImage always copy. DrawWidth above 1 draws solid round-capped
    // lines (styles apply to width 1 only) that include their end point.
    // A point of DrawWidth above 1 is a dot of that diameter.
    void PSet(double x, double y, QRgb color);
    // A line from (x1,y1) to (x2,y2) that omits its end point, as GDI does.
    // CurrentX/Y move to the end point.
    void Line(double x1, double y1, double x2, double y2, QRgb color);
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }
    // Lines through the points, drawn as one figure (XOR touches shared ends once).
    // An open figure omits its last point, as a chain of Line calls does.
    void Polyline(const QVector<QPointF>& pts, QRgb color, bool closed = false);
    // Rectangle outline, and rectangle filled with the given colour (both corners included).
    // The outline's inside is filled with FillColor when Fill is Solid.
    void Box(double x1, double y1, double x2, double y2, QRgb color);
    void BoxFilled(double x1, double y1, double x2, double y2, QRgb color);
    // Circle outline in the colour, filled with FillColor when Fill is Solid.
    // The radius is in the current scale's x units.
    void Circle(double x, double y, double radius, QRgb color);
    void Circle(double x, double y, double radius) { Circle(x, y, radius, ForeColor); }
    // Paints a polygon region given in pixels with FillColor (no outline), as
    // CreatePolygonRgn + PaintRgn. Fewer than 3 points paint nothing.
    void PaintPolygon(const QVector<QPoint>& pixelPts, FillRule rule);
    void PaintPolygon(const QVector<QPoint>& pixelPts, FillRule rule, QRgb color);
    // Text at CurrentX/Y in ForeColor; CurrentY moves down one line, CurrentX
    // back to where it started.
    void Print(const QString& text);
    double TextWidth(const QString& text) const;  // current scale
    double TextHeight(const QString& text) const; // current scale
    // Colour of the pixel under (x, y), empty outside the surface.
    std::optional<QRgb> Point(double x, double y) const;
    // The same for a pixel position.
    std::optional<QRgb> PixelAt(int px, int py) const;
    // Copies an image onto the surface at a pixel position (copy mode).
    void DrawImage(int px, int py, const QImage& image);
    // Many points in one call: the same pixels as one PSet per point, in
    // order (DrawWidth and Mode apply), for a fraction of the cost; CurrentX
    // and CurrentY move to the last point.
    void PSetPoints(const QVector<QPointF>& points, QRgb color);

    // Called after every change, so that a widget can schedule its repaint.
    std::function<void()> OnChanged;

private:
    // What the pixels of a copy-mode circle depend on.
    struct CircleKey {
        QPoint centre;
        double radius = -1;
        int width = 0;
        QRgb pen = 0, fill = 0;
        bool filled = false;
        QSize image;
        bool operator==(const CircleKey&) const = default;
    };

    void changed();
    // The painter on the image, opened when needed; donePainting ends it
    // unless a batch keeps it, endPainter in any case.
    QPainter& painter();
    void donePainting();
    void endPainter();
    // The font as text is drawn (no antialiasing) and its metrics, made once per font.
    const QFontMetricsF& metrics() const;
    void linePixels(QPointF a, QPointF b, QRgb color);
    void fillRectPixels(const QRect& r, QRgb color);
    void paintCircle(QPainter& g, QPoint pc, double pr, QRgb color) const;
    std::vector<std::pair<QPoint, uint32_t>> circlePixels(QPoint pc, double pr, QRgb color) const;
    // The last small circle drawn, and the pixels of the one drawn again.
    CircleKey lastCircle_, stampKey_;
    std::vector<std::pair<QPoint, uint32_t>> stampPixels_;
    QImage img_;
    int cw_ = 1, ch_ = 1;
    QRgb back_;
    ScaleMode scale_ = ScaleMode::Pixels;
    double uLeft_ = 0, uTop_ = 0, uWidth_ = 1, uHeight_ = 1;
    QFont font_;
    mutable std::optional<QFont> exactFont_;
    mutable std::optional<QFontMetricsF> metrics_;
    // Declared after the image, so that it ends before the image goes.
    std::unique_ptr<QPainter> painter_;
    bool painterHasFont_ = false;
    int batchDepth_ = 0;
    bool batchChanged_ = false;
};

// Shows a Surface. paintEvent only copies the image; it never draws content of
// its own. The surface follows the widget's size (persistent drawing kept).
class SurfaceWidget : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceWidget(QWidget* parent = nullptr, QRgb back = RGB(255, 255, 255));
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    // Repaints the widget from the surface at once (Refresh).
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    Surface surface_;
};

} // namespace plat
