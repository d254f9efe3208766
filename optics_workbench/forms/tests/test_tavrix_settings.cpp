// The six settings read from TAVRIX.INI, their consumers' tests, and the
// check boxes that show them.
#include "options.h"
#include "tavrix_fixture.h"
#include "tavrix_settings.h"

#include <gtest/gtest.h>

using namespace optics;

namespace {

const char* const kKeys[] = {"Save Options", "Show Toolbar", "Save Info",
                             "Run Slow",     "Show Welcome", "Ask to Use Default Game"};

QByteArray AllKeys(const char* value) {
    QByteArray b = "[Tavrix for Windows]\r\n";
    for (const char* k : kKeys) b += QByteArray(k) + "=" + value + "\r\n";
    return b;
}

struct Expect {
    int16_t saveOptions, showToolbar, saveExInfo, runSlow, showWelcome, askDefaultGame;
};

} // namespace

TEST(TavrixSettings, ValuesConsumersAndCheckBoxes) {
    struct Row {
        const char* name;
        const char* value; // every key holds it; nullptr: no settings file
        Expect v;
    } rows[] = {
        {"missing file", nullptr, {1, 1, 0, 0, 1, 1}},
        {"zero", "0", {0, 0, 0, 0, 0, 0}},
        {"one", "1", {1, 1, 1, 1, 1, 1}},
        {"two", "2", {2, 2, 2, 2, 2, 2}},
        {"no number", "abc", {0, 0, 0, 0, 0, 0}},
        {"fraction cut", "1.9", {1, 1, 1, 1, 1, 1}},
        {"beyond 16 bits", "70000", {32767, 32767, 32767, 32767, 32767, 32767}},
        {"would wrap to 1", "65537", {32767, 32767, 32767, 32767, 32767, 32767}},
        {"below 16 bits", "-70000", {-32768, -32768, -32768, -32768, -32768, -32768}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TavrixFixture f;
        if (r.value) f.WriteIni(AllKeys(r.value));
        const QByteArray before = f.IniBytes();
        ReadSettings(f.wb);
        EXPECT_EQ(f.wb.SaveOptions, r.v.saveOptions);
        EXPECT_EQ(f.wb.ShowToolbar, r.v.showToolbar);
        EXPECT_EQ(f.wb.SaveExInfo, r.v.saveExInfo);
        EXPECT_EQ(f.wb.RunSlow, r.v.runSlow);
        EXPECT_EQ(f.wb.ShowWelcome, r.v.showWelcome);
        EXPECT_EQ(f.wb.AskDefaultGame, r.v.askDefaultGame);

        // The consumers: "= 1" for four settings, "not 0" for two.
        EXPECT_EQ(SavesOptions(f.wb), r.v.saveOptions == 1);
        EXPECT_EQ(ToolbarShown(f.wb), r.v.showToolbar != 0);
        EXPECT_EQ(LogsRuns(f.wb), r.v.saveExInfo == 1);
        EXPECT_EQ(RunsSlow(f.wb), r.v.runSlow == 1);
        EXPECT_EQ(WelcomeShown(f.wb), r.v.showWelcome != 0);
        EXPECT_EQ(AsksDefaultGame(f.wb), r.v.askDefaultGame == 1);

        // The main window's toolbar follows Show Toolbar at load.
        Tavrix& t = f.Form();
        EXPECT_EQ(t.picToolbar->isVisibleTo(&t), r.v.showToolbar != 0);
        EXPECT_EQ(t.picToolbar->isEnabled(), r.v.showToolbar != 0);

        // The dialog ticks a box when its consumer's test holds, and filling
        // the boxes changes neither the settings nor the file.
        {
            Options dlg(f.wb, &t);
            EXPECT_EQ(dlg.chkSaveOptions->isChecked(), r.v.saveOptions == 1);
            EXPECT_EQ(dlg.chkShowToolbar->isChecked(), r.v.showToolbar != 0);
            EXPECT_EQ(dlg.chkSaveExInfo->isChecked(), r.v.saveExInfo == 1);
            EXPECT_EQ(dlg.chkRunSlow->isChecked(), r.v.runSlow == 1);
            EXPECT_EQ(dlg.chkShowWelcome->isChecked(), r.v.showWelcome != 0);
            EXPECT_EQ(dlg.chkAskDefaultGame->isChecked(), r.v.askDefaultGame == 1);
        }
        EXPECT_EQ(f.wb.RunSlow, r.v.runSlow);
        EXPECT_EQ(f.wb.ShowWelcome, r.v.showWelcome);
        EXPECT_EQ(f.IniBytes(), before);
    }
}
