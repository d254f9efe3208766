// The data-file unscrambler.
#include "frame/unscramble.h"

#include "frame/progress.h"
#include "platform/numbers.h"
#include "platform/process.h"

#include <QFile>

namespace frame {

namespace {
constexpr int Multiplier = 3, Inverse = 85, Offset = 41, Span = 254; // 3 * 85 = 1 (mod 254)
} // namespace

uint8_t ScrambleCode(uint8_t plain) {
    if (plain == 0 || plain == 255) return plain;
    return static_cast<uint8_t>((Multiplier * (plain - 1) + Offset) % Span + 1);
}

uint8_t UnscrambleCode(uint8_t scrambled) {
    if (scrambled == 0 || scrambled == 255) return scrambled;
    const int shifted = ((scrambled - 1 - Offset) % Span + Span) % Span;
    return static_cast<uint8_t>(shifted * Inverse % Span + 1);
}

QString UnscrambleChar(const QString& ch) {
    QByteArray b = plat::ToAnsi(ch.left(1));
    if (b.isEmpty()) return {};
    b[0] = static_cast<char>(UnscrambleCode(static_cast<uint8_t>(b[0])));
    return plat::FromAnsi(b);
}

QString UnscrambleCaption(Program p) {
    switch (p) {
    case Program::Dirago32:
        return "Reading Tutorial Data File...";
    case Program::Tavrix32:
        return "Reading File...";
    default:
        return {};
    }
}

bool UnscrambleFile(FrameState& fs, const QString& source, const QString& target) {
    plat::SetScreenPointer(plat::Pointer::Hourglass);
    bool failed = false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) failed = true;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) failed = true;

    const int32_t length = in.isOpen() ? static_cast<int32_t>(in.size()) : 0;
    const QString caption = UnscrambleCaption(fs.Which);
    const bool progress = fs.SplashMode != 1 && !caption.isEmpty();
    if (progress) BeginProgress(fs, caption, length);

    // Character by character through the substitution; the progress bar is
    // redrawn every 128 characters.
    constexpr int Chunk = 64 * 1024;
    int32_t done = 0;
    while (in.isOpen() && done < length) {
        QByteArray block = in.read(std::min<qint64>(Chunk, length - done));
        if (block.isEmpty()) {
            failed = true; // read error or the file shrank
            break;
        }
        for (qsizetype i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>(UnscrambleCode(static_cast<uint8_t>(block[i])));
            if (progress && (done + i + 1) % 128 == 0) UpdateProgress(fs, done + int32_t(i) + 1);
        }
        if (out.isOpen() && out.write(block) != block.size()) failed = true;
        done += static_cast<int32_t>(block.size());
    }
    if (progress) UpdateProgress(fs, length);
    if (out.isOpen() && !out.flush()) failed = true;
    if (progress) EndProgress(fs);

    // Only this procedure's own two files.
    in.close();
    out.close();
    plat::SetScreenPointer(plat::Pointer::Default);
    return failed;
}

} // namespace frame
