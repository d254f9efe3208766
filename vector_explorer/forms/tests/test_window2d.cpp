// The 2D application window: Load, the scale, the axes and their ticks,
// Paint's components and coordinates, the move-axis buttons, the graph
// popup, the Vectors - 2D application in it, and New Application.
#include "appmodes.h"
#include "bitmaps.h"
#include "movevector.h"
#include "scalarm.h"
#include "vectorprop.h"
#include "window2d_fixture.h"
#include "window3d.h"
#include "windowprop.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace dirago;

namespace {

template <typename D> D* As(QWidget* w) {
    return qobject_cast<D*>(w);
}

QRgb At(const QImage& img, QPointF p) {
    const QPoint q(int(std::lround(p.x())), int(std::lround(p.y())));
    return img.rect().contains(q) ? (img.pixel(q) | 0xFF000000u) : 0;
}

// Chooses an item of the popup menu: it runs before the popup returns.
void Choose(QMenu* m, QAction* item) {
    m->setActiveAction(item);
    QTest::keyClick(m, Qt::Key_Return);
}

} // namespace

TEST(Window2d, LoadCopiesTheOptions) {
    struct Row {
        const char* name;
        int16_t app;
        std::array<int16_t, 4> options; // PVector, ShowComp, ShowCoord, ShowMAxis
        bool components, coordinates, position, moveAxis;
    } rows[] = {
        {"all options off", 0, {0, 0, 0, 0}, false, false, false, false},
        {"all options on", 0, {1, 1, 1, 1}, true, true, true, true},
        {"each option to its own flag", 0, {1, 0, 1, 0}, false, true, true, false},
        {"Acceleration - 2D sets Show Components and Position Vectors itself",
         2,
         {0, 0, 0, 1},
         true,
         false,
         true,
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window2dFixture f(r.app, r.options);
        frmApply2d& w = f.W();
        EXPECT_EQ(w.WinFlags[12], r.components ? -1 : 0);
        EXPECT_EQ(w.WinFlags[13], r.coordinates ? -1 : 0);
        EXPECT_EQ(w.WinFlags[14], r.position ? -1 : 0);
        EXPECT_EQ(w.WinFlags[20], r.moveAxis ? -1 : 0);
        for (QLabel* b : w.imgScrollAxis) {
            EXPECT_EQ(b->isHidden(), !r.moveAxis);
            EXPECT_EQ(b->isEnabled(), r.moveAxis);
        }
        EXPECT_EQ(w.windowTitle(), f.st.AppNames[r.app]);
        EXPECT_EQ(w.AppMode, r.app + 1);
        EXPECT_EQ(f.st.ActiveAppWindow, &w);
        EXPECT_EQ(f.st.CurrentDimension, 2);
        EXPECT_EQ(f.st.ToolButtonCaptions, AppModeOf(w.AppMode)->Tools);
        EXPECT_EQ(w.XMin, -50);
        EXPECT_EQ(w.XMax, 50);
        EXPECT_EQ(w.YMin, -30);
        EXPECT_EQ(w.YMax, 30);
        EXPECT_EQ(w.XStep, 5);
        EXPECT_EQ(w.YStep, 5);
    }

    // The colours are the defaults of the moment; the design client size.
    DiragoFixture f;
    f.Form();
    f.st.DefaultBackColor = {10, 20, 30};
    f.st.DefaultAxisColor = {200, 0, 100};
    f.st.DialogResult = 0;
    frmApply2d w(f.st);
    EXPECT_EQ(w.BackColorRGB, (ColorRGB{10, 20, 30}));
    EXPECT_EQ(w.AxisColorRGB, (ColorRGB{200, 0, 100}));
    EXPECT_EQ(w.size(), QSize(416, 382)); // 6240 x 5724 twips
    EXPECT_EQ(w.PixelWidth, 416);
    EXPECT_EQ(w.surface().Image().pixel(5, 5) | 0xFF000000u, qRgb(10, 20, 30));
}

TEST(Window2d, ScaleAndTolerances) {
    struct Row {
        const char* name;
        int w, h;
        double xMin, xMax, yMin, yMax;
        float kx, ky, ox, oy;
        float endTol, lineTol;
        QPointF world, pixel;
    } rows[] = {
        {"the Load ranges on 400 x 240",
         400,
         240,
         -50,
         50,
         -30,
         30,
         4,
         4,
         200,
         120,
         2,
         1.4142135f,
         {10, 5},
         {240, 100}},
        {"800 x 600",
         800,
         600,
         -50,
         50,
         -30,
         30,
         8,
         10,
         400,
         300,
         1,
         0.6246950f,
         {10, 5},
         {480, 250}},
        {"the origin at the lower left corner",
         400,
         240,
         0,
         100,
         0,
         60,
         4,
         4,
         0,
         240,
         2,
         1.4142135f,
         {10, 5},
         {40, 220}},
        {"a client of no width keeps the last scale",
         0,
         240,
         -50,
         50,
         -30,
         30,
         4,
         4,
         200,
         120,
         2,
         1.4142135f,
         {10, 5},
         {240, 100}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window2dFixture f;
        frmApply2d& w = f.W();
        w.XMin = r.xMin;
        w.XMax = r.xMax;
        w.YMin = r.yMin;
        w.YMax = r.yMax;
        f.Resize(r.w, r.h);
        EXPECT_FLOAT_EQ(w.PixelsPerUnitX, r.kx);
        EXPECT_FLOAT_EQ(w.PixelsPerUnitY, r.ky);
        EXPECT_FLOAT_EQ(w.OriginPixelX, r.ox);
        EXPECT_FLOAT_EQ(w.OriginPixelY, r.oy);
        EXPECT_FLOAT_EQ(w.EndTolerance(), r.endTol);
        EXPECT_FLOAT_EQ(w.LineTolerance(), r.lineTol);
        EXPECT_EQ(w.WorldToPixel(r.world), r.pixel);
        EXPECT_EQ(w.PixelToWorld(r.pixel), r.world);
        // The surface's own scale agrees with the window's.
        EXPECT_EQ(w.surface().ToPixel(r.world.x(), r.world.y()), r.pixel);
    }
}

TEST(Window2d, AxesTicksAndMoveAxisButtons) {
    struct Row {
        const char* name;
        std::function<void(frmApply2d&)> change;
        std::vector<float> xTicks, noXTicks, yTicks, noYTicks; // world values
        bool buttonsPlaced; // at the ends of the axes of this paint
    } rows[] = {
        {"the Load window: every 5, none between",
         nullptr,
         {-45, -5, 5, 45},
         {2.5f, -47.5f},
         {-25, 5, 25},
         {2.5f},
         true},
        {"X step 1.5: every even number from -38 to 38",
         [](frmApply2d& w) { w.XStep = 1.5f; },
         {-38, -2, 2, 38},
         {-40, -39, 1, 39, 40},
         {-25, 25},
         {},
         true},
        {"X step 0.4: no ticks on either axis, the buttons where they were",
         [](frmApply2d& w) {
             w.XStep = 0.4f;
             w.YMin = -10;
             w.YMax = 50;
         },
         {},
         {5, 10, -5},
         {},
         {5, 10, 25},
         false},
        {"2000 ticks on X: none there, the Y axis and the buttons as usual",
         [](frmApply2d& w) {
             w.XMin = -5000;
             w.XMax = 5000;
         },
         {},
         {500, 1000, -2500},
         {-25, 5, 25},
         {},
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window2dFixture f;
        frmApply2d& w = f.W();
        w.VectorList.clear();
        w.SetFlag(winflag::Running, true); // no resultant
        w.AxisColorRGB = {0, 0, 255};
        w.Paint();
        std::array<QPoint, 4> before;
        for (int i = 0; i < 4; ++i) before[size_t(i)] = w.imgScrollAxis[size_t(i)]->pos();
        if (r.change) r.change(w);
        w.Paint();
        const QImage img = f.Image();
        const QRgb blue = qRgb(0, 0, 255);
        // A tick stands 6 pixels either side of its axis; a point 4 pixels
        // off the axis is on it.
        for (float v : r.xTicks) EXPECT_EQ(At(img, f.Pixel(v, 0) + QPointF(0, -4)), blue) << v;
        for (float v : r.noXTicks) EXPECT_NE(At(img, f.Pixel(v, 0) + QPointF(0, -4)), blue) << v;
        for (float v : r.yTicks) EXPECT_EQ(At(img, f.Pixel(0, v) + QPointF(4, 0)), blue) << v;
        for (float v : r.noYTicks) EXPECT_NE(At(img, f.Pixel(0, v) + QPointF(4, 0)), blue) << v;
        // The axes themselves are always drawn.
        EXPECT_EQ(At(img, f.Pixel(0, 0) + QPointF(30, 0)), blue);
        EXPECT_EQ(At(img, f.Pixel(0, 0) + QPointF(0, -30)), blue);

        const QRect b0 = w.imgScrollAxis[0]->geometry(), b1 = w.imgScrollAxis[1]->geometry();
        const QRect b2 = w.imgScrollAxis[2]->geometry(), b3 = w.imgScrollAxis[3]->geometry();
        if (!r.buttonsPlaced) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(w.imgScrollAxis[size_t(i)]->pos(), before[size_t(i)]);
            continue;
        }
        EXPECT_EQ(b0.size(), QSize(16, 23));
        EXPECT_EQ(b2.size(), QSize(23, 16));
        const double row = w.OriginPixelY, column = w.OriginPixelX;
        EXPECT_EQ(b0.x() + b0.width(), w.PixelWidth);
        EXPECT_NEAR(b0.y() + b0.height() / 2.0, row, 0.5);
        EXPECT_EQ(b1.x(), 0);
        EXPECT_NEAR(b1.y() + b1.height() / 2.0, row, 0.5);
        EXPECT_EQ(b2.y(), 0);
        EXPECT_NEAR(b2.x() + b2.width() / 2.0, column, 0.5);
        EXPECT_EQ(b3.y() + b3.height(), w.PixelHeight);
        EXPECT_NEAR(b3.x() + b3.width() / 2.0, column, 0.5);
    }

    // A range beside the origin: both axes and their buttons lie outside.
    Window2dFixture f;
    frmApply2d& w = f.W();
    w.XMin = 10;
    w.XMax = 60;
    w.YMin = 5;
    w.YMax = 25;
    w.Paint();
    const QRect client(0, 0, w.PixelWidth, w.PixelHeight);
    for (QLabel* b : w.imgScrollAxis) EXPECT_FALSE(client.intersects(b->geometry()));
}

TEST(Window2d, ComponentsAndCoordinatesAtTheTip) {
    struct Row {
        const char* name;
        float sx, sy, ex, ey;
        const char* text;
        bool above;
    } rows[] = {
        {"pointing down: <3, -4> 5 pixels below the tip", 0, 0, 3, -4, "<3, -4>", false},
        {"a component below 0.0005 shows as 0, above the tip", 0, 0, 0.0004f, 2, "<0, 2>", true},
        {"from a start off the origin", -20, -10, -30, 5, "<-10, 15>", true},
    };
    const QRgb colour = qRgb(255, 0, 255); // class 5
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window2dFixture f;
        frmApply2d& w = f.W();
        w.VectorList.clear();
        w.SetFlag(winflag::Running, true);
        w.SetFlag(winflag::ShowCoordinates, true);
        f.Add(r.sx, r.sy, r.ex, r.ey, 5);
        w.Paint();
        const QImage img = f.Image();
        // The text as the same surface prints it, 5 pixels above or below.
        auto printed = [&](bool above) {
            plat::Surface s(w.PixelWidth, w.PixelHeight);
            s.SetFont(w.surface().Font());
            s.SetUserScale(w.XMin, w.YMax, w.XMax - w.XMin, w.YMin - w.YMax);
            s.ForeColor = colour;
            s.CurrentX = r.ex;
            s.CurrentY = above ? r.ey + s.TextHeight(r.text) + 5 / 4.0 : r.ey - 5 / 4.0;
            s.Print(r.text);
            return s.Image();
        };
        auto matches = [&](const QImage& text) {
            int inked = 0;
            for (int y = 0; y < text.height(); ++y)
                for (int x = 0; x < text.width(); ++x) {
                    if ((text.pixel(x, y) | 0xFF000000u) != colour) continue;
                    ++inked;
                    if ((img.pixel(x, y) | 0xFF000000u) != colour) return false;
                }
            return inked > 10;
        };
        EXPECT_TRUE(matches(printed(r.above)));
        EXPECT_FALSE(matches(printed(!r.above)));
    }

    // Show Components: the X leg dotted from the start, the Y leg dotted up
    // to the tip, in the vector's colour.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "components shown" : "components not shown");
        Window2dFixture f;
        frmApply2d& w = f.W();
        w.VectorList.clear();
        w.SetFlag(winflag::Running, true);
        w.SetFlag(winflag::ShowComponents, on);
        f.Add(10, 5, 30, 20, 5);
        w.Paint();
        const QImage img = f.Image();
        int xLeg = 0, yLeg = 0, gaps = 0;
        for (float x = 11; x < 29; x += 0.25f) {
            const bool inked = At(img, f.Pixel(x, 5)) == colour;
            xLeg += inked;
            gaps += !inked;
        }
        for (float y = 6; y < 19; y += 0.25f) yLeg += At(img, f.Pixel(30, y)) == colour;
        EXPECT_EQ(xLeg > 20, on);
        EXPECT_EQ(yLeg > 15, on);
        EXPECT_GT(gaps, 20); // dotted, or not there
    }
}

