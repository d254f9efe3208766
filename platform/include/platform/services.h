// The platform services one program uses, bundled so that a test can inject
// its own folder, dialogs, help and clock.
#pragma once

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/process.h"
#include "platform/profile.h"

#include <QString>
#include <memory>

namespace plat {

struct Services {
    QString programFolder;
    Dialogs* dialogs = nullptr;
    HelpService* help = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    ProfileEngine* profile = nullptr;
};

// Real services for a running program: the executable's folder, Qt dialogs,
// the help viewer, the system clock, random numbers seeded from it.
class RealServices {
public:
    RealServices();
    ~RealServices();
    Services& get() { return s_; }

private:
    Services s_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<HelpViewer> help_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<ProfileEngine> profile_;
};

// Test services: a given folder, scripted dialogs, recorded help, a manual clock.
class TestServices {
public:
    explicit TestServices(const QString& folder);
    Services& get() { return s_; }
    ScriptedDialogs dialogs;
    RecordingHelp help;
    ManualClock clock;
    Random random{1};
    ProfileEngine profile;

private:
    Services s_;
};

} // namespace plat
