// The substitution, the unscrambler and its progress display.
#include "fixture.h"
#include "frame/appinfo.h"
#include "frame/progress.h"
#include "frame/unscramble.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

using namespace frame;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Substitution, ScrambleAndUnscrambleAreInverseOverAllCodes) {
    std::set<int> images;
    int moved = 0;
    for (int c = 0; c < 256; ++c) {
        const uint8_t s = ScrambleCode(uint8_t(c));
        images.insert(s);
        moved += s != c;
        EXPECT_EQ(UnscrambleCode(s), c) << "code " << c;
        EXPECT_EQ(ScrambleCode(UnscrambleCode(uint8_t(c))), c) << "code " << c;
    }
    EXPECT_EQ(images.size(), 256u); // one to one
    EXPECT_GT(moved, 250);          // only a few codes stay
    EXPECT_EQ(UnscrambleChar(QString(QChar(ScrambleCode('A')))), "A");
}

TEST(Unscramble, RoundTripOfAFileWithEveryCode) {
    FrameFixture f;
    InitAppInfoOrvane32(f.fs); // no progress window in this program
    QByteArray plain;
    for (int i = 0; i < 3000; ++i) plain.append(char(i * 7 % 256));
    QByteArray scrambled = plain;
    for (auto& b : scrambled) b = char(ScrambleCode(uint8_t(b)));
    WriteAll(f.Path("TUTORIAL.DAT"), scrambled);
    EXPECT_FALSE(UnscrambleFile(f.fs, f.Path("TUTORIAL.DAT"), f.Path("TUTORIAL.TMP")));
    EXPECT_EQ(ReadAll(f.Path("TUTORIAL.TMP")), plain);
    EXPECT_TRUE(f.fs.StatusForm.isNull());
}

TEST(Unscramble, FailuresReturnTrue) {
    FrameFixture f;
    InitAppInfoDirago32(f.fs);
    WriteAll(f.Path("TUTORIAL.TMP"), "old contents");
    EXPECT_TRUE(UnscrambleFile(f.fs, f.Path("missing.dat"), f.Path("TUTORIAL.TMP")));
    EXPECT_TRUE(QFileInfo::exists(f.Path("TUTORIAL.TMP")));
    EXPECT_EQ(QFileInfo(f.Path("TUTORIAL.TMP")).size(), 0); // left empty
    EXPECT_TRUE(f.fs.StatusForm.isNull());
    EXPECT_EQ(f.fs.ProgressTotal, 0);

    WriteAll(f.Path("in.dat"), "abc");
    EXPECT_TRUE(UnscrambleFile(f.fs, f.Path("in.dat"), f.Path("no-such-dir/out.tmp")));
}

TEST(Unscramble, ProgressOf1000CharactersEvery128) {
    FrameFixture f;
    InitAppInfoDirago32(f.fs);
    WriteAll(f.Path("in.dat"), QByteArray(1000, 'q'));
    std::vector<int> done;
    QStringList texts;
    QString status;
    f.fs.ProgressDrawn = [&](int32_t d, const QString& text) {
        done.push_back(d);
        texts << text;
        if (auto* form = qobject_cast<frmStatus*>(f.fs.StatusForm.data()))
            status = form->lblStatus->text();
    };
    EXPECT_FALSE(UnscrambleFile(f.fs, f.Path("in.dat"), f.Path("out.tmp")));
    EXPECT_EQ(done, (std::vector<int>{0, 128, 256, 384, 512, 640, 768, 896, 1000, 1000}));
    EXPECT_EQ(texts,
              (QStringList{"0%", "13%", "26%", "38%", "51%", "64%", "77%", "90%", "100%", "100%"}));
    EXPECT_EQ(status, "Reading Tutorial Data File...");
    EXPECT_TRUE(f.fs.StatusForm.isNull());
    EXPECT_EQ(f.fs.ProgressTotal, 0);
}

TEST(Unscramble, DuringStartupThereIsNoProgressWindow) {
    FrameFixture f;
    InitAppInfoDirago32(f.fs);
    f.fs.SplashMode = 1;
    WriteAll(f.Path("in.dat"), QByteArray(300, 'q'));
    int drawn = 0;
    f.fs.ProgressDrawn = [&](int32_t, const QString&) { ++drawn; };
    EXPECT_FALSE(UnscrambleFile(f.fs, f.Path("in.dat"), f.Path("out.tmp")));
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(QFileInfo(f.Path("out.tmp")).size(), 300);
}

