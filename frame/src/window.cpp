// Window and control procedures.
#include "frame/window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace frame {

int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / plat::TwipsPerPixel));
}

void PlaceTwips(QWidget* control, double left, double top, double width, double height) {
    if (!control) return;
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                         TwipsToPixels(height));
}

void HideControl(QWidget* control) {
    if (!control) return;
    control->setEnabled(false);
    control->setVisible(false);
}

void ShowControl(QWidget* control) {
    if (!control) return;
    control->setEnabled(true);
    control->setVisible(true);
}

QWidget* SetWindowOwner(QWidget* window, QWidget* newOwner) {
    if (!window) return nullptr;
    QWidget* previous = window->parentWidget();
    if (previous == newOwner) return previous;
    const bool wasVisible = window->isVisible();
    const QPoint pos = window->pos();
    // A top-level child stays in front of its parent window: the owner.
    window->setParent(newOwner, window->windowFlags() | Qt::Window);
    window->move(pos);
    if (wasVisible) window->show();
    return previous;
}

void MakeTopmost(QWidget* window) {
    if (!window || (window->windowFlags() & Qt::WindowStaysOnTopHint)) return;
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true); // hides the window
    if (wasVisible) window->show();
}

namespace {
QRect ScreenRect(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 600);
}
} // namespace

void CenterForm(QWidget* form) {
    if (!form) return;
    const QRect screen = ScreenRect(form);
    const QSize outer = form->frameGeometry().size();
    // Integer halves as in twips; a form larger than the screen goes negative.
    const int left = screen.x() + (screen.width() - outer.width()) / 2;
    const int top = screen.y() + (screen.height() - outer.height()) / 2;
    form->move(left, top);
}

namespace {
// Size along one axis: the current client size in pixels, and a setter.
template <typename Get, typename Set>
void SetClientExtent(int16_t n, plat::ScaleMode scale, Get current, Set set) {
    const int now = current();
    if (scale == plat::ScaleMode::Pixels) {
        if (std::abs(now - n) <= 2) return;
        set(static_cast<int>(n));
        return;
    }
    // Any other scale counts as twips.
    const int nowTwips = now * plat::TwipsPerPixel;
    if (std::abs(nowTwips - n) <= 2 * plat::TwipsPerPixel) return;
    set(TwipsToPixels(n));
}
} // namespace

void SetClientHeight(QWidget* form, int16_t n, plat::ScaleMode scale) {
    if (!form) return;
    SetClientExtent(
        n, scale, [&] { return form->height(); }, [&](int h) { form->resize(form->width(), h); });
}

void SetClientWidth(QWidget* form, int16_t n, plat::ScaleMode scale) {
    if (!form) return;
    SetClientExtent(
        n, scale, [&] { return form->width(); }, [&](int w) { form->resize(w, form->height()); });
}

int16_t MouseButtonCode(Qt::MouseButtons buttons) {
    return int16_t((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                   (buttons & Qt::MiddleButton ? 4 : 0));
}

int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                   (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace frame
