// Private-profile (INI) files with the Windows semantics. The file's bytes are
// kept as they are; only the lines a write touches change. Layout decisions:
// - a section starts at a line "[name]" (blanks around the line and the name
//   ignored) and runs to the next such line; lines before the first section
//   belong to none;
// - a key line is "name=value" (split at the first "="); other lines, blank
//   lines and comments are kept but never match a key;
// - with duplicates, the first section and the first key of a name count;
// - a new key goes right after the last non-blank line of its section, a new
//   section is appended as "[name]\r\nkey=value\r\n" (no blank line before
//   it), and a last line without a line ending first gets CRLF;
// - a replaced key keeps its place, its spelling and its line ending.
#include "platform/profile.h"

#include "platform/numbers.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Windows-1252 lower case, the key of every section and key lookup.
constexpr unsigned char FoldCode(unsigned b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return b + 32;
    switch (b) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return static_cast<unsigned char>(b);
    }
}

struct FoldTable {
    unsigned char map[256];
    constexpr FoldTable() : map() {
        for (unsigned b = 0; b < 256; ++b) map[b] = FoldCode(b);
    }
};
constexpr FoldTable kFold;

std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(kFold.map[static_cast<unsigned char>(c)]);
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A caller's text as the ANSI bytes the file holds: cut at a NUL, as a C
// string would be.
std::string Ansi(const QString& text) {
    // Plain ASCII, the usual case, is copied as it is.
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const size_t n = static_cast<size_t>(text.size());
    std::string ascii(n, '\0');
    size_t i = 0;
    for (; i < n && u[i] < 0x80; ++i) {
        if (u[i] == 0) {
            ascii.resize(i);
            return ascii;
        }
        ascii[i] = static_cast<char>(u[i]);
    }
    if (i == n) return ascii;
    const QByteArray b = ToAnsi(text);
    const qsizetype nul = b.indexOf('\0');
    return std::string(b.constData(), static_cast<size_t>(nul < 0 ? b.size() : nul));
}

size_t FirstLineBreak(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\r' || s[i] == '\n') return i;
    return s.size();
}

bool HasLineBreak(std::string_view s) {
    return FirstLineBreak(s) != s.size();
}

// Identity and version of a file on disk; any change of it means a re-read.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    mode_t mode = 0;

    static Stamp Of(const struct stat& st) {
        Stamp s;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtimeSec = st.st_mtim.tv_sec;
        s.mtimeNsec = st.st_mtim.tv_nsec;
        s.ctimeSec = st.st_ctim.tv_sec;
        s.ctimeNsec = st.st_ctim.tv_nsec;
        s.mode = st.st_mode;
        return s;
    }
    bool operator==(const Stamp&) const = default;
};

struct KeyLine {
    size_t nameStart; // first byte of the name (leading blanks of the line kept)
    size_t nameEnd;
    size_t valueStart; // the trimmed value
    size_t valueEnd;
    size_t contentEnd; // before the line ending
    size_t lineEnd;    // after the line ending
};

struct Section {
    size_t start;    // the header line
    size_t end;      // the next header, or the end of the file
    size_t insertAt; // after the last non-blank line (with its line ending)
    std::unordered_map<std::string, KeyLine> keys;
};

struct CachedFile {
    enum class State { Missing, Present, Unreadable };
    QByteArray native; // the path for the system calls
    State state = State::Missing;
    Stamp stamp;
    std::string bytes;
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> sectionIndex;
    // Read in the same clock tick as its last change: a further change in that
    // tick would keep the stamp, so the next call reads the file again.
    bool racy = false;
    std::optional<bool> mayWrite; // asked once per version of the file's permissions
    int appendFd = -1;            // kept open while writes append to the file
    // After an append of our own the stamp holds the new size but the times
    // from before it: the next check takes the file's new times when nothing
    // else about it changed and it was last changed before appendedBy.
    bool ownAppend = false;
    struct timespec appendedBy {};

    void CloseAppend() {
        if (appendFd >= 0) ::close(appendFd);
        appendFd = -1;
    }