TEST(Window2d, MoveAxisButtons) {
    struct Row {
        int button;
        const char* status;
        std::array<double, 4> ranges; // XMin, XMax, YMin, YMax after a click
    } rows[] = {
        {0, "Click this button to shift the origin left.", {-45, 55, -30, 30}},
        {1, "Click this button to shift the origin right.", {-55, 45, -30, 30}},
        {2, "Click this button to shift the origin down.", {-50, 50, -25, 35}},
        {3, "Click this button to shift the origin up.", {-50, 50, -35, 25}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status);
        Window2dFixture f;
        frmApply2d& w = f.W();
        f.Add(10, 10, 20, 15);
        w.XStep = 5;
        w.YStep = 5;
        QLabel* b = w.imgScrollAxis[size_t(r.button)];
        const Bitmaps& pictures = *f.st.bitmaps;
        auto showing = [&](int element) {
            return b->pixmap().toImage() ==
                   QPixmap::fromImage(pictures.imgScrollAxis[size_t(element)]).toImage();
        };
        EXPECT_TRUE(showing(2 * r.button));
        QMouseEvent hover(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &hover);
        EXPECT_EQ(f.Status(), QStringLiteral("  ") + r.status);

        // Released outside: only the picture changes back.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(showing(2 * r.button + 1));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, -3));
        EXPECT_TRUE(showing(2 * r.button));
        EXPECT_EQ(w.XMin, -50);
        EXPECT_EQ(w.YMax, 30);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(0, 5)); // on the edge: outside
        EXPECT_EQ(w.XMin, -50);

        // Released inside: shifted by one step and painted; the vectors keep
        // their world coordinates.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() - 1, b->height() - 1));
        EXPECT_EQ(w.XMin, r.ranges[0]);
        EXPECT_EQ(w.XMax, r.ranges[1]);
        EXPECT_EQ(w.YMin, r.ranges[2]);
        EXPECT_EQ(w.YMax, r.ranges[3]);
        EXPECT_FLOAT_EQ(w.OriginPixelX, float(-w.XMin * 4));
        EXPECT_FLOAT_EQ(w.VectorList[1].StartX, 10);
    }
}

