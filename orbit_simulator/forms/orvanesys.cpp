// Orvane32's start-up and its main form OrvaneSys.
#include "orvanesys.h"

#include "command_server.h"
#include "frame/appinfo.h"
#include "frame/help.h"
#include "frame/window.h"
#include "infowindows.h"
#include "orvane_actions.h"
#include "platform/pump.h"
#include "pmenus.h"
#include "viewdialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// The control-menu box image: a grey button with a bar, 264 twips square.
QPixmap ControlBoxPicture() {
    QPixmap pm(18, 18);
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 17, 0);
    p.drawLine(0, 0, 0, 17);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(17, 0, 17, 17);
    p.drawLine(0, 17, 17, 17);
    p.fillRect(4, 8, 10, 3, Qt::black);
    return pm;
}

constexpr int KeyAlt = 18, KeySpace = 32, KeyF4 = 115;
constexpr int ShiftAlt = 4;

int KeyCode(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Alt:
        return KeyAlt;
    case Qt::Key_F4:
        return KeyF4;
    case Qt::Key_Space:
        return KeySpace;
    default:
        return 0;
    }
}

QSize ScreenSize(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(800, 600);
}

// Watches the open popup menu for a press on the control-menu box.
class BoxPressWatch : public QObject {
public:
    BoxPressWatch(QWidget* box, const QElapsedTimer& opened) : box_(box), opened_(opened) {}
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            const QPoint p =
                box_->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition()).toPoint();
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            if (box_->rect().contains(p) && opened_.elapsed() < interval) pressed = true;
        }
        return false;
    }

private:
    QWidget* box_;
    const QElapsedTimer& opened_;
};

} // namespace

// ---- state ----

OrvaneState::OrvaneState(frame::FrameState& fs, QStringList arguments)
    : frame(fs), Arguments(std::move(arguments)), Forms(StandardDateAndInfoForms()) {}
OrvaneState::~OrvaneState() = default;

bool DialogResultIs(const OrvaneState& st, const char* text) {
    return st.DialogResult.typeId() == QMetaType::QString &&
           st.DialogResult.toString() == QLatin1String(text);
}

bool TutorialStart(const QStringList& arguments) {
    return frame::CommandLineHas(arguments, "/TUTORIAL");
}

// ---- Timer1 ----

AnimationTimer::AnimationTimer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer();
    });
}

void AnimationTimer::SetEnabled(bool on) {
    enabled_ = on;
    apply();
}

void AnimationTimer::SetInterval(int ms) {
    interval_ = std::max(0, ms);
    apply();
}

void AnimationTimer::apply() {
    if (!enabled_ || interval_ == 0) {
        timer_.stop();
        return;
    }
    const int effective = std::max(interval_, MinTickMs);
    if (!timer_.isActive() || timer_.interval() != effective) timer_.start(effective);
}

// ---- planet shapes ----

ShapeControl::ShapeControl(OrvaneSys& owner, QRgb fill, int halfSize, bool visible)
    : owner_(owner), fill_(fill), halfSize_(halfSize), visible_(visible) {}

QRect ShapeControl::PixelRect() const {
    const QPointF p = owner_.surface().ToPixel(left_, top_);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return {};
    const double far = 1 << 20;
    return QRect(int(std::nearbyint(std::clamp(p.x(), -far, far))),
                 int(std::nearbyint(std::clamp(p.y(), -far, far))), 2 * halfSize_, 2 * halfSize_);
}

void ShapeControl::SetVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    owner_.update(PixelRect());
}

void ShapeControl::Move(float left, float top) {
    if (left == left_ && top == top_) return;
    if (visible_) owner_.update(PixelRect());
    left_ = left;
    top_ = top;
    if (visible_) owner_.update(PixelRect());
}

// ---- OrvaneSys ----

