#include "optics/expfile.h"

#include "frame/msgboxex.h"
#include "frame/state.h"
#include "optics/workbench.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/profile.h"

#include <functional>

namespace optics {

namespace {

const QString kGameSupportTitle = QStringLiteral("Tavrix for Windows - Add Game Support");

QString objectSection(int i) {
    return QStringLiteral("Object") + QString::number(i);
}
QString xKey(int k) {
    return QStringLiteral("X(") + QString::number(k) + QStringLiteral(")");
}
QString yKey(int k) {
    return QStringLiteral("Y(") + QString::number(k) + QStringLiteral(")");
}

bool inRange(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Integer keys: the leading integer of the value, def when the key is missing.
int32_t readInt(Workbench& wb, const QString& section, const QString& key, int32_t def,
                const QString& path) {
    plat::ProfileEngine* p = wb.Frame.services.profile;
    return p ? p->GetInt(section, key, def, path) : def;
}

// Window sizes: any size the program writes, from 1 twip up.
constexpr int32_t kMinWindowTwips = 1;
// Indexes of refraction the drawing prompt and the index commands accept.
constexpr float kMaxIndex = 32767;
// Vertex coordinates and centres: the 16-bit range, 32767 being "missing".
constexpr int32_t kMinCoordinate = -32768, kMaxCoordinate = 32766, kMissingCoordinate = 32767;

// The main section's checks shared by both readers (signature, count, window
// size, main index). The index is handed back only when it passed.
bool readMainKeys(Workbench& wb, SceneKind kind, const QString& path, int indexBuffer) {
    if (ReadTextKey(wb, kMainSection, QStringLiteral("FileID"), QStringLiteral("Error"), path,
                    512) != FileSignature())
        return false;
    const int32_t n = readInt(wb, kMainSection, QStringLiteral("NumObjects"), 0, path);
    if (!inRange(n, 1, INT16_MAX)) return false;
    wb.ObjectCount(kind) = int16_t(n);
    WindowSizeLink& window =
        kind == SceneKind::Experimenter ? wb.Links.Experimenter : wb.Links.Game;
    const int32_t w = readInt(wb, kMainSection, QStringLiteral("WindowWidth"), 0, path);
    if (w < kMinWindowTwips) return false;
    window.ApplyWidth(float(w));
    const int32_t h = readInt(wb, kMainSection, QStringLiteral("WindowHeight"), 0, path);
    if (h < kMinWindowTwips) return false;
    window.ApplyHeight(float(h));
    const float index =
        float(plat::ReadDecimal(ReadTextKey(wb, kMainSection, QStringLiteral("MainRefractionIndex"),
                                            QStringLiteral("0"), path, indexBuffer)));
    // Checked before it is stored: a refused file leaves the index in use.
    if (!(index >= 1 && index <= kMaxIndex)) return false;
    (kind == SceneKind::Experimenter ? wb.ExpMainIndex : wb.GameMainIndex) = index;
    return true;
}

bool readObjects(Workbench& wb, SceneKind kind, const QString& path) {
    const int16_t count = wb.ObjectCount(kind);
    wb.ResetObjects(kind, count);
    for (int i = 1; i <= count; ++i) {
        OpticalObject& o = wb.Objects(kind)[i];
        const QString sec = objectSection(i);
        const int32_t n = readInt(wb, sec, QStringLiteral("NumVertices"), 0, path);
        if (!inRange(n, 2, MaxVertices)) return false;
        o.NumVertices = int16_t(n);
        const float index = float(plat::ReadDecimal(ReadTextKey(
            wb, sec, QStringLiteral("RefractionIndex"), QStringLiteral("0"), path, 64)));
        if ((index > 0 && index < 1) || index > kMaxIndex || std::isnan(index)) return false;
        o.RefractionIndex = index;
        const int32_t cx = readInt(wb, sec, QStringLiteral("CenterX"), kMissingCoordinate, path);
        if (!inRange(cx, kMinCoordinate, kMaxCoordinate)) return false;
        o.CenterX = float(cx);
        const int32_t cy = readInt(wb, sec, QStringLiteral("CenterY"), kMissingCoordinate, path);
        if (!inRange(cy, kMinCoordinate, kMaxCoordinate)) return false;
        o.CenterY = float(cy);
        const int32_t m = readInt(wb, sec, QStringLiteral("MaxWidth"), 0, path);
        if (!inRange(m, 1, INT16_MAX)) return false;
        o.MaxWidth = int16_t(m);
        const QString type =
            ReadTextKey(wb, sec, QStringLiteral("ObjectType"), QStringLiteral("Error"), path, 512);
        if (type.isEmpty() || type == QLatin1String("Error")) return false;
        o.ObjectType = type;
        for (int k = 1; k <= n; ++k) {
            const int32_t x = readInt(wb, sec, xKey(k), kMissingCoordinate, path);
            if (!inRange(x, kMinCoordinate, kMaxCoordinate)) return false;
            o.X[k] = int16_t(x);
            const int32_t y = readInt(wb, sec, yKey(k), kMissingCoordinate, path);
            if (!inRange(y, kMinCoordinate, kMaxCoordinate)) return false;
            o.Y[k] = int16_t(y);
        }
    }
    return true;
}

} // namespace

QString FileSignature() {
    QByteArray bytes("Tavrix for Windows");
    for (int c = 0xA0; c <= 0xBF; ++c) bytes.append(char(c));
    return plat::FromAnsi(bytes);
}

QString CorruptFileMessage(const QString& fileName) {
    return QStringLiteral("The file, ") + fileName +
           QStringLiteral(", is corrupt. Tavrix for Windows is unable to read it.");
}

std::optional<QString> CutBufferText(const QString& value, int bufferLength) {
    if (bufferLength < 1) return std::nullopt;
    // The buffer: the value (at most L - 1 characters), a NUL, then blanks.
    QString buffer = value.left(bufferLength - 1);
    buffer.append(QChar(0));
    buffer = buffer.leftJustified(bufferLength, QLatin1Char(' '), true);
    const qsizetype q = buffer.indexOf(QLatin1String("  "));
    if (q < 0) return std::nullopt;
    // Position p (from 1) of the two blanks is q + 1; the text is p - 2 characters.
    return q >= 1 ? buffer.left(q - 1) : QString();
}

QString ReadTextKey(Workbench& wb, const QString& section, const QString& key, const QString& def,
                    const QString& path, int bufferLength) {
    plat::ProfileEngine* p = wb.Frame.services.profile;
    const QString stored = p ? p->GetString(section, key, def, path, bufferLength) : def;
    auto cut = CutBufferText(stored, bufferLength);
    if (!cut) return def; // no cut position: the value counts as missing
    return *cut;
}

void WriteKey(Workbench& wb, const QString& section, const QString& key, const QString& value,
              const QString& path) {
    plat::ProfileEngine* p = wb.Frame.services.profile;
    if (!p) return;
    QString v = value;
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    p->WriteString(section, key, v, path);
}

void WriteExperimentFile(Workbench& wb, const QString& fileName) {
    auto main = [&](const QString& key, const QString& value) {
        WriteKey(wb, kMainSection, key, value, fileName);
    };
    main(QStringLiteral("FileID"), FileSignature());
    main(QStringLiteral("REM1"),
         QStringLiteral(
             "******Do not delete any lines in this Tavrix for Windows information file."));
    main(QStringLiteral("REM2"),
         QStringLiteral("******If you do so, be careful or you might make the file corrupt."));
    main(QStringLiteral("REM3"), QStringLiteral("******The Tavrix for Windows Help file has some "
                                                "information on editing this file."));
    main(QStringLiteral("NumObjects"), QString::number(wb.ExpObjectCount));
    main(QStringLiteral("WindowWidth"), plat::SingleText(wb.Links.Experimenter.GetWidth()));
    main(QStringLiteral("WindowHeight"), plat::SingleText(wb.Links.Experimenter.GetHeight()));
    main(QStringLiteral("MainRefractionIndex"), plat::SingleText(wb.ExpMainIndex));
    const QString description =
        frame::InputBoxEx(wb.Frame, QStringLiteral("Enter a description of this experiment:"),
                          QStringLiteral("Enter description:"), 1, QStringLiteral("Experiment1"), 1,
                          QStringLiteral("OK"), QString(), QString(), QString(), wb.MsgBoxExButton);
    main(QStringLiteral("ExDescription"), description);
    for (int i = 1; i <= wb.ExpObjectCount; ++i) {
        const OpticalObject* o = wb.Object(SceneKind::Experimenter, i);
        if (!o) break;
        const QString sec = objectSection(i);
        auto put = [&](const QString& key, const QString& value) {
            WriteKey(wb, sec, key, value, fileName);
        };
        put(QStringLiteral("NumVertices"), QString::number(o->NumVertices));
        put(QStringLiteral("RefractionIndex"), plat::SingleText(o->RefractionIndex));
        put(QStringLiteral("CenterX"), plat::SingleText(o->CenterX));
        put(QStringLiteral("CenterY"), plat::SingleText(o->CenterY));
        put(QStringLiteral("MaxWidth"), QString::number(o->MaxWidth));
        put(QStringLiteral("ObjectType"), o->ObjectType);
        for (int k = 1; k <= o->Vertices(); ++k) {
            put(xKey(k), QString::number(o->X[k]));
            put(yKey(k), QString::number(o->Y[k]));
        }
    }
}

bool WriteGameSupport(Workbench& wb, const QString& fileName) {
    // One question, asked again after the message while the value is invalid.
    auto ask = [&](const QString& prompt, const std::function<bool(double)>& invalid,
                   const QString& message) -> std::optional<double> {
        for (;;) {
            const QString text = frame::InputBoxEx(wb.Frame, prompt, kGameSupportTitle, 1,
                                                   QString(), 1, QStringLiteral("&OK"), QString(),
                                                   QString(), QString(), wb.MsgBoxExButton);
            if (wb.MsgBoxExButton == 0) return std::nullopt; // closed: the program ends
            const double v = plat::ReadDecimal(text);
            if (!invalid(v)) return v;
            wb.MsgBox(message, plat::mb::Exclamation, kTitle);
        }
    };
    auto put = [&](const QString& key, const QString& value) {
        WriteKey(wb, kMainSection, key, value, fileName);
    };
    const QString invalidEntry = QStringLiteral("Invalid Entry!!");

    auto v = ask(
        QStringLiteral("Enter the number of seconds (0-300) the player has to hit the "
                       "target before it moves (0 = no moving of the target):"),
        [](double x) { return x > 300 || x < 0; }, QStringLiteral("Invalid Number of Seconds!!"));
    if (!v) return false;
    put(QStringLiteral("TimerInterval"), plat::DoubleText(*v));
    v = ask(
        QStringLiteral("Enter the number of object boundaries the light ray has to hit before "
                       "hitting the target (4-50):"),
        [](double x) { return x > 100 || x < 4; }, invalidEntry);
    if (!v) return false;
    put(QStringLiteral("RequiredIterations"), plat::DoubleText(*v));
    v = ask(
        QStringLiteral("Enter the number of object boundaries the light ray can hit before it "
                       "fades away (6-72):"),
        [](double x) { return x > 72 || x < 6; }, invalidEntry);
    if (!v) return false;
    put(QStringLiteral("NumIterations"), plat::DoubleText(*v));
    const int allow = wb.MsgBox(QStringLiteral("Do you want to allow the player to change the "
                                               "refraction index of an object?"),
                                plat::mb::YesNo | plat::mb::Question, kGameSupportTitle);
    put(QStringLiteral("AllowSetRefractionIndex"),
        allow == plat::mb::IdYes ? QStringLiteral("1") : QStringLiteral("0"));
    v = ask(
        QStringLiteral("Enter the radius (in pixels) of the circular target (6-20):"),
        [](double x) { return x > 20 || x < 6; }, invalidEntry);
    if (!v) return false;
    put(QStringLiteral("TargetRadius"), plat::DoubleText(*v));
    const QString description = frame::InputBoxEx(
        wb.Frame, QStringLiteral("Enter a description of this game:"),
        QStringLiteral("Enter description:"), 1, QStringLiteral("Game Set #1: Level 1"), 1,
        QStringLiteral("OK"), QString(), QString(), QString(), wb.MsgBoxExButton);
    put(QStringLiteral("GameDescription"), description);
    wb.MsgBox(QStringLiteral("Game Support Added."), plat::mb::Information, kTitle);
    return true;
}

bool ReadExperimentFile(Workbench& wb, const QString& fileName) {
    if (!readMainKeys(wb, SceneKind::Experimenter, fileName, 512)) return false;
    const QString description = ReadTextKey(wb, kMainSection, QStringLiteral("ExDescription"),
                                            QStringLiteral("Error"), fileName, 512);
    if (description.isEmpty() || description == QLatin1String("Error"))
        wb.MsgBox(QStringLiteral("Tavrix for Windows was not able to retrieve the experiment "
                                 "description, but it will continue."),
                  plat::mb::Information, kTitle);
    else
        wb.MsgBox(QStringLiteral("Experiment Description: ") + QChar(u'\r') + description,
                  plat::mb::OkOnly, kTitle);
    return readObjects(wb, SceneKind::Experimenter, fileName);
}

bool ReadGameFile(Workbench& wb, const QString& fileName) {
    if (!readMainKeys(wb, SceneKind::Game, fileName, 64)) return false;
    const int32_t game = readInt(wb, kMainSection, QStringLiteral("Game"), 0, fileName);
    if (game != 0 && game != 1) {
        wb.MsgBox(QStringLiteral("Tavrix for Windows cannot find game support in the file you "
                                 "wanted to load. Load the file in the experimenter and then save "
                                 "it again. Answer 'yes' when you are asked if you want game "
                                 "support."),
                  plat::mb::Exclamation,
                  QStringLiteral("Tavrix for Windows - Game Support Not Found!!"));
        return false;
    }
    const int32_t timer = readInt(wb, kMainSection, QStringLiteral("TimerInterval"), 30, fileName);
    if (!inRange(timer, 0, 300)) return false;
    wb.TimerInterval = int16_t(timer);
    if (wb.Links.SetGameTimerInterval) wb.Links.SetGameTimerInterval(timer < 1 ? 0 : 1000);
    const int32_t required =
        readInt(wb, kMainSection, QStringLiteral("RequiredIterations"), 6, fileName);
    if (!inRange(required, 3, 100)) return false;
    wb.RequiredIterations = int16_t(required);
    const int32_t iterations =
        readInt(wb, kMainSection, QStringLiteral("NumIterations"), 24, fileName);
    if (!inRange(iterations, 6, 72)) return false;
    wb.NumIterations = int16_t(iterations);
    const int32_t allow =
        readInt(wb, kMainSection, QStringLiteral("AllowSetRefractionIndex"), 1, fileName);
    if (allow != 0 && allow != 1) return false;
    wb.AllowSetRefractionIndex = int16_t(allow);
    if (wb.Links.SetIndexMenusEnabled) wb.Links.SetIndexMenusEnabled(allow == 1);
    const int32_t radius = readInt(wb, kMainSection, QStringLiteral("TargetRadius"), 6, fileName);
    if (!inRange(radius, 6, 20)) return false;
    wb.TargetRadius = int16_t(radius);
    const QString description = ReadTextKey(wb, kMainSection, QStringLiteral("GameDescription"),
                                            QStringLiteral("Error"), fileName, 1024);
    if (description.isEmpty() || description == QLatin1String("Error")) {
        wb.GameDescription = QStringLiteral("NO DESCRIPTION");
        wb.MsgBox(QStringLiteral("Tavrix for Windows cannot find the description of this game, "
                                 "but it will continue."),
                  plat::mb::Information, kTitle);
    } else {
        wb.GameDescription = description;
        wb.MsgBox(QStringLiteral("Game Description: ") + description, plat::mb::OkOnly, kTitle);
    }
    return readObjects(wb, SceneKind::Game, fileName);
}

} // namespace optics
