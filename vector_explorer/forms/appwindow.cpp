// The application window model: the state, the event dispatch, the common
// handlers and the tool-button queue of both kinds of window.
#include "appwindow.h"

#include "appmodes.h"
#include "dirago.h"
#include "frame/appinfo.h"
#include "frame/help.h"
#include "frame/mdi.h"
#include "frame/window.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/numbers.h"
#include "pmenu.h"
#include "windowprop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dirago {

namespace {

const QString kRunningMessage = QStringLiteral("Can't quit while running application.");
const QString kClickKey = QStringLiteral("TBCLICK");
const QString kVectorPopupStatus =
    QStringLiteral("You can view/change the vectors properties or delete it.");
// Popup menus open at most this far outside the window (pixels).
constexpr double kFarPopup = 100000;
constexpr int kQueueIntervalMs = 200;
// Shape1 at design: 192 x 192 twips.
constexpr int kBallTwips = 192;

// The ball of the motion applications: a circle with a yellow fill and a
// black border filling the control.
class BallShape : public QWidget {
public:
    explicit BallShape(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(0, 0, 0));
        p.setBrush(QColor(255, 255, 0));
        p.drawEllipse(rect().adjusted(0, 0, -1, -1));
    }
};

QString Fixed3(double v) {
    QString s = QString::number(v, 'f', 3);
    // A value that shows as zero shows without a sign.
    if (s == QLatin1String("-0.000")) s.remove(0, 1);
    return s;
}

AppWindow* OpenAppWindowOf(QMdiSubWindow* sub) {
    auto* w = sub ? qobject_cast<AppWindow*>(sub->widget()) : nullptr;
    return w && !w->IsClosed() && !sub->isHidden() ? w : nullptr;
}

// After a window closed: the application window the user works with next
// (the current one, or the one active most recently) is activated, so that
// the tool box shows its tools again (Qt would otherwise activate the tool
// box when it was active before the closed window).
void ActivateRemainingWindow(QMdiArea* area) {
    if (!area) return;
    QMdiSubWindow* current = area->currentSubWindow();
    if (AppWindow* w = OpenAppWindowOf(current)) {
        // Its list was erased by the closed window's Unload: publish it again.
        w->Form_Activate();
        return;
    }
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (OpenAppWindowOf(*it)) {
            area->setActiveSubWindow(*it);
            return;
        }
    }
}

// A window position for a popup, kept to whole pixels a menu can take.
QPoint PopupPoint(QPointF p) {
    auto c = [](double v) { return std::isfinite(v) ? std::clamp(v, -kFarPopup, kFarPopup) : 0.0; };
    return QPoint(int(std::lround(c(p.x()))), int(std::lround(c(p.y()))));
}

} // namespace

QString VectorHoverText(const DiragoState& st, int i, const VectorRecord& v, int16_t dims) {
    const bool z = dims == 3;
    auto triple = [z](float a, float b, float c) {
        QString s = FormatValue(a) + QLatin1Char(',') + FormatValue(b);
        if (z) s += QLatin1Char(',') + FormatValue(c);
        return s;
    };
    return ClassNameOf(st, v.Class) + QStringLiteral(" Vector # ") + QString::number(i) +
           QStringLiteral(": <") + triple(v.CompX, v.CompY, v.CompZ) +
           QStringLiteral("> -- Start: (") + triple(v.StartX, v.StartY, v.StartZ) +
           QStringLiteral("), End: (") + triple(v.EndX, v.EndY, v.EndZ) + QLatin1Char(')');
}

QString CurPosText(double x, double y) {
    return QStringLiteral("  (") + Fixed3(x) + QLatin1Char(',') + Fixed3(y) + QLatin1Char(')');
}

int16_t DimensionOfApp(const DiragoState& st, int16_t index) {
    return index >= 0 && index < st.AppNames.size() &&
                   st.AppNames[index].contains(QLatin1String("3D"))
               ? 3
               : 2;
}

// ---------------------------------------------------------------- AppWindow

AppWindow::AppWindow(DiragoState& st, int16_t dimension, QWidget* parent)
    : plat::SurfaceWidget(parent), st_(st), dimension_(dimension) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kQueueIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &AppWindow::Timer1_Timer);
    Timer1->start();
    Shape1 = new BallShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->resize(frame::TwipsToPixels(kBallTwips), frame::TwipsToPixels(kBallTwips));
    Shape1->hide();
}

