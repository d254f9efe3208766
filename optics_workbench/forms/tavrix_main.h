// The optics program's start-up: its state objects, its main window and Main.
#pragma once

#include "frame/state.h"
#include "optics/workbench.h"
#include "tavrix.h"

#include <QString>
#include <memory>
#include <optional>

namespace optics {

class TavrixProgram {
public:
    // lockName: the one-copy lock (tests give each program its own).
    explicit TavrixProgram(const plat::Services& services,
                           const QString& lockName = QStringLiteral("Tavrix32"));
    ~TavrixProgram();
    TavrixProgram(const TavrixProgram&) = delete;
    TavrixProgram& operator=(const TavrixProgram&) = delete;

    frame::FrameState fs;
    Workbench wb;
    std::unique_ptr<Tavrix> MainForm;

    // The start-up: the frame's protocol with the optics steps (settings,
    // main window, help file; after the splash the welcome timer). Empty when
    // the program is up and the event loop should run; otherwise the exit
    // status to end with.
    std::optional<int> Main();

private:
    // The work windows hand their commands to the main window here.
    void ConnectCommands();
    QString lockName_;
};

} // namespace optics
