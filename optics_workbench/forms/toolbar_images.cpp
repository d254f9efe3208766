#include "toolbar_images.h"

#include <QPainter>
#include <QPolygon>

namespace optics {

namespace {

const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kLight(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkBlue(0, 0, 128);

void Filled(QPainter& p, const QPolygon& poly, const QColor& fill, const QColor& line) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawPolygon(poly);
}

void ThickLine(QPainter& p, QPoint a, QPoint b, const QColor& c, int width = 2) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a, b);
    p.setPen(QPen(c, 1));
}

// Two overlapping squares; the cyan one is the object the command moves.
void Squares(QPainter& p, bool cyanInFront) {
    p.setPen(kBlack);
    p.setBrush(cyanInFront ? kLight : kCyan);
    p.drawRect(0, 0, 7, 7);
    p.setBrush(cyanInFront ? kCyan : kLight);
    p.drawRect(5, 4, 7, 7);
}

// Draws glyph i into the 13 x 12 area whose top-left corner is the origin.
void Glyph(QPainter& p, int i) {
    switch (i) {
    case 0: // the experimenter: a workspace with a body and a ray
        p.setPen(kBlack);
        p.setBrush(kBlue);
        p.drawRect(0, 0, 12, 11);
        Filled(p, QPolygon({QPoint(6, 2), QPoint(10, 9), QPoint(2, 9)}), kCyan, kBlack);
        p.setPen(kRed);
        p.drawLine(1, 2, 5, 5);
        break;
    case 1: // the game: a target
        p.setPen(kRed);
        p.setBrush(kYellow);
        p.drawEllipse(QPoint(6, 6), 5, 5);
        p.setBrush(kRed);
        p.drawEllipse(QPoint(6, 6), 1, 1);
        break;
    case 2: { // screen help: pointer and question mark
        Filled(p,
               QPolygon({QPoint(0, 0), QPoint(0, 9), QPoint(2, 7), QPoint(4, 11), QPoint(5, 10),
                         QPoint(3, 6), QPoint(6, 6)}),
               kLight, kBlack);
        p.setPen(kDarkBlue);
        p.setBrush(Qt::NoBrush);
        // A pixel question mark.
        p.drawLine(8, 1, 11, 1);
        p.drawLine(7, 2, 7, 2);
        p.drawLine(12, 2, 12, 4);
        p.drawLine(11, 5, 10, 5);
        p.drawLine(9, 6, 9, 7);
        p.drawLine(9, 9, 9, 10);
        p.drawLine(10, 9, 10, 10);
        break;
    }
    case 3: // triangle
        Filled(p, QPolygon({QPoint(1, 11), QPoint(6, 1), QPoint(11, 11)}), kCyan, kBlack);
        break;
    case 4: // quadrilateral
        Filled(p, QPolygon({QPoint(0, 10), QPoint(3, 2), QPoint(12, 2), QPoint(9, 10)}), kCyan,
               kBlack);
        break;
    case 5: // free form shape
        Filled(p,
               QPolygon({QPoint(0, 5), QPoint(3, 0), QPoint(7, 3), QPoint(12, 1), QPoint(11, 8),
                         QPoint(6, 11), QPoint(2, 9)}),
               kCyan, kBlack);
        break;
    case 6: // mirror
        p.setPen(kBlack);
        p.setBrush(kBlue);
        p.drawRect(0, 0, 12, 11);
        ThickLine(p, QPoint(2, 9), QPoint(10, 2), kYellow);
        break;
    case 7: // run: a ray bent by a transparent slab
        p.setPen(kBlack);
        p.setBrush(kCyan);
        p.drawRect(4, 0, 4, 11);
        ThickLine(p, QPoint(0, 10), QPoint(4, 6), kRed, 1);
        ThickLine(p, QPoint(4, 6), QPoint(8, 5), kRed, 1);
        ThickLine(p, QPoint(8, 5), QPoint(12, 1), kRed, 1);
        break;
    case 8: // send to back
        Squares(p, false);
        break;
    case 9: // bring to front
        Squares(p, true);
        break;
    case 10: // delete
        ThickLine(p, QPoint(2, 1), QPoint(10, 10), kRed);
        ThickLine(p, QPoint(10, 1), QPoint(2, 10), kRed);
        break;
    case 11: // rotate: a circular arrow
        p.setPen(QPen(kDarkBlue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(1, 1, 10, 10), 90 * 16, 270 * 16);
        p.setPen(kDarkBlue);
        p.setBrush(kDarkBlue);
        p.drawPolygon(QPolygon({QPoint(5, -1), QPoint(9, 2), QPoint(5, 5)}));
        break;
    case 12: { // edit vertices: an outline with its vertex handles
        const QPolygon tri({QPoint(1, 10), QPoint(6, 1), QPoint(11, 10)});
        p.setPen(kBlack);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(tri);
        p.setPen(kRed);
        p.setBrush(kRed);
        for (const QPoint& v : tri) p.drawRect(v.x() - 1, v.y() - 1, 2, 2);
        break;
    }
    case 13: // shift: arrows in four directions
        p.setPen(kBlack);
        p.drawLine(6, 0, 6, 11);
        p.drawLine(0, 6, 12, 6);
        p.setBrush(kBlack);
        p.drawPolygon(QPolygon({QPoint(6, 0), QPoint(4, 2), QPoint(8, 2)}));
        p.drawPolygon(QPolygon({QPoint(6, 11), QPoint(4, 9), QPoint(8, 9)}));
        p.drawPolygon(QPolygon({QPoint(0, 6), QPoint(2, 4), QPoint(2, 8)}));
        p.drawPolygon(QPolygon({QPoint(12, 6), QPoint(10, 4), QPoint(10, 8)}));
        break;
    case 14: // new: a blank page
        Filled(p,
               QPolygon({QPoint(2, 0), QPoint(8, 0), QPoint(11, 3), QPoint(11, 11), QPoint(2, 11)}),
               kLight, kBlack);
        p.drawLine(8, 0, 8, 3);
        p.drawLine(8, 3, 11, 3);
        break;
    case 15: // open: a folder
        Filled(p,
               QPolygon({QPoint(0, 2), QPoint(4, 2), QPoint(5, 3), QPoint(11, 3), QPoint(11, 11),
                         QPoint(0, 11)}),
               QColor(128, 128, 0), kBlack);
        Filled(p, QPolygon({QPoint(2, 6), QPoint(12, 6), QPoint(10, 11), QPoint(0, 11)}), kYellow,
               kBlack);
        break;
    case 16: // save: a diskette
        p.setPen(kBlack);
        p.setBrush(kDarkBlue);
        p.drawRect(0, 0, 11, 11);
        p.setBrush(kFace);
        p.drawRect(3, 0, 6, 4);
        p.setBrush(kLight);
        p.drawRect(2, 6, 8, 5);
        break;
    default:
        break;
    }
}

} // namespace

QImage ToolbarPicture(int index, bool pressed) {
    QImage img(kToolbarPictureWidth, kToolbarPictureHeight, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(kFace);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int w = kToolbarPictureWidth, h = kToolbarPictureHeight;
    // Raised face when released, sunken when pressed.
    p.setPen(pressed ? kShadow : kLight);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(pressed ? kLight : kShadow);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    if (index >= 0 && index < kToolbarButtons) {
        p.setClipRect(1, 1, w - 2, h - 2);
        p.translate(pressed ? 3 : 2, pressed ? 3 : 2);
        Glyph(p, index);
    }
    return img;
}

} // namespace optics