    // Reads the line at pos into the structures; returns the position after it.
    size_t ParseLine(size_t pos) {
        const size_t nl = bytes.find('\n', pos);
        const size_t lineEnd = nl == std::string::npos ? bytes.size() : nl + 1;
        size_t contentEnd = nl == std::string::npos ? bytes.size() : nl;
        if (contentEnd > pos && bytes[contentEnd - 1] == '\r') --contentEnd;
        const std::string_view whole(bytes.data() + pos, contentEnd - pos);
        const std::string_view line = Trim(whole);
        if (line.empty()) return lineEnd;
        if (line.front() == '[') {
            const size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                if (!sections.empty()) sections.back().end = pos;
                sections.push_back(Section{pos, lineEnd, lineEnd, {}});
                sectionIndex.try_emplace(Fold(Trim(line.substr(1, close - 1))),
                                         sections.size() - 1);
                return lineEnd;
            }
        }
        if (sections.empty()) return lineEnd;
        Section& sec = sections.back();
        sec.insertAt = lineEnd;
        sec.end = lineEnd;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return lineEnd;
        const size_t lineStart = static_cast<size_t>(line.data() - bytes.data());
        const std::string_view name = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        const size_t valueStart =
            value.empty() ? lineStart + eq + 1 : static_cast<size_t>(value.data() - bytes.data());
        sec.keys.try_emplace(Fold(name), KeyLine{lineStart, lineStart + name.size(), valueStart,
                                                 valueStart + value.size(), contentEnd, lineEnd});
        return lineEnd;
    }

    void Parse() {
        sections.clear();
        sectionIndex.clear();
        for (size_t pos = 0; pos < bytes.size();) pos = ParseLine(pos);
        if (!sections.empty()) sections.back().end = bytes.size();
    }

    Section* FindSection(const std::string& folded) {
        const auto it = sectionIndex.find(folded);
        return it == sectionIndex.end() ? nullptr : &sections[it->second];
    }

    const KeyLine* FindKey(const std::string& section, const std::string& key) {
        Section* sec = FindSection(section);
        if (!sec) return nullptr;
        const auto it = sec->keys.find(key);
        return it == sec->keys.end() ? nullptr : &it->second;
    }
};

bool Later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Whether an existing file may be written. The mode bits are checked as well
// as access(), so that a read-only file stays read-only even for root. Any
// change of permissions changes the stamp, which drops the answer.
bool MayWrite(const QByteArray& path, CachedFile& f) {
    if (!f.mayWrite)
        f.mayWrite = (f.stamp.mode & 0222) != 0 && ::access(path.constData(), W_OK) == 0;
    return *f.mayWrite;
}

struct PathHash {
    size_t operator()(const QString& s) const { return qHash(s); }
};

} // namespace

struct ProfileEngine::Impl {
    // Node-based, so that references to a file stay valid as others are added.
    std::unordered_map<QString, CachedFile, PathHash> files;
    CachedFile* appending = nullptr; // the one file whose append handle is open
    unsigned tempCounter = 0;

    ~Impl() {
        if (appending) appending->CloseAppend();
    }

    void Drop(CachedFile& f) {
        if (appending == &f) appending = nullptr;
        f.CloseAppend();
        f.state = CachedFile::State::Missing;
        f.stamp = Stamp{};
        f.racy = false;
        f.ownAppend = false;
        f.mayWrite.reset();
        f.bytes.clear();
        f.sections.clear();
        f.sectionIndex.clear();
    }

