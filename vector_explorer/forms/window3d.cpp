// The 3D application window: load, resize, paint, the axes, the mouse and
// the graph popup.
#include "window3d.h"

#include "app_acceleration3d.h"
#include "app_crossproducts.h"
#include "app_vectors3d.h"
#include "appmodes.h"
#include "dirago.h"
#include "frame/appinfo.h"
#include "frame/window.h"
#include "platform/numbers.h"
#include "pmenu.h"

#include <QPointer>
#include <QResizeEvent>
#include <cmath>

namespace dirago {

namespace {

// The design size of the window, in twips.
constexpr int kDesignWidthTwips = 6504;
constexpr int kDesignHeightTwips = 6072;
// Pixels of a tick to each side of its axis.
constexpr float kTickPixels = 6;
// The hit test's reach, in pixels.
constexpr float kHitPixels = 8;

QRgb ColorOf(const ColorRGB& c) {
    return plat::FromColorValue(ColorToRGB(c));
}

// A record of zero length at a view-coordinate point, for ProjectSegment.
VectorRecord PointRecord(const Vector3D& p) {
    VectorRecord r;
    r.StartX = r.EndX = p.X;
    r.StartY = r.EndY = p.Y;
    r.StartZ = r.EndZ = p.Z;
    return r;
}

} // namespace

std::vector<float> AxisTicks(float exitParam, float step) {
    std::vector<float> ticks;
    if (!(step > 0) || !(exitParam > 0) || exitParam == NoExit || !std::isfinite(exitParam))
        return ticks;
    // Counted with a whole number: a step added to a large value in single
    // precision may never pass the end.
    const double n = std::floor(double(exitParam) / double(step));
    if (!(2 * n <= kMaxAxisTicks)) return ticks;
    const int count = int(n);
    ticks.reserve(size_t(2 * count));
    for (int k = -count; k <= count; ++k)
        if (k != 0) ticks.push_back(float(k) * step);
    return ticks;
}

// ---------------------------------------------------------------- frmApply3d

frmApply3d::frmApply3d(DiragoState& st, QWidget* parent) : AppWindow(st, 3, parent) {
    setObjectName(QStringLiteral("frmApply3d"));
    setWindowTitle(QStringLiteral("3D Applications"));
    surface().SetFont(frame::FormFont());
    surface().Fill = plat::FillStyle::Solid;
    const QSize size = sizeHint();
    resize(size);
    // The widget is not shown yet: its surface takes the size at once, so
    // that Load paints the whole window.
    surface().SetClientSize(size.width(), size.height());
    Form_Load();
}

frmApply3d::~frmApply3d() = default;

QSize frmApply3d::sizeHint() const {
    return {frame::TwipsToPixels(kDesignWidthTwips), frame::TwipsToPixels(kDesignHeightTwips)};
}

std::unique_ptr<AppProcedure> frmApply3d::CreateApplication(int16_t mode) {
    switch (mode) {
    case 2:
        return std::make_unique<AppVectors3D>();
    case 6:
        return std::make_unique<AppCrossProducts3D>();
    case 4:
        return std::make_unique<AppAcceleration3D>();
    default:
        return nullptr;
    }
}

void frmApply3d::Form_Load() {
    LoadWindowState();
    View.ResetBasis();
    XStep = YStep = ZStep = 5;
    BackColorRGB = State().DefaultBackColor;
    AxisColorRGB = State().DefaultAxisColor;
    DispatchAppEvent(AppEvent::Initialise);
    // Projected before the first paint, so that it draws the axes.
    ApplyViewPoint(25, 25, 25);
    Form_Resize();
    FinishLoad();
}

void frmApply3d::resizeEvent(QResizeEvent* e) {
    plat::SurfaceWidget::resizeEvent(e);
    Form_Resize();
}

void frmApply3d::Form_Resize() {
    plat::Surface& s = surface();
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    const Vector3D& p = View.ViewPoint;
    // 32 bits: a viewpoint coordinate of 40000 is accepted by the dialog.
    const std::optional<int32_t> d = plat::RoundToInt32(VecLength(p.X, p.Y, p.Z));
    if (d && *d == 0) return;
    PixelWidth = float(w);
    PixelHeight = float(h);
    View.AspectX = 2;
    View.AspectY = 2 * PixelHeight / PixelWidth;
    // The paint sets the scale again from the distance itself.
    if (d)
        s.SetUserScale(-View.AspectX * *d / 2, View.AspectY * *d / 2, View.AspectX * *d,
                       -View.AspectY * *d);
    Paint();
}

void frmApply3d::ApplyViewPoint(float x, float y, float z) {
    projected_.resize(1);
    projected_.insert(projected_.end(), VectorList.cbegin(), VectorList.cend());
    const ViewScale sc = dirago::ApplyViewPoint(View, x, y, z, projected_, VectorCount());
    surface().SetUserScale(sc.Left, sc.Top, sc.Width(), sc.Height());
}

const ProjectedSegment* frmApply3d::SegmentOf(int i) const {
    if (i < 1 || size_t(i) >= View.SegmentList.size()) return nullptr;
    return &View.SegmentList[size_t(i)];
}

void frmApply3d::Paint() {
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
        PositionVectors();
        Painting = true;
        ApplyViewPoint(View.ViewPoint.X, View.ViewPoint.Y, View.ViewPoint.Z);
        Painting = false;
    }
    {
        const plat::Surface::Batch batch(s);
        for (int i = 1; i <= VectorCount(); ++i) drawVector(i);
    }
    DispatchAppEvent(AppEvent::AfterPaint);
}

