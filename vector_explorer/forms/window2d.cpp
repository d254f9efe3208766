// The 2D application window: Load, Resize, Paint, the axes, the graph
// popup, the move-axis buttons and the plane's scale. Its mouse editing is
// in mouse2d.cpp.
#include "window2d.h"

#include "app_acceleration2d.h"
#include "app_forces2d.h"
#include "app_projectile2d.h"
#include "app_vectors2d.h"
#include "appmodes.h"
#include "bitmaps.h"
#include "dirago.h"
#include "dirago/plane.h"
#include "dirago/vaction.h"
#include "frame/appinfo.h"
#include "frame/window.h"
#include "platform/numbers.h"
#include "pmenu.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace dirago {

namespace {

// The client area at design: the move-axis buttons' design places end at
// its right edge (6000 + 240) and its bottom (5484 + 240).
constexpr int kClientWidthTwips = 6240;
constexpr int kClientHeightTwips = 5724;
// Controls are placed at most this far outside the window (pixels).
constexpr double kFarPlace = 100000;

const QString kShiftTexts[4] = {QStringLiteral("left"), QStringLiteral("right"),
                                QStringLiteral("down"), QStringLiteral("up")};

int PlacePixel(double v) {
    if (!std::isfinite(v)) return int(kFarPlace);
    return int(std::lround(std::clamp(v, -kFarPlace, kFarPlace)));
}

QRgb ColorOf(const ColorRGB& c) {
    return plat::FromColorValue(ColorToRGB(c));
}

// A colour part of the window-properties exchange as a 16-bit integer; one
// beyond the range keeps the nearest end (the drawing takes 0 to 255).
int16_t ColorPart(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::clamp(plat::RoundHalfEven(v), -32768.0, 32767.0));
}

