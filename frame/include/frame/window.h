// Window and control procedures: showing and hiding controls, owner and
// topmost state, centring and sizing forms.
#pragma once

#include "platform/surface.h"

#include <Qt>
#include <cstdint>

class QWidget;

namespace frame {

// Enabled = False, then Visible = False.
void HideControl(QWidget* control);
// Enabled = True, then Visible = True.
void ShowControl(QWidget* control);
// Makes newOwner the owner of the window (it then stays in front of its
// owner) and returns the previous owner (null for none).
QWidget* SetWindowOwner(QWidget* window, QWidget* newOwner);
// Keeps the window above other windows; its place and size are unchanged.
void MakeTopmost(QWidget* window);
// Centres the form on the screen; a form larger than the screen gets a
// negative left or top.
void CenterForm(QWidget* form);
// Makes the form's client height n in the form's scale (pixels, or twips for
// any other scale). A difference of up to 2 pixels is left alone.
void SetClientHeight(QWidget* form, int16_t n, plat::ScaleMode scale = plat::ScaleMode::Twips);
// The same for the client width.
void SetClientWidth(QWidget* form, int16_t n, plat::ScaleMode scale = plat::ScaleMode::Twips);

// Places a control at a design position given in twips (fractions allowed).
void PlaceTwips(QWidget* control, double left, double top, double width, double height);
// Twips to pixels and back (15 twips per pixel), rounded to the nearest pixel.
int TwipsToPixels(double twips);
inline int PixelsToTwips(int pixels) {
    return pixels * plat::TwipsPerPixel;
}

// The mouse buttons as form events number them: 1 left, 2 right, 4 middle,
// added; other buttons count 0.
int16_t MouseButtonCode(Qt::MouseButtons buttons);
// The Shift, Ctrl and Alt keys as form events number them: 1, 2 and 4, added.
int16_t ShiftCode(Qt::KeyboardModifiers modifiers);

} // namespace frame
