#include "optics/trace.h"

#include "frame/state.h"
#include "optics/expfile.h"
#include "optics/geometry.h"
#include "optics/raystep.h"
#include "optics/workbench.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/numbers.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/surface.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace optics {

namespace {

std::optional<int> wholeNumber(const QString& s, int lo, int hi) {
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!re.match(s).hasMatch()) return std::nullopt;
    const int v = s.toInt();
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

QString pointText(float x, float y) {
    return QStringLiteral("(") + plat::SingleText(x) + QStringLiteral(",") + plat::SingleText(y) +
           QStringLiteral(")");
}

} // namespace

QString TraceUsage() {
    return QStringLiteral(
        "usage: tavrix-trace FILE X1 Y1 X2 Y2 [N]\n"
        "  Runs a ray from (X1,Y1) towards (X2,Y2) through the experiment FILE for up to N\n"
        "  steps (1 to 32666, default 100) and prints the logged hit points, then \"left\"\n"
        "  or \"stopped\". Coordinates are whole pixels.\n");
}

std::optional<TraceRequest> ParseTraceArguments(const QStringList& args) {
    if (args.size() != 5 && args.size() != 6) return std::nullopt;
    TraceRequest r;
    r.file = args[0];
    if (r.file.isEmpty()) return std::nullopt;
    int* coords[] = {&r.x1, &r.y1, &r.x2, &r.y2};
    for (int i = 0; i < 4; ++i) {
        const auto v = wholeNumber(args[i + 1], INT16_MIN, INT16_MAX);
        if (!v) return std::nullopt;
        *coords[i] = *v;
    }
    if (args.size() == 6) {
        const auto n = wholeNumber(args[5], 1, kTraceMaxSteps);
        if (!n) return std::nullopt;
        r.steps = *n;
    }
    return r;
}

int RunTrace(const TraceRequest& request, QTextStream& out, QTextStream& err) {
    QTemporaryDir tempDir;
    if (!tempDir.isValid()) {
        err << "tavrix-trace: cannot make a temporary folder\n";
        return kTraceUsage;
    }
    // Description boxes and the clearing question are answered automatically:
    // an empty script answers OK, and No to a question.
    plat::ScriptedDialogs dialogs;
    plat::ProfileEngine profile;
    plat::RecordingHelp help;
    plat::ManualClock clock;
    plat::Random random(1);
    frame::FrameState fs;
    fs.services = plat::Services{
        QFileInfo(request.file).absolutePath(), &dialogs, &help, &clock, &random, &profile};
    Workbench wb(fs);
    wb.Links.DoEvents = [] {};
    wb.Links.SetPointer = [](plat::Pointer) {};

    if (!ReadExperimentFile(wb, request.file)) {
        err << CorruptFileMessage(request.file) << "\n";
        return kTraceCorrupt;
    }

    // The Experimenter's client area for the file's window size.
    const QSize client =
        ClientPixelSize(wb.Links.Experimenter.GetWidth(), wb.Links.Experimenter.GetHeight());
    plat::Surface surface(client.width(), client.height(), colors::Background);
    surface.Fill = plat::FillStyle::Solid;
    surface.FillColor = colors::TransparentFill;
    wb.ExperimenterSurface = &surface;
    RedrawScene(wb, surface, SceneKind::Experimenter);

    // The two ray clicks.
    wb.ExpState = 3;
    const float x1 = float(request.x1), y1 = float(request.y1);
    const float x2 = float(request.x2), y2 = float(request.y2);
    wb.ExpRay = RaySegment{x1, y1, 0, 0};
    surface.PSet(x1, y1, colors::Ray);
    wb.ExpRay.x2 = x2;
    wb.ExpRay.y2 = y2;
    if (EdgeCrossesObjects(wb, request.x1, request.y1, request.x2, request.y2, wb.ExpState, {}) !=
        kClear) {
        err << "The light ray may not intersect any OTHER OBJECT and also itself!!\n";
        return kTraceCrosses;
    }
    surface.Line(x1, y1, x2, y2, colors::Ray);

    // The run, logged as with Save Experiment Info on.
    const QString log = QDir(tempDir.path()).filePath(QStringLiteral("trace.exp"));
    wb.SaveExInfo = 1;
    wb.InfoFileName = log;
    wb.HitCount = 0;
    auto run = [&](const QString& key, const QString& value) {
        WriteKey(wb, kRunSection, key, value, log);
    };
    run(QStringLiteral("REM"),
        QStringLiteral(
            "******Everything below is information from the experiment. Do NOT modify."));
    run(QStringLiteral("NumberIterations"), QString::number(request.steps));
    run(QStringLiteral("InitialLightRayX1"), plat::SingleText(x1));
    run(QStringLiteral("InitialLightRayY1"), plat::SingleText(y1));
    run(QStringLiteral("InitialLightRayX2"), plat::SingleText(x2));
    run(QStringLiteral("InitialLightRayY2"), plat::SingleText(y2));
    run(QStringLiteral("RunError"), QStringLiteral("0"));
    run(QStringLiteral("Start"), pointText(x1, y1));

    bool left = false;
    for (int i = 1; i <= request.steps; ++i) {
        if (i % 240 == 0 &&
            wb.MsgBox(QStringLiteral("Do you want to clear the workspace of the red light rays?"),
                      plat::mb::YesNo | plat::mb::Question) == plat::mb::IdYes)
            RedrawScene(wb, surface, SceneKind::Experimenter);
        if (i % 120 == 0) {
            if (wb.ExpObjectCount > 0) wb.SetRunButtonEnabled(true);
            RedrawOutlines(wb, surface, SceneKind::Experimenter);
        }
        if (RayStep(wb, surface)) {
            run(QStringLiteral("NumberIterations"), QString::number(i));
            left = true;
            break;
        }
        wb.DoEvents();
    }

    for (int k = 1; k <= wb.HitCount; ++k) {
        const QString key = QStringLiteral("To") + QString::number(k);
        out << key << "=" << profile.GetString(kRunSection, key, QString(), log) << "\n";
    }
    out << (left ? "left" : "stopped") << "\n";
    out.flush();
    profile.Forget(log);
    return kTraceOk;
}

} // namespace optics
