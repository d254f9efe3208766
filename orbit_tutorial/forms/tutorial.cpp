// OTutor32's start-up and its form Tutorial.
#include "tutorial.h"

#include "frame/about.h"
#include "frame/appinfo.h"
#include "frame/window.h"
#include "platform/process.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace otutor {

TutorState::TutorState(frame::FrameState& fs) : frame(fs) {}
TutorState::~TutorState() = default;

Tutorial::Tutorial(TutorState& st)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), st_(st) {
    setObjectName("Tutorial");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    QFont buttonFont = frame::FormFont();
    buttonFont.setPixelSize(10);
    cmdAbout = new QPushButton("&About...", this);
    cmdAbout->setObjectName("cmdAbout");
    cmdExitTutorial = new QPushButton("E&xit Tutorial", this);
    cmdExitTutorial->setObjectName("cmdExitTutorial");
    for (QPushButton* b : {cmdAbout, cmdExitTutorial}) {
        b->setFont(buttonFont);
        b->hide();
    }
    connect(cmdAbout, &QPushButton::clicked, this, &Tutorial::cmdAbout_Click);
    connect(cmdExitTutorial, &QPushButton::clicked, this, &Tutorial::cmdExitTutorial_Click);
    Form_Load();
}

Tutorial::~Tutorial() = default;

void Tutorial::Form_Load() {
    setWindowIcon(frame::ProgramIcon(frame::Program::OTutor32));
    // The link to the simulator is made here later.
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
    showMaximized();
    // The 9600 x 7200 twip design area, centred in the window.
    const double dx = (frame::PixelsToTwips(width()) - 9600) / 2.0;
    const int dy = (frame::PixelsToTwips(height()) - 7200) / 2;
    frame::PlaceTwips(cmdAbout, int(2700 + dx), 5500 + dy, 1800, 500);
    frame::PlaceTwips(cmdExitTutorial, int(3800 + dx), 6200 + dy, 1800, 500);
    cmdAbout->show();
    cmdExitTutorial->show();
    st_.frame.OwnerForm = this;
}

void Tutorial::Form_Unload() {
    st_.frame.OwnerForm = nullptr;
    frame::EndProgram(0);
}

void Tutorial::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void Tutorial::cmdAbout_Click() {
    frame::ShowAboutBox(st_.frame, this);
}

void Tutorial::cmdExitTutorial_Click() {
    // The question whether to close the simulator too comes with the link.
    frame::EndProgram(0);
}

frame::StartupHooks MakeStartupHooks(TutorState& st) {
    frame::StartupHooks h;
    h.lockName = "OTutor32";
    h.initAppInfo = frame::InitAppInfoOTutor32;
    // The splash's name line carries the word twice: once from Subtitle.
    h.splashShown = [](frame::FrameState&, frame::frmAbout& splash) {
        splash.lblAppName->setText(splash.lblAppName->text() + " Tutorial");
        splash.FitLines();
    };
    h.afterSplash = [&st](frame::FrameState& fs) {
        fs.HelpFile = plat::InFolder(fs.services.programFolder, "ORVANESYS.HLP");
        st.mainForm = std::make_unique<Tutorial>(st);
        return true;
    };
    return h;
}

std::optional<int> Main(TutorState& st) {
    return frame::RunStartup(st.frame, MakeStartupHooks(st));
}

} // namespace otutor