// The connection to the area ends with this receiver (the area may be in
// the middle of its own destruction here: it is not touched).
AppWindow::~AppWindow() = default;

void AppWindow::SetFlag(int n, bool on) {
    if (n >= 0 && n <= winflag::Count) WinFlags[size_t(n)] = on ? -1 : 0;
}

QMdiSubWindow* AppWindow::FrameWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void AppWindow::LoadWindowState() {
    setWindowIcon(frame::ProgramIcon(frame::Program::Dirago32));
    bool ok = false;
    const int index = st_.DialogResult.toInt(&ok);
    AppMode = ok ? static_cast<int16_t>(std::clamp(index + 1, -32768, 32767)) : 0;
    VectorList.clear();
    WinFlags.fill(0);
    app_ = CreateApplication(AppMode);
}

void AppWindow::FinishLoad() {
    if (AppMode >= 1 && AppMode <= st_.AppNames.size()) setWindowTitle(st_.AppNames[AppMode - 1]);
    Form_Activate();
}

void AppWindow::DispatchAppEvent(AppEvent code) {
    if (app_) app_->Event(*this, code);
}

bool AppWindow::CreateVector(double x1, double y1, double x2, double y2, double vectorClass) {
    const auto a = plat::RoundToInt16(x1), b = plat::RoundToInt16(y1);
    const auto c = plat::RoundToInt16(x2), d = plat::RoundToInt16(y2);
    const auto k = plat::RoundToInt16(vectorClass);
    if (!a || !b || !c || !d || !k) return false;
    return AppendVector(MakeVectorRecord(*a, *b, 0, *c, *d, 0, *k));
}

bool AppWindow::AppendVector(const VectorRecord& v) {
    if (VectorList.size() >= std::numeric_limits<int16_t>::max()) return false;
    VectorList.append(v);
    return true;
}

void AppWindow::DeleteVector(int i) {
    if (i < 1 || i > VectorList.size()) return;
    VectorList.remove(i - 1);
}

void AppWindow::ShowWindowProp() {
    dirago::ShowWindowProp(st_);
}

void AppWindow::PopupGraphProperties(bool positionVectorsLocked) {
    PMenu* menus = st_.pmenu.get();
    if (!menus) return;
    if (positionVectorsLocked) menus->mnuPositionV->setEnabled(false);
    const QPointF at = WorldToPixel(QPointF(EventArg1.toDouble(), EventArg2.toDouble()));
    menus->PopupGraphMenu(this, PopupPoint(at));
    if (positionVectorsLocked) menus->mnuPositionV->setEnabled(true);
}

void AppWindow::PopupVectorProperties() {
    PMenu* menus = st_.pmenu.get();
    if (!menus) return;
    const QPointF at = WorldToPixel(QPointF(EventArg1.toDouble(), EventArg2.toDouble()));
    menus->PopupVectorMenu(this, PopupPoint(at));
}

bool AppWindow::RunVectorPopup(int i, float x, float y) {
    if (i < 1 || i > VectorList.size()) return true;
    EventArg1 = x;
    EventArg2 = y;
    EventArg3 = i;
    SelectedVector = static_cast<int16_t>(i);
    st_.EditVector = VectorList[i - 1];
    DispatchAppEvent(AppEvent::AllowedClasses);
    st_.MenuResult = MenuResultValue(MenuAnswer::False);
    SetStatusText(st_, kVectorPopupStatus);
    QPointer<AppWindow> self(this);
    DispatchAppEvent(AppEvent::VectorPopup);
    if (!self) return false;
    popupRelease_ = true;
    // The list is the window's own; only a dialog of the popup ran meanwhile.
    if (i <= VectorList.size()) {
        VectorRecord& v = VectorList[i - 1];
        if (ApplyVectorAction(v, VectorAnswerOf(st_), dimension_) == ActionResult::Otherwise) {
            if (MenuAnswerOf(st_.MenuResult) == MenuAnswer::False)
                v = st_.EditVector;
            else
                DeleteVector(i);
        }
    }
    st_.VectorAction = vector_action::Cancelled;
    return true;
}

void AppWindow::ShowCursorPosition(double x, double y) {
    if (st_.mainForm && st_.mainForm->lblCurPos) st_.mainForm->lblCurPos->setText(CurPosText(x, y));
}

// ---------------------------------------------------------------- common handlers