OrvaneSys::OrvaneSys(OrvaneState& st) : plat::SurfaceWidget(nullptr, plat::RGB(0, 0, 0)), st_(st) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setObjectName("OrvaneSys");
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Fill style solid, fill colour yellow: the Sun disc.
    surface().FillColor = SunColor;
    surface().Fill = plat::FillStyle::Solid;

    const QFont font = frame::FormFont();
    auto label = [&](const char* name, const char* text, int left, int top, int width, int height) {
        auto* l = new plat::PlainLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        l->setAutoFillBackground(false);
        frame::PlaceTwips(l, left, top, width, height);
        return l;
    };
    lblMonth = label("lblMonth", "1", 7950, 75, 240, 210);
    lblSlash1 = label("lblSlash1", "/", 8190, 75, 120, 210);
    lblDay = label("lblDay", "1", 8310, 75, 240, 210);
    lblSlash2 = label("lblSlash2", "/", 8550, 75, 120, 210);
    lblYear = label("lblYear", "1980", 8670, 75, 420, 210);
    hsbTimerInterval = new QScrollBar(Qt::Horizontal, this);
    hsbTimerInterval->setObjectName("hsbTimerInterval");
    hsbTimerInterval->setRange(0, 500);
    hsbTimerInterval->setSingleStep(1);
    hsbTimerInterval->setPageStep(5);
    hsbTimerInterval->setValue(1);
    hsbTimerInterval->setFocusPolicy(Qt::StrongFocus);
    frame::PlaceTwips(hsbTimerInterval, 7950, 360, 1140, 240);
    lblCurViewPoint = label("lblCurViewPoint", "(32, 32, 8)", 7950, 675, 1140, 210);
    auto option = [&](const char* name, const char* caption, int top) {
        auto* o = new QRadioButton(QString::fromLatin1(caption), this);
        o->setObjectName(QString::fromLatin1(name));
        o->setFont(font);
        QPalette pal = o->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::Window, Qt::black);
        o->setPalette(pal);
        frame::PlaceTwips(o, 7950, top, 1140, 210);
        return o;
    };
    optInner = option("optInner", "&Inner", 960);
    optOuter = option("optOuter", "&Outer", 1245);
    optInner->setChecked(true);
    picControlBox = new QLabel(this);
    picControlBox->setObjectName("picControlBox");
    picControlBox->setPixmap(ControlBoxPicture());
    picControlBox->resize(picControlBox->pixmap().size());
    picControlBox->setFocusPolicy(Qt::StrongFocus);

    column_ = {lblMonth,         lblSlash1,       lblDay,   lblSlash2, lblYear,
               hsbTimerInterval, lblCurViewPoint, optInner, optOuter};
    for (QWidget* w : column_) columnDesign_.push_back(w->pos());
    for (QWidget* w : column_) {
        w->installEventFilter(this);
        // A click on a control is the control's, never the window's.
        w->setAttribute(Qt::WA_NoMousePropagation);
    }
    picControlBox->installEventFilter(this);
    picControlBox->setAttribute(Qt::WA_NoMousePropagation);

    Timer1 = new AnimationTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->SetInterval(1);
    Timer1->OnTimer = [this] { Timer1_Timer(); };

    auto shape = [this](int n) {
        return std::make_unique<ShapeControl>(*this, PlanetColor[n], ShapeHalfSize[n],
                                              InView(InnerView, n));
    };
    shpPlanetMercury = shape(Mercury);
    shpPlanetVenus = shape(Venus);
    shpPlanetEarth = shape(Earth);
    shpPlanetMars = shape(Mars);
    shpPlanetJupiter = shape(Jupiter);
    shpPlanetSaturn = shape(Saturn);
    shpPlanetUranus = shape(Uranus);
    shpPlanetNeptune = shape(Neptune);
    shpPlanetPluto = shape(Pluto);

    Simulation& sim = st_.Sim;
    sim.Surface = &surface();
    const auto shapes = Shapes();
    for (int n = 0; n < PlanetCount; ++n) sim.Shapes[n] = shapes[n];
    sim.Random = st_.frame.services.random;
    sim.Clock = st_.frame.services.clock;
    sim.ShowViewPoint = [this] { ShowViewPoint(); };
    sim.ShowDate = [this] { ShowDate(); };
    sim.Changed = [this] { modelChanged(); };

    connect(hsbTimerInterval, &QScrollBar::valueChanged, this, &OrvaneSys::hsbTimerInterval_Change);
    connect(optInner, &QRadioButton::clicked, this, &OrvaneSys::optInner_Click);
    connect(optOuter, &QRadioButton::clicked, this, &OrvaneSys::optOuter_Click);

    pMenus_ = std::make_unique<PMenus>(*this);
    Form_Load();
}

