// Profile, help, window and file procedures.
#include "fixture.h"
#include "frame/files.h"
#include "frame/help.h"
#include "frame/profile.h"
#include "frame/window.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace frame;

namespace {

TEST(Profile, ReadsWritesAndCutsLongValues) {
    FrameFixture f;
    const QString ini = f.Path("TEST.INI");
    EXPECT_EQ(ReadIniString(f.fs, "Main", "Key", "dflt", ini), "dflt"); // missing file
    EXPECT_EQ(ReadIniInt(f.fs, "Main", "Count", 7, ini), 7);
    WriteIniString(f.fs, "Main", "Key", "value", ini);
    WriteIniString(f.fs, "Main", "Count", "411.75", ini);
    WriteIniString(f.fs, "Main", "Long", QString(3000, 'x'), ini);
    FlushIniFile(f.fs, ini);
    EXPECT_EQ(ReadIniString(f.fs, "main", "KEY", "dflt", ini), "value");
    EXPECT_EQ(ReadIniInt(f.fs, "Main", "Count", 7, ini), 411);
    EXPECT_EQ(ReadIniString(f.fs, "Main", "Long", "", ini), QString(2047, 'x'));
    EXPECT_EQ(ReadIniString(f.fs, "Main", "Missing", "dflt", ini), "dflt");
}

TEST(Profile, FlushLeavesASectionNamedZeroAlone) {
    FrameFixture f;
    const QString ini = f.Path("ZERO.INI");
    WriteIniString(f.fs, "0", "Kept", "yes", ini);
    FlushIniFile(f.fs, ini);
    EXPECT_EQ(ReadIniString(f.fs, "0", "Kept", "", ini), "yes");
}

TEST(Help, ShowHelpOpensTheProgramsHelpFile) {
    FrameFixture f;
    f.fs.HelpFile = f.Path("DIRAGO.HLP");
    ShowHelp(f.fs, 3, 0);
    ShowHelp(f.fs, 4, 0);
    ASSERT_EQ(f.ts.help.calls.size(), 2u);
    EXPECT_EQ(f.ts.help.calls[0].file, f.fs.HelpFile);
    EXPECT_EQ(f.ts.help.calls[0].command, 3);
    EXPECT_EQ(f.ts.help.calls[1].command, 4);
    EXPECT_EQ(f.ts.help.calls[1].data, 0u);
}

TEST(Window, SetClientHeightFollowsItsTolerance) {
    struct Row {
        const char* name;
        int clientPx;
        int n;
        plat::ScaleMode scale;
        int expectPx;
    } rows[] = {
        {"pixels within 2", 101, 100, plat::ScaleMode::Pixels, 101},
        {"pixels 101 to 97 shrinks by 4", 101, 97, plat::ScaleMode::Pixels, 97},
        {"pixels grow", 50, 80, plat::ScaleMode::Pixels, 80},
        {"twips within 30", 100, 1480, plat::ScaleMode::Twips, 100},
        {"twips 2700", 204, 2700, plat::ScaleMode::Twips, 180},
        {"user scale counts as twips", 100, 3000, plat::ScaleMode::User, 200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget w;
        w.resize(120, r.clientPx);
        SetClientHeight(&w, static_cast<int16_t>(r.n), r.scale);
        EXPECT_EQ(w.height(), r.expectPx);
        QWidget v;
        v.resize(r.clientPx, 40);
        SetClientWidth(&v, static_cast<int16_t>(r.n), r.scale);
        EXPECT_EQ(v.width(), r.expectPx);
    }
}

TEST(Window, CenterFormAndLargerThanScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget small;
    small.resize(200, 100);
    CenterForm(&small);
    EXPECT_EQ(small.x(), screen.x() + (screen.width() - 200) / 2);
    EXPECT_EQ(small.y(), screen.y() + (screen.height() - 100) / 2);
    QWidget big;
    big.resize(screen.width() + 200, screen.height() + 100);
    CenterForm(&big);
    EXPECT_LT(big.x(), screen.x());
    EXPECT_LT(big.y(), screen.y());
}

TEST(Window, ControlsOwnerAndTopmost) {
    QWidget form;
    auto* child = new QWidget(&form);
    form.show();
    HideControl(child);
    EXPECT_FALSE(child->isEnabled());
    EXPECT_TRUE(child->isHidden());
    ShowControl(child);
    EXPECT_TRUE(child->isEnabled());
    EXPECT_TRUE(child->isVisible());

    QWidget ownerA, ownerB;
    QWidget window(nullptr, Qt::Dialog);
    window.show();
    EXPECT_EQ(SetWindowOwner(&window, &ownerA), nullptr);
    EXPECT_EQ(SetWindowOwner(&window, &ownerB), &ownerA);
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(SetWindowOwner(&window, nullptr), &ownerB);

    const QPoint pos(40, 30);
    window.move(pos);
    MakeTopmost(&window);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
}

TEST(Window, MouseButtonAndShiftCodes) {
    EXPECT_EQ(frame::MouseButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(frame::MouseButtonCode(Qt::RightButton | Qt::MiddleButton), 6);
    EXPECT_EQ(frame::MouseButtonCode(Qt::BackButton), 0);
    EXPECT_EQ(frame::ShiftCode(Qt::ShiftModifier), 1);
    EXPECT_EQ(frame::ShiftCode(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(frame::ShiftCode(Qt::KeypadModifier), 0);
}

TEST(Files, DeleteFileQuietDeletesReadOnlyAndIgnoresMissing) {
    FrameFixture f;
    const QString path = f.Path("ro.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    DeleteFileQuiet(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    DeleteFileQuiet(path);      // missing: quiet
    DeleteFileQuiet(QString()); // no name: quiet

    // A link: the link goes, the read-only file it points to stays as it was.
    const QString target = f.Path("target.txt"), link = f.Path("link.txt");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    ASSERT_TRUE(QFile::link(target, link));
    DeleteFileQuiet(link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFile::permissions(target) & QFileDevice::WriteOwner) << "still read-only";
}

TEST(Files, MakeTempFileNameCreatesDistinctEmptyFilesInTheProgramFolder) {
    FrameFixture f;
    const QString a = MakeTempFileName(f.fs, "TUTORIAL");
    const QString b = MakeTempFileName(f.fs, "TUTORIAL");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    const QFileInfo info(a);
    EXPECT_EQ(info.absolutePath(), QFileInfo(f.dir.path()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith("TUT"));
    EXPECT_TRUE(info.fileName().endsWith(".TMP"));
    EXPECT_EQ(info.size(), 0);
    f.fs.services.programFolder = f.Path("no-such-folder");
    EXPECT_TRUE(MakeTempFileName(f.fs, "X").isEmpty());
}

TEST(Values, IsBetweenAndCharShift) {
    EXPECT_TRUE(IsBetween(5, 10, 1));
    EXPECT_TRUE(IsBetween(5, 1, 10));
    EXPECT_FALSE(IsBetween(10, 10, 1));
    EXPECT_TRUE(IsBetween(10, 10, 1, true));
    EXPECT_FALSE(IsBetween(11, 10, 1, true));
    EXPECT_EQ(CharShiftUp("A", 2), "C");
    EXPECT_EQ(CharShiftDown("c", 2), "a");
    EXPECT_EQ(CharShiftUp(QString(QChar(0xE9)), 1), QString(QChar(0xEA))); // é to ê
    EXPECT_EQ(CharShiftUp(QString(QChar(0xFF)), 1), QString());            // past 255
    EXPECT_EQ(CharShiftDown("A", 66), QString());
}

TEST(Values, WaitSecondsLetsEventsRunForTheWholeTime) {
    FrameFixture f;
    int total = 0;
    f.fs.WaitFor = [&](int ms) {
        total += ms;
        f.ts.clock.Advance(ms / 2000.0); // each wait covers half what was asked
        return true;
    };
    WaitSeconds(f.fs, 0.4);
    EXPECT_GE(f.ts.clock.MonotonicSeconds(), 0.4);
    EXPECT_LT(f.ts.clock.MonotonicSeconds(), 0.41);
    int calls = 0;
    f.fs.WaitFor = [&](int) { return ++calls, false; }; // the program ends
    WaitSeconds(f.fs, 5);
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// The help files the programs ship, in the help viewer's format, with a
// contents topic, copied beside the programs.
TEST(Help, ShippedHelpFilesHaveAContentsTopic) {
    for (const char* file : {"data/dirago/DIRAGO.HLP", "data/orvane/ORVANESYS.HLP"}) {
        SCOPED_TRACE(file);
        const auto help = plat::HelpFile::Load(QString(SUITE_SOURCE_DIR) + "/" + file);
        ASSERT_TRUE(help.has_value());
        EXPECT_FALSE(help->ContentsTopic().title.isEmpty());
        EXPECT_FALSE(help->ContentsTopic().body.trimmed().isEmpty());
        const QString beside = QString(SUITE_BIN_DIR) + "/" + QFileInfo(file).fileName();
        EXPECT_TRUE(QFileInfo::exists(beside)) << beside.toStdString();
    }
}

} // namespace
