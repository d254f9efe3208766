// The start-up protocol that every program's Main follows.
#pragma once

#include "frame/state.h"

#include <QString>
#include <functional>
#include <optional>

namespace frame {

class frmAbout;

// The per-program places of the protocol.
struct StartupHooks {
    // Name of the one-copy lock (one running copy per program and user).
    QString lockName;
    // Fills AppInfo (step 3).
    std::function<void(FrameState&)> initAppInfo;
    // No splash and no wait (the orbit simulator started with "/TUTORIAL").
    bool skipSplash = false;
    // Right after the splash is on screen, before its time is noted
    // (the tutorial appends " Tutorial" to the name line here).
    std::function<void(FrameState&, frmAbout& splash)> splashShown;
    // The program's own steps, in its own order: help file, settings, lists,
    // the main form. False ends the program (exit status 0).
    std::function<bool(FrameState&)> afterSplash;
    // After the splash is taken down and SplashMode is 0, before the screen
    // pointer goes back to the default (the vector program resets its main
    // form's pointer here).
    std::function<void(FrameState&)> splashClosed;
    // Closing steps, for example starting a timer of the main form.
    std::function<void(FrameState&)> closing;
};

// The splash stays up at least this long.
constexpr double SplashSeconds = 1.2;

// Runs the protocol with fs.services. Empty when the program is up and
// main() should run the event loop; otherwise the exit status to end with
// at once (0 for a second copy, 1 for the root-folder refusal).
std::optional<int> RunStartup(FrameState& fs, const StartupHooks& hooks);

// Installs the frame's forms behind the real dialogs (frmMsgBoxEx as the
// extended box); does nothing for scripted dialogs. RunStartup calls it.
void InstallFrameDialogs(FrameState& fs);

// Call first in main(), before the QApplication exists: one logical pixel is
// one screen pixel (15 twips), whatever the desktop's scaling.
void PrepareProcess();

// Ends the program at once: every wait returns, the event loop ends with
// the status, nothing is asked.
void EndProgram(int status = 0);

// True when the command line holds the word (case counts) anywhere.
bool CommandLineHas(const QStringList& args, const QString& word);

} // namespace frame