OrvaneSys::~OrvaneSys() {
    Simulation& sim = st_.Sim;
    sim.Surface = nullptr;
    sim.Shapes = {};
    sim.ShowViewPoint = nullptr;
    sim.ShowDate = nullptr;
    sim.Changed = nullptr;
    if (st_.frame.OwnerForm == this) st_.frame.OwnerForm = nullptr;
}

std::array<ShapeControl*, PlanetCount> OrvaneSys::Shapes() const {
    return {shpPlanetMercury.get(), shpPlanetVenus.get(),   shpPlanetEarth.get(),
            shpPlanetMars.get(),    shpPlanetJupiter.get(), shpPlanetSaturn.get(),
            shpPlanetUranus.get(),  shpPlanetNeptune.get(), shpPlanetPluto.get()};
}

void OrvaneSys::setUserScale() {
    // One unit per pixel of the window, the origin at its centre, y upward.
    const double w = width(), h = height();
    surface().SetClientSize(width(), height());
    surface().SetUserScale(-w / 2, h / 2, w, -h);
}

void OrvaneSys::placeRightColumn() {
    // The scroll bar's right edge 4 pixels from the window's right edge; the
    // column keeps its design arrangement.
    const int d = width() - 4 - ScrollBarWidthPixels - DesignColumnLeftPixels;
    for (size_t i = 0; i < column_.size(); ++i)
        column_[i]->move(columnDesign_[i].x() + d, columnDesign_[i].y());
    // A year longer than four digits: the date moves left to make room,
    // its right edge staying under the scroll bar's.
    for (QWidget* w : {lblMonth, lblSlash1, lblDay, lblSlash2, lblYear})
        w->move(w->x() - yearExtra_, w->y());
    lblYear->resize(frame::TwipsToPixels(YearDesignWidthTwips) + yearExtra_, lblYear->height());
    ShowViewPoint();
}

QPointF OrvaneSys::userPoint(QPointF pixel) const {
    return surface().FromPixel(pixel.x(), pixel.y());
}

void OrvaneSys::Form_Load() {
    setWindowIcon(frame::ProgramIcon(frame::Program::Orvane32));
    setCursor(Qt::WaitCursor);
    Simulation& sim = st_.Sim;
    const int screenHeight = ScreenSize(this).height();
    sim.InnerScale = ViewScale(screenHeight, sim.Planets[Mars].A);
    sim.OuterScale = ViewScale(screenHeight, sim.Planets[Pluto].A);
    // Maximised: the whole screen, without a title bar.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(s->geometry());
    showMaximized();
    placeRightColumn();
    setUserScale();
    surface().Cls();
    DrawSun(surface());
    picControlBox->move(0, 0);
    // The shapes' design places: a row under the control-menu box.
    const auto shapes = Shapes();
    for (int n = 0; n < PlanetCount; ++n) {
        const QPointF p = userPoint(QPointF(24 + 22 * n, 2));
        shapes[n]->Move(float(p.x()), float(p.y()));
    }
    sim.ViewPoint = DefaultViewPoint;
    ComputeViewMatrix(sim);
    sim.ViewMode = InnerView;
    sim.CurScale = sim.InnerScale;
    DrawOrbits(sim);
    sim.CurDay = EpochDate.Day;
    sim.CurMonth = EpochDate.Month;
    sim.CurYear = EpochDate.Year;
    ShowDate();
    ShowViewPoint();
    hsbTimerInterval->setFocus();
    unsetCursor();
    st_.frame.OwnerForm = this;
    drawnSize_ = size();
    loaded_ = true;
    commandActions = std::make_unique<OrvaneActions>(*this);
    commandServer = std::make_unique<CommandServer>(*commandActions);
    commandServer->Start();
}

