// frmStatus, the progress window, and BeginProgress, UpdateProgress, EndProgress.
#include "frame/progress.h"

#include "frame/appinfo.h"
#include "frame/window.h"
#include "platform/numbers.h"

#include <QCloseEvent>

namespace frame {

namespace {
constexpr QRgb BarBlue = plat::RGB(0, 0, 128);
constexpr QRgb BarWhite = plat::RGB(255, 255, 255);

plat::PlainLabel* MakeLabel(QWidget* parent, const char* name, const QString& text,
                            bool bold = false) {
    auto* l = new plat::PlainLabel(text, parent);
    l->setObjectName(name);
    l->setFont(FormFont(bold));
    l->setAutoFillBackground(false);
    return l;
}
} // namespace

frmStatus::frmStatus(FrameState& fs)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), fs_(fs) {
    setObjectName("frmStatus");
    setFont(FormFont());
    picAppIcon = new QLabel(this);
    picAppIcon->setObjectName("picAppIcon");
    lblAppName = MakeLabel(this, "lblAppName", "Application Name", true);
    lblVersion = MakeLabel(this, "lblVersion", "Version");
    lblAuthor = MakeLabel(this, "lblAuthor", "Author");
    lblDisclaimer = MakeLabel(this, "lblDisclaimer", "Disclaimer");
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus = MakeLabel(this, "lblStatus", "Loading... Please Wait.", true);
    picStatus = new plat::SurfaceWidget(this, BarWhite);
    picStatus->setObjectName("picStatus");
    QFont barFont = FormFont();
    barFont.setStyleStrategy(QFont::NoAntialias);
    picStatus->surface().SetFont(barFont);

    picAppIcon->setGeometry(TwipsToPixels(300), TwipsToPixels(300), 32, 32);
    PlaceTwips(lblAppName, 900, 300, 4200, 220);
    PlaceTwips(lblVersion, 900, 530, 4200, 204);
    PlaceTwips(lblAuthor, 300, 800, 4800, 204);
    PlaceTwips(lblDisclaimer, 300, 1100, 4800, 800);
    PlaceTwips(lblStatus, 300, 2000, 4800, 240);
    PlaceTwips(picStatus, 300, 2200, 4800, 300);
    picStatus->surface().Resize(picStatus->width(), picStatus->height());
    setFixedSize(TwipsToPixels(5412), TwipsToPixels(2808));

    Timer1.setSingleShot(true);
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &frmStatus::Timer1_Timer);
    Form_Load();
}

frmStatus::~frmStatus() = default;

void frmStatus::Form_Load() {
    setWindowIcon(ProgramIcon(fs_.Which));
    picAppIcon->setPixmap(ProgramPixmap(fs_.Which, 32));
    CenterForm(this);
    const AppInfoRecord& a = fs_.AppInfo;
    lblAppName->setText(a.Title);
    lblVersion->setText(VersionLine(a));
    lblAuthor->setText(AuthorLine(a));
    setWindowTitle(a.Title);
    lblDisclaimer->setText(a.Disclaimer);
    show();
    previousOwner_ = SetWindowOwner(this, fs_.OwnerForm.data());
    Timer1.start();
}

void frmStatus::Form_Unload() {
    SetWindowOwner(this, previousOwner_);
}

void frmStatus::Timer1_Timer() {
    Timer1.stop();
    repaint();
}

void frmStatus::closeEvent(QCloseEvent* e) {
    // No control box: only EndProgress takes the window down.
    e->ignore();
}

QString ProgressText(int32_t done, int32_t total) {
    if (total == 0) return "0%";
    const int32_t p = plat::RoundClampInt32(double(done) / double(total) * 100.0);
    return p < 101 ? QString::number(p) + "%" : QString("100%");
}

void BeginProgress(FrameState& fs, const QString& statusText, int32_t total) {
    auto* form = qobject_cast<frmStatus*>(fs.StatusForm.data());
    if (!form) {
        form = new frmStatus(fs);
        fs.StatusForm = form;
    } else {
        form->show();
    }
    form->lblStatus->setText(statusText);
    form->repaint();
    fs.ProgressTotal = total;
    UpdateProgress(fs, 0);
}

void UpdateProgress(FrameState& fs, int32_t done) {
    auto* form = qobject_cast<frmStatus*>(fs.StatusForm.data());
    if (!form) return;
    plat::Surface& s = form->picStatus->surface();
    s.SetScaleMode(plat::ScaleMode::Pixels);
    s.ForeColor = BarBlue;
    s.SetBackColor(BarWhite); // clears the box
    const QString text = ProgressText(done, fs.ProgressTotal);

    // The per-cent text, centred.
    const int tw = plat::RoundClampInt16(s.TextWidth(text));
    const int th = plat::RoundClampInt16(s.TextHeight(text));
    const int x = plat::RoundClampInt16(s.ScaleWidth() / 2 - tw / 2.0);
    const int y = plat::RoundClampInt16(s.ScaleHeight() / 2 - th / 2.0);
    s.Mode = plat::DrawMode::Copy;
    s.BoxFilled(x, y, x + tw - 1, y + th - 1, s.BackColor());
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(text);

    // The bar in not-XOR: white turns dark blue and the dark-blue text white.
    if (fs.ProgressTotal != 0 && double(done) / fs.ProgressTotal > 0) {
        const double fraction = double(done) / fs.ProgressTotal;
        s.Mode = plat::DrawMode::NotXor;
        s.BoxFilled(0, 0, s.ScaleWidth() * fraction - 1, s.ScaleHeight() - 1, s.ForeColor);
    }
    s.Mode = plat::DrawMode::Copy;
    form->picStatus->Refresh();
    if (fs.ProgressDrawn) fs.ProgressDrawn(done, text);
}

void EndProgress(FrameState& fs) {
    UpdateProgress(fs, fs.ProgressTotal);
    if (auto* form = qobject_cast<frmStatus*>(fs.StatusForm.data())) {
        form->Form_Unload();
        form->hide();
        delete form;
    }
    fs.StatusForm = nullptr;
    fs.ProgressTotal = 0;
}

} // namespace frame
