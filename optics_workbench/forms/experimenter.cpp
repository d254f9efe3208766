#include "experimenter.h"

#include "frame/appinfo.h"
#include "frame/help.h"
#include "frame/msgboxex.h"
#include "frame/window.h"
#include "gowindow.h"
#include "optics/geometry.h"
#include "optics/raystep.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/numbers.h"
#include "platform/process.h"
#include "platform/pump.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <span>

namespace optics {

namespace {

const QString kInsideMessage = QStringLiteral("The object cannot be inside another object!!");
const QString kIndexPrompt =
    QStringLiteral("Enter the index of refraction of the object you just drawn (0 = Mirror, "
                   "1-32767 = Transparent Object):");
const QString kIndexInvalid = QStringLiteral(
    "Invalid Index of Refraction. Index of Refraction must be between 1 and 32767 or 0.");
constexpr double kMaxIndex = 32767;
constexpr int kEscape = 27;

QString num(double v) {
    return plat::DoubleText(v);
}

} // namespace

// ---- PopupMenus ----

PopupMenus::PopupMenus() : change_(new QMenu), gameChange_(new QMenu) {
    mnuChangeObject = change_.get();
    mnuChangeObject->setObjectName("mnuChangeObject");
    auto item = [&](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuSendtoBack = item(mnuChangeObject, "mnuSendtoBack", QStringLiteral("Send to &Back..."));
    mnuBringtoFront =
        item(mnuChangeObject, "mnuBringtoFront", QStringLiteral("Bring to &Front..."));
    mnuDeleteObject = item(mnuChangeObject, "mnuDeleteObject", QStringLiteral("&Delete Object..."));
    mnuRotateObject = item(mnuChangeObject, "mnuRotateObject", QStringLiteral("Rotate Ob&ject..."));
    mnuEditVertices = item(mnuChangeObject, "mnuEditVertices", QStringLiteral("Edit &Vertices..."));
    mnuShiftObject = item(mnuChangeObject, "mnuShiftObject", QStringLiteral("&Shift Object..."));
    mnuSetRefractionIndex = item(mnuChangeObject, "mnuSetRefractionIndex",
                                 QStringLiteral("Set Index of Refraction..."));
    connect(mnuSendtoBack, &QAction::triggered, this, [this] { run(Commands.SendtoBack); });
    connect(mnuBringtoFront, &QAction::triggered, this, [this] { run(Commands.BringtoFront); });
    connect(mnuDeleteObject, &QAction::triggered, this, [this] { run(Commands.DeleteObject); });
    connect(mnuRotateObject, &QAction::triggered, this, [this] { run(Commands.RotateObject); });
    connect(mnuEditVertices, &QAction::triggered, this, [this] { run(Commands.EditVertices); });
    connect(mnuShiftObject, &QAction::triggered, this, [this] { run(Commands.ShiftObject); });
    connect(mnuSetRefractionIndex, &QAction::triggered, this,
            [this] { run(Commands.SetRefractionIndex); });

    mnuGChangeObject = gameChange_.get();
    mnuGChangeObject->setObjectName("mnuGChangeObject");
    mnuGRotateObject =
        item(mnuGChangeObject, "mnuGRotateObject", QStringLiteral("Rotate Ob&ject..."));
    mnuGShiftObject = item(mnuGChangeObject, "mnuGShiftObject", QStringLiteral("&Shift Object..."));
    mnuGSetRefractionIndex = item(mnuGChangeObject, "mnuGSetRefractionIndex",
                                  QStringLiteral("Set &Index of Refraction..."));
}

PopupMenus::~PopupMenus() = default;

void PopupMenus::run(const std::function<void(int16_t)>& command) {
    if (command && target_ > 0) command(target_);
}

void PopupMenus::Popup(int16_t object, QPoint globalPos) {
    target_ = object;
    if (Exec)
        Exec(*mnuChangeObject, globalPos);
    else
        mnuChangeObject->exec(globalPos);
    target_ = 0;
}

// ---- Experimenter ----

Experimenter::Experimenter(Workbench& wb, ExperimenterHost host, QWidget* parent)
    : plat::SurfaceWidget(parent, colors::Background), wb_(wb), host_(std::move(host)),
      popups_(new PopupMenus) {
    setObjectName("Experimenter");
    setWindowTitle(QStringLiteral("Experimenter"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFont(frame::FormFont(true));
    surface().SetFont(frame::FormFont(true));
}

Experimenter::~Experimenter() {
    if (wb_.ExperimenterSurface == &surface()) wb_.ExperimenterSurface = nullptr;
    WindowSizeLink& link = wb_.Links.Experimenter;
    link.Width = {};
    link.Height = {};
    link.SetWidth = {};
    link.SetHeight = {};
    // A Run Window that stands alone belongs to this form.
    if (go_ && !go_->parentWidget()) delete go_.data();
}

GoWindow& Experimenter::RunWindow() {
    if (!go_) {
        go_ = new GoWindow(wb_, host_);
        QPointer<Experimenter> self(this);
        go_->Unloaded = [self] {
            if (self) self->runWindowUnloaded();
        };
        go_->FocusExperimenter = [self] {
            if (self) self->focusForm();
        };
    }
    return *go_;
}

QWidget* Experimenter::FrameWindow() const {
    return frame_ ? frame_.data() : const_cast<Experimenter*>(this);
}

void Experimenter::ShowForm() {
    if (!loaded_) Form_Load();
    show();
    FrameWindow()->show();
    if (framePending_) fitFrame();
    focusForm();
}

void Experimenter::fitFrame() {
    // A child window takes the size of the form and its frame; while it is
    // hidden its layout waits, so the size is applied again when it shows.
    QWidget* f = FrameWindow();
    if (f == this) return;
    f->resize(f->sizeHint());
    framePending_ = !f->isVisible();
}

void Experimenter::Unload() {
    if (!loaded_) return;
    Form_Unload();
    FrameWindow()->hide();
}

void Experimenter::installLinks() {
    wb_.ExperimenterSurface = &surface();
    // The window size in twips as files store it: the client plus the child
    // window frame the stored sizes were made with (see ClientPixelSize).
    WindowSizeLink& link = wb_.Links.Experimenter;
    link.Width = [this] { return float((width() + 2 * kChildFramePixels) * plat::TwipsPerPixel); };
    link.Height = [this] {
        return float((height() + 2 * kChildFramePixels + kChildCaptionPixels) *
                     plat::TwipsPerPixel);
    };
    auto resizeClient = [this](QSize client) {
        clientSize_ = client;
        surface().SetClientSize(client.width(), client.height());
        resize(client);
        fitFrame();
    };
    link.SetWidth = [this, resizeClient](float w) {
        resizeClient(QSize(ClientPixelSize(w, 0).width(), clientSize_.height()));
    };
    link.SetHeight = [this, resizeClient](float h) {
        resizeClient(QSize(clientSize_.width(), ClientPixelSize(0, h).height()));
    };
}

void Experimenter::Form_Load() {
    setWindowIcon(frame::ProgramIcon(frame::Program::Tavrix32));
    // Loading starts from a clean state: no shape, no ray, no run.
    wb_.ExpMainIndex = 1;
    wb_.ExpState = 0;
    wb_.InfoFileName.clear();
    wb_.HitCount = 0;
    RayClicks = 0;
    ClickCount = 0;
    ClickPoints.clear();
    DrawPrompt.clear();
    DrawVertexCount = 0;
    DrawShapeName.clear();
    PopupObject = 0;
    if (!frame_) {
        QWidget* f = host_.AddChild ? host_.AddChild(this, true) : nullptr;
        frame_ = f ? f : this;
    }
    installLinks();
    plat::Surface& s = surface();
    s.SetScaleMode(plat::ScaleMode::Pixels);
    s.SetBackColor(colors::Background);
    s.Fill = plat::FillStyle::Solid;
    s.FillColor = colors::TransparentFill;
    s.ForeColor = colors::TransparentLine;
    wb_.Links.Experimenter.ApplyWidth(float(kDesignWidthTwips));
    wb_.Links.Experimenter.ApplyHeight(float(kDesignHeightTwips));
    s.Cls();
    FrameWindow()->move(0, 0);
    unsetCursor();
    loaded_ = true;
    Form_Activate();
}

void Experimenter::Form_Activate() {
    if (host_.ShowExperimenterTools) host_.ShowExperimenterTools(true);
}

void Experimenter::Form_Deactivate() {
    if (host_.ShowExperimenterTools) host_.ShowExperimenterTools(false);
}

void Experimenter::Form_Unload() {
    Form_Deactivate();
    loaded_ = false;
    wb_.ClearObjects(SceneKind::Experimenter);
    wb_.ExpState = 0;
    ClickCount = 0;
    ClickPoints.clear();
    setStatus(QStringLiteral("Def"));
    if (go_) go_->Unload();
    RayClicks = 0;
    ++clears_;
    ++wb_.WaitBreaks;
}

void Experimenter::Form_Click() {
    if (host_.HandleScreenHelp) host_.HandleScreenHelp(kWorkspaceHelp);
}

void Experimenter::Form_KeyPress(int keyAscii) {
    if (keyAscii == 'R' || keyAscii == 'r') RedrawScene(wb_, surface(), SceneKind::Experimenter);
}

void Experimenter::Form_KeyUp(int keyCode, int shift) {
    if (keyCode != kEscape || shift != 0) return;
    // Esc between the two ray clicks ends the placement: the next run starts afresh.
    const bool placingRay = wb_.ExpState == 3 && !runLoopActive_;
    RedrawScene(wb_, surface(), SceneKind::Experimenter);
    ClickCount = 0;
    ClickPoints.clear();
    unsetCursor();
    wb_.ExpState = 0;
    setStatus(QStringLiteral("Def"));
    wb_.StopRequested = -1;
    ++wb_.WaitBreaks;
    if (placingRay) RayClicks = 0;
}

int16_t Experimenter::objectAt(float x, float y) const {
    for (int i = wb_.ExpObjectCount; i >= 1; --i) {
        const OpticalObject* o = wb_.Object(SceneKind::Experimenter, i);
        if (!o) continue;
        const double dx = double(o->CenterX) - x, dy = double(o->CenterY) - y;
        if (std::sqrt(dx * dx + dy * dy) < o->MaxWidth) return int16_t(i);
    }
    return 0;
}

static QString objectText(const Workbench& wb, int16_t i) {
    const OpticalObject* o = wb.Object(SceneKind::Experimenter, i);
    return QStringLiteral("This is object #") + QString::number(i) + QStringLiteral(", ") +
           o->ObjectType + QStringLiteral(". Index of Refraction: ") +
           plat::SingleText(o->RefractionIndex);
}

void Experimenter::Form_MouseDown(int /*button*/, int /*shift*/, float x, float y) {
    if (wb_.ExpState != 0) return;
    const int16_t i = objectAt(x, y);
    if (i == 0) return;
    setStatus(objectText(wb_, i));
    QPointer<Experimenter> self(this);
    PopupObject = i;
    popups_->Popup(i, mapToGlobal(QPointF(x, y)).toPoint());
    if (self) PopupObject = 0;
}

void Experimenter::Form_MouseMove(int /*button*/, int /*shift*/, float x, float y) {
    const QString pos = QStringLiteral(" Cursor Pos: (") + plat::SingleText(x) +
                        QStringLiteral(",") + plat::SingleText(y) + QStringLiteral(")");
    if (wb_.ExpState == 1) {
        setStatus(DrawPrompt + QStringLiteral(" (") + QString::number(ClickCount) +
                  QStringLiteral("/") + QString::number(vertexTarget()) + QStringLiteral(")") +
                  pos);
    } else if (wb_.ExpState == 3) {
        setStatus(QStringLiteral("Draw your ray of light to begin running your experiment.") + pos);
    } else if (const int16_t i = objectAt(x, y)) {
        setStatus(objectText(wb_, i));
    } else {
        setStatus(QStringLiteral("This is the experimenter. You can find out what light will do."));
    }
}

void Experimenter::Form_MouseUp(int /*button*/, int /*shift*/, float x, float y) {
    if (wb_.ExpState == 1)
        drawingClick(x, y);
    else if (wb_.ExpState == 3)
        rayClick(x, y);
}

// ---- Drawing ----

int16_t Experimenter::vertexTarget() const {
    return plat::RoundClampInt16(DrawVertexCount);
}

void Experimenter::beginDrawing() {
    disableDrawButtons();
    wb_.ExpState = 1;
    // A shape always starts from no clicks, whatever was left before.
    ClickCount = 0;
    ClickPoints.clear();
    focusForm();
}

void Experimenter::waitWhileDrawing(const QString& prompt, double vertexCount,
                                    const QString& shapeName, const QString& firstStatus) {
    DrawPrompt = prompt;
    DrawVertexCount = vertexCount;
    DrawShapeName = shapeName;
    setStatus(firstStatus);
    setCursor(Qt::CrossCursor);
    QPointer<Experimenter> self(this);
    // The clicks arrive as events while this waits; it uses no core meanwhile.
    plat::pump::WaitUntil([&] { return !self || wb_.ExpState != 1; });
    if (self && !plat::pump::QuitRequested()) endDrawing();
}

void Experimenter::endDrawing() {
    enableDrawButtons();
}

void Experimenter::drawFixedShape(int vertices, const QString& shapeName) {
    beginDrawing();
    const QString n = QString::number(vertices);
    const QString prompt = QStringLiteral("Drawing ") + shapeName + QStringLiteral(": Click ") + n +
                           QStringLiteral(" places. Press 'Esc' to Cancel.");
    waitWhileDrawing(prompt, vertices, shapeName, prompt + QStringLiteral(" (0/") + n + ")");
}

void Experimenter::DrawMirror() {
    drawFixedShape(2, QStringLiteral("Mirror"));
}
void Experimenter::DrawTriangle() {
    drawFixedShape(3, QStringLiteral("Triangle"));
}
void Experimenter::DrawQuad() {
    drawFixedShape(4, QStringLiteral("Quadrilateral"));
}

void Experimenter::DrawPolygon() {
    beginDrawing();
    QPointer<Experimenter> self(this);
    double v = 0;
    for (;;) {
        const QString text = frame::InputBoxEx(
            wb_.Frame,
            QStringLiteral(
                "Enter the number of sides the object, you are going to draw, has (3-36):"),
            QStringLiteral("Enter number of sides"), 1, QStringLiteral("6"), 3,
            QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Help"), QString(),
            wb_.MsgBoxExButton);
        if (!self) return;
        // A box closed without a button (the program ending) ends the command.
        const int button = plat::pump::QuitRequested() ? 0 : wb_.MsgBoxExButton;
        if (button == 0) {
            wb_.ExpState = 0;
            return;
        }
        v = plat::ReadDecimal(text);
        if (v < 3 || v > 36) {
            wb_.MsgBox(QStringLiteral("The number of side must be between 3 and 36!!"),
                       plat::mb::Information | plat::mb::SystemModal);
            if (!self) return;
            continue;
        }
        if (button == 2) {
            enableDrawButtons();
            wb_.ExpState = 0;
            return;
        }
        if (button == 3) {
            showHelpContents();
            continue;
        }
        break;
    }
    const QString n = num(v);
    waitWhileDrawing(QStringLiteral("Drawing Polygon:  Click ") + n +
                         QStringLiteral(" places. Press 'Esc' to Cancel."),
                     v, QStringLiteral("Polygon - ") + n,
                     QStringLiteral("Drawing Polygon: Click ") + n +
                         QStringLiteral(" places. Press 'Esc' to Cancel. (0/") + n + ")");
}

int16_t Experimenter::EdgeCrossesObjects(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const size_t n = std::min<size_t>(ClickPoints.size(), size_t(std::max<int16_t>(ClickCount, 0)));
    return optics::EdgeCrossesObjects(wb_, x1, y1, x2, y2, wb_.ExpState,
                                      std::span<const SinglePoint>(ClickPoints.data(), n));
}

bool Experimenter::RayStep() {
    return optics::RayStep(wb_, surface());
}

static void crossingMessage(Workbench& wb, int16_t r) {
    wb.MsgBox(
        r == kCrossesItself
            ? QStringLiteral("The object may not intersect any other object and also ITSELF!!")
            : QStringLiteral("The object may not intersect any OTHER OBJECT and also itself!!"),
        plat::mb::Information);
}

void Experimenter::drawingClick(float x, float y) {
    const int16_t n = vertexTarget();
    ++ClickCount;
    ClickPoints.push_back({x, y});
    // A refused click is taken back before its message: the shape stays as it was.
    auto refuse = [&](auto&& message) {
        --ClickCount;
        ClickPoints.pop_back();
        message();
    };
    auto whole = [](float v) { return plat::RoundClampInt32(v); };
    const std::optional<QRgb> pixel = surface().Point(x, y);
    if (!pixel || *pixel != colors::Background) {
        refuse([&] { wb_.MsgBox(kInsideMessage, plat::mb::Information); });
        return;
    }
    auto progress = [&] {
        setStatus(DrawPrompt + QStringLiteral(" (") + QString::number(ClickCount) +
                  QStringLiteral("/") + QString::number(n) + QStringLiteral(")"));
    };
    if (ClickCount == 1) {
        // The first vertex is marked with a black point.
        surface().PSet(x, y, colors::TransparentLine);
        Refresh();
        progress();
        return;
    }
    const SinglePoint prev = ClickPoints[size_t(ClickCount) - 2];
    const SinglePoint first = ClickPoints.front();
    if (ClickCount < n) {
        const int16_t r = EdgeCrossesObjects(whole(prev.X), whole(prev.Y), whole(x), whole(y));
        if (r != kClear) {
            refuse([&] { crossingMessage(wb_, r); });
            return;
        }
        surface().Line(prev.X, prev.Y, x, y, colors::TransparentLine);
        Refresh();
        progress();
        return;
    }
    // The last vertex: the new edge, then the edge that closes the shape.
    int16_t r = EdgeCrossesObjects(whole(prev.X), whole(prev.Y), whole(x), whole(y));
    if (r == kClear) r = EdgeCrossesObjects(whole(first.X), whole(first.Y), whole(x), whole(y));
    if (r != kClear) {
        refuse([&] { crossingMessage(wb_, r); });
        return;
    }
    setStatus(QStringLiteral("Wait... Storing Information on Object."));
    surface().Line(prev.X, prev.Y, x, y, colors::TransparentLine);
    surface().Line(first.X, first.Y, x, y, colors::TransparentLine);
    Refresh();
    float index = 0;
    if (n != 2) {
        QPointer<Experimenter> self(this);
        for (;;) {
            const QString text = frame::InputBoxEx(
                wb_.Frame, kIndexPrompt, QStringLiteral("Enter index of refraction"), 1,
                QStringLiteral("1.33"), 3, QStringLiteral("OK"), QStringLiteral("Cancel"),
                QStringLiteral("Help"), QString(), wb_.MsgBoxExButton);
            if (!self) return;
            const int button = plat::pump::QuitRequested() ? 0 : wb_.MsgBoxExButton;
            if (button == 1) {
                const double v = plat::ReadDecimal(text);
                if (v < 0 || (v > 0 && v < 1) || v > kMaxIndex) {
                    wb_.MsgBox(kIndexInvalid, plat::mb::Information);
                    if (!self) return;
                    continue;
                }
                index = float(v);
                break;
            }
            if (button == 3) {
                showHelpContents();
                continue;
            }
            // Cancel (or a box closed without a button): nothing is stored.
            RedrawScene(wb_, surface(), SceneKind::Experimenter);
            if (!self) return;
            endShape(-1);
            return;
        }
    }
    storeShape(index);
}

void Experimenter::storeShape(float index) {
    const int16_t n = ClickCount;
    const std::span<const SinglePoint> clicks(ClickPoints.data(), size_t(n));
    if (wb_.AppendObject(SceneKind::Experimenter, MakeObject(clicks, index, DrawShapeName))) {
        plat::Surface& s = surface();
        s.FillColor = index != 0 ? colors::TransparentFill : colors::ReflectiveFill;
        FillObject(wb_, wb_.ExpObjectCount, s, SceneKind::Experimenter);
        if (n != 2) {
            QVector<QPointF> pts;
            for (const SinglePoint& p : clicks) pts.append(QPointF(p.X, p.Y));
            s.Polyline(pts, index != 0 ? colors::TransparentLine : colors::ReflectiveLine, true);
        } else {
            s.Line(clicks[0].X, clicks[0].Y, clicks[1].X, clicks[1].Y, colors::Mirror);
        }
        Refresh();
    } else {
        // The list is full: the lines of the refused shape vanish.
        RedrawScene(wb_, surface(), SceneKind::Experimenter);
    }
    endShape(0);
    if (wb_.ExpObjectCount > 0) setToolbar(7, true);
}

void Experimenter::endShape(int16_t newState) {
    ClickCount = 0;
    ClickPoints.clear();
    setStatus(QStringLiteral("Def"));
    unsetCursor();
    wb_.ExpState = newState;
}

// ---- Helpers ----

void Experimenter::setStatus(const QString& text) {
    if (host_.SetStatusText) host_.SetStatusText(text);
}

void Experimenter::setToolbar(int index, bool on) {
    if (host_.SetToolbarEnabled) host_.SetToolbarEnabled(index, on);
}

void Experimenter::disableDrawButtons() {
    for (int i = 3; i <= 7; ++i) setToolbar(i, false);
}

void Experimenter::enableDrawButtons() {
    for (int i = 3; i <= 6; ++i) setToolbar(i, true);
    if (wb_.ExpObjectCount > 0) setToolbar(7, true);
}

void Experimenter::focusForm() {
    QWidget* f = FrameWindow();
    if (host_.ActivateChild && f != this) host_.ActivateChild(f);
    setFocus();
}

void Experimenter::showHelpContents() {
    frame::ShowHelp(wb_.Frame, plat::help::Contents, 0);
}

// ---- Qt events ----

void Experimenter::mousePressEvent(QMouseEvent* e) {
    pressedInside_ = true;
    const QPointF p = e->position();
    Form_MouseDown(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                   float(p.x()), float(p.y()));
}

void Experimenter::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    Form_MouseMove(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                   float(p.x()), float(p.y()));
}

void Experimenter::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    const bool click =
        pressedInside_ && e->button() == Qt::LeftButton && rect().contains(p.toPoint());
    pressedInside_ = false;
    QPointer<Experimenter> self(this);
    Form_MouseUp(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                 float(p.x()), float(p.y()));
    if (self && click) Form_Click();
}

void Experimenter::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (t.size() == 1) Form_KeyPress(t.at(0).unicode());
    QWidget::keyPressEvent(e);
}

void Experimenter::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat())
        Form_KeyUp(e->key() == Qt::Key_Escape ? kEscape : e->key(),
                   frame::ShiftCode(e->modifiers()));
    QWidget::keyReleaseEvent(e);
}

void Experimenter::closeEvent(QCloseEvent* e) {
    // Closing unloads the form; the window is hidden, not destroyed.
    if (loaded_) Form_Unload();
    e->accept();
}

} // namespace optics