void OrvaneSys::Form_Unload() {
    if (commandServer) commandServer->Stop();
    st_.frame.OwnerForm = nullptr;
    EndProgram();
}

void OrvaneSys::EndProgram() {
    if (st_.EndProgram) st_.EndProgram(0);
}

void OrvaneSys::ShowMainWindow(bool visible) {
    if (visible)
        showMaximized();
    else
        hide();
}

void OrvaneSys::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void OrvaneSys::resizeEvent(QResizeEvent* e) {
    plat::SurfaceWidget::resizeEvent(e);
    // A window manager may give the window another size after the load (a
    // panel, a change of screen): the picture is made again for the new size.
    if (!loaded_ || size() == drawnSize_) return;
    drawnSize_ = size();
    placeRightColumn();
    setUserScale();
    RedrawView();
    MovePlanetsOfView(0);
}

void OrvaneSys::paintEvent(QPaintEvent* e) {
    // The kept drawing, then the planet shapes over it.
    plat::SurfaceWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(Qt::black));
    for (const ShapeControl* s : Shapes()) {
        if (!s->Visible()) continue;
        const QRect r = s->PixelRect();
        if (!r.intersects(e->rect())) continue;
        p.setBrush(QColor(s->FillColor()));
        p.drawEllipse(r.adjusted(0, 0, -1, -1));
    }
}

// ---- keyboard ----

