// The 3D application window and its two static applications, "Vectors -
// 3D" and "Cross Products - 3D": the axes as drawn from a viewpoint, the
// tick bound, the resize, the vectors with their components and
// coordinates, the hover, the vector and graph popups and what the window
// does with their answers, and the results that follow their inputs.
#include "app_crossproducts.h"
#include "chviewpoint.h"
#include "dirago_fixture.h"
#include "movevector.h"
#include "platform/numbers.h"
#include "pmenu.h"
#include "scalarm.h"
#include "vectorprop.h"
#include "window3d.h"
#include "windowprop.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace dirago;

namespace {

// Application indexes as SelectApp leaves them.
constexpr int16_t kVectors3D = 1;
constexpr int16_t kCrossProducts = 5;
// A 2D application's index: a 3D window given it runs no application, so
// that nothing but the test changes its vectors and switches.
constexpr int16_t kNoApplication = 0;

const QRgb kBlack = plat::RGB(0, 0, 0);

QRgb Rgb(const ColorRGB& c) {
    return plat::FromColorValue(ColorToRGB(c));
}

struct Window3DFixture : DiragoFixture {
    Window3DFixture() {
        Form();
        st.pmenu = std::make_unique<PMenu>(st);
        // Distinct class colours, none of them black, white or grey.
        st.ClassColors.clear();
        for (int i = 1; i <= 10; ++i)
            st.ClassColors << ColorRGB{int16_t(20 * i), 90, int16_t(250 - 20 * i)};
    }
    QRgb ClassColor(int16_t c) const { return Rgb(st.ClassColors[c - 1]); }

