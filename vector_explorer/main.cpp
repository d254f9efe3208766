// Dirago32, the vector explorer.
#include "dirago.h"

#include <QApplication>

int main(int argc, char** argv) {
    frame::PrepareProcess();
    QApplication app(argc, argv);
    plat::RealServices services;
    frame::FrameState fs;
    fs.services = services.get();
    dirago::DiragoState st(fs);
    if (auto status = dirago::Main(st)) return *status;
    return app.exec();
}
