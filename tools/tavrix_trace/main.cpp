// tavrix-trace FILE X1 Y1 X2 Y2 [N]: runs a ray through an experiment file and
// prints the logged hit points (for golden traces in the tests).
#include "optics/trace.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // Read the arguments before Qt sees them, and draw offscreen always.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // A private runtime folder, so that Qt does not warn on every run.
        const std::string dir = "/tmp/suite-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto request = optics::ParseTraceArguments(args);
    if (!request) {
        err << optics::TraceUsage();
        return optics::kTraceUsage;
    }
    int qargc = 1;
    QGuiApplication app(qargc, argv);
    return optics::RunTrace(*request, out, err);
}