void frmApply3d::drawVector(int i) {
    const ProjectedSegment* seg = SegmentOf(i);
    if (!seg || i > VectorCount()) return;
    plat::Surface& s = surface();
    const QRgb color = ColorOf(ClassColorOf(State(), VectorList[i - 1].Class));
    s.DrawWidth = 2;
    s.Style = plat::DrawStyle::Solid;
    s.Mode = plat::DrawMode::Copy;
    switch (seg->Visibility) {
    case visibility::EndCut:
        // The end lies behind the viewer: a plain line without a head.
        DrawClippedLine(s, seg->X1, seg->Y1, seg->X2, seg->Y2, color);
        break;
    case visibility::StartCut:
    case visibility::Whole:
        DrawArrow(seg->X1, seg->Y1, seg->X2, seg->Y2, s, color);
        break;
    default:
        break;
    }
    s.DrawWidth = 1;
    if (Flag(winflag::ShowComponents)) drawComponents(i, color);
    if (Flag(winflag::ShowCoordinates)) drawCoordinates(i, color);
}

// A dotted box of the X and Y components at the start and a dotted Z leg
// up to the vector's end. A corner that lies outside the view is left out
// with its lines, and so is the leg when the end is not drawn.
void frmApply3d::drawComponents(int i, QRgb color) {
    if (size_t(i) >= View.ViewList.size()) return;
    const ProjectedSegment& seg = View.SegmentList[size_t(i)];
    const VectorRecord& v = View.ViewList[size_t(i)];
    plat::Surface& s = surface();
    s.ForeColor = color;
    s.Mode = plat::DrawMode::Copy;
    s.Style = plat::DrawStyle::Dot;
    Vector3D c = MakeVector(v.EndX - v.StartX, v.EndY - v.StartY, v.EndZ - v.StartZ);
    const Vector3D legX = VecScale(View.ViewAxisX, VecDot(c, View.ViewAxisX));
    const Vector3D legY = VecScale(View.ViewAxisY, VecDot(c, View.ViewAxisY));
    const Vector3D start = MakeVector(v.StartX, v.StartY, v.StartZ);
    const Vector3D corners[4] = {start, VecAdd(start, legY), VecAdd(start, legX),
                                 VecAdd(VecAdd(start, legX), legY)};
    ProjectedSegment q[4];
    for (int k = 0; k < 4; ++k) q[k] = ProjectSegment(View, PointRecord(corners[k]));
    const bool leg =
        q[3].Visibility != visibility::Hidden &&
        (seg.Visibility == visibility::Whole || seg.Visibility == visibility::StartCut);
    const auto hidden = [](const ProjectedSegment& c) {
        return c.Visibility == visibility::Hidden;
    };
    if (!hidden(q[0]) && !hidden(q[1]) && !hidden(q[2]) && !hidden(q[3])) {
        // Box and leg as one figure (points in view lie within the window's
        // circle, so nothing needs clipping): from the end down the leg,
        // then round the box.
        QVector<QPointF> figure;
        if (leg) figure << QPointF(seg.X2, seg.Y2);
        for (int k : {3, 1, 0, 2, 3}) figure << QPointF(q[k].X2, q[k].Y2);
        s.Polyline(figure, color);
    } else {
        const auto line = [&](const ProjectedSegment& a, const ProjectedSegment& b) {
            if (!hidden(a) && !hidden(b)) DrawClippedLine(s, a.X2, a.Y2, b.X2, b.Y2, color);
        };
        line(q[0], q[1]);
        line(q[0], q[2]);
        line(q[1], q[3]);
        line(q[2], q[3]);
        if (leg) DrawClippedLine(s, q[3].X2, q[3].Y2, seg.X2, seg.Y2, color);
    }
    s.Style = plat::DrawStyle::Solid;
}

