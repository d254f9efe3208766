// Tavrix32, the optics workbench.
#include "frame/startup.h"
#include "tavrix_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    frame::PrepareProcess();
    QApplication app(argc, argv);
    plat::RealServices services;
    optics::TavrixProgram program(services.get());
    if (const std::optional<int> status = program.Main()) return *status;
    return app.exec();
}