TEST(Window2d, GraphPopupExchanges) {
    struct Row {
        const char* name;
        std::function<void(Window2dFixture&, QMenu*)> act;
        std::function<void(QWidget*)> dialog;
        // Flags 12, 13, 14, 20 after; ranges and step X after.
        std::array<int16_t, 4> flags;
        std::array<double, 5> ranges;
        ColorRGB back;
        int vectors; // count after (the resultant included)
    } rows[] = {
        {"dismissed: nothing changes",
         [](Window2dFixture&, QMenu* m) { m->close(); },
         nullptr,
         {0, 0, 0, -1},
         {-50, 50, -30, 30, 5},
         {255, 255, 255},
         2},
        {"Show Components ticked",
         [](Window2dFixture& f, QMenu* m) {
             f.st.pmenu->mnuShowComp->trigger();
             m->close();
         },
         nullptr,
         {-1, 0, 0, -1},
         {-50, 50, -30, 30, 5},
         {255, 255, 255},
         2},
        {"Show Move Axis Buttons unticked hides them",
         [](Window2dFixture& f, QMenu* m) {
             f.st.pmenu->mnuShowMAxis->trigger();
             m->close();
         },
         nullptr,
         {0, 0, 0, 0},
         {-50, 50, -30, 30, 5},
         {255, 255, 255},
         2},
        {"Window Properties confirmed",
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuWindowProperties); },
         [](QWidget* w) {
             auto* d = As<WindowProp>(w);
             d->txtXMin->setText("-100");
             d->txtXMax->setText("100");
             d->txtXStep->setText("10");
             d->txtYMin->setText("0");
             d->txtBackColorR->setText("0");
             d->cmdOK->click();
         },
         {0, 0, 0, -1},
         {-100, 100, 0, 30, 10},
         {0, 255, 255},
         2},
        {"Window Properties cancelled: only the ticks change",
         [](Window2dFixture& f, QMenu* m) {
             f.st.pmenu->mnuShowCoord->trigger();
             Choose(m, f.st.pmenu->mnuWindowProperties);
         },
         [](QWidget* w) {
             auto* d = As<WindowProp>(w);
             d->txtXMin->setText("-100");
             d->cmdCancel->click();
         },
         {0, -1, 0, -1},
         {-50, 50, -30, 30, 5},
         {255, 255, 255},
         2},
        {"Add New Vector confirmed",
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuAddNewVector); },
         [](QWidget* w) {
             auto* d = As<VectorProp>(w);
             d->txtSP_X->setText("1");
             d->txtSP_Y->setText("2");
             d->txtEP_X->setText("4");
             d->txtEP_Y->setText("6");
             d->cmdOK->click();
         },
         {0, 0, 0, -1},
         {-50, 50, -30, 30, 5},
         {255, 255, 255},
         3},
        {"Add New Vector cancelled",
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuAddNewVector); },
         [](QWidget* w) { As<VectorProp>(w)->cmdCancel->click(); },
         {0, 0, 0, -1},
         {-50, 50, -30, 30, 5},
         {255, 255, 255},
         2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window2dFixture f;
        frmApply2d& w = f.W();
        f.Add(10, 10, 20, 15);
        PMenu& pm = *f.st.pmenu;
        bool moveAxisOffered = false;
        QVector<double> cells;
        PopupCloser popups;
        popups.act = [&](QMenu* m) {
            moveAxisOffered = pm.mnuShowMAxis->isEnabled() && pm.mnuShowMAxis->isChecked();
            cells = f.st.AxisPropData;
            if (r.dialog) OnModal(r.dialog);
            r.act(f, m);
        };
        // Enter opens the graph popup at the origin.
        QTest::keyClick(&w, Qt::Key_Return);
        EXPECT_EQ(popups.seen, QStringList{"mnuGraphProperties"});
        EXPECT_TRUE(moveAxisOffered);
        EXPECT_FALSE(pm.mnuShowMAxis->isEnabled());
        EXPECT_EQ(cells, (QVector<double>{-50, 50, 5, -30, 30, 5, 255, 255, 255, 0, 0, 0}));
        EXPECT_EQ(w.EventArg1, QVariant(0.0f));
        EXPECT_EQ(w.WinFlags[12], r.flags[0]);
        EXPECT_EQ(w.WinFlags[13], r.flags[1]);
        EXPECT_EQ(w.WinFlags[14], r.flags[2]);
        EXPECT_EQ(w.WinFlags[20], r.flags[3]);
        for (QLabel* b : w.imgScrollAxis) EXPECT_EQ(b->isHidden(), r.flags[3] == 0);
        EXPECT_EQ(w.XMin, r.ranges[0]);
        EXPECT_EQ(w.XMax, r.ranges[1]);
        EXPECT_EQ(w.YMin, r.ranges[2]);
        EXPECT_EQ(w.YMax, r.ranges[3]);
        EXPECT_EQ(w.XStep, r.ranges[4]);
        EXPECT_EQ(w.BackColorRGB, r.back);
        EXPECT_EQ(w.surface().Image().pixel(2, 2) | 0xFF000000u,
                  plat::FromColorValue(ColorToRGB(r.back)));
        ASSERT_EQ(w.VectorCount(), r.vectors);
        EXPECT_EQ(f.st.VectorAction, 0);
        if (r.vectors == 3) {
            const VectorRecord& v = w.VectorList[2];
            EXPECT_EQ(v.StartX, 1);
            EXPECT_EQ(v.StartY, 2);
            EXPECT_EQ(v.EndX, 4);
            EXPECT_EQ(v.EndY, 6);
            EXPECT_FLOAT_EQ(v.Magnitude, 5);
            EXPECT_EQ(v.Class, 1);
            // The resultant followed at the paint.
            EXPECT_EQ(w.VectorList[0].CompX, 13);
            EXPECT_EQ(w.VectorList[0].CompY, 9);
        }
    }
}