TEST(Progress, TextStopsAt100AndTotalZeroShowsZero) {
    EXPECT_EQ(ProgressText(1500, 1000), "100%");
    EXPECT_EQ(ProgressText(1005, 1000), "100%"); // 100.5 rounds to even
    EXPECT_EQ(ProgressText(1010, 1000), "100%");
    EXPECT_EQ(ProgressText(5, 0), "0%");
    EXPECT_EQ(ProgressText(0, 0), "0%");
}

constexpr QRgb Blue = qRgb(0, 0, 128), White = qRgb(255, 255, 255);

struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    int leftOfBar = 0, rightOfBar = 0;
};

// Text pixels: white under the bar, dark blue beyond it; the bar itself is
// dark blue and the rest white. Every pixel is one of the two colours.
Ink ReadBar(const QImage& img, int barEnd, bool& twoColours) {
    Ink ink;
    twoColours = true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y) | 0xFF000000;
            if (c != Blue && c != White) twoColours = false;
            const bool isInk = x < barEnd ? c == White : c == Blue;
            if (!isInk) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            (x < barEnd ? ink.leftOfBar : ink.rightOfBar)++;
        }
    return ink;
}

TEST(Progress, BarAtHalfInvertsTheTextUnderIt) {
    FrameFixture f;
    InitAppInfoDirago32(f.fs);
    BeginProgress(f.fs, "Working...", 100);
    auto* form = qobject_cast<frmStatus*>(f.fs.StatusForm.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Dirago for Windows");
    EXPECT_EQ(form->lblVersion->text(), "Version 1.0 ");
    UpdateProgress(f.fs, 50);
    const QImage img = form->picStatus->surface().Image();
    const int w = img.width(), h = img.height();
    ASSERT_EQ(w, 320);
    bool twoColours = false;
    const Ink ink = ReadBar(img, w / 2, twoColours);
    EXPECT_TRUE(twoColours);
    EXPECT_GT(ink.leftOfBar, 5);  // white text on dark blue
    EXPECT_GT(ink.rightOfBar, 5); // dark-blue text on white
    EXPECT_NEAR((ink.left + ink.right) / 2.0, w / 2.0, 3.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, h / 2.0, 3.0);
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000, Blue);
    EXPECT_EQ(img.pixel(w - 1, h - 1) | 0xFF000000, White);
    EndProgress(f.fs);
    EXPECT_TRUE(f.fs.StatusForm.isNull());
}

TEST(Progress, TotalZeroShowsZeroPerCentAndNoBar) {
    FrameFixture f;
    InitAppInfoDirago32(f.fs);
    QStringList texts;
    f.fs.ProgressDrawn = [&](int32_t, const QString& t) { texts << t; };
    BeginProgress(f.fs, "Empty", 0);
    UpdateProgress(f.fs, 10);
    auto* form = qobject_cast<frmStatus*>(f.fs.StatusForm.data());
    ASSERT_NE(form, nullptr);
    const QImage img = form->picStatus->surface().Image();
    bool twoColours = false;
    const Ink ink = ReadBar(img, 0, twoColours); // no bar: all ink is dark blue
    EXPECT_TRUE(twoColours);
    EXPECT_GT(ink.rightOfBar, 3);
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000, White);
    EndProgress(f.fs);
    EXPECT_EQ(texts, (QStringList{"0%", "0%", "0%"}));
}

TEST(Progress, WindowIsOwnedByTheMainFormWhileShown) {
    FrameFixture f;
    InitAppInfoDirago32(f.fs);
    QWidget mainForm;
    mainForm.show();
    f.fs.OwnerForm = &mainForm;
    BeginProgress(f.fs, "Working...", 10);
    QPointer<QWidget> form = f.fs.StatusForm;
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->parentWidget(), &mainForm);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    form->close(); // no control box: stays
    EXPECT_TRUE(form->isVisible());
    EndProgress(f.fs);
    EXPECT_TRUE(form.isNull());
}

} // namespace
