// The service bundles: the real ones of a running program and the test ones.
#include "platform/services.h"

#include <QApplication>

namespace plat {

// Both bundles fill s_ with plain pointers to services they hold themselves, so those pointers
// must not outlive the bundle. The dialogs take a function, so the active window is looked up at
// each call.
RealServices::RealServices()
    : dialogs_(std::make_unique<QtDialogs>([] { return QApplication::activeWindow(); })),
      help_(std::make_unique<HelpViewer>()), clock_(std::make_unique<SystemClock>()),
      random_(std::make_unique<Random>()), profile_(std::make_unique<ProfileEngine>()) {
    random_->SeedFrom(*clock_);
    s_.programFolder = ExecutableFolder();
    s_.dialogs = dialogs_.get();
    s_.help = help_.get();
    s_.clock = clock_.get();
    s_.random = random_.get();
    s_.profile = profile_.get();
}

RealServices::~RealServices() = default;

// Unlike the real bundle, this constructor does not seed random from the clock.
TestServices::TestServices(const QString& folder) {
    s_.programFolder = folder;
    s_.dialogs = &dialogs;
    s_.help = &help;
    s_.clock = &clock;
    s_.random = &random;
    s_.profile = &profile;
}

} // namespace plat