    // The cached copy of a file, brought up to date with the disk: one stat
    // per call, a re-read only when the file's stamp changed.
    CachedFile& Load(const QString& path) {
        CachedFile& f = files[path];
        if (f.native.isEmpty()) f.native = QFile::encodeName(path);
        const QByteArray& native = f.native;
        struct stat st;
        if (::stat(native.constData(), &st) != 0) {
            const int err = errno;
            if (f.state != CachedFile::State::Missing || f.appendFd >= 0) Drop(f);
            if (err != ENOENT && err != ENOTDIR) f.state = CachedFile::State::Unreadable;
            return f;
        }
        if (f.state == CachedFile::State::Present && f.ownAppend) {
            f.ownAppend = false;
            const Stamp now = Stamp::Of(st);
            if (now.dev == f.stamp.dev && now.ino == f.stamp.ino && now.size == f.stamp.size &&
                now.mode == f.stamp.mode && !Later(st.st_mtim, f.appendedBy) &&
                !Later(st.st_ctim, f.appendedBy))
                f.stamp = now;
        }
        if (f.state == CachedFile::State::Present && !f.racy && f.stamp == Stamp::Of(st)) return f;
        Drop(f);
        if (!S_ISREG(st.st_mode)) {
            f.state = CachedFile::State::Unreadable;
            return f;
        }
        // File times come from the coarse real-time clock.
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            f.state = CachedFile::State::Unreadable;
            return f;
        }
        struct stat fst;
        const bool ok = ::fstat(fd, &fst) == 0 && ReadAll(fd, f.bytes);
        ::close(fd);
        if (!ok) {
            Drop(f);
            f.state = CachedFile::State::Unreadable;
            return f;
        }
        f.state = CachedFile::State::Present;
        f.stamp = Stamp::Of(fst);
        f.racy = fst.st_mtim.tv_sec > now.tv_sec ||
                 (fst.st_mtim.tv_sec == now.tv_sec && fst.st_mtim.tv_nsec >= now.tv_nsec);
        f.Parse();
        return f;
    }

    // Writes the whole new content beside the file and renames it over the
    // file, so that the file is always either the old or the new one.
    bool Replace(CachedFile& f, const QByteArray& native, std::string content) {
        QByteArray target = native;
        struct stat lst;
        if (::lstat(native.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            char* real = ::realpath(native.constData(), nullptr);
            if (!real) return false;
            target = QByteArray(real);
            std::free(real);
        }
        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray dir = slash < 0 ? QByteArray(".") : target.left(slash + 1);
        const QByteArray base = slash < 0 ? target : target.mid(slash + 1);
        QByteArray temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = dir + (slash < 0 ? "/." : ".") + base + ".tmp" + QByteArray::number(::getpid()) +
                   "." + QByteArray::number(++tempCounter);
            // 0666 less the umask for a new file, as any program creates one.
            fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) return false;
        }
        if (fd < 0) return false;
        bool ok = WriteAll(fd, content.data(), content.size());
        if (ok && f.state == CachedFile::State::Present)
            ok = ::fchmod(fd, f.stamp.mode & 07777) == 0;
        if (ok) ok = ::fdatasync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
            ::unlink(temp.constData());
            return false;
        }
        Drop(f);
        struct stat st;
        if (::stat(native.constData(), &st) != 0) return true; // re-read at the next call
        f.bytes = std::move(content);
        f.state = CachedFile::State::Present;
        f.stamp = Stamp::Of(st);
        f.Parse();
        return true;
    }

    // Appends a line that lands in the file's last section; the cache follows
    // without a re-read.
    bool Append(CachedFile& f, const QByteArray& native, const std::string& text) {
        if (f.appendFd < 0) {
            if (appending && appending != &f) appending->CloseAppend();
            f.appendFd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (f.appendFd < 0) return false;
            appending = &f;
        }
        const off_t oldSize = f.stamp.size;
        if (!WriteAll(f.appendFd, text.data(), text.size())) {
            // A full disk: take back a partial line rather than leave it.
            const bool undone = ::ftruncate(f.appendFd, oldSize) == 0;
            static_cast<void>(undone); // nothing more to try when that fails too
            Drop(f);
            return false;
        }
        // No fstat here: the next check of the file sees its new times (and
        // any other writer through a size that is not ours).
        ::clock_gettime(CLOCK_REALTIME, &f.appendedBy);
        f.ownAppend = true;
        const size_t pos = f.bytes.size();
        const bool endsLine = !NeedsLineEnd(f.bytes, pos);
        f.bytes += text;
        f.stamp.size = oldSize + static_cast<off_t>(text.size());
        f.racy = false;  // the content is known: it is what was just written
        if (!endsLine) { // the text also ended the last line: its offsets change
            f.Parse();
            return true;
        }
        for (size_t p = pos; p < f.bytes.size();) p = f.ParseLine(p);
        f.sections.back().end = f.bytes.size();
        return true;
    }

    static bool NeedsLineEnd(const std::string& bytes, size_t at) {
        return at > 0 && bytes[at - 1] != '\n';
    }

    // The value of a key as a reader sees it (one pair of quotes removed), or
    // false when the file, section or key is missing.
    bool Lookup(const QString& section, const QString& key, const QString& path,
                std::string_view& value) {
        CachedFile& f = Load(path);
        if (f.state != CachedFile::State::Present) return false;
        const KeyLine* kl = f.FindKey(Fold(Trim(Ansi(section))), Fold(Trim(Ansi(key))));
        if (!kl) return false;
        value = std::string_view(f.bytes.data() + kl->valueStart, kl->valueEnd - kl->valueStart);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return true;
    }
};

ProfileEngine::ProfileEngine() : d(std::make_unique<Impl>()) {}
ProfileEngine::~ProfileEngine() = default;

QString ProfileEngine::GetString(const QString& section, const QString& key, const QString& def,
                                 const QString& path, int bufferSize) {
    if (bufferSize <= 0) return QString();
    const qsizetype room = bufferSize - 1;
    std::string_view v;
    if (d->Lookup(section, key, path, v)) {
        if (static_cast<qsizetype>(v.size()) > room) v = v.substr(0, static_cast<size_t>(room));
        return FromAnsi(QByteArray(v.data(), static_cast<qsizetype>(v.size())));
    }
    // The default as the system routine copies it: trailing spaces dropped.
    QString out = def;
    while (!out.isEmpty() && out.back() == u' ') out.chop(1);
    if (out.size() > room) out.truncate(room);
    return out;
}

