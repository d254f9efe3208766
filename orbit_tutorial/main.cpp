// OTutor32, the planetary orbit tutorial.
#include "tutorial.h"

#include <QApplication>

int main(int argc, char** argv) {
    frame::PrepareProcess();
    QApplication app(argc, argv);
    plat::RealServices services;
    frame::FrameState fs;
    fs.services = services.get();
    otutor::TutorState st(fs);
    if (auto status = otutor::Main(st)) return *status;
    return app.exec();
}