TEST(Vectors2d, TheResultantAndTheTools) {
    Window2dFixture f;
    frmApply2d& w = f.W();
    // Load's paint made the resultant of no vectors.
    ASSERT_EQ(w.VectorCount(), 1);
    EXPECT_EQ(w.VectorList[0].Class, 2);
    EXPECT_EQ(w.VectorList[0].Magnitude, 0);

    // Re-Calculate through the queue: the sum, without a paint.
    f.Add(0, 0, 3, 0);
    f.Add(1, 1, 1, 5);
    const QImage before = f.Image();
    w.Tag = "TBCLICK:2;";
    w.Timer1_Timer();
    const VectorRecord& r = w.VectorList[0];
    EXPECT_EQ(r.CompX, 3);
    EXPECT_EQ(r.CompY, 4);
    EXPECT_EQ(r.EndX, 3);
    EXPECT_EQ(r.EndY, 4);
    EXPECT_FLOAT_EQ(r.Magnitude, 5);
    EXPECT_TRUE(f.Image() == before);

    // A moved resultant keeps its start; the last resultant is the result.
    w.VectorList[0].StartX = 1;
    w.VectorList[0].StartY = 1;
    w.Paint();
    EXPECT_EQ(w.VectorList[0].EndX, 4);
    EXPECT_EQ(w.VectorList[0].EndY, 5);
    f.Add(-5, -5, -5, -5, 2);
    w.Paint();
    EXPECT_EQ(w.VectorList[3].EndX, -2);
    EXPECT_EQ(w.VectorList[3].EndY, -1);
    EXPECT_EQ(w.VectorList[0].EndX, 4); // the earlier one as it was

    // A sum beyond single precision leaves the resultant as it was.
    f.Add(0, 0, 3e38f, 0);
    f.Add(0, 0, 3e38f, 0);
    w.Paint();
    EXPECT_EQ(w.VectorList[3].CompX, 3);

    // Axis Properties: the Window Properties dialog without a menu.
    PopupCloser popups;
    bool shown = false;
    OnModal([&](QWidget* d) {
        shown = As<WindowProp>(d) != nullptr;
        As<WindowProp>(d)->txtXMax->setText("80");
        As<WindowProp>(d)->cmdOK->click();
    });
    w.Tag = "TBCLICK:1;";
    w.Timer1_Timer();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(popups.seen.isEmpty());
    EXPECT_EQ(w.XMax, 80);
}