bool ProfileEngine::HasKey(const QString& section, const QString& key, const QString& path) {
    std::string_view v;
    return d->Lookup(section, key, path, v);
}

int32_t ProfileEngine::GetInt(const QString& section, const QString& key, int32_t def,
                              const QString& path) {
    std::string_view v;
    if (!d->Lookup(section, key, path, v)) return def;
    return ReadProfileInt(FromAnsi(QByteArray(v.data(), static_cast<qsizetype>(v.size()))));
}

bool ProfileEngine::WriteString(const QString& section, const QString& key, const QString& value,
                                const QString& path) {
    const std::string secName(Trim(Ansi(section)));
    const std::string keyName(Trim(Ansi(key)));
    // Names with a line break would make lines of their own: refused. A value
    // keeps its first line, which is all a reader would see of it.
    if (HasLineBreak(secName) || HasLineBreak(keyName)) return false;
    std::string val = Ansi(value);
    val.resize(FirstLineBreak(val));
    val.erase(0, std::min(val.size(), val.find_first_not_of(" \t")));

    CachedFile& f = d->Load(path);
    const QByteArray native = f.native;
    if (f.state == CachedFile::State::Unreadable) return false;
    if (f.state == CachedFile::State::Present && !MayWrite(native, f)) return false;

    const std::string line = keyName + "=" + val + "\r\n";
    Section* sec = f.state == CachedFile::State::Present ? f.FindSection(Fold(secName)) : nullptr;
    if (!sec) {
        std::string content = f.bytes;
        if (Impl::NeedsLineEnd(content, content.size())) content += "\r\n";
        content += "[" + secName + "]\r\n" + line;
        return d->Replace(f, native, std::move(content));
    }
    const auto it = sec->keys.find(Fold(keyName));
    if (it != sec->keys.end()) {
        const KeyLine& kl = it->second;
        const std::string_view old(f.bytes.data() + kl.valueStart, kl.valueEnd - kl.valueStart);
        if (old == Trim(val)) return true; // unchanged: nothing to write
        std::string content = f.bytes;
        content.replace(kl.nameEnd, kl.contentEnd - kl.nameEnd, "=" + val);
        return d->Replace(f, native, std::move(content));
    }
    const size_t at = sec->insertAt;
    const std::string text = (Impl::NeedsLineEnd(f.bytes, at) ? "\r\n" : "") + line;
    if (sec == &f.sections.back() && at == f.bytes.size()) return d->Append(f, native, text);
    std::string content = f.bytes;
    content.insert(at, text);
    return d->Replace(f, native, std::move(content));
}

bool ProfileEngine::DeleteKey(const QString& section, const QString& key, const QString& path) {
    CachedFile& f = d->Load(path);
    const QByteArray native = f.native;
    if (f.state == CachedFile::State::Unreadable) return false;
    if (f.state == CachedFile::State::Missing) return true;
    if (!MayWrite(native, f)) return false;
    const KeyLine* kl = f.FindKey(Fold(Trim(Ansi(section))), Fold(Trim(Ansi(key))));
    if (!kl) return true;
    // The whole line goes, from its first byte (with any indentation).
    size_t start = kl->nameStart;
    while (start > 0 && f.bytes[start - 1] != '\n') --start;
    std::string content = f.bytes;
    content.erase(start, kl->lineEnd - start);
    return d->Replace(f, native, std::move(content));
}

bool ProfileEngine::DeleteSection(const QString& section, const QString& path) {
    CachedFile& f = d->Load(path);
    const QByteArray native = f.native;
    if (f.state == CachedFile::State::Unreadable) return false;
    if (f.state == CachedFile::State::Missing) return true;
    if (!MayWrite(native, f)) return false;
    const Section* sec = f.FindSection(Fold(Trim(Ansi(section))));
    if (!sec) return true;
    std::string content = f.bytes;
    content.erase(sec->start, sec->end - sec->start);
    return d->Replace(f, native, std::move(content));
}

void ProfileEngine::Forget(const QString& path) {
    const auto it = d->files.find(path);
    if (it == d->files.end()) return;
    d->Drop(it->second);
    d->files.erase(it);
}

void ProfileEngine::ForgetAll() {
    for (auto& [name, f] : d->files) d->Drop(f);
    d->files.clear();
}

} // namespace plat
