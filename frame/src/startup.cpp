// The start-up protocol every program's Main follows.
#include "frame/startup.h"

#include "frame/about.h"
#include "frame/appinfo.h"
#include "frame/msgboxex.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace frame {

namespace {

// Seconds since this process started (the kernel's start time has a
// resolution of one clock tick, 10 ms).
double SecondsSinceProcessStart() {
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    if (close < 0) return -1;
    // Fields after the command name start with field 3; the start time is field 22.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double startTicks = fields[19].toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK));
}

// With SUITE_STARTUP_TRACE=path set, start-up appends one line per milestone:
// "<program> <event> <ms since process start> <monotonic seconds>".
void Trace(const char* event) {
    static const QByteArray path = qgetenv("SUITE_STARTUP_TRACE");
    if (path.isEmpty()) return;
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    const double mono =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const QString line = QString("%1 %2 %3 %4\n")
                             .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                             .arg(event)
                             .arg(SecondsSinceProcessStart() * 1000.0, 0, 'f', 1)
                             .arg(mono, 0, 'f', 4);
    f.write(line.toUtf8());
}

// Without a window manager a window shown later would cover the splash:
// while the splash is up, raise it again after any other window shows.
class SplashKeeper : public QObject {
public:
    explicit SplashKeeper(FrameState& fs) : fs_(fs) { qApp->installEventFilter(this); }
    ~SplashKeeper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (fs_.SplashMode != 1 || !fs_.Splash) return false;
        if (e->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(obj);
            if (w && w->isWindow() && w != fs_.Splash.data()) {
                QPointer<QWidget> splash = fs_.Splash;
                QTimer::singleShot(0, splash, [splash] {
                    if (splash) splash->raise();
                });
            }
        } else if (e->type() == QEvent::Expose) {
            // The other window is now mapped: put the splash back on top.
            auto* win = qobject_cast<QWindow*>(obj);
            if (win && win->isExposed() && win != fs_.Splash->windowHandle()) fs_.Splash->raise();
        }
        return false;
    }

private:
    FrameState& fs_;
};

double Now(const FrameState& fs) {
    return fs.services.clock ? fs.services.clock->MonotonicSeconds() : 0.0;
}

} // namespace

void InstallFrameDialogs(FrameState& fs) {
    if (auto* real = dynamic_cast<plat::QtDialogs*>(fs.services.dialogs)) {
        real->extendedBox = [&fs](const plat::ExtendedBoxRequest& r) {
            return RunMsgBoxEx(r, ProgramIcon(fs.Which), fs.OwnerForm.data());
        };
    }
}

void PrepareProcess() {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_FONT_DPI", "96", 1);
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
}

void EndProgram(int status) {
    plat::pump::RequestQuit();
    QCoreApplication::exit(status);
}

bool CommandLineHas(const QStringList& args, const QString& word) {
    return args.join(' ').contains(word, Qt::CaseSensitive);
}

std::optional<int> RunStartup(FrameState& fs, const StartupHooks& hooks) {
    InstallFrameDialogs(fs);
    plat::KeepFocusAfterModalDialogs();

    // 1. One running copy: a second one ends at once, silently.
    auto lock = std::make_unique<plat::SingleInstance>(hooks.lockName);
    if (!lock->IsFirst()) return 0;
    fs.InstanceLock = std::move(lock);

    // 2, 3.
    plat::SetScreenPointer(plat::Pointer::Hourglass);
    if (hooks.initAppInfo) hooks.initAppInfo(fs);

    // 4. Never from the root folder.
    if (plat::IsRootFolder(fs.services.programFolder)) {
        const QString& title = fs.AppInfo.Title;
        if (fs.services.dialogs)
            fs.services.dialogs->MsgBox(title + " cannot be located in the root directory!!",
                                        plat::mb::SystemModal | plat::mb::Exclamation, title);
        plat::SetScreenPointer(plat::Pointer::Default);
        return 1;
    }

    // 5, 6. The splash, on screen before the program's own steps begin.
    fs.SplashMode = 1;
    SplashKeeper keeper(fs);
    QPointer<frmAbout> splash;
    double shownAt = Now(fs);
    if (!hooks.skipSplash) {
        splash = new frmAbout(fs);
        fs.Splash = splash.data();
        plat::pump::WaitUntil(
            [&] {
                QWindow* w = splash ? splash->windowHandle() : nullptr;
                return !splash || (w && w->isExposed());
            },
            1000);
        if (splash) splash->repaint();
        Trace("splash-shown");
        if (hooks.splashShown && splash) hooks.splashShown(fs, *splash);
        shownAt = Now(fs);
    }

    // 7. The program's own steps.
    const bool goOn = hooks.afterSplash ? hooks.afterSplash(fs) : true;

    // 8. The splash stays up at least SplashSeconds in all.
    if (!hooks.skipSplash && goOn && fs.WaitFor) {
        for (;;) {
            const double left = SplashSeconds - (Now(fs) - shownAt);
            if (left <= 0 || plat::pump::QuitRequested()) break;
            if (!fs.WaitFor(static_cast<int>(std::ceil(left * 1000.0)))) break;
        }
    }

    // 9.
    if (splash) {
        splash->hide();
        delete splash.data();
        Trace("splash-closed");
    }
    fs.Splash = nullptr;
    fs.SplashMode = 0;
    if (hooks.splashClosed) hooks.splashClosed(fs);
    plat::SetScreenPointer(plat::Pointer::Default);
    if (!goOn || plat::pump::QuitRequested()) return 0;

    // 10.
    if (hooks.closing) hooks.closing(fs);
    Trace("startup-done");
    return std::nullopt;
}

} // namespace frame