bool OrvaneSys::eventFilter(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return plat::SurfaceWidget::eventFilter(obj, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Key preview: the form sees the key first (and not again when the
        // control passes it on to the form).
        previewed_ = e;
        Form_KeyDown(KeyCode(k), frame::ShiftCode(k->modifiers()));
        if (w == picControlBox && k->key() == Qt::Key_Space && !k->isAutoRepeat()) {
            int ascii = KeySpace;
            picControlBox_KeyPress(ascii);
            if (ascii == 0) return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        previewed_ = e;
        if (k->isAutoRepeat()) break;
        Form_KeyUp(KeyCode(k), frame::ShiftCode(k->modifiers()));
        if (w == picControlBox) picControlBox_KeyUp(KeyCode(k), frame::ShiftCode(k->modifiers()));
        break;
    }
    case QEvent::MouseButtonPress:
        if (w == picControlBox) {
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            // A second press while the popup that the first one opened was
            // just closed empty: the double-click of the box.
            if (popupClosedEmpty_ && popupOpened_.isValid() && popupOpened_.elapsed() < interval) {
                popupClosedEmpty_ = false;
                picControlBox_DblClick();
            } else {
                picControlBox_MouseDown(
                    frame::MouseButtonCode(static_cast<QMouseEvent*>(e)->button()));
            }
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (w == picControlBox) {
            picControlBox_DblClick();
            return true;
        }
        if (w == lblMonth || w == lblSlash1 || w == lblDay || w == lblSlash2 || w == lblYear) {
            lblDate_DblClick();
            return true;
        }
        if (w == lblCurViewPoint) {
            lblCurViewPoint_DblClick();
            return true;
        }
        break;
    default:
        break;
    }
    return plat::SurfaceWidget::eventFilter(obj, e);
}

void OrvaneSys::keyPressEvent(QKeyEvent* e) {
    if (e != previewed_) Form_KeyDown(KeyCode(e), frame::ShiftCode(e->modifiers()));
    previewed_ = nullptr;
    plat::SurfaceWidget::keyPressEvent(e);
}

void OrvaneSys::keyReleaseEvent(QKeyEvent* e) {
    if (e != previewed_ && !e->isAutoRepeat())
        Form_KeyUp(KeyCode(e), frame::ShiftCode(e->modifiers()));
    previewed_ = nullptr;
    plat::SurfaceWidget::keyReleaseEvent(e);
}

void OrvaneSys::Form_KeyDown(int keyCode, int shift) {
    // Alt+F4 ends the program, as the control menu's Close says.
    if (keyCode == KeyF4 && shift == ShiftAlt) EndProgram();
}

void OrvaneSys::Form_KeyUp(int keyCode, int) {
    if (keyCode == KeyAlt) picControlBox->setFocus();
}

void OrvaneSys::picControlBox_KeyUp(int keyCode, int) {
    if (keyCode == KeyAlt) hsbTimerInterval->setFocus();
}

void OrvaneSys::picControlBox_KeyPress(int& keyAscii) {
    if (keyAscii != KeySpace) return;
    keyAscii = 0;
    picControlBox_MouseDown(1);
}

void OrvaneSys::picControlBox_DblClick() {
    EndProgram();
}

void OrvaneSys::picControlBox_MouseDown(int) {
    PopupMenu();
}

void OrvaneSys::PopupMenu() {
    PMenus& m = Menus();
    bool chosen = false;
    const QMetaObject::Connection c =
        connect(m.mnuPMenu, &QMenu::triggered, this, [&chosen] { chosen = true; });
    popupOpened_.start();
    popupClosedEmpty_ = false;
    // A press on the box while the menu is up (the menu receives it and
    // closes) within the double-click time is the box's double-click.
    BoxPressWatch watch(picControlBox, popupOpened_);
    for (QMenu* menu : {m.mnuPMenu, m.mnuOrvaneSystem, m.mnuHelp}) menu->installEventFilter(&watch);
    // Under the control-menu box, at the window's left edge, 20 pixels down.
    const QPointF at = surface().ToPixel(surface().ScaleLeft(), surface().ScaleTop() - 20);
    const QPoint global = mapToGlobal(at.toPoint());
    if (ExecPopup)
        ExecPopup(*m.mnuPMenu, global);
    else
        m.mnuPMenu->exec(global);
    disconnect(c);
    for (QMenu* menu : {m.mnuPMenu, m.mnuOrvaneSystem, m.mnuHelp}) menu->removeEventFilter(&watch);
    if (!chosen) {
        if (watch.pressed) {
            picControlBox_DblClick();
            return;
        }
        popupClosedEmpty_ = true;
    }
    // The answer the chosen item left.
    if (DialogResultIs(st_, "SetViewPoint")) {
        ComputeViewMatrix(st_.Sim);
        RedrawView();
        MovePlanetsOfView(0);
    }
    if (DialogResultIs(st_, "Change_View")) ResetView();
    st_.DialogResult = QString();
}

// ---- the right-hand column ----

void OrvaneSys::hsbTimerInterval_Change() {
    Timer1->SetInterval(hsbTimerInterval->value());
}

void OrvaneSys::SetTimerSpeed(int ms) {
    ms = std::clamp(ms, 0, 500);
    if (hsbTimerInterval->value() == ms)
        hsbTimerInterval_Change();
    else
        hsbTimerInterval->setValue(ms);
}

void OrvaneSys::optInner_Click() {
    if (optInner->isChecked()) SetViewMode(InnerView);
}

void OrvaneSys::optOuter_Click() {
    if (optOuter->isChecked()) SetViewMode(OuterView);
}

void OrvaneSys::lblDate_DblClick() {
    Timer1->SetEnabled(false);
    if (st_.Forms.ShowGotoDate) st_.Forms.ShowGotoDate(*this);
    Timer1->SetEnabled(true);
    if (DialogResultIs(st_, "Change_View")) ResetView();
    st_.DialogResult = QString();
}

void OrvaneSys::lblCurViewPoint_DblClick() {
    orvane::SetViewPoint dialog(st_, this);
    dialog.exec();
    if (!DialogResultIs(st_, "Cancel")) {
        ComputeViewMatrix(st_.Sim);
        RedrawView();
        MovePlanetsOfView(0);
    }
    st_.DialogResult = QString();
}

// ---- the simulator's procedures ----

void OrvaneSys::ShowViewPoint() {
    lblCurViewPoint->setText(ViewPointCaption(st_.Sim.ViewPoint));
    // A long caption grows to the left, its right edge under the scroll bar's.
    const int right = hsbTimerInterval->geometry().right();
    const int w = std::max(frame::TwipsToPixels(1140), lblCurViewPoint->sizeHint().width());
    lblCurViewPoint->setGeometry(right - w + 1, lblCurViewPoint->y(), w, lblCurViewPoint->height());
}

void OrvaneSys::ShowDate() {
    const Simulation& sim = st_.Sim;
    lblMonth->setText(QString::number(sim.CurMonth));
    lblDay->setText(QString::number(sim.CurDay));
    lblYear->setText(QString::number(sim.CurYear));
    const qsizetype length = lblYear->text().size();
    if (length == yearLength_) return;
    yearLength_ = length;
    const int wanted = lblYear->fontMetrics().horizontalAdvance(lblYear->text());
    const int extra = std::max(0, wanted - frame::TwipsToPixels(YearDesignWidthTwips));
    if (extra == yearExtra_) return;
    yearExtra_ = extra;
    placeRightColumn();
}

void OrvaneSys::modelChanged() {
    if (showInfo) showInfo->ModelChanged();
}

int64_t OrvaneSys::MoveToDayNumber(int64_t dayNumber, StepRounding rounding, QWidget* dialog) {
    MoveEvents events;
    events.RepaintNow = [this, dialog] {
        if (dialog) dialog->repaint();
        repaint();
    };
    events.LetEventsRun = [] {
        plat::pump::DoEventsWithoutInput();
        return !plat::pump::QuitRequested();
    };
    // Commands that arrive meanwhile wait their turn.
    CommandQueue* queue = commandServer ? &commandServer->Queue() : nullptr;
    if (queue) queue->Hold();
    const int64_t moved = orvane::MoveToDayNumber(st_.Sim, dayNumber, rounding, events);
    if (queue) queue->Release();
    return moved;
}

void OrvaneSys::GotoDays(int32_t days) {
    repaint();
    MoveToDayNumber(st_.Sim.DaysAfterEpoch + days, StepRounding::WholePart);
}

void OrvaneSys::ShowPlanetInfoWindow() {
    if (!showInfo) showInfo = new ShowInfo(st_, this);
    showInfo->Form_Load();
    showInfo->show();
    showInfo->raise();
    showInfo->activateWindow();
}

void OrvaneSys::ShowOtherInfoWindow() {
    if (!otherInfo) otherInfo = new OtherInfo(this);
    if (!otherInfo->isVisible()) otherInfo->Form_Load();
    otherInfo->raise();
    otherInfo->activateWindow();
}

void OrvaneSys::RedrawView() {
    orvane::RedrawView(st_.Sim);
}

void OrvaneSys::ResetView() {
    orvane::ResetView(st_.Sim);
}

void OrvaneSys::SetViewMode(int16_t mode) {
    st_.Sim.ViewMode = mode == OuterView ? OuterView : InnerView;
    ResetView();
}

bool OrvaneSys::SetViewPointCoordinate(int axis, double value) {
    if (axis < 0 || axis > 2 || !std::isfinite(value)) return false;
    Point3D& p = st_.Sim.ViewPoint;
    (axis == 0 ? p.X : axis == 1 ? p.Y : p.Z) = float(value);
    ShowViewPoint();
    return true;
}

bool OrvaneSys::ReProject() {
    Simulation& sim = st_.Sim;
    if (!UsableViewPoint(sim.ViewPoint)) {
        sim.ViewPoint = sim.View.ViewPoint;
        ShowViewPoint();
        return false;
    }
    HideAllShapes(sim);
    ComputeViewMatrix(sim);
    RedrawView();
    Timer1_Timer();
    ShowShapesOfView(sim);
    sim.CurScale = ScaleOfView(sim);
    return true;
}

void OrvaneSys::MovePlanetsOfView(int16_t days) {
    orvane::MovePlanetsOfView(st_.Sim, days);
}

void OrvaneSys::ReAim(double x, double y) {
    Simulation& sim = st_.Sim;
    // From the viewpoint as entered, or from the picture's while the entered
    // one gives no view.
    const Point3D& from = UsableViewPoint(sim.ViewPoint) ? sim.ViewPoint : sim.View.ViewPoint;
    const auto p = ReAimedViewPoint(from, x, y);
    if (!p) return;
    sim.ViewPoint = *p;
    ComputeViewMatrix(sim);
    RedrawView();
    ShowViewPoint();
}

void OrvaneSys::StartTutorial() {
    const QString program =
        plat::InFolder(st_.frame.services.programFolder, QString::fromLatin1(TutorialProgram));
    if (st_.StartProgram && st_.StartProgram(program, {})) return;
    if (st_.frame.services.dialogs)
        st_.frame.services.dialogs->MsgBox(
            QStringLiteral("Unable to find ") + QLatin1String(TutorialProgramMessageName) +
                QStringLiteral("!!"),
            plat::mb::SystemModal | plat::mb::Information,
            st_.frame.AppInfo.Title + QStringLiteral(" - Tutorial Activation"));
}

// ---- animation and mouse ----

void OrvaneSys::Timer1_Timer() {
    AnimationTick(st_.Sim);
}

void OrvaneSys::Form_MouseDown(int button, int, double x, double y) {
    if (button == 1) ReAim(x, y);
    // The planets come back at the release, placed in the new view.
    HideAllShapes(st_.Sim);
    st_.Sim.ShapesHeld = true;
}

void OrvaneSys::Form_MouseMove(int button, int, double x, double y) {
    MoveCount = int16_t((MoveCount + 1) % 6);
    if ((button & 1) && MoveCount == 0) ReAim(x, y);
}

void OrvaneSys::Form_MouseUp(int, int, double, double) {
    Simulation& sim = st_.Sim;
    sim.ShapesHeld = false;
    MovePlanetsOfView(0);
    ShowShapesOfView(sim);
    sim.CurScale = ScaleOfView(sim);
}

void OrvaneSys::mousePressEvent(QMouseEvent* e) {
    const QPointF p = userPoint(e->position());
    Form_MouseDown(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()), p.x(),
                   p.y());
}

void OrvaneSys::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = userPoint(e->position());
    Form_MouseMove(frame::MouseButtonCode(e->buttons()), frame::ShiftCode(e->modifiers()), p.x(),
                   p.y());
}

void OrvaneSys::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF p = userPoint(e->position());
    Form_MouseUp(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()), p.x(),
                 p.y());
}

// ---- start-up ----

frame::StartupHooks MakeStartupHooks(OrvaneState& st) {
    frame::StartupHooks h;
    h.lockName = "Orvane32";
    h.initAppInfo = frame::InitAppInfoOrvane32;
    h.skipSplash = TutorialStart(st.Arguments);
    h.afterSplash = [&st](frame::FrameState& fs) {
        // InitPlanets, DerivePlanetConstants, PrecomputeOrbits.
        StartModel(st.Sim);
        fs.HelpFile = plat::InFolder(fs.services.programFolder, "ORVANESYS.HLP");
        st.mainForm = std::make_unique<OrvaneSys>(st);
        return true;
    };
    // The animation starts.
    h.closing = [&st](frame::FrameState&) {
        if (st.mainForm) st.mainForm->Timer1->SetEnabled(true);
    };
    return h;
}

std::optional<int> Main(OrvaneState& st) {
    return frame::RunStartup(st.frame, MakeStartupHooks(st));
}

} // namespace orvane