TEST(Vectors2d, VectorPopupAndItsAnswers) {
    struct Ends {
        float sx, sy, ex, ey;
    };
    struct Row {
        const char* name;
        QPointF at; // the right press
        std::function<void(Window2dFixture&, QMenu*)> act;
        std::function<void(QWidget*)> dialog;
        bool editable, deleteOffered;
        std::vector<Ends> after; // the vectors of class 1 (2 and 3)
        int resultantAt;         // its index after (1-based)
    } rows[] = {
        {"dismissed: unchanged",
         {2.5, 3},
         [](Window2dFixture&, QMenu* m) { m->close(); },
         nullptr,
         true,
         true,
         {{1, 1, 4, 5}, {-20, -20, -20, -25}},
         1},
        {"Properties confirmed: the dialog's vector",
         {2.5, 3},
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuVProperties); },
         [](QWidget* w) {
             As<VectorProp>(w)->txtEP_X->setText("5");
             As<VectorProp>(w)->cmdOK->click();
         },
         true,
         true,
         {{1, 1, 5, 5}, {-20, -20, -20, -25}},
         1},
        {"Properties cancelled: unchanged",
         {2.5, 3},
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuVProperties); },
         [](QWidget* w) {
             As<VectorProp>(w)->txtEP_X->setText("5");
             As<VectorProp>(w)->cmdCancel->click();
         },
         true,
         true,
         {{1, 1, 4, 5}, {-20, -20, -20, -25}},
         1},
        {"Delete",
         {2.5, 3},
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuVectorDelete); },
         nullptr,
         true,
         true,
         {{-20, -20, -20, -25}},
         1},
        {"Move by (1.5, -2)",
         {2.5, 3},
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuVPropMove); },
         [](QWidget* w) {
             As<MoveVector>(w)->txtX->setText("1.5");
             As<MoveVector>(w)->txtY->setText("-2");
             As<MoveVector>(w)->cmdOK->click();
         },
         true,
         true,
         {{2.5f, -1, 5.5f, 3}, {-20, -20, -20, -25}},
         1},
        {"Scalar Multiple 2: (1,1)-(7,9) with magnitude 10",
         {2.5, 3},
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuVPropScalarM); },
         [](QWidget* w) {
             As<ScalarM>(w)->txtScalarM->setText("2");
             As<ScalarM>(w)->cmdOK->click();
         },
         true,
         true,
         {{1, 1, 7, 9}, {-20, -20, -20, -25}},
         1},
        {"the resultant: read-only, Delete offered",
         {1.5, -0.5},
         [](Window2dFixture&, QMenu* m) { m->close(); },
         nullptr,
         false,
         true,
         {{1, 1, 4, 5}, {-20, -20, -20, -25}},
         1},
        {"the resultant deleted comes back, last, at the paint",
         {1.5, -0.5},
         [](Window2dFixture& f, QMenu* m) { Choose(m, f.st.pmenu->mnuVectorDelete); },
         nullptr,
         false,
         true,
         {{1, 1, 4, 5}, {-20, -20, -20, -25}},
         3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Window2dFixture f;
        frmApply2d& w = f.W();
        f.Add(1, 1, 4, 5);
        f.Add(-20, -20, -20, -25);
        w.Paint(); // the resultant (0,0)-(3,-1)
        PMenu& pm = *f.st.pmenu;
        QVariant editable;
        bool deleteOffered = false;
        QVector<bool> classes;
        PopupCloser popups;
        popups.act = [&](QMenu* m) {
            editable = f.st.DialogResult;
            deleteOffered = pm.mnuVectorDelete->isEnabled();
            classes = f.st.AllowedClasses;
            if (r.dialog) OnModal(r.dialog);
            r.act(f, m);
        };
        f.Press(float(r.at.x()), float(r.at.y()), Qt::RightButton);
        f.Release(float(r.at.x()), float(r.at.y()), Qt::RightButton);
        EXPECT_EQ(popups.seen, QStringList{"mnuVectorProp"});
        EXPECT_EQ(editable, QVariant(r.editable));
        EXPECT_EQ(deleteOffered, r.deleteOffered);
        EXPECT_EQ(classes.size(), 10);
        EXPECT_EQ(classes.count(true), 1);
        EXPECT_TRUE(classes.value(0));
        EXPECT_EQ(f.st.DialogResult, QVariant(false));
        EXPECT_EQ(f.st.VectorAction, 0);
        ASSERT_EQ(w.VectorCount(), qsizetype(r.after.size()) + 1);
        int k = 0;
        for (int i = 1; i <= w.VectorCount(); ++i) {
            const VectorRecord& v = w.VectorList[i - 1];
            if (i == r.resultantAt) {
                EXPECT_EQ(v.Class, 2);
                continue;
            }
            SCOPED_TRACE(i);
            const Ends& e = r.after[size_t(k++)];
            EXPECT_FLOAT_EQ(v.StartX, e.sx);
            EXPECT_FLOAT_EQ(v.StartY, e.sy);
            EXPECT_FLOAT_EQ(v.EndX, e.ex);
            EXPECT_FLOAT_EQ(v.EndY, e.ey);
            EXPECT_FLOAT_EQ(v.Magnitude, std::hypot(e.ex - e.sx, e.ey - e.sy));
        }
    }
}

