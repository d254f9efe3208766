// The pictures of the main window's 17 toolbar buttons, drawn at run time.
#pragma once

#include <QImage>

namespace optics {

constexpr int kToolbarButtons = 17;
// Size of one picture in pixels (the button adds a one-pixel border around it).
constexpr int kToolbarPictureWidth = 17;
constexpr int kToolbarPictureHeight = 16;

// The picture of button index (0 to 16), released (raised) or pressed (sunken,
// the glyph moved one pixel down and right). An index outside 0..16 gives a
// plain raised face.
QImage ToolbarPicture(int index, bool pressed);

} // namespace optics