    // A window of the application index as New Application makes it, at a
    // client size.
    std::unique_ptr<frmApply3d> Open(int16_t index, QSize size = QSize(800, 600)) {
        st.DialogResult = index;
        auto w = std::make_unique<frmApply3d>(st);
        SizeTo(*w, size);
        return w;
    }
    static void SizeTo(frmApply3d& w, QSize size) {
        const QSize old = w.size();
        w.resize(size);
        QResizeEvent e(size, old);
        QCoreApplication::sendEvent(&w, &e);
    }
    QString Status() const { return st.mainForm->lblStatus->text(); }
};

// The pixel of a world point.
QPoint PixelOf(const frmApply3d& w, float x, float y) {
    const QPointF p = w.WorldToPixel(QPointF(x, y));
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

// For each row from y0 to y1 (either order), the colours found in the three
// columns around x; counts how many rows hold each colour.
std::map<QRgb, int> ColoursAlongColumn(const QImage& img, int x, int y0, int y1) {
    std::map<QRgb, int> rows;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        std::set<QRgb> here;
        for (int dx = -1; dx <= 1; ++dx) here.insert(img.pixel(x + dx, y) | 0xFF000000u);
        for (QRgb c : here) ++rows[c];
    }
    return rows;
}

// Pixels of a colour within a radius of a pixel.
int CountNear(const QImage& img, QPoint centre, int radius, QRgb color) {
    int n = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            if (img.rect().contains(x, y) &&
                (img.pixel(x, y) | 0xFF000000u) == (color | 0xFF000000u))
                ++n;
    return n;
}

// The bounding box of the pixels that differ between two images.
QRect DiffBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Where a world point is drawn (a segment of length 0 through the pipeline).
ProjectedSegment ScreenOf(ViewPipeline view, float x, float y, float z) {
    RotatePoint(view, x, y, z);
    VectorRecord r;
    r.StartX = r.EndX = x, r.StartY = r.EndY = y, r.StartZ = r.EndZ = z;
    return ProjectSegment(view, r);
}

// A dotted line of the colour between two drawn points: found near some,
// but not all, of 17 points along it.
bool DottedAlong(const QImage& img, const frmApply3d& w, const ProjectedSegment& a,
                 const ProjectedSegment& b, QRgb color) {
    if (a.Visibility == visibility::Hidden || b.Visibility == visibility::Hidden) return false;
    int found = 0;
    for (int k = 2; k <= 18; ++k) {
        const float t = k / 20.0f;
        found += CountNear(img, PixelOf(w, a.X2 + (b.X2 - a.X2) * t, a.Y2 + (b.Y2 - a.Y2) * t), 1,
                           color) > 0;
    }
    return found >= 5 && found < 17;
}

// The middle of vector i as drawn, in world units.
QPointF MiddleOf(const frmApply3d& w, int i) {
    const ProjectedSegment* s = w.SegmentOf(i);
    return s ? QPointF((s->X1 + s->X2) / 2, (s->Y1 + s->Y2) / 2) : QPointF();
}

// On the next popup: look at it, then choose an item of the top level (or
// Escape for none), with a step for the modal dialog that the item opens.
void OnNextPopup(QAction* item, std::function<void(QWidget*)> dialog = {},
                 std::function<void(QMenu*)> look = {}) {
    QTimer::singleShot(0, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        if (look) look(menu);
        if (!item) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        if (dialog) OnModal(dialog);
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// Right button pressed over vector i.
void RightClickOn(frmApply3d& w, int i) {
    const QPointF m = MiddleOf(w, i);
    w.Form_MouseDown(mouse::Right, 0, float(m.x()), float(m.y()));
}

void ExpectVector(const VectorRecord& v, std::array<float, 3> start, std::array<float, 3> comp,
                  int16_t cls) {
    EXPECT_FLOAT_EQ(v.StartX, start[0]);
    EXPECT_FLOAT_EQ(v.StartY, start[1]);
    EXPECT_FLOAT_EQ(v.StartZ, start[2]);
    EXPECT_FLOAT_EQ(v.CompX, comp[0]);
    EXPECT_FLOAT_EQ(v.CompY, comp[1]);
    EXPECT_FLOAT_EQ(v.CompZ, comp[2]);
    EXPECT_FLOAT_EQ(v.EndX, start[0] + comp[0]);
    EXPECT_FLOAT_EQ(v.EndY, start[1] + comp[1]);
    EXPECT_FLOAT_EQ(v.EndZ, start[2] + comp[2]);
    const double m = std::sqrt(double(comp[0]) * comp[0] + double(comp[1]) * comp[1] +
                               double(comp[2]) * comp[2]);
    EXPECT_NEAR(v.Magnitude, m, 1e-6 * std::max(1.0, m));
    EXPECT_EQ(v.Class, cls);
}

} // namespace

// Ticks are counted with a whole number and an axis that would need more
// than 1000 gets none: an axis seen nearly end-on leaves the window only
// far out along its projected unit, where a single-precision sum of steps
// no longer moves.
TEST(Window3D, TickBound) {
    struct Row {
        const char* name;
        float exit;
        float step;
        QStringList first; // the first ticks' texts, most negative first
        int count;
    } rows[] = {
        {"every 5 out to the edge", 43.3f, 5, {"-40", "-35"}, 16},
        {"a step of 2.5", 6, 2.5f, {"-5", "-2.5", "2.5", "5"}, 4},
        {"tenths keep their short texts",
         0.35f,
         0.1f,
         {"-0.3", "-0.2", "-0.1", "0.1", "0.2", "0.3"},
         6},
        {"an edge just short of a tick", 9.99f, 5, {"-5", "5"}, 2},
        {"a step of 0 draws none", 43.3f, 0, {}, 0},
        {"a negative step draws none", 43.3f, -5, {}, 0},
        {"a step that is not a number draws none", 43.3f, std::nanf(""), {}, 0},
        {"an axis seen end-on", NoExit, 5, {}, 0},
        {"1000 ticks are drawn", 2500, 5, {"-2500", "-2495"}, 1000},
        {"1002 are not", 2505, 5, {}, 0},
        {"nearly end-on: 4e8 ticks", 1e9f, 5, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<float> ticks = AxisTicks(r.exit, r.step);
        ASSERT_EQ(int(ticks.size()), r.count);
        for (int k = 0; k < r.first.size(); ++k)
            EXPECT_EQ(plat::SingleText(ticks[size_t(k)]), r.first[k]) << k;
        if (!ticks.empty()) {
            EXPECT_EQ(ticks.back(), -ticks.front());
        }
    }

    // A window whose X axis points almost at the viewer: it paints (the other
    // axes with their ticks), and has no ticks on X.
    Window3DFixture f;
    auto w = f.Open(kNoApplication);
    w->View.ResetBasis();
    w->ApplyViewPoint(25, 1e-5f, 0);
    w->Paint();
    const ProjectedSegment& x = w->View.AxisSegX;
    const plat::Surface& s = w->surface();
    const float tMinus = RayExitParam(x.X1 - x.X2, x.Y1 - x.Y2, x.X1, x.Y1, float(s.ScaleLeft()),
                                      float(s.ScaleTop()), float(s.ScaleLeft() + s.ScaleWidth()),
                                      float(s.ScaleTop() + s.ScaleHeight()));
    EXPECT_GT(tMinus / 5, kMaxAxisTicks / 2);
    const QImage img = w->surface().Image();
    const QPoint origin = PixelOf(*w, 0, 0);
    // The Z axis, straight up, still has its ticks (at 5, 10 and 15): rows
    // of 12 pixels across it.
    int tickRows = 0;
    for (int y = origin.y() - 30; y > 20; --y) {
        int n = 0;
        for (int dx = -8; dx <= 8; ++dx) n += img.pixel(origin.x() + dx, y) == kBlack;
        tickRows += n >= 12;
    }
    EXPECT_EQ(tickRows, 3);
}

// A new window projects its axes before it first paints: Z straight up,
// X to the lower left, Y to the lower right; the half of each axis on the
// viewer's side solid in the axis colour, the other dotted grey (128 on a
// background of 192).
TEST(Window3D, AxesOfTheDefaultViewpoint) {
    Window3DFixture f;
    f.st.DialogResult = kVectors3D;
    {
        // As Load left it, before any resize: the axes are drawn already.
        frmApply3d fresh(f.st);
        const ProjectedSegment& z = fresh.View.AxisSegZ;
        EXPECT_NEAR(z.X2 - z.X1, 0, 1e-5);
        EXPECT_GT(z.Y2 - z.Y1, 0);
        const QPoint o = PixelOf(fresh, 0, 0);
        const auto above =
            ColoursAlongColumn(fresh.surface().Image(), o.x(), o.y() - 30, o.y() - 120);
        EXPECT_GE(above.count(kBlack) ? above.at(kBlack) : 0, 88);
    }

    auto w = f.Open(kVectors3D);
    EXPECT_EQ(w->windowTitle(), "Vectors - 3D");
    const ViewPipeline& v = w->View;
    EXPECT_FLOAT_EQ(v.ViewPoint.X, 25);
    EXPECT_LT(v.AxisSegX.X2, 0);
    EXPECT_LT(v.AxisSegX.Y2, 0);
    EXPECT_GT(v.AxisSegY.X2, 0);
    EXPECT_LT(v.AxisSegY.Y2, 0);
    EXPECT_NEAR(v.AxisSegX.X2, -v.AxisSegY.X2, 1e-5); // symmetric about Z
    EXPECT_NEAR(w->surface().ScaleLeft(), -43.30127, 1e-3);
    EXPECT_NEAR(w->surface().ScaleWidth(), 86.60254, 1e-3);
    EXPECT_NEAR(w->surface().ScaleTop(), 43.30127 * 600 / 800, 1e-3);
    EXPECT_NEAR(w->PixelsPerUnitX, 800 / 86.60254, 1e-3);
    EXPECT_FLOAT_EQ(w->OriginPixelX, 400);
    EXPECT_FLOAT_EQ(w->OriginPixelY, 300);

    struct Row {
        const char* name;
        float vx, vy, vz;
        ColorRGB back;
        QRgb solid, hidden; // of the half on the viewer's side, of the other
        bool upperSolid;    // the positive Z half (drawn upward) is the solid one
    } rows[] = {
        {"as opened", 25, 25, 25, {255, 255, 255}, kBlack, plat::RGB(192, 192, 192), true},
        {"seen from below", 25, 25, -25, {255, 255, 255}, kBlack, plat::RGB(192, 192, 192), false},
        {"on a grey background",
         25,
         25,
         25,
         {192, 192, 192},
         kBlack,
         plat::RGB(128, 128, 128),
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->BackColorRGB = r.back;
        w->View.ResetBasis();
        w->ApplyViewPoint(r.vx, r.vy, r.vz);
        w->Paint();
        ASSERT_GT(w->View.AxisSegZ.Y2, 0);
        const QImage img = w->surface().Image();
        const QPoint o = PixelOf(*w, 0, 0);
        const auto up = ColoursAlongColumn(img, o.x(), o.y() - 30, o.y() - 250);
        const auto down = ColoursAlongColumn(img, o.x(), o.y() + 30, o.y() + 250);
        const auto& solid = r.upperSolid ? up : down;
        const auto& dotted = r.upperSolid ? down : up;
        // Solid: the axis colour in every row; dotted: grey with gaps of the
        // background, and never the axis colour.
        EXPECT_EQ(solid.count(r.solid) ? solid.at(r.solid) : 0, 221);
        EXPECT_EQ(solid.count(r.hidden), 0u);
        EXPECT_EQ(dotted.count(r.solid), 0u);
        const int grey = dotted.count(r.hidden) ? dotted.at(r.hidden) : 0;
        EXPECT_GT(grey, 80);
        EXPECT_LT(grey, 180);
    }
}

// The resize takes the viewpoint's distance as a 32-bit whole number: a
// coordinate of 40000 (which the viewpoint dialog accepts) no longer
// overflows. A window without width or height is left alone.
TEST(Window3D, ResizeWithALargeViewpoint) {
    struct Row {
        const char* name;
        float vx, vy, vz;
        QSize size;
        bool paints;
    } rows[] = {
        {"the default viewpoint", 25, 25, 25, QSize(700, 500), true},
        {"a coordinate of 40000", 40000, 25, 25, QSize(700, 500), true},
        {"beyond 16 bits in all three", 30000, -30000, 30000, QSize(640, 480), true},
        {"no height", 40000, 25, 25, QSize(700, 0), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window3DFixture f;
        auto w = f.Open(kVectors3D, QSize(400, 400));
        w->View.ResetBasis();
        w->ApplyViewPoint(r.vx, r.vy, r.vz);
        const double d = std::sqrt(double(r.vx) * r.vx + double(r.vy) * r.vy + double(r.vz) * r.vz);
        // A mark that only a paint clears.
        w->surface().Image().setPixel(1, 1, plat::RGB(1, 2, 3));
        const double leftBefore = w->surface().ScaleLeft();
        Window3DFixture::SizeTo(*w, r.size);
        const bool painted = w->surface().Image().pixel(1, 1) != plat::RGB(1, 2, 3);
        EXPECT_EQ(painted, r.paints);
        if (!r.paints) {
            EXPECT_EQ(w->surface().ScaleLeft(), leftBefore);
            continue;
        }
        EXPECT_EQ(w->PixelWidth, r.size.width());
        EXPECT_NEAR(w->View.AspectY, 2.0 * r.size.height() / r.size.width(), 1e-6);
        EXPECT_NEAR(w->surface().ScaleLeft(), -d, d * 1e-6);
        EXPECT_NEAR(w->surface().ScaleTop(), d * r.size.height() / r.size.width(), d * 1e-6);
        // The positive Z axis is drawn upward from the window's centre.
        const QPoint o = PixelOf(*w, 0, 0);
        const auto up = ColoursAlongColumn(w->surface().Image(), o.x(), o.y() - 20, o.y() - 100);
        EXPECT_EQ(up.count(kBlack) ? up.at(kBlack) : 0, 81);
    }
}

// Every paint recalculates, so the cross product follows its inputs
// whichever way they change; A and B can be neither deleted nor moved.
TEST(Window3D, CrossProductFollowsItsInputs) {
    struct Row {
        const char* name;
        // Acts on the window; empty: as opened.
        std::function<void(Window3DFixture&, frmApply3d&)> act;
        std::array<float, 3> a, b, product;
    } rows[] = {
        {"as opened", {}, {10, -3, 4}, {8, 9, 6}, {-54, -28, 114}},
        {"A edited in its properties",
         [](Window3DFixture& f, frmApply3d& w) {
             OnNextPopup(f.st.pmenu->mnuVProperties, [](QWidget* d) {
                 auto* p = qobject_cast<VectorProp*>(d);
                 ASSERT_TRUE(p);
                 p->txtEP_X->setText("1");
                 p->txtEP_Y->setText("0");
                 p->txtEP_Z->setText("0");
                 p->cmdOK->click();
             });
             RightClickOn(w, 1);
         },
         {1, 0, 0},
         {8, 9, 6},
         {0, -6, 9}},
        {"B multiplied by 2",
         [](Window3DFixture& f, frmApply3d& w) {
             OnNextPopup(f.st.pmenu->mnuVPropScalarM, [](QWidget* d) {
                 auto* s = qobject_cast<ScalarM*>(d);
                 ASSERT_TRUE(s);
                 s->txtScalarM->setText("2");
                 s->cmdOK->click();
             });
             RightClickOn(w, 2);
         },
         {10, -3, 4},
         {16, 18, 12},
         {-108, -56, 228}},
        {"A changed elsewhere, then Re-Calculate",
         [](Window3DFixture&, frmApply3d& w) {
             w.VectorList[0] = MakeVectorRecord(0, 0, 0, 0, 0, 1, 1);
             w.Tag = "TBCLICK:2;";
             w.Timer1_Timer();
         },
         {0, 0, 1},
         {8, 9, 6},
         {-9, 8, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window3DFixture f;
        auto w = f.Open(kCrossProducts);
        EXPECT_EQ(w->HelpContextID, 14);
        if (r.act) r.act(f, *w);
        ASSERT_EQ(w->VectorCount(), 3);
        ExpectVector(w->VectorList[0], {0, 0, 0}, r.a, 1);
        ExpectVector(w->VectorList[1], {0, 0, 0}, r.b, 1);
        ExpectVector(w->VectorList[2], {0, 0, 0}, r.product, kCrossProductClass);
        // And it is drawn where it now is.
        const ProjectedSegment* s = w->SegmentOf(3);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Visibility == visibility::Hidden,
                  r.product[0] == 0 && r.product[1] == 0 && r.product[2] == 0);
        EXPECT_FALSE(f.st.DialogLock);
        EXPECT_EQ(f.st.VectorAction, 0);
    }
}

// What the vector popup offers on each kind of vector, and that no result
// changes its class: a cross product re-classed to Normal would stay as a
// stray vector beside a new cross product.
TEST(Window3D, PopupItemsAndResultsKeepTheirClass) {
    struct Row {
        const char* name;
        int16_t index;
        int vector;
        bool del, move, scale; // enabled during the popup
        bool editable, classFree;
    } rows[] = {
        {"Cross Products: A", kCrossProducts, 1, false, false, true, true, true},
        {"Cross Products: the cross product", kCrossProducts, 3, false, false, false, true, false},
        {"Vectors - 3D: a vector", kVectors3D, 1, true, true, true, true, true},
        {"Vectors - 3D: the resultant", kVectors3D, 3, false, true, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window3DFixture f;
        auto w = f.Open(r.index);
        if (r.index == kVectors3D) {
            // Two vectors before the resultant, which lies between them.
            w->VectorList.insert(0, MakeVectorRecord(0, 0, 0, 10, 0, 0, 1));
            w->VectorList.insert(1, MakeVectorRecord(0, 0, 0, 0, 10, 0, 1));
            w->Paint();
            ASSERT_EQ(w->VectorCount(), 3);
        }
        const QVector<VectorRecord> before = w->VectorList;
        PMenu& m = *f.st.pmenu;
        bool del = true, move = true, scale = true, editable = false, classFree = true;
        QString shownClass;
        OnNextPopup(
            m.mnuVProperties,
            [&](QWidget* d) {
                auto* p = qobject_cast<VectorProp*>(d);
                ASSERT_TRUE(p);
                editable = p->txtEP_X->isEnabled();
                classFree = p->cmbVectorClass->isEnabled();
                shownClass = p->cmbVectorClass->currentText();
                // The user tries the other entry of the class list.
                QTest::keyClick(p->cmbVectorClass, Qt::Key_Home);
                p->cmdOK->click();
            },
            [&](QMenu*) {
                del = m.mnuVectorDelete->isEnabled();
                move = m.mnuVPropMove->isEnabled();
                scale = m.mnuVPropScalarM->isEnabled();
            });
        RightClickOn(*w, r.vector);
        EXPECT_EQ(del, r.del);
        EXPECT_EQ(move, r.move);
        EXPECT_EQ(scale, r.scale);
        EXPECT_EQ(editable, r.editable);
        EXPECT_EQ(classFree, r.classFree);
        EXPECT_EQ(shownClass, ClassNameOf(f.st, before[r.vector - 1].Class));
        // Afterwards every item is back, and no vector came or went.
        EXPECT_TRUE(m.mnuVectorDelete->isEnabled());
        EXPECT_TRUE(m.mnuVPropMove->isEnabled());
        EXPECT_TRUE(m.mnuVPropScalarM->isEnabled());
        ASSERT_EQ(w->VectorCount(), before.size());
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ(w->VectorList[i].Class, before[i].Class) << i + 1;
        EXPECT_EQ(f.Status(), "  You can view/change the vectors properties or delete it.");
    }
}

// The answers of the vector popup applied to the vector (in "Vectors - 3D",
// beside its resultant): Move shifts both ends, Scalar Multiple scales from
// the start, Delete removes it, a cancelled Properties leaves it as it was.
TEST(Window3D, VectorPopupAnswers) {
    struct Row {
        const char* name;
        QAction* PMenu::*item;
        std::function<void(QWidget*)> dialog;
        int count; // vectors afterwards, the resultant included
        std::array<float, 3> start, comp;
    } rows[] = {
        {"Move by (1, 0, 0)",
         &PMenu::mnuVPropMove,
         [](QWidget* d) {
             auto* m = qobject_cast<MoveVector*>(d);
             ASSERT_TRUE(m);
             EXPECT_TRUE(m->txtZ->isEnabled());
             m->txtX->setText("1");
             m->cmdOK->click();
         },
         2,
         {3, 2, 1},
         {1, 2, 3}},
        {"Move along Z",
         &PMenu::mnuVPropMove,
         [](QWidget* d) {
             auto* m = qobject_cast<MoveVector*>(d);
             ASSERT_TRUE(m);
             m->txtZ->setText("-4");
             m->cmdOK->click();
         },
         2,
         {2, 2, -3},
         {1, 2, 3}},
        {"Scalar Multiple 2",
         &PMenu::mnuVPropScalarM,
         [](QWidget* d) {
             auto* s = qobject_cast<ScalarM*>(d);
             ASSERT_TRUE(s);
             s->txtScalarM->setText("2");
             s->cmdOK->click();
         },
         2,
         {2, 2, 1},
         {2, 4, 6}},
        {"Scalar Multiple cancelled",
         &PMenu::mnuVPropScalarM,
         [](QWidget* d) { qobject_cast<ScalarM*>(d)->cmdCancel->click(); },
         2,
         {2, 2, 1},
         {1, 2, 3}},
        {"Properties cancelled",
         &PMenu::mnuVProperties,
         [](QWidget* d) {
             auto* p = qobject_cast<VectorProp*>(d);
             ASSERT_TRUE(p);
             p->txtEP_X->setText("9");
             p->cmdCancel->click();
         },
         2,
         {2, 2, 1},
         {1, 2, 3}},
        {"Properties confirmed",
         &PMenu::mnuVProperties,
         [](QWidget* d) {
             auto* p = qobject_cast<VectorProp*>(d);
             ASSERT_TRUE(p);
             p->txtEP_Z->setText("0");
             p->cmdOK->click();
         },
         2,
         {2, 2, 1},
         {1, 2, -1}},
        {"Delete", &PMenu::mnuVectorDelete, {}, 1, {}, {}},
        {"nothing chosen", nullptr, {}, 2, {2, 2, 1}, {1, 2, 3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window3DFixture f;
        auto w = f.Open(kVectors3D);
        w->VectorList.insert(0, MakeVectorRecord(2, 2, 1, 3, 4, 4, 1));
        w->Paint();
        OnNextPopup(r.item ? f.st.pmenu.get()->*r.item : nullptr, r.dialog);
        RightClickOn(*w, 1);
        ASSERT_EQ(w->VectorCount(), r.count);
        if (r.count == 2) {
            ExpectVector(w->VectorList[0], r.start, r.comp, 1);
            ExpectVector(w->VectorList[1], {0, 0, 0}, r.comp, 2);
        } else {
            ExpectVector(w->VectorList[0], {0, 0, 0}, {0, 0, 0}, 2);
        }
        EXPECT_EQ(f.st.VectorAction, 0);
        // Re-projected at once.
        EXPECT_EQ(w->View.SegmentList.size(), size_t(r.count + 1));
    }

    // Not while a run is in progress, not without the switch, not with the
    // left button: nothing pops up.
    Window3DFixture f;
    auto w = f.Open(kVectors3D);
    w->VectorList.insert(0, MakeVectorRecord(2, 2, 1, 3, 4, 4, 1));
    w->Paint();
    bool popped = false;
    for (int k = 0; k < 3; ++k) {
        w->SetFlag(winflag::VectorPopup, k != 0);
        w->SetFlag(winflag::Running, k == 1);
        QTimer::singleShot(0, [&] {
            if (QWidget* m = QApplication::activePopupWidget()) {
                popped = true;
                m->close();
            }
        });
        const QPointF p = MiddleOf(*w, 1);
        w->Form_MouseDown(k == 2 ? mouse::Left : mouse::Right, 0, float(p.x()), float(p.y()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(popped) << k;
    }
}

// The hover names the vector under the mouse, and the help text elsewhere.
// A vector added through the graph popup during a stepped run is not
// projected until the run ends: it is neither drawn nor hit meanwhile.
TEST(Window3D, HoverAfterAVectorAddedDuringAStep) {
    Window3DFixture f;
    auto w = f.Open(kVectors3D);
    w->VectorList.insert(0, MakeVectorRecord(0, 0, 0, 1, 2, 3, 1));
    w->Paint();
    ASSERT_EQ(w->VectorCount(), 2); // and the resultant
    // Move the resultant away from the vector.
    w->VectorList.insert(1, MakeVectorRecord(0, 0, 0, 20, -20, 0, 1));
    w->Paint();
    const QPointF m1 = MiddleOf(*w, 1);
    w->Form_MouseMove(0, 0, float(m1.x()), float(m1.y()));
    EXPECT_EQ(f.Status(), "  Normal Vector # 1: <1,2,3> -- Start: (0,0,0), End: (1,2,3)");
    w->Form_MouseMove(0, 0, 30, 30);
    EXPECT_EQ(f.Status(), "  " + w->HelpText);

    // A step of a run is in progress: no recalculation at the paints, no
    // Position Vectors.
    w->SetFlag(winflag::Running, true);
    OnNextPopup(f.st.pmenu->mnuAddNewVector, [](QWidget* d) {
        auto* p = qobject_cast<VectorProp*>(d);
        ASSERT_TRUE(p);
        p->txtEP_X->setText("-20");
        p->txtEP_Y->setText("-20");
        p->txtEP_Z->setText("10");
        p->cmdOK->click();
    });
    w->Form_KeyPress(13);
    ASSERT_EQ(w->VectorCount(), 4);
    EXPECT_EQ(w->SegmentOf(4), nullptr);
    // Where the new vector will be drawn (its middle), nothing is hit yet.
    const ProjectedSegment ahead = ScreenOf(w->View, -10, -10, 5);
    ASSERT_EQ(ahead.Visibility, visibility::Whole);
    const float ax = ahead.X2, ay = ahead.Y2;
    ASSERT_EQ(w->VectorAt(ax, ay), 0);
    w->Form_MouseMove(0, 0, ax, ay);
    EXPECT_EQ(f.Status(), "  " + w->HelpText);
    EXPECT_EQ(CountNear(w->surface().Image(), PixelOf(*w, ax, ay), 2, f.ClassColor(1)), 0);
    // A Step request keeps the status line for the run's time.
    w->SetFlag(winflag::StepRequested, true);
    f.st.mainForm->SetStatusText("Time: 0.05 seconds");
    w->Form_MouseMove(0, 0, ax, ay);
    EXPECT_EQ(f.Status(), "  Time: 0.05 seconds");
    w->Form_MouseMove(0, 0, float(m1.x()), float(m1.y()));
    EXPECT_EQ(f.Status(), "  Normal Vector # 1: <1,2,3> -- Start: (0,0,0), End: (1,2,3)");

    // The run over, the next paint projects it.
    w->SetFlag(winflag::StepRequested, false);
    w->SetFlag(winflag::Running, false);
    w->Paint();
    w->Form_MouseMove(0, 0, ax, ay);
    EXPECT_EQ(f.Status(), "  Normal Vector # 4: <-20,-20,10> -- Start: (0,0,0), End: (-20,-20,10)");
}

// The graph popup's exchanges: the window's steps and colours in Window
// Properties (ranges locked), the viewpoint in Change Viewpoint (shown only
// in this popup), its Reset, the switches, and a popup dismissed.
TEST(Window3D, GraphPopupExchanges) {
    const ViewPipeline fresh = [] {
        Window3DFixture f;
        return f.Open(kNoApplication)->View;
    }();
    enum Basis { Kept, Fresh, Any };
    struct Row {
        const char* name;
        QAction* PMenu::*item;
        std::function<void(QWidget*)> dialog;
        std::array<float, 3> viewpoint;
        Basis basis;
        float xStep, zStep;
        ColorRGB back;
    } rows[] = {
        {"dismissed: the viewpoint applied again",
         nullptr,
         {},
         {10, -20, 5},
         Kept,
         5,
         5,
         {255, 255, 255}},
        {"a viewpoint typed",
         &PMenu::mnuChViewPoint,
         [](QWidget* d) {
             auto* c = qobject_cast<ChViewPoint*>(d);
             ASSERT_TRUE(c);
             EXPECT_EQ(c->txtX->text(), "10");
             c->txtX->setText("40000");
             c->txtY->setText("0");
             c->txtZ->setText("3");
             c->cmdOK->click();
         },
         {40000, 0, 3},
         Any,
         5,
         5,
         {255, 255, 255}},
        {"the viewpoint dialog cancelled",
         &PMenu::mnuChViewPoint,
         [](QWidget* d) { qobject_cast<ChViewPoint*>(d)->cmdCancel->click(); },
         {10, -20, 5},
         Kept,
         5,
         5,
         {255, 255, 255}},
        {"the viewpoint reset",
         &PMenu::mnuChViewPoint,
         [](QWidget* d) { qobject_cast<ChViewPoint*>(d)->cmdReset->click(); },
         {25, 25, 25},
         Fresh,
         5,
         5,
         {255, 255, 255}},
        {"steps and colours",
         &PMenu::mnuWindowProperties,
         [](QWidget* d) {
             auto* p = qobject_cast<WindowProp*>(d);
             ASSERT_TRUE(p);
             EXPECT_FALSE(p->txtXMin->isEnabled());
             EXPECT_FALSE(p->txtZMax->isEnabled());
             EXPECT_TRUE(p->txtXStep->isEnabled());
             EXPECT_TRUE(p->txtZStep->isEnabled());
             EXPECT_EQ(p->txtZStep->text(), "5");
             p->txtXStep->setText("2.5");
             p->txtZStep->setText("0");
             p->txtBackColorG->setText("192");
             p->cmdOK->click();
         },
         {10, -20, 5},
         Kept,
         2.5f,
         0,
         {255, 192, 255}},
        {"window properties cancelled",
         &PMenu::mnuWindowProperties,
         [](QWidget* d) {
             auto* p = qobject_cast<WindowProp*>(d);
             p->txtXStep->setText("2.5");
             p->cmdCancel->click();
         },
         {10, -20, 5},
         Kept,
         5,
         5,
         {255, 255, 255}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window3DFixture f;
        auto w = f.Open(kVectors3D);
        w->ApplyViewPoint(10, -20, 5);
        const ViewPipeline before = w->View;
        PMenu& m = *f.st.pmenu;
        bool viewpointItem = false, moveAxisItem = true;
        OnNextPopup(r.item ? m.*r.item : nullptr, r.dialog, [&](QMenu*) {
            viewpointItem = m.mnuChViewPoint->isVisible() && m.mnuChViewPoint->isEnabled();
            moveAxisItem = m.mnuShowMAxis->isEnabled();
        });
        w->Form_MouseUp(mouse::Right, 0, 5, 5);
        EXPECT_TRUE(viewpointItem);
        EXPECT_FALSE(moveAxisItem);
        EXPECT_FALSE(m.mnuChViewPoint->isVisible());
        EXPECT_FLOAT_EQ(w->View.ViewPoint.X, r.viewpoint[0]);
        EXPECT_FLOAT_EQ(w->View.ViewPoint.Y, r.viewpoint[1]);
        EXPECT_FLOAT_EQ(w->View.ViewPoint.Z, r.viewpoint[2]);
        // Reset: the basis of a new window, whatever it was before; the same
        // viewpoint again keeps the basis.
        if (r.basis != Any) {
            const ViewPipeline& expected = r.basis == Fresh ? fresh : before;
            for (const auto& [got, want] : {std::pair{w->View.ViewDir, expected.ViewDir},
                                            std::pair{w->View.ViewRight, expected.ViewRight},
                                            std::pair{w->View.ViewUp, expected.ViewUp}}) {
                EXPECT_NEAR(got.X, want.X, 1e-6);
                EXPECT_NEAR(got.Y, want.Y, 1e-6);
                EXPECT_NEAR(got.Z, want.Z, 1e-6);
            }
        }
        EXPECT_NEAR(w->surface().ScaleLeft(),
                    -VecLength(r.viewpoint[0], r.viewpoint[1], r.viewpoint[2]), 1e-2);
        EXPECT_FLOAT_EQ(w->XStep, r.xStep);
        EXPECT_FLOAT_EQ(w->YStep, 5);
        EXPECT_FLOAT_EQ(w->ZStep, r.zStep);
        EXPECT_EQ(w->BackColorRGB, r.back);
        EXPECT_EQ(w->surface().BackColor(), Rgb(r.back));
        EXPECT_FALSE(f.st.DialogLock);
        EXPECT_EQ(MenuAnswerOf(f.st.MenuResult), MenuAnswer::False);
    }

    // The switches follow the check items; the axis tool opens Window
    // Properties straight away.
    Window3DFixture f;
    auto w = f.Open(kCrossProducts);
    PMenu& m = *f.st.pmenu;
    bool checkedDuring = false, positionLocked = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        checkedDuring = m.mnuShowCoord->isChecked();
        positionLocked = !m.mnuPositionV->isEnabled();
        m.mnuShowCoord->trigger();
        m.mnuShowComp->trigger();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    w->Form_KeyPress(13);
    EXPECT_TRUE(checkedDuring);
    EXPECT_TRUE(positionLocked);
    EXPECT_FALSE(w->Flag(winflag::ShowCoordinates));
    EXPECT_FALSE(w->Flag(winflag::ShowComponents));
    EXPECT_TRUE(w->Flag(winflag::PositionVectors));
    bool windowProp = false;
    OnModal([&](QWidget* d) {
        windowProp = qobject_cast<WindowProp*>(d) != nullptr;
        d->close();
    });
    w->Tag = "TBCLICK:1;";
    w->Timer1_Timer();
    EXPECT_TRUE(windowProp);
}

// Show Components: a dotted box of the X and Y components at the start and
// a Z leg up to the end; a corner that lies outside the view leaves out its
// lines (they ran to the centre of the window). Show Coordinates: the text
// one unit beyond the drawn end, and none for a vector that is not drawn.
TEST(Window3D, ComponentsAndCoordinates) {
    Window3DFixture f;
    auto w = f.Open(kNoApplication);
    const QRgb normal = f.ClassColor(1);
    const QPoint centre = PixelOf(*w, 0, 0);

    // From (0, 0, 15) to (28, -30, 5): wholly in view, but the corners at
    // (28, 0, 15) and (28, -30, 15) are not.
    w->AppendVector(MakeVectorRecord(0, 0, 15, 28, -30, 5, 1));
    w->SetFlag(winflag::ShowComponents, true);
    w->ApplyViewPoint(25, 25, 25);
    w->Paint();
    ASSERT_EQ(w->SegmentOf(1)->Visibility, visibility::Whole);
    const QImage img = w->surface().Image();
    EXPECT_EQ(CountNear(img, centre, 60, normal), 0);
    // The box's side from the start to the Y corner is there, dotted.
    const auto screen = [&](float x, float y, float z) { return ScreenOf(w->View, x, y, z); };
    EXPECT_TRUE(DottedAlong(img, *w, screen(0, 0, 15), screen(0, -30, 15), normal));

    // All four corners in view: the whole box and the Z leg up to the end.
    w->VectorList = {MakeVectorRecord(0, 0, 0, 10, -8, 6, 1)};
    w->ApplyViewPoint(25, 25, 25);
    w->Paint();
    const QImage box = w->surface().Image().copy();
    const ProjectedSegment c1 = screen(0, 0, 0), cy = screen(0, -8, 0), cx = screen(10, 0, 0),
                           c4 = screen(10, -8, 0), end = screen(10, -8, 6);
    for (const auto& [from, to] : {std::pair{c1, cy}, std::pair{c1, cx}, std::pair{cy, c4},
                                   std::pair{cx, c4}, std::pair{c4, end}})
        EXPECT_TRUE(DottedAlong(box, *w, from, to, normal));

    // Coordinates of (1, 2, 3) from the origin, then of (0.0004, 1, 2).
    struct Row {
        const char* name;
        float x, y, z;
        const char* text;
    } rows[] = {{"whole numbers", 1, 2, 3, "<1, 2, 3>"},
                {"a component below 0.0005", 0.0004f, 1, 2, "<0, 1, 2>"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->VectorList = {MakeVectorRecord(0, 0, 0, r.x, r.y, r.z, 1)};
        w->SetFlag(winflag::ShowComponents, false);
        w->SetFlag(winflag::ShowCoordinates, false);
        w->ApplyViewPoint(25, 25, 25);
        w->Paint();
        const QImage without = w->surface().Image().copy();
        w->SetFlag(winflag::ShowCoordinates, true);
        w->Paint();
        const QRect box = DiffBox(without, w->surface().Image());
        const ProjectedSegment& s = *w->SegmentOf(1);
        const float l = std::hypot(s.X2 - s.X1, s.Y2 - s.Y1);
        const QPoint at = PixelOf(*w, s.X2 + (s.X2 - s.X1) / l, s.Y2 + (s.Y2 - s.Y1) / l);
        EXPECT_NEAR(box.left(), at.x(), 2);
        EXPECT_GE(box.top(), at.y());
        EXPECT_LE(box.bottom(), at.y() + w->surface().TextHeight("<") * w->PixelsPerUnitY);
        // The text's width, in pixels.
        const double width = w->surface().TextWidth(r.text) * w->PixelsPerUnitX;
        EXPECT_NEAR(box.width(), width, 3);
    }

    // A vector wholly behind the viewer: no arrow, no text at the centre.
    w->VectorList = {MakeVectorRecord(30, 30, 30, 40, 40, 40, 1)};
    w->ApplyViewPoint(25, 25, 25);
    w->Paint();
    ASSERT_EQ(w->SegmentOf(1)->Visibility, visibility::Hidden);
    EXPECT_EQ(CountNear(w->surface().Image(), centre, 80, normal), 0);
    EXPECT_EQ(w->VectorAt(0, 0), 0);
}

// New Application opens the three 3D applications in this window and hands
// the others to the window installed before.
TEST(Window3D, NewApplicationOpensIt) {
    Window3DFixture f;
    QList<int16_t> handedOn;
    f.st.OpenAppWindow = [&](int16_t index) -> QWidget* {
        handedOn << index;
        f.st.DialogResult = index;
        return new BareAppWindow(f.st);
    };
    InstallWindow3D(f.st);
    for (int16_t index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        QMdiSubWindow* sub = f.st.mainForm->AddAppWindow(f.st.OpenAppWindow(index), index);
        ASSERT_TRUE(sub);
        auto* w = qobject_cast<frmApply3d*>(sub->widget());
        EXPECT_EQ(w != nullptr, index == 1 || index == 3 || index == 5);
        EXPECT_EQ(sub->widget()->windowTitle(), f.st.AppNames[index]);
        if (w) {
            EXPECT_EQ(w->AppMode, index + 1);
        }
    }
    EXPECT_EQ(handedOn, (QList<int16_t>{0, 2, 4, 6}));
    EXPECT_EQ(f.st.Apply3dCount, 3);
}
