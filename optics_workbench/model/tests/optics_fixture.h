// A fresh optics state for each test: scripted dialogs, a temporary program
// folder, and an Experimenter-sized blue surface.
#pragma once

#include "frame/state.h"
#include "optics/scene.h"
#include "optics/workbench.h"
#include "platform/process.h"
#include "platform/services.h"
#include "platform/surface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace optics::testing {

struct Bench {
    QTemporaryDir dir;
    plat::TestServices services{dir.path()};
    frame::FrameState fs;
    Workbench wb{fs};
    plat::Surface surface{512, 256, colors::Background};
    std::vector<bool> runButton; // every enabling of toolbar button 7

    Bench() {
        fs.services = services.get();
        wb.Links.DoEvents = [] {};
        wb.Links.SetPointer = [](plat::Pointer) {};
        wb.Links.SetRunButtonEnabled = [this](bool on) { runButton.push_back(on); };
        surface.Fill = plat::FillStyle::Solid;
        surface.FillColor = colors::TransparentFill;
        wb.ExperimenterSurface = &surface;
    }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    plat::ScriptedDialogs& Dialogs() { return services.dialogs; }
};

// An object from its vertices, with the derived fields of a drawn object.
inline OpticalObject Shape(std::initializer_list<std::pair<int, int>> pts, float index,
                           const QString& shape = QStringLiteral("Polygon")) {
    std::vector<SinglePoint> clicks;
    for (auto [x, y] : pts) clicks.push_back({float(x), float(y)});
    return MakeObject(clicks, index, shape);
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace optics::testing