void AppWindow::Form_Activate() {
    if (closed_) return;
    ShowCursorPosition(0, 0);
    st_.ActiveAppWindow = this;
    st_.CurrentDimension = dimension_;
    DispatchAppEvent(AppEvent::Activated);
}

void AppWindow::Form_Deactivate() {
    ShowCursorPosition(0, 0);
}

bool AppWindow::Form_QueryUnload() {
    if (!Flag(winflag::Running)) return false;
    if (plat::Dialogs* d = st_.frame.services.dialogs)
        d->MsgBox(kRunningMessage, plat::mb::SystemModal | plat::mb::Exclamation,
                  st_.frame.AppInfo.Title);
    return true;
}

void AppWindow::Form_Unload() {
    ShowCursorPosition(0, 0);
    st_.ToolButtonCount = 0;
    st_.ToolButtonCaptions.clear();
    Timer1->stop();
    closed_ = true;
    active_ = false;
    // Once Qt has moved the activation on.
    if (QMdiArea* area = area_)
        QTimer::singleShot(0, area, [area] { ActivateRemainingWindow(area); });
}

void AppWindow::Form_KeyPress(int16_t keyAscii) {
    if (keyAscii == 'P' || keyAscii == 'p') {
        Paint();
    } else if (keyAscii == 13) {
        ShowGraphMenu(0, 0);
    }
}

void AppWindow::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
    popupRelease_ = false;
    if (Flag(winflag::EndsMove) || Flag(winflag::CtrlDrawsVector))
        ProcessMouse(mouse::Down, button, shift, x, y);
}

void AppWindow::Form_MouseMove(int16_t button, int16_t shift, float x, float y) {
    if (Flag(winflag::EndsMove) || Flag(winflag::CtrlDrawsVector))
        ProcessMouse(mouse::Move, button, shift, x, y);
}

void AppWindow::Form_MouseUp(int16_t button, int16_t shift, float x, float y) {
    // The release of the press that opened the vector popup ends that
    // popup, and opens no other.
    const bool endsPopup = popupRelease_ && button == mouse::Right;
    if (button == mouse::Right) popupRelease_ = false;
    // The 3D window opens its graph popup during a run too.
    if (button == mouse::Right && !endsPopup && Flag(winflag::GraphPopup) &&
        (dimension_ == 3 || !Flag(winflag::Running))) {
        QPointer<AppWindow> self(this);
        ShowGraphMenu(x, y);
        if (!self) return;
    }
    if (Flag(winflag::EndsMove) || Flag(winflag::CtrlDrawsVector))
        ProcessMouse(mouse::Up, button, shift, x, y);
}

void AppWindow::Timer1_Timer() {
    // A drain that is still running (a motion run inside a tool event) is not
    // entered again; with a popup or a modal dialog open the drain waits for
    // the next tick, entries kept.
    if (closed_ || draining_ || Tag.isEmpty()) return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    draining_ = true;
    QPointer<AppWindow> self(this);
    QString remaining = Tag;
    for (;;) {
        const qsizetype semi = remaining.indexOf(QLatin1Char(';'));
        // Entries queued while these were handled go with the queue.
        if (semi < 0 || closed_) {
            Tag.clear();
            break;
        }
        const QString entry = remaining.left(semi);
        remaining = remaining.mid(semi + 1);
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon < 0 || entry.left(colon) != kClickKey) continue;
        EventArg1 = plat::ReadDecimal(entry.mid(colon + 1));
        DispatchAppEvent(AppEvent::ToolButton);
        if (!self) return;
    }
    draining_ = false;
}

// ---------------------------------------------------------------- Qt events

void AppWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        frame::ShowHelp(st_.frame, plat::help::Context, HelpContextID);
        e->accept();
        return;
    }
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).unicode() < 0x8000) {
        Form_KeyPress(static_cast<int16_t>(text.at(0).unicode()));
        e->accept();
        return;
    }
    plat::SurfaceWidget::keyPressEvent(e);
}

void AppWindow::mousePressEvent(QMouseEvent* e) {
    const QPointF w = PixelToWorld(e->position());
    Form_MouseDown(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                   float(w.x()), float(w.y()));
}

void AppWindow::mouseMoveEvent(QMouseEvent* e) {
    const QPointF w = PixelToWorld(e->position());
    Form_MouseMove(frame::MouseButtonCode(e->buttons()), frame::ShiftCode(e->modifiers()),
                   float(w.x()), float(w.y()));
}