TEST(Window2d, NewApplicationOpensItForThe2dApplications) {
    struct Row {
        int16_t index;
        bool twoD;
        int vectors; // after Load's paint (Forces - 2D adds its resultant)
    } rows[] = {{0, true, 1}, {1, false, 0}, {2, true, 3}, {4, true, 3}, {6, true, 4}};
    for (const Row& r : rows) {
        DiragoFixture f;
        SCOPED_TRACE(f.st.AppNames.value(r.index).toStdString());
        Dirago& d = f.Form();
        // As the program starts: the 3D window's opener in front.
        InstallWindow3D(f.st);
        QMdiSubWindow* sub = d.AddAppWindow(f.st.OpenAppWindow(r.index), r.index);
        ASSERT_TRUE(sub);
        auto* w = qobject_cast<frmApply2d*>(sub->widget());
        EXPECT_EQ(w != nullptr, r.twoD);
        EXPECT_EQ(qobject_cast<frmApply3d*>(sub->widget()) != nullptr, !r.twoD);
        EXPECT_EQ(sub->windowTitle(), f.st.AppNames[r.index]);
        if (!w) continue;
        EXPECT_EQ(w->VectorCount(), r.vectors);
        EXPECT_EQ(f.st.Apply2dCount, 1);
        DiragoFixture::Settle();
        EXPECT_EQ(w->size(), QSize(416, 382));
        EXPECT_FLOAT_EQ(w->PixelsPerUnitX, 4.16f);
    }
}

TEST(AppWindowModel, HoverTextOfAVector) {
    DiragoFixture f;
    struct Row {
        int i;
        VectorRecord v;
        int16_t dims;
        const char* text;
    } rows[] = {
        {1, MakeVectorRecord(0, 0, 0, 5, 5, 0, 3), 2,
         "Initial Velocity Vector # 1: <5,5> -- Start: (0,0), End: (5,5)"},
        {12, MakeVectorRecord(-1.5f, 2, 0, 0.0004f, -3.25f, 0, 1), 2,
         "Normal Vector # 12: <1.5,-5.25> -- Start: (-1.5,2), End: (0,-3.25)"},
        {1, MakeVectorRecord(0, 0, 0, 1, 2, 3, 1), 3,
         "Normal Vector # 1: <1,2,3> -- Start: (0,0,0), End: (1,2,3)"},
        {3, MakeVectorRecord(1, 1, 1, 1, 1, 1, 0), 3,
         "Normal Vector # 3: <0,0,0> -- Start: (1,1,1), End: (1,1,1)"},
    };
    for (const Row& r : rows) EXPECT_EQ(VectorHoverText(f.st, r.i, r.v, r.dims), r.text);
}