// "<x, y, z>" one scale unit beyond the drawn end, along the segment; for a
// segment of length 0 one text line and 5 pixels above its point. Nothing
// for a vector that is not drawn.
void frmApply3d::drawCoordinates(int i, QRgb color) {
    const ProjectedSegment& seg = View.SegmentList[size_t(i)];
    if (seg.Visibility == visibility::Hidden) return;
    const VectorRecord& v = VectorList[i - 1];
    plat::Surface& s = surface();
    s.ForeColor = color;
    s.Mode = plat::DrawMode::Copy;
    const QString text = QLatin1Char('<') + FormatValue(v.CompX) + QStringLiteral(", ") +
                         FormatValue(v.CompY) + QStringLiteral(", ") + FormatValue(v.CompZ) +
                         QLatin1Char('>');
    const float dx = seg.X2 - seg.X1, dy = seg.Y2 - seg.Y1;
    const float length = float(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (length == 0) {
        s.CurrentX = seg.X2;
        s.CurrentY = seg.Y2 + s.TextHeight(text) + 5 / PixelsPerUnitY;
    } else {
        s.CurrentX = seg.X2 + dx / length;
        s.CurrentY = seg.Y2 + dy / length;
    }
    s.Print(text);
}

void frmApply3d::DrawAxes() {
    plat::Surface& s = surface();
    const ViewScale sc = ViewScaleFor(View);
    s.SetUserScale(sc.Left, sc.Top, sc.Width(), sc.Height());
    PixelsPerUnitX = float(PixelWidth / std::abs(s.ScaleWidth()));
    PixelsPerUnitY = float(PixelHeight / std::abs(s.ScaleHeight()));
    OriginPixelX = float(std::abs(s.ScaleLeft()) * PixelsPerUnitX);
    if (s.ScaleLeft() > 0) OriginPixelX = -OriginPixelX;
    OriginPixelY = float(std::abs(s.ScaleTop()) * PixelsPerUnitY);
    if (s.ScaleTop() < 0) OriginPixelY = -OriginPixelY;
    s.Mode = plat::DrawMode::Copy;
    s.DrawWidth = 1;
    s.ForeColor = ColorOf(AxisColorRGB);
    drawAxis(View.AxisSegX, View.ViewPoint.X, XStep, QStringLiteral("X"));
    drawAxis(View.AxisSegY, View.ViewPoint.Y, YStep, QStringLiteral("Y"));
    drawAxis(View.AxisSegZ, View.ViewPoint.Z, ZStep, QStringLiteral("Z"));
    s.Style = plat::DrawStyle::Solid;
}

// One axis: the half on the viewer's side solid in the axis colour, the
// other dotted grey, each to the window's edge with an arrow; the letter at
// the positive end; ticks along the projected unit axis with their values.
void frmApply3d::drawAxis(const ProjectedSegment& seg, float viewpointCoordinate, float step,
                          const QString& letter) {
    using plat::DrawStyle;
    plat::Surface& s = surface();
    const QRgb grey = s.BackColor() == plat::RGB(192, 192, 192) ? plat::RGB(128, 128, 128)
                                                                : plat::RGB(192, 192, 192);
    const QRgb axis = ColorOf(AxisColorRGB);
    const bool positiveHidden = viewpointCoordinate < 0;
    const QRgb positiveColor = positiveHidden ? grey : axis;
    const QRgb negativeColor = positiveHidden ? axis : grey;
    const DrawStyle positiveStyle = positiveHidden ? DrawStyle::Dot : DrawStyle::Solid;
    const DrawStyle negativeStyle = positiveHidden ? DrawStyle::Solid : DrawStyle::Dot;

    const float x0 = seg.X1, y0 = seg.Y1;
    const float dx = seg.X2 - seg.X1, dy = seg.Y2 - seg.Y1;
    const float left = float(s.ScaleLeft()), top = float(s.ScaleTop());
    const float right = float(s.ScaleLeft() + s.ScaleWidth());
    const float bottom = float(s.ScaleTop() + s.ScaleHeight());
    const float ux = 1 / PixelsPerUnitX, uy = 1 / PixelsPerUnitY; // one pixel

    const float tPlus = RayExitParam(dx, dy, x0, y0, left, top, right, bottom);
    // An axis seen end-on has no positive half to draw; its letter stays at
    // the origin.
    const float reach = tPlus == NoExit ? 0 : tPlus;
    const float ex = x0 + dx * reach, ey = y0 + dy * reach;
    s.Style = positiveStyle;
    if (reach > 0) DrawArrow(x0, y0, ex, ey, s, positiveColor);
    s.ForeColor = positiveColor;
    if (letter == QLatin1String("X")) {
        s.CurrentX = ex - 6 * dx + 3 * ux;
        s.CurrentY = ey - 6 * dy - 3 * uy;
    } else if (letter == QLatin1String("Y")) {
        s.CurrentX = ex - 6 * dx - s.TextWidth(letter);
        s.CurrentY = ey - 6 * dy - 3 * uy;
    } else {
        s.CurrentX = ex - 3 * dx + 3 * ux;
        s.CurrentY = ey - 3 * dy;
    }
    s.Print(letter);

    const float tMinus = RayExitParam(-dx, -dy, x0, y0, left, top, right, bottom);
    s.Style = negativeStyle;
    if (tMinus != NoExit) DrawArrow(x0, y0, x0 - dx * tMinus, y0 - dy * tMinus, s, negativeColor);

    // Ticks, evenly spaced along the projected unit axis.
    const float length = float(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (length == 0) return;
    const float w = (dy / length) * kTickPixels * uy;
    const float u = (dx / length) * kTickPixels * ux;
    for (float c : AxisTicks(tMinus, step)) {
        const QRgb color = c < 0 ? negativeColor : positiveColor;
        s.Style = c < 0 ? negativeStyle : positiveStyle;
        s.ForeColor = color;
        const float px = x0 + dx * c, py = y0 + dy * c;
        DrawClippedLine(s, px - w, py + u, px + w, py - u, color);
        const QString text = plat::SingleText(c);
        if (letter == QLatin1String("X")) {
            s.CurrentX = px - w + 3 * ux;
            s.CurrentY = py + u - 3 * uy;
        } else if (letter == QLatin1String("Y")) {
            s.CurrentX = px - w + 3 * ux;
            s.CurrentY = py + u + 3 * uy + s.TextHeight(text);
        } else {
            s.CurrentX = px + w + 9 * ux;
            s.CurrentY = py - u + s.TextHeight(text) / 2;
        }
        s.Print(text);
    }
}

// ---------------------------------------------------------------- mouse

int frmApply3d::VectorAt(float x, float y) const {
    const float tolerance = kHitPixels / float(std::sqrt(double(PixelsPerUnitX) * PixelsPerUnitX +
                                                         double(PixelsPerUnitY) * PixelsPerUnitY));
    for (int i = 1; i <= VectorCount(); ++i) {
        const ProjectedSegment* seg = SegmentOf(i);
        // Not projected yet, or not drawn: nothing to point at.
        if (!seg || seg->Visibility == visibility::Hidden) continue;
        const VectorRecord flat =
            MakeVectorRecord(seg->X1, seg->Y1, 0, seg->X2, seg->Y2, 0, VectorList[i - 1].Class);
        if (PointOnVector(x, y, flat, tolerance)) return i;
    }
    return 0;
}

void frmApply3d::ProcessMouse(int16_t code, int16_t button, int16_t, float x, float y) {
    if (code == mouse::Down) {
        if (Flag(winflag::Running) || !Flag(winflag::VectorPopup) || button != mouse::Right) return;
        const int i = VectorAt(x, y);
        if (i == 0) return;
        if (!RunVectorPopup(i, x, y)) return;
        ApplyViewPoint(View.ViewPoint.X, View.ViewPoint.Y, View.ViewPoint.Z);
        Paint();
    } else if (code == mouse::Move) {
        // The hover works during runs too.
        if (const int i = VectorAt(x, y)) {
            SetStatusText(State(), VectorHoverText(State(), i, VectorList[i - 1], Dimension()));
        } else if (!Flag(winflag::RunRequested) && !Flag(winflag::StepRequested)) {
            SetStatusText(State(), HelpText);
        }
    }
}

// ---------------------------------------------------------------- graph popup

void frmApply3d::ShowGraphMenu(float x, float y) {
    DiragoState& st = State();
    // Window Properties shows the ranges locked and the steps editable.
    st.AxisPropData = QVector<double>(15, 0);
    st.DialogLock = true;
    st.MenuResult = MenuResultValue(MenuAnswer::True);
    // Only a confirmed Window Properties of this popup counts.
    st.DialogResult = false;
    st.AxisPropData[2] = XStep;
    st.AxisPropData[5] = YStep;
    st.AxisPropData[6] = BackColorRGB.Red;
    st.AxisPropData[7] = BackColorRGB.Green;
    st.AxisPropData[8] = BackColorRGB.Blue;
    st.AxisPropData[9] = AxisColorRGB.Red;
    st.AxisPropData[10] = AxisColorRGB.Green;
    st.AxisPropData[11] = AxisColorRGB.Blue;
    st.AxisPropData[14] = ZStep;
    st.ViewPointData = {View.ViewPoint.X, View.ViewPoint.Y, View.ViewPoint.Z};
    PMenu* menus = st.pmenu.get();
    if (menus) {
        menus->mnuShowComp->setChecked(Flag(winflag::ShowComponents));
        menus->mnuShowCoord->setChecked(Flag(winflag::ShowCoordinates));
        menus->mnuPositionV->setChecked(Flag(winflag::PositionVectors));
        menus->mnuShowMAxis->setChecked(false);
        menus->mnuShowMAxis->setEnabled(false);
    }
    EventArg1 = x;
    EventArg2 = y;

    QPointer<frmApply3d> self(this);
    DispatchAppEvent(AppEvent::AllowedClasses);
    if (menus) ShowMenuItem(menus->mnuChViewPoint);
    DispatchAppEvent(AppEvent::GraphPopup);
    if (menus) HideMenuItem(menus->mnuChViewPoint);
    if (!self) {
        st.DialogLock = false;
        return;
    }

    if (menus) {
        SetFlag(winflag::ShowComponents, menus->mnuShowComp->isChecked());
        SetFlag(winflag::ShowCoordinates, menus->mnuShowCoord->isChecked());
        SetFlag(winflag::PositionVectors, menus->mnuPositionV->isChecked());
    }
    const QVector<double>& cells = st.AxisPropData;
    if (IsTrue(st.DialogResult) && cells.size() >= 15) {
        XStep = SaturateToSingle(cells[2]);
        YStep = SaturateToSingle(cells[5]);
        BackColorRGB = {plat::RoundClampInt16(cells[6]), plat::RoundClampInt16(cells[7]),
                        plat::RoundClampInt16(cells[8])};
        AxisColorRGB = {plat::RoundClampInt16(cells[9]), plat::RoundClampInt16(cells[10]),
                        plat::RoundClampInt16(cells[11])};
        ZStep = SaturateToSingle(cells[14]);
    }
    switch (MenuAnswerOf(st.MenuResult)) {
    case MenuAnswer::ViewpointReset:
        View.ResetBasis();
        ApplyViewPoint(25, 25, 25);
        break;
    case MenuAnswer::True:
        // Also when no viewpoint was chosen: the current one again.
        ApplyViewPoint(SaturateToSingle(st.ViewPointData[0]), SaturateToSingle(st.ViewPointData[1]),
                       SaturateToSingle(st.ViewPointData[2]));
        break;
    case MenuAnswer::False:
        break;
    }
    if (st.VectorAction == vector_action::AddNewVector) {
        AppendVector(st.EditVector);
        st.VectorAction = vector_action::Cancelled;
    }
    st.DialogLock = false;
    st.MenuResult = MenuResultValue(MenuAnswer::False);
    Paint();
}

void frmApply3d::PositionVectors() {
    for (VectorRecord& v : VectorList) {
        if (v.StartX == 0 && v.StartY == 0 && v.StartZ == 0) continue;
        v.StartX = v.StartY = v.StartZ = 0;
        v.EndX = v.CompX;
        v.EndY = v.CompY;
        v.EndZ = v.CompZ;
    }
}

QPointF frmApply3d::PixelToWorld(QPointF pixel) const {
    return surface().FromPixel(pixel.x(), pixel.y());
}

QPointF frmApply3d::WorldToPixel(QPointF world) const {
    return surface().ToPixel(world.x(), world.y());
}

// ---------------------------------------------------------------- New Application

void ReProjectAndPaint(AppWindow& window) {
    if (auto* w = qobject_cast<frmApply3d*>(&window)) {
        const Vector3D& p = w->View.ViewPoint;
        w->ApplyViewPoint(p.X, p.Y, p.Z);
    }
    window.Paint();
}

void InstallWindow3D(DiragoState& st) {
    std::function<QWidget*(int16_t)> previous = st.OpenAppWindow;
    st.OpenAppWindow = [&st, previous](int16_t index) -> QWidget* {
        if (DimensionOfApp(st, index) == 3) {
            st.DialogResult = index; // what its Load reads
            return new frmApply3d(st);
        }
        return previous ? previous(index) : nullptr;
    };
}

} // namespace dirago