// A move-axis button: an image that reports its mouse events, in pixels
// of its own, to the window.
class MoveAxisImage : public QLabel {
public:
    MoveAxisImage(frmApply2d* form, int index) : QLabel(form), form_(form), index_(index) {
        setMouseTracking(true);
        // Over a button the pointer is the default one, whatever the window's.
        setCursor(Qt::ArrowCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        form_->imgScrollAxis_MouseDown(index_, e->position().x(), e->position().y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        form_->imgScrollAxis_MouseMove(index_, e->position().x(), e->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        form_->imgScrollAxis_MouseUp(index_, e->position().x(), e->position().y());
    }

private:
    frmApply2d* form_;
    int index_;
};

} // namespace

frmApply2d::frmApply2d(DiragoState& st, QWidget* parent) : frmApply2d(st, WithoutLoad{}, parent) {
    Form_Load();
}

frmApply2d::frmApply2d(DiragoState& st, WithoutLoad, QWidget* parent) : AppWindow(st, 2, parent) {
    setObjectName(QStringLiteral("frmApply2d"));
    setWindowTitle(QStringLiteral("2D Applications"));
    surface().SetFont(frame::FormFont(true));
    surface().Fill = plat::FillStyle::Solid;
    for (int i = 0; i < 4; ++i) {
        auto* img = new MoveAxisImage(this, i);
        img->setObjectName(QStringLiteral("imgScrollAxis%1").arg(i));
        if (st.bitmaps)
            img->setPixmap(QPixmap::fromImage(st.bitmaps->imgScrollAxis[size_t(2 * i)]));
        img->resize(img->pixmap().size());
        imgScrollAxis[size_t(i)] = img;
    }
    resize(sizeHint());
}

frmApply2d::~frmApply2d() = default;

QSize frmApply2d::sizeHint() const {
    return {frame::TwipsToPixels(kClientWidthTwips), frame::TwipsToPixels(kClientHeightTwips)};
}

std::unique_ptr<AppProcedure> frmApply2d::CreateApplication(int16_t mode) {
    const AppModeRow* row = AppModeOf(mode);
    if (!row || row->Dimension != 2) return nullptr;
    switch (mode) {
    case 1:
        return std::make_unique<AppVectors2D>();
    case 3:
        return std::make_unique<AppAcceleration2D>();
    case 5:
        return std::make_unique<AppProjectile2D>();
    case 7:
        return std::make_unique<AppForces2D>();
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- Load, Resize

void frmApply2d::Form_Load() {
    LoadWindowState();
    const DiragoState& st = State();
    XMin = -50;
    XMax = 50;
    YMax = 30;
    YMin = -30;
    XStep = 5;
    YStep = 5;
    BackColorRGB = st.DefaultBackColor;
    AxisColorRGB = st.DefaultAxisColor;
    SetFlag(winflag::PositionVectors, st.DefaultOptions[0] != 0);
    SetFlag(winflag::ShowCoordinates, st.DefaultOptions[2] != 0);
    SetFlag(winflag::ShowComponents, st.DefaultOptions[1] != 0);
    SetFlag(winflag::ShowMoveAxis, st.DefaultOptions[3] != 0);
    if (!Flag(winflag::ShowMoveAxis)) showMoveAxisButtons(false);
    DispatchAppEvent(AppEvent::Initialise);
    Form_Resize();
    FinishLoad();
}

void frmApply2d::Form_Resize() {
    const int w = width(), h = height();
    // A client of no pixels would give a scale of 0 pixels per unit.
    if (w <= 0 || h <= 0) return;
    surface().SetScaleMode(plat::ScaleMode::Pixels);
    surface().SetClientSize(w, h);
    PixelWidth = w;
    PixelHeight = h;
    Paint();
}

void frmApply2d::resizeEvent(QResizeEvent* e) {
    AppWindow::resizeEvent(e);
    Form_Resize();
}

// ---------------------------------------------------------------- Paint

void frmApply2d::Paint() {
    if (Painting) return;
    plat::Surface& s = surface();
    {
        // One painter for the whole drawing (the application's events run outside).
        const plat::Surface::Batch batch(s);
        s.SetBackColor(ColorOf(BackColorRGB));
        DrawAxes();
    }
    if (!Flag(winflag::Running)) {
        Painting = true;
        DispatchAppEvent(AppEvent::Recalculate);
        Painting = false;
    }
    if (Flag(winflag::PositionVectors)) {
        Painting = true;
        PositionVectors();
        Painting = false;
    }
    const DiragoState& st = State();
    const bool components = Flag(winflag::ShowComponents);
    const bool coordinates = Flag(winflag::ShowCoordinates);
    const double textGap = PixelsPerUnitY > 0 ? 5.0 / PixelsPerUnitY : 0;
    // Every coordinate text is one line: they share its height.
    const double textHeight = coordinates ? s.TextHeight(QStringLiteral("<")) : 0;
    {
        const plat::Surface::Batch batch(s);
        for (const VectorRecord& v : std::as_const(VectorList)) {
            const QRgb c = ColorOf(ClassColorOf(st, v.Class));
            s.DrawWidth = 2;
            DrawArrow(v.StartX, v.StartY, v.EndX, v.EndY, s, c);
            s.DrawWidth = 1;
            if (components) {
                s.ForeColor = c;
                s.Mode = plat::DrawMode::Copy;
                s.Style = plat::DrawStyle::Dot;
                s.Line(v.StartX, v.StartY, v.EndX, v.StartY, c);
                s.Line(v.EndX, v.StartY, v.EndX, v.EndY, c);
                s.Style = plat::DrawStyle::Solid;
            }
            if (coordinates) {
                s.ForeColor = c;
                s.Mode = plat::DrawMode::Copy;
                const QString text = QLatin1Char('<') + FormatValue(v.CompX) +
                                     QStringLiteral(", ") + FormatValue(v.CompY) + QLatin1Char('>');
                // 5 pixels above the tip, or below it for a vector pointing down.
                s.CurrentX = v.EndX;
                s.CurrentY = v.CompY >= 0 ? v.EndY + textHeight + textGap : v.EndY - textGap;
                s.Print(text);
            }
        }
    }
    DispatchAppEvent(AppEvent::AfterPaint);
}

void frmApply2d::DrawAxes() {
    plat::Surface& s = surface();
    s.SetUserScale(XMin, YMax, XMax - XMin, YMin - YMax);
    const auto scale = PlaneScaleFor(PixelWidth, PixelHeight, XMin, XMax, YMin, YMax);
    // A range the scale cannot take draws no axes (and keeps the last scale).
    if (!scale) return;
    PixelsPerUnitX = scale->PixelsPerUnitX;
    PixelsPerUnitY = scale->PixelsPerUnitY;
    OriginPixelX = scale->OriginPixelX;
    OriginPixelY = scale->OriginPixelY;

    const QRgb axis = ColorOf(AxisColorRGB);
    s.DrawWidth = 1;
    s.Style = plat::DrawStyle::Solid;
    DrawArrow(0, 0, SaturateToSingle(XMax), 0, s, axis);
    DrawArrow(0, 0, SaturateToSingle(XMin), 0, s, axis);
    DrawArrow(0, 0, 0, SaturateToSingle(YMax), s, axis);
    DrawArrow(0, 0, 0, SaturateToSingle(YMin), s, axis);
    s.Mode = plat::DrawMode::Copy;
    s.ForeColor = axis;

    // A failed step leaves the later axis and the buttons' places out.
    const auto xTicks = AxisTickValues(XMin, XMax, XStep);
    if (!xTicks) return;
    const double tickX = 6.0 / PixelsPerUnitX, tickY = 6.0 / PixelsPerUnitY;
    for (int v : *xTicks) {
        s.Line(v, tickY, v, -tickY, axis);
        const QString label = QString::number(v);
        s.CurrentX = v - s.TextWidth(label) / 2;
        s.CurrentY = -10.0 / PixelsPerUnitY;
        s.Print(label);
    }
    const auto yTicks = AxisTickValues(YMin, YMax, YStep);
    if (!yTicks) return;
    for (int v : *yTicks) {
        s.Line(tickX, v, -tickX, v, axis);
        const QString label = QString::number(v);
        s.CurrentX = -9.0 / PixelsPerUnitX - s.TextWidth(label);
        s.CurrentY = v + s.TextHeight(label) / 2;
        s.Print(label);
    }
    placeMoveAxisButtons();
}

void frmApply2d::placeMoveAxisButtons() {
    // At the window's edges, centred on the axes (outside the window when
    // the axis is).
    const double axisRow = OriginPixelY, axisColumn = OriginPixelX;
    QLabel* right = imgScrollAxis[0];
    QLabel* left = imgScrollAxis[1];
    QLabel* top = imgScrollAxis[2];
    QLabel* bottom = imgScrollAxis[3];
    right->move(PixelWidth - right->width(), PlacePixel(axisRow - right->height() / 2.0));
    left->move(0, PlacePixel(axisRow - left->height() / 2.0));
    top->move(PlacePixel(axisColumn - top->width() / 2.0), 0);
    bottom->move(PlacePixel(axisColumn - bottom->width() / 2.0), PixelHeight - bottom->height());
}

void frmApply2d::showMoveAxisButtons(bool on) {
    for (QLabel* img : imgScrollAxis) {
        if (on)
            frame::ShowControl(img);
        else
            frame::HideControl(img);
    }
}

void frmApply2d::PositionVectors() {
    for (VectorRecord& v : VectorList) {
        if (v.StartX == 0 && v.StartY == 0) continue;
        v.StartX = 0;
        v.StartY = 0;
        v.EndX = v.CompX;
        v.EndY = v.CompY;
    }
}

QPointF frmApply2d::WorldToPixel(QPointF world) const {
    const float x = SaturateToSingle(world.x()) * PixelsPerUnitX + OriginPixelX;
    const float y = -SaturateToSingle(world.y()) * PixelsPerUnitY + OriginPixelY;
    return {x, y};
}

QPointF frmApply2d::PixelToWorld(QPointF pixel) const {
    // Before the first paint there is no scale: the pixel stays.
    if (PixelsPerUnitX == 0 || PixelsPerUnitY == 0) return pixel;
    const float x = (SaturateToSingle(pixel.x()) - OriginPixelX) / PixelsPerUnitX;
    const float y = -(SaturateToSingle(pixel.y()) - OriginPixelY) / PixelsPerUnitY;
    return {x, y};
}

// ---------------------------------------------------------------- graph popup

void frmApply2d::ShowGraphMenu(float x, float y) {
    DiragoState& st = State();
    st.AxisPropData = {XMin,
                       XMax,
                       XStep,
                       YMin,
                       YMax,
                       YStep,
                       double(BackColorRGB.Red),
                       double(BackColorRGB.Green),
                       double(BackColorRGB.Blue),
                       double(AxisColorRGB.Red),
                       double(AxisColorRGB.Green),
                       double(AxisColorRGB.Blue)};
    st.DialogResult = false;
    PMenu* pm = st.pmenu.get();
    if (pm) {
        pm->mnuShowComp->setChecked(Flag(winflag::ShowComponents));
        pm->mnuShowCoord->setChecked(Flag(winflag::ShowCoordinates));
        pm->mnuPositionV->setChecked(Flag(winflag::PositionVectors));
        pm->mnuShowMAxis->setChecked(Flag(winflag::ShowMoveAxis));
    }
    EventArg1 = x;
    EventArg2 = y;
    DispatchAppEvent(AppEvent::AllowedClasses);
    if (pm) pm->mnuShowMAxis->setEnabled(true);
    QPointer<frmApply2d> self(this);
    DispatchAppEvent(AppEvent::GraphPopup);
    if (pm) pm->mnuShowMAxis->setEnabled(false);
    if (!self) return;
    if (pm) {
        SetFlag(winflag::ShowComponents, pm->mnuShowComp->isChecked());
        SetFlag(winflag::ShowCoordinates, pm->mnuShowCoord->isChecked());
        SetFlag(winflag::PositionVectors, pm->mnuPositionV->isChecked());
        SetFlag(winflag::ShowMoveAxis, pm->mnuShowMAxis->isChecked());
    }
    const QVector<double>& cells = st.AxisPropData;
    if (IsTrue(st.DialogResult) && cells.size() >= 12) {
        // The dialog let only values of single precision through; a step
        // that is not one keeps the old step.
        XMin = cells[0];
        XMax = cells[1];
        XStep = ToSingle(cells[2]).value_or(XStep);
        YMin = cells[3];
        YMax = cells[4];
        YStep = ToSingle(cells[5]).value_or(YStep);
        BackColorRGB = {ColorPart(cells[6]), ColorPart(cells[7]), ColorPart(cells[8])};
        AxisColorRGB = {ColorPart(cells[9]), ColorPart(cells[10]), ColorPart(cells[11])};
    }
    if (st.VectorAction == vector_action::AddNewVector) {
        AppendVector(st.EditVector);
        st.VectorAction = vector_action::Cancelled;
    }
    showMoveAxisButtons(Flag(winflag::ShowMoveAxis));
    Paint();
}

// ---------------------------------------------------------------- move-axis buttons

void frmApply2d::imgScrollAxis_MouseDown(int i, double, double) {
    if (i < 0 || i > 3 || !State().bitmaps) return;
    imgScrollAxis[size_t(i)]->setPixmap(
        QPixmap::fromImage(State().bitmaps->imgScrollAxis[size_t(2 * i + 1)]));
}

void frmApply2d::imgScrollAxis_MouseMove(int i, double, double) {
    if (i < 0 || i > 3) return;
    SetStatusText(State(), QStringLiteral("Click this button to shift the origin ") +
                               kShiftTexts[i] + QLatin1Char('.'));
}

void frmApply2d::imgScrollAxis_MouseUp(int i, double x, double y) {
    if (i < 0 || i > 3) return;
    QLabel* img = imgScrollAxis[size_t(i)];
    if (State().bitmaps)
        img->setPixmap(QPixmap::fromImage(State().bitmaps->imgScrollAxis[size_t(2 * i)]));
    // Released outside the button: nothing but the picture.
    if (!(x > 0 && y > 0 && x < img->width() && y < img->height())) return;
    switch (i) {
    case 0:
        XMin += XStep;
        XMax += XStep;
        break;
    case 1:
        XMin -= XStep;
        XMax -= XStep;
        break;
    case 2:
        YMax += YStep;
        YMin += YStep;
        break;
    default:
        YMax -= YStep;
        YMin -= YStep;
        break;
    }
    Paint();
}

} // namespace dirago
