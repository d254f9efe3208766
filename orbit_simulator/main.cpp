// Orvane32, the planetary orbit simulator.
#include "orvanesys.h"

#include <QApplication>

int main(int argc, char** argv) {
    frame::PrepareProcess();
    QApplication app(argc, argv);
    plat::RealServices services;
    frame::FrameState fs;
    fs.services = services.get();
    orvane::OrvaneState st(fs, QCoreApplication::arguments().mid(1));
    if (auto status = orvane::Main(st)) return *status;
    return app.exec();
}
