// Dirago32's start-up and its main form Dirago.
#include "dirago.h"

#include "frame/about.h"
#include "frame/appinfo.h"
#include "platform/process.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>

namespace dirago {

DiragoState::DiragoState(frame::FrameState& fs) : frame(fs) {}
DiragoState::~DiragoState() = default;

Dirago::Dirago(DiragoState& st) : st_(st) {
    setObjectName("Dirago");
    setWindowTitle("Dirago for Windows");
    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(QGuiApplication::palette().color(QPalette::Dark));
    setCentralWidget(mdiArea);

    mnuDirago = menuBar()->addMenu("&Dirago");
    mnuDirago->setObjectName("mnuDirago");
    // New Application, Tutorial, the vector operations and Options join here.
    mnuDiragoExit = mnuDirago->addAction("&Exit");
    mnuDiragoExit->setObjectName("mnuDiragoExit");
    mnuDiragoExit->setShortcut(QKeySequence("Ctrl+Q"));
    connect(mnuDiragoExit, &QAction::triggered, this, &Dirago::mnuDiragoExit_Click);

    mnuHelp = menuBar()->addMenu("&Help");
    mnuHelp->setObjectName("mnuHelp");
    // Contents, Search, How to Use Help and the Vector Tutorial join here.
    mnuHelpAbout = mnuHelp->addAction("&About...");
    mnuHelpAbout->setObjectName("mnuHelpAbout");
    connect(mnuHelpAbout, &QAction::triggered, this, &Dirago::mnuHelpAbout_Click);
    Form_Load();
}

Dirago::~Dirago() {
    if (st_.frame.OwnerForm == this) st_.frame.OwnerForm = nullptr;
}

void Dirago::Form_Load() {
    setWindowIcon(frame::ProgramIcon(frame::Program::Dirago32));
    // The whole screen, maximised.
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    setCursor(Qt::WaitCursor);
    showMaximized();
    // The status bar is laid out here once it exists.
    st_.frame.OwnerForm = this;
}

void Dirago::Form_Unload() {
    st_.frame.OwnerForm = nullptr;
    frame::EndProgram(0);
}

void Dirago::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void Dirago::mnuDiragoExit_Click() {
    frame::EndProgram(0);
}

void Dirago::mnuHelpAbout_Click() {
    // The status text "Shows the About Box." goes here once the status bar exists.
    frame::ShowAboutBox(st_.frame, this);
}

void DiragoDialogHost::FocusMainForm() {
    if (st_.mainForm) st_.mainForm->activateWindow();
}

void DiragoDialogHost::StoreButtonInViewPointData(int16_t button) {
    st_.ViewPointData = QVector<QVariant>{QVariant(int(button))};
}

frame::StartupHooks MakeStartupHooks(DiragoState& st) {
    frame::StartupHooks h;
    h.lockName = "Dirago32";
    h.initAppInfo = frame::InitAppInfoDirago32;
    h.afterSplash = [&st](frame::FrameState& fs) {
        fs.HelpFile = plat::InFolder(fs.services.programFolder, "DIRAGO.HLP");
        st.WaitState = 0;
        st.mainForm = std::make_unique<Dirago>(st);
        // Then: the hidden forms PMenu and Bitmaps, the application list,
        // factory colours, vector classes, tutorial list and the settings.
        return true;
    };
    h.splashClosed = [&st](frame::FrameState&) {
        if (st.mainForm) st.mainForm->unsetCursor();
    };
    return h;
}

std::optional<int> Main(DiragoState& st) {
    return frame::RunStartup(st.frame, MakeStartupHooks(st));
}

} // namespace dirago
