// frmAbout: the about box, and the start-up splash while SplashMode is 1.
#include "frame/about.h"

#include "frame/appinfo.h"
#include "frame/window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace frame {

namespace {
constexpr int FormWidthTwips = 5796;
constexpr int LabelGapTwips = 100; // between the name line and the OK button
constexpr int OkLeft = 4300, NameWidth = 4600, LineWidth = 5200, AuthorTop = 900;

int TextWidthTwips(const QWidget* w, const QString& text) {
    return PixelsToTwips(QFontMetrics(w->font()).horizontalAdvance(text) + 2);
}
} // namespace

frmAbout::frmAbout(FrameState& fs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), fs_(fs) {
    setObjectName("frmAbout");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(FormFont());
    picAppIcon = new QLabel(this);
    picAppIcon->setObjectName("picAppIcon");
    lblAppName = new plat::PlainLabel("Application Name", this);
    lblAppName->setObjectName("lblAppName");
    lblAppName->setFont(FormFont(true));
    lblVersion = new plat::PlainLabel("Version", this);
    lblVersion->setObjectName("lblVersion");
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    lblAuthor = new plat::PlainLabel("Author", this);
    lblAuthor->setObjectName("lblAuthor");
    lblCompany = new plat::PlainLabel("Company", this);
    lblCompany->setObjectName("lblCompany");
    lblCompanyInfo = new plat::PlainLabel("Company Info", this);
    lblCompanyInfo->setObjectName("lblCompanyInfo");
    lblDisclaimer = new plat::PlainLabel("Disclaimer", this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picTestScreen = new QWidget(this);
    picTestScreen->setObjectName("picTestScreen");
    for (QLabel* l : {lblAppName, lblVersion, lblAuthor, lblCompany, lblCompanyInfo, lblDisclaimer})
        l->setAutoFillBackground(false);
    HideControl(lblCompany);
    HideControl(lblCompanyInfo);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    Form_Load();
}

void frmAbout::Form_Load() {
    const AppInfoRecord& a = fs_.AppInfo;
    splash_ = fs_.SplashMode == 1;

    lblAppName->setText(AppNameLine(a));
    lblVersion->setText(VersionLine(a));
    lblAuthor->setText(AuthorLine(a));
    setWindowTitle(AboutCaption(a));
    lblDisclaimer->setText(a.Disclaimer);

    int shownLines = 0;
    if (!a.Company.isEmpty()) {
        disclaimerTop_ += 200;
        Line1.Y1 += 200, Line1.Y2 += 200;
        companyTop_ = AuthorTop + 300;
        lblCompany->setText("Distributed by " + a.Company);
        ShowControl(lblCompany);
        companyInfoTop_ = companyTop_ + 200;
        ++shownLines;
    } else {
        companyInfoTop_ = AuthorTop + 300;
    }
    if (!a.CompanyInfo.isEmpty()) {
        disclaimerTop_ += 200;
        Line1.Y1 += 200, Line1.Y2 += 200;
        lblCompanyInfo->setText(a.CompanyInfo);
        companyInfoLeft_ = 500;
        companyInfoWidth_ -= 200;
        ShowControl(lblCompanyInfo);
        ++shownLines;
    }
    Line1.Visible = false;
    clientHeightTwips_ = 2300 + 200 * shownLines;

    picAppIcon->setPixmap(ProgramPixmap(fs_.Which, 32));
    picAppIcon->setGeometry(TwipsToPixels(300), TwipsToPixels(300), 32, 32);
    PlaceTwips(picTestScreen, 50, 50, 12, 12);
    resize(TwipsToPixels(FormWidthTwips), TwipsToPixels(3060));
    SetClientHeight(this, static_cast<int16_t>(clientHeightTwips_));
    PlaceControls();

    setWindowIcon(ProgramIcon(fs_.Which));
    CenterForm(this);

    if (splash_) {
        // No caption and no control box: no title bar at all.
        setWindowTitle(QString());
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        HideControl(cmdOK);
        PlaceControls();
        MakeTopmost(this);
        setModal(false);
        show();
        CenterForm(this);
        repaint();
    } else {
        ShowControl(cmdOK);
    }
}

void frmAbout::PlaceControls() {
    // Our font is wider than the one the design was made for: widen the box
    // where a line would otherwise be cut (in the about box the name line
    // must also clear the OK button).
    const int nameRoom = splash_ ? NameWidth : OkLeft - 900 - LabelGapTwips;
    int extra = std::max(0, TextWidthTwips(lblAppName, lblAppName->text()) - nameRoom);
    extra = std::max(extra, TextWidthTwips(lblVersion, lblVersion->text()) - nameRoom);
    extra = std::max(extra, TextWidthTwips(lblAuthor, lblAuthor->text()) - LineWidth);
    if (!lblCompany->isHidden())
        extra = std::max(extra, TextWidthTwips(lblCompany, lblCompany->text()) - LineWidth);
    if (!lblCompanyInfo->isHidden())
        extra = std::max(extra, TextWidthTwips(lblCompanyInfo, lblCompanyInfo->text()) -
                                    companyInfoWidth_);
    extra = (extra + 59) / 60 * 60; // whole pixels, a little spare
    Line1.X2 = 5500 + extra;

    PlaceTwips(lblAppName, 900, 300, NameWidth + extra, 220);
    PlaceTwips(lblVersion, 900, 530, NameWidth + extra, 200);
    PlaceTwips(cmdOK, OkLeft + extra, 200, 1200, 360);
    PlaceTwips(lblAuthor, 300, AuthorTop, LineWidth + extra, 200);
    PlaceTwips(lblCompany, 300, companyTop_, LineWidth + extra, 200);
    PlaceTwips(lblCompanyInfo, companyInfoLeft_, companyInfoTop_, companyInfoWidth_ + extra, 200);
    PlaceTwips(lblDisclaimer, 300, disclaimerTop_, LineWidth + extra, 630);
    lblAppName->raise();
    setFixedSize(TwipsToPixels(FormWidthTwips + extra), height());
}

void frmAbout::FitLines() {
    PlaceControls();
    CenterForm(this);
    repaint();
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmAbout::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    if (splash_) {
        // Without a title bar the box keeps its raised dialog border.
        const int r = width() - 1, b = height() - 1;
        p.setPen(QColor(64, 64, 64));
        p.drawLine(0, b, r, b);
        p.drawLine(r, 0, r, b);
        p.setPen(Qt::white);
        p.drawLine(1, 1, r - 1, 1);
        p.drawLine(1, 1, 1, b - 1);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(1, b - 1, r - 1, b - 1);
        p.drawLine(r - 1, 1, r - 1, b - 1);
    }
    if (!Line1.Visible) return;
    const int x1 = TwipsToPixels(Line1.X1), x2 = TwipsToPixels(Line1.X2);
    const int y = TwipsToPixels(Line1.Y1);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(x1, y, x2, y);
    // Etched look: a white line one pixel below.
    p.setPen(Qt::white);
    p.drawLine(x1, y + 1, x2, y + 1);
}

void ShowAboutBox(FrameState& fs, QWidget* parent) {
    frmAbout box(fs, parent ? parent : fs.OwnerForm.data());
    box.exec();
}

} // namespace frame
