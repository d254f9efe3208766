#include "game.h"

#include "frame/appinfo.h"
#include "frame/state.h"
#include "frame/window.h"
#include "optics/geometry.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/process.h"
#include "platform/pump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace optics {

namespace {

constexpr int kEscape = 27;
constexpr QRgb kPatchGrey = qRgb(192, 192, 192);
constexpr QRgb kTargetFill = qRgb(255, 255, 0);
constexpr QRgb kTargetLine = qRgb(255, 0, 0);
// Pointer positions beyond this many pixels are taken as this far: no work
// value of a drag can then overflow.
constexpr float kPointerLimit = 1000000;

const QString kOverlapMessage = QStringLiteral("The object cannot intersect any other object!!");

int32_t pointer(float v) {
    return plat::RoundClampInt32(std::clamp(v, -kPointerLimit, kPointerLimit));
}

} // namespace

Game::Game(Workbench& wb, GameWindowHost host, QWidget* parent)
    : plat::SurfaceWidget(parent, colors::Background), wb_(wb), host_(std::move(host)),
      game_(wb, surface(), makeGameHost()) {
    setObjectName("Game");
    setWindowTitle(QStringLiteral("Game"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFont(frame::FormFont(true));
    surface().SetFont(frame::FormFont(true));

    picTarget = new plat::SurfaceWidget(this, colors::Background);
    picTarget->setObjectName("picTarget");
    // Clicks on the target are clicks on the game area.
    picTarget->setAttribute(Qt::WA_TransparentForMouseEvents);
    picTarget->hide();

    picDrag = new plat::SurfaceWidget(this, colors::Background);
    picDrag->setObjectName("picDrag");
    // Disabled: the window goes on receiving the mouse events of a drag.
    picDrag->setAttribute(Qt::WA_TransparentForMouseEvents);
    picDrag->setEnabled(false);
    picDrag->hide();
    plat::Surface& d = picDrag->surface();
    d.Fill = plat::FillStyle::Solid;
    d.FillColor = colors::TransparentFill;

    GameTimer = new QTimer(this);
    GameTimer->setObjectName("GameTimer");
    connect(GameTimer, &QTimer::timeout, this, &Game::GameTimer_Timer);
}

Game::~Game() {
    WindowSizeLink& link = wb_.Links.Game;
    link.Width = {};
    link.Height = {};
    link.SetWidth = {};
    link.SetHeight = {};
    wb_.Links.SetGameTimerInterval = {};
}

GameHost Game::makeGameHost() {
    GameHost h;
    h.SetStatusText = [this](const QString& text) { setStatus(text); };
    h.ShowGameWindow = [this] { showWindow(); };
    h.ShowTarget = [this](int32_t x, int32_t y, int16_t r) { showTarget(x, y, r); };
    return h;
}

QWidget* Game::FrameWindow() const {
    return frame_ ? frame_.data() : const_cast<Game*>(this);
}

void Game::installLinks() {
    // The window size in twips as files store it: the client plus the child
    // window frame the stored sizes were made with.
    WindowSizeLink& link = wb_.Links.Game;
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
    wb_.Links.SetGameTimerInterval = [this](int ms) {
        if (ms > 0)
            GameTimer->start(ms);
        else
            GameTimer->stop();
    };
}

void Game::fitFrame() {
    QWidget* f = FrameWindow();
    if (f == this) return;
    f->resize(f->sizeHint());
    framePending_ = !f->isVisible();
}

void Game::showWindow() {
    show();
    QWidget* f = FrameWindow();
    f->show();
    if (framePending_) fitFrame();
    if (host_.ActivateChild && f != this) host_.ActivateChild(f);
    setFocus();
}

void Game::ShowForm() {
    if (!loaded_) {
        Form_Load();
        if (!loaded_ || plat::pump::QuitRequested()) return;
    }
    showWindow();
}

// ---------------------------------------------------------------- load, activation, unload

void Game::Form_Load() {
    setWindowIcon(frame::ProgramIcon(frame::Program::Tavrix32));
    if (!frame_) {
        QWidget* f = host_.AddChild ? host_.AddChild(this) : nullptr;
        frame_ = f ? f : this;
    }
    installLinks();
    plat::Surface& s = surface();
    s.SetScaleMode(plat::ScaleMode::Pixels);
    s.SetBackColor(colors::Background);
    s.Fill = plat::FillStyle::Solid;
    s.FillColor = qRgb(255, 255, 255);
    wb_.Links.Game.ApplyWidth(float(kDesignWidthTwips));
    wb_.Links.Game.ApplyHeight(float(kDesignHeightTwips));
    s.Cls();
    wb_.GameMainIndex = 1;
    FrameWindow()->move(0, 0);
    DragObject = 0;
    pressOpen_ = false;
    hideDrag();
    picTarget->hide();
    unsetCursor();
    loaded_ = true;
    game_.SetActive(true);
    Form_Activate();
    game_.RunAction([this] { game_.StartGame(0); });
}

void Game::Form_Activate() {
    if (host_.ShowGameMenu) host_.ShowGameMenu(true);
}

void Game::Form_Deactivate() {
    if (host_.ShowGameMenu) host_.ShowGameMenu(false);
}

void Game::Form_Unload(bool& cancel) {
    cancel = false;
    // A program that ends asks nothing.
    if (!plat::pump::QuitRequested()) {
        const int answer = wb_.MsgBox(QStringLiteral("End current game?"),
                                      plat::mb::YesNo | plat::mb::Question, kTitle);
        if (!plat::pump::QuitRequested()) {
            if (answer != plat::mb::IdYes) {
                cancel = true;
                return;
            }
            game_.ShowGameVerdict(VerdictWording::Close);
        }
    }
    // The Run Window of the Experimenter is left alone: a run may wait there.
    GameTimer->stop();
    game_.SetActive(false);
    loaded_ = false;
    DragObject = 0;
    hideDrag();
    Form_Deactivate();
    wb_.ClearObjects(SceneKind::Game);
    setStatus(QStringLiteral("Def"));
}

// ---------------------------------------------------------------- keys and clicks

void Game::Form_Click() {
    if (host_.HandleScreenHelp) host_.HandleScreenHelp(kWindowHelp);
}

void Game::redraw() {
    game_.RedrawSceneAndRay();
}

void Game::Form_KeyPress(int keyAscii) {
    if (!loaded_ || (keyAscii != 'R' && keyAscii != 'r')) return;
    game_.RunAction([this] { redraw(); });
}

void Game::Form_KeyUp(int keyCode, int shift) {
    if (!loaded_ || keyCode != kEscape || shift != 0) return;
    game_.RunAction([this] {
        redraw();
        unsetCursor();
        setStatus(QStringLiteral("Def"));
        wb_.StopRequested = -1;
    });
}

// ---------------------------------------------------------------- picking and hover texts

int16_t Game::objectAt(float x, float y) const {
    for (int i = wb_.GameObjectCount; i >= 1; --i) {
        const OpticalObject* o = wb_.Object(SceneKind::Game, i);
        if (!o) continue;
        const double dx = double(o->CenterX) - x, dy = double(o->CenterY) - y;
        if (std::sqrt(dx * dx + dy * dy) < o->MaxWidth) return int16_t(i);
    }
    return 0;
}

QString Game::ObjectText(int16_t i) const {
    const OpticalObject* o = wb_.Object(SceneKind::Game, i);
    if (!o) return QString();
    return QStringLiteral("This is object #") + QString::number(i) + QStringLiteral(", ") +
           o->ObjectType + QStringLiteral(". Index of Refraction: ") +
           plat::SingleText(o->RefractionIndex);
}

// ---------------------------------------------------------------- the drag

void Game::hideDrag() {
    picDrag->surface().Cls();
    picDrag->hide();
}

void Game::placeDrag() {
    // Only the part of the picture inside the window exists: a large object
    // never asks for a picture larger than the window.
    const QRect logical(dragPos_, QSize(dragSide_, dragSide_));
    const QRect shown = logical.intersected(rect());
    if (shown.isEmpty()) {
        picDrag->hide();
        return;
    }
    picDrag->setGeometry(shown);
    plat::Surface& d = picDrag->surface();
    d.SetClientSize(shown.width(), shown.height());
    d.Cls();
    const OpticalObject& o = DragShape;
    const int n = o.Vertices();
    // A window point p lies at p - origin in the whole picture, and the shown
    // part starts (shown - logical) into it.
    const QPointF shift = dragOrigin_ + QPointF(shown.topLeft() - logical.topLeft());
    QVector<QPointF> pts;
    for (int k = 1; k <= n; ++k) pts.append(QPointF(o.X[k], o.Y[k]) - shift);
    if (n == 2) {
        d.Line(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y(), colors::Mirror);
    } else if (n > 2 && o.RefractionIndex != 0) {
        QVector<QPoint> region;
        for (const QPointF& p : pts)
            region.append(QPoint(plat::RoundClampInt32(p.x()), plat::RoundClampInt32(p.y())));
        d.PaintPolygon(region, plat::FillRule::Winding, colors::TransparentFill);
        d.Polyline(pts, colors::TransparentLine, true);
    } else if (n > 2) {
        d.Polyline(pts, colors::ReflectiveLine, true);
    }
    picDrag->show();
    picDrag->raise();
}

void Game::Form_MouseDown(int /*button*/, int /*shift*/, float x, float y) {
    if (!loaded_ || pressOpen_) return;
    // From press to release the drag is one game action.
    if (!game_.BeginAction()) return;
    pressOpen_ = true;
    const int16_t k = objectAt(x, y);
    if (k == 0) return;
    setStatus(ObjectText(k));
    const OpticalObject& o = *wb_.Object(SceneKind::Game, k);
    DragObject = k;
    DragStartX = pointer(x);
    DragStartY = pointer(y);
    const double r = o.MaxWidth;
    const double left = double(o.CenterX) - r, top = double(o.CenterY) - r;
    DragPicLeft = plat::RoundClampInt32(left);
    DragPicTop = plat::RoundClampInt32(top);
    DragBoxLeft = DragPicLeft;
    DragBoxTop = DragPicTop;
    DragAngle = 0;
    DragOffsets = TakeBaseShape(o);
    DragPivotX = DragOffsets.PivotX;
    DragPivotY = DragOffsets.PivotY;
    DragShape = o;
    dragInRange_ = true;
    // The grey patch marks the old place until the next redraw.
    if (o.Vertices() != 2) {
        surface().FillColor = kPatchGrey;
        FillObject(wb_, k, surface(), SceneKind::Game);
        surface().FillColor = colors::TransparentFill;
    }
    dragPos_ = QPoint(DragPicLeft, DragPicTop);
    dragSide_ = std::max(0, 2 * int(o.MaxWidth));
    dragOrigin_ = QPointF(left, top);
    placeDrag();
}

void Game::Form_MouseMove(int button, int shift, float x, float y) {
    if (!loaded_ || (game_.Busy() && !pressOpen_)) return;
    if (pressOpen_ && DragObject >= 1 && button == 1) {
        dragPos_ =
            QPoint(DragPicLeft + pointer(x) - DragStartX, DragPicTop + pointer(y) - DragStartY);
        if (shift != 0) {
            DragAngle += DragTurnStep(shift);
            // A turn that would leave the coordinate range keeps the last
            // image and is refused at the drop.
            dragInRange_ = TurnFromBase(DragShape, DragOffsets, DragAngle);
            dragOrigin_ = QPointF(DragBoxLeft, DragBoxTop);
        }
        placeDrag();
        return;
    }
    const int16_t k = objectAt(x, y);
    setStatus(k ? ObjectText(k)
                : QStringLiteral("This is the game. You apply your knowledge of light behavior in "
                                 "this window."));
}

void Game::Form_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    if (!pressOpen_) return;
    pressOpen_ = false;
    QPointer<Game> self(this);
    unsetCursor();
    if (DragObject > 0) {
        const int16_t k = DragObject;
        DragObject = 0;
        const int32_t dx = dragPos_.x() - DragPicLeft, dy = dragPos_.y() - DragPicTop;
        hideDrag();
        if (OpticalObject* o = wb_.Object(SceneKind::Game, k)) {
            const KeptShape before = KeepShape(*o);
            OpticalObject moved = DragShape;
            const bool fits = dragInRange_ && ShiftShape(moved, dx, dy);
            if (fits) PutShapeBack(*o, KeepShape(moved));
            redraw();
            // A drop that would cross another object, or leave the range of
            // coordinates, is taken back.
            if (self && (!fits || GameObjectOverlaps(wb_, k)) &&
                game_.TakeBack(k, before, kOverlapMessage) && self)
                redraw();
        }
    }
    if (self && !plat::pump::QuitRequested()) game_.ShootBeam();
    if (self) game_.EndAction();
}

void Game::GameTimer_Timer() {
    if (!loaded_) return;
    // Another program dialog is up: the next tick measures again.
    if (!game_.Busy() && QApplication::activeModalWidget()) return;
    game_.TimerTick();
}

// ---------------------------------------------------------------- the target

void Game::showTarget(int32_t x, int32_t y, int16_t radius) {
    const int r = std::max<int>(radius, 1);
    picTarget->setGeometry(x - r, y - r, 2 * r, 2 * r);
    plat::Surface& t = picTarget->surface();
    t.SetClientSize(2 * r, 2 * r);
    t.Cls();
    t.Fill = plat::FillStyle::Solid;
    t.FillColor = kTargetFill;
    t.Circle(r, r, r, kTargetLine);
    picTarget->show();
    picTarget->raise();
}

// ---------------------------------------------------------------- helpers

void Game::setStatus(const QString& text) {
    if (host_.SetStatusText) host_.SetStatusText(text);
}

// ---------------------------------------------------------------- Qt events

void Game::mousePressEvent(QMouseEvent* e) {
    // A release that never came (the pointer was taken away): the drag ends first.
    if (pressOpen_ && !(frame::MouseButtonCode(e->buttons()) & pressButtons_)) {
        Form_MouseUp(pressButtons_, frame::ShiftCode(e->modifiers()), float(e->position().x()),
                     float(e->position().y()));
    }
    pressedInside_ = true;
    const bool open = pressOpen_;
    const QPointF p = e->position();
    Form_MouseDown(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                   float(p.x()), float(p.y()));
    if (!open && pressOpen_) pressButtons_ = frame::MouseButtonCode(e->button());
}

void Game::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    if (pressOpen_ && !(frame::MouseButtonCode(e->buttons()) & pressButtons_)) {
        Form_MouseUp(pressButtons_, frame::ShiftCode(e->modifiers()), float(p.x()), float(p.y()));
        return;
    }
    Form_MouseMove(frame::MouseButtonCode(e->buttons()), frame::ShiftCode(e->modifiers()),
                   float(p.x()), float(p.y()));
}

void Game::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    const bool click =
        pressedInside_ && e->button() == Qt::LeftButton && rect().contains(p.toPoint());
    pressedInside_ = false;
    QPointer<Game> self(this);
    Form_MouseUp(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                 float(p.x()), float(p.y()));
    if (self && click) Form_Click();
}

void Game::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (t.size() == 1) Form_KeyPress(t.at(0).unicode());
    QWidget::keyPressEvent(e);
}

void Game::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat())
        Form_KeyUp(e->key() == Qt::Key_Escape ? kEscape : e->key(),
                   frame::ShiftCode(e->modifiers()));
    QWidget::keyReleaseEvent(e);
}

void Game::closeEvent(QCloseEvent* e) {
    if (!loaded_) {
        e->accept();
        return;
    }
    bool cancel = false;
    // While a game action runs the window stays; the question is an action itself.
    if (!game_.RunAction([&] { Form_Unload(cancel); }) || cancel) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace optics
