// Each program's application-information values, the texts built from them,
// the program icons and the frame's form font.
#include "frame/appinfo.h"

#include "platform/numbers.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace frame {

namespace {

// The values every program shares; only Title, Subtitle and VersionSuffix differ.
void FillCommon(AppInfoRecord& a, const QString& title, const QString& subtitle,
                const QString& suffix) {
    a.Title = title;
    a.Subtitle = subtitle;
    a.Author = "Quorby";
    a.Company = "Tamberlin";
    a.CompanyInfo = "Science software for the classroom.";
    a.Notice = "Educational edition.  ";
    a.VersionNumber = 1.0f;
    a.VersionSuffix = suffix;
    a.Disclaimer =
        "Quorby and Tamberlin will NOT be responsible for any damages caused by " + a.Title + ".";
}

} // namespace

void InitAppInfoTavrix32(FrameState& fs) {
    FillCommon(fs.AppInfo, "Tavrix for Windows", "", "");
    fs.Which = Program::Tavrix32;
}

void InitAppInfoDirago32(FrameState& fs) {
    FillCommon(fs.AppInfo, "Dirago for Windows", "", "");
    fs.Which = Program::Dirago32;
}

void InitAppInfoOrvane32(FrameState& fs) {
    FillCommon(fs.AppInfo, "Orvane System for Windows", "", "Beta");
    fs.Which = Program::Orvane32;
}

void InitAppInfoOTutor32(FrameState& fs) {
    FillCommon(fs.AppInfo, "Orvane System for Windows", " Tutorial", "Beta");
    fs.Which = Program::OTutor32;
}

QString AppNameLine(const AppInfoRecord& a) {
    return a.Title + a.Subtitle + " - 32-Bit";
}

QString VersionLine(const AppInfoRecord& a) {
    return "Version " + plat::FormatVersion(a.VersionNumber) + " " + a.VersionSuffix;
}

QString AuthorLine(const AppInfoRecord& a) {
    return a.Notice + "By " + a.Author;
}

QString AboutCaption(const AppInfoRecord& a) {
    return "About " + a.Title + "...";
}

QFont FormFont(bool bold) {
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

namespace {

// Each icon is drawn on a 32 x 32 grid and scaled to the wanted size.
void DrawTavrix(QPainter& p) {
    p.fillRect(0, 0, 32, 32, QColor(0, 0, 64));
    QPolygonF prism{{16, 5}, {28, 27}, {4, 27}};
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(150, 200, 255));
    p.drawPolygon(prism);
    p.setPen(QPen(QColor(255, 255, 0), 2));
    p.drawLine(QPointF(0, 19), QPointF(10, 16));
    p.setPen(QPen(QColor(255, 80, 80), 2));
    p.drawLine(QPointF(22, 16), QPointF(32, 12));
    p.setPen(QPen(QColor(80, 255, 80), 2));
    p.drawLine(QPointF(22, 17), QPointF(32, 18));
    p.setPen(QPen(QColor(80, 80, 255), 2));
    p.drawLine(QPointF(22, 18), QPointF(32, 24));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
    p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    QLineF l(to, from);
    QLineF a = l, b = l;
    a.setLength(7);
    b.setLength(7);
    a.setAngle(l.angle() + 25);
    b.setAngle(l.angle() - 25);
    p.drawLine(a);
    p.drawLine(b);
}

void DrawDirago(QPainter& p) {
    p.fillRect(0, 0, 32, 32, QColor(255, 255, 255));
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(4, 28, 30, 28);
    p.drawLine(4, 28, 4, 2);
    Arrow(p, {4, 28}, {26, 18}, QColor(0, 0, 255));
    Arrow(p, {26, 18}, {18, 4}, QColor(0, 160, 0));
    Arrow(p, {4, 28}, {18, 4}, QColor(255, 0, 0));
}

void DrawOrbits(QPainter& p) {
    p.fillRect(0, 0, 32, 32, QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawEllipse(QPointF(16, 16), 13, 9);
    p.drawEllipse(QPointF(16, 16), 7, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
    p.setBrush(QColor(0, 255, 255));
    p.drawEllipse(QPointF(29, 16), 2.5, 2.5);
    p.setBrush(QColor(255, 128, 0));
    p.drawEllipse(QPointF(12, 11.5), 2, 2);
}

void DrawTutor(QPainter& p) {
    DrawOrbits(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRectF(0, 22, 14, 10));
    p.setPen(QPen(QColor(255, 255, 255), 1));
    for (int y = 25; y <= 29; y += 2) p.drawLine(2, y, 11, y);
}

} // namespace

QPixmap ProgramPixmap(Program which, int size) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        switch (which) {
        case Program::Tavrix32:
            DrawTavrix(p);
            break;
        case Program::Dirago32:
            DrawDirago(p);
            break;
        case Program::Orvane32:
            DrawOrbits(p);
            break;
        case Program::OTutor32:
            DrawTutor(p);
            break;
        case Program::None:
            p.fillRect(0, 0, 32, 32, QColor(192, 192, 192));
            break;
        }
    }
    if (size != 32) img = img.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(img);
}

QIcon ProgramIcon(Program which) {
    QIcon icon;
    icon.addPixmap(ProgramPixmap(which, 16));
    icon.addPixmap(ProgramPixmap(which, 32));
    icon.addPixmap(ProgramPixmap(which, 64));
    return icon;
}

} // namespace frame