void AppWindow::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF w = PixelToWorld(e->position());
    Form_MouseUp(frame::MouseButtonCode(e->button()), frame::ShiftCode(e->modifiers()),
                 float(w.x()), float(w.y()));
}

void AppWindow::closeEvent(QCloseEvent* e) {
    if (!closed_) {
        if (Form_QueryUnload()) {
            e->ignore();
            return;
        }
        Form_Unload();
    }
    e->accept();
}

void AppWindow::showEvent(QShowEvent* e) {
    plat::SurfaceWidget::showEvent(e);
    attachToArea();
}

void AppWindow::attachToArea() {
    QMdiSubWindow* sub = FrameWindow();
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area != area_) {
        QObject::disconnect(areaConnection_);
        area_ = area;
        if (area)
            areaConnection_ =
                connect(area, &QMdiArea::subWindowActivated, this, &AppWindow::areaActivated);
    }
    if (area) areaActivated(area->activeSubWindow());
}

void AppWindow::areaActivated(QMdiSubWindow* sub) {
    QMdiSubWindow* mine = FrameWindow();
    // No sub: the area lost the activation to a dialog or another program.
    if (closed_ || !sub || !mine) return;
    if (sub == mine) {
        if (!active_) {
            active_ = true;
            Form_Activate();
        }
    } else if (active_) {
        active_ = false;
        Form_Deactivate();
    }
}

// ---------------------------------------------------------------- BareAppWindow

BareAppWindow::BareAppWindow(DiragoState& st, QWidget* parent)
    : AppWindow(st, DimensionOfApp(st, static_cast<int16_t>(st.DialogResult.toInt())), parent) {
    setObjectName(Dimension() == 3 ? QStringLiteral("frmApply3d") : QStringLiteral("frmApply2d"));
    Form_Load();
}

QSize BareAppWindow::sizeHint() const {
    // The design size of the application windows, 6504 x 6072 twips.
    return {frame::TwipsToPixels(6504), frame::TwipsToPixels(6072)};
}

void BareAppWindow::Form_Load() {
    LoadWindowState();
    if (Dimension() == 2) {
        const DiragoState& st = State();
        SetFlag(winflag::PositionVectors, st.DefaultOptions[0] != 0);
        SetFlag(winflag::ShowComponents, st.DefaultOptions[1] != 0);
        SetFlag(winflag::ShowCoordinates, st.DefaultOptions[2] != 0);
        SetFlag(winflag::ShowMoveAxis, st.DefaultOptions[3] != 0);
    }
    DispatchAppEvent(AppEvent::Initialise);
    Paint();
    FinishLoad();
}

void BareAppWindow::Paint() {
    if (Painting) return;
    surface().SetBackColor(plat::FromColorValue(ColorToRGB(State().DefaultBackColor)));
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
    DispatchAppEvent(AppEvent::AfterPaint);
    Refresh();
}

void BareAppWindow::ShowGraphMenu(float x, float y) {
    // The properties of a window as it opens: the design ranges and steps,
    // the default colours.
    DiragoState& st = State();
    const ColorRGB& b = st.DefaultBackColor;
    const ColorRGB& a = st.DefaultAxisColor;
    st.AxisPropData = {-50,
                       50,
                       5,
                       -30,
                       30,
                       5,
                       double(b.Red),
                       double(b.Green),
                       double(b.Blue),
                       double(a.Red),
                       double(a.Green),
                       double(a.Blue)};
    if (Dimension() == 3) st.AxisPropData << -50 << 50 << 5;
    EventArg1 = x;
    EventArg2 = y;
    DispatchAppEvent(AppEvent::AllowedClasses);
    DispatchAppEvent(AppEvent::GraphPopup);
}

void BareAppWindow::PositionVectors() {
    for (VectorRecord& v : VectorList) {
        if (v.StartX == 0 && v.StartY == 0 && v.StartZ == 0) continue;
        v.StartX = v.StartY = v.StartZ = 0;
        v.EndX = v.CompX;
        v.EndY = v.CompY;
        v.EndZ = v.CompZ;
    }
}

std::unique_ptr<AppProcedure> BareAppWindow::CreateApplication(int16_t mode) {
    const AppModeRow* row = AppModeOf(mode);
    if (!row || row->Dimension != Dimension()) return nullptr;
    return std::make_unique<ModeApplication>(mode);
}

} // namespace dirago
