// The frame's records and its per-program state object.
#pragma once

#include "platform/process.h"
#include "platform/pump.h"
#include "platform/services.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace frame {

// The four programs that carry the frame.
enum class Program { None, Tavrix32, Dirago32, Orvane32, OTutor32 };

struct AppInfoRecord {
    QString Title;
    QString Subtitle;
    QString Author;
    QString Company;
    QString CompanyInfo;
    QString Notice;
    float VersionNumber = 0;
    QString VersionSuffix;
    QString Disclaimer;
};

// Request record of the extended message box.
struct MsgBoxExRequest {
    QString Prompt;
    QString Title;
    int16_t ShowInput = 0;
    QString InputText;
    int16_t ButtonCount = 0;
    QString Button1Caption;
    QString Button2Caption;
    QString Button3Caption;
    QString PasswordChar;
    int16_t ButtonPressed = 0;
};

// One per program, created by Main (or by a test) and handed to the forms.
struct FrameState {
    AppInfoRecord AppInfo;
    int16_t SplashMode = 0;
    QPointer<QWidget> OwnerForm;
    MsgBoxExRequest MsgBoxExArgs;
    int32_t ProgressTotal = 0;
    // The help file that F1 and the help commands open (full path).
    QString HelpFile;
    plat::Services services;

    // Which program this is (set by its InitAppInfo): chooses the icon and
    // whether UnscrambleFile shows a progress window.
    Program Which = Program::None;
    // The splash while it is up (frmAbout in splash mode), else null.
    QPointer<QWidget> Splash;
    // The progress window while a progress display runs (frmStatus), else null.
    QPointer<QWidget> StatusForm;
    // The one-copy lock, held for the life of the program once start-up took it.
    std::unique_ptr<plat::SingleInstance> InstanceLock;
    // Lets events run for about ms milliseconds; false when the program is
    // ending. The splash wait and WaitSeconds use it; tests replace it to
    // advance a manual clock instead of sleeping.
    std::function<bool(int ms)> WaitFor = [](int ms) { return plat::pump::WaitFor(ms); };
    // Called after each redraw of the progress bar with the count and the
    // per-cent text shown (tests watch the progress display through it).
    std::function<void(int32_t done, const QString& text)> ProgressDrawn;
};

} // namespace frame
