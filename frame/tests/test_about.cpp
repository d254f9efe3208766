// The application records of the four programs and the about box / splash.
#include "fixture.h"
#include "frame/about.h"
#include "frame/appinfo.h"
#include "frame/window.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

using namespace frame;

namespace {

struct ProgramRow {
    const char* name;
    void (*init)(FrameState&);
    const char* appName;
    const char* version;
    const char* caption;
};

const ProgramRow Programs[] = {
    {"Tavrix32", InitAppInfoTavrix32, "Tavrix for Windows - 32-Bit", "Version 1.0 ",
     "About Tavrix for Windows..."},
    {"Dirago32", InitAppInfoDirago32, "Dirago for Windows - 32-Bit", "Version 1.0 ",
     "About Dirago for Windows..."},
    {"Orvane32", InitAppInfoOrvane32, "Orvane System for Windows - 32-Bit", "Version 1.0 Beta",
     "About Orvane System for Windows..."},
    {"OTutor32", InitAppInfoOTutor32, "Orvane System for Windows Tutorial - 32-Bit",
     "Version 1.0 Beta", "About Orvane System for Windows..."},
};

class ProgramTable : public testing::TestWithParam<ProgramRow> {};

TEST_P(ProgramTable, RecordAndAboutBoxTexts) {
    const ProgramRow& row = GetParam();
    FrameFixture f;
    row.init(f.fs);
    const AppInfoRecord& a = f.fs.AppInfo;
    EXPECT_EQ(a.Author, "Quorby");
    EXPECT_EQ(a.Company, "Tamberlin");
    EXPECT_FALSE(a.CompanyInfo.isEmpty());
    EXPECT_TRUE(a.Notice.endsWith("  ") && !a.Notice.trimmed().isEmpty());
    EXPECT_EQ(a.Disclaimer,
              "Quorby and Tamberlin will NOT be responsible for any damages caused by " + a.Title +
                  ".");

    frmAbout box(f.fs);
    EXPECT_EQ(box.lblAppName->text(), row.appName);
    EXPECT_EQ(box.lblVersion->text(), row.version);
    EXPECT_EQ(box.lblAuthor->text(), a.Notice + "By Quorby");
    EXPECT_EQ(box.windowTitle(), row.caption);
    EXPECT_EQ(box.lblCompany->text(), "Distributed by Tamberlin");
    EXPECT_EQ(box.lblCompanyInfo->text(), a.CompanyInfo);
    EXPECT_EQ(box.lblDisclaimer->text(), a.Disclaimer);
    EXPECT_FALSE(box.cmdOK->isHidden());
    EXPECT_EQ(box.ClientHeightTwips(), 2700);
}

// Our font is wider than the design's: no line may be cut, and the name line
// must clear the OK button; in the splash also with the tutorial's longer line.
TEST_P(ProgramTable, NoLineIsCut) {
    const ProgramRow& row = GetParam();
    for (int16_t splashMode : {0, 1}) {
        FrameFixture f;
        row.init(f.fs);
        f.fs.SplashMode = splashMode;
        frmAbout box(f.fs);
        if (splashMode) {
            box.lblAppName->setText(box.lblAppName->text() + " Tutorial");
            box.FitLines();
        }
        for (QLabel* l : {(QLabel*)box.lblAppName, (QLabel*)box.lblVersion, (QLabel*)box.lblAuthor,
                          (QLabel*)box.lblCompany, (QLabel*)box.lblCompanyInfo}) {
            SCOPED_TRACE(l->objectName().toStdString());
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width());
            EXPECT_LE(l->geometry().right(), box.width());
        }
        const QLabel* d = box.lblDisclaimer;
        EXPECT_LE(d->heightForWidth(d->width()), d->height());
        EXPECT_LE(d->geometry().bottom(), box.height());
        if (!splashMode) {
            const int nameEnd =
                box.lblAppName->x() +
                QFontMetrics(box.lblAppName->font()).horizontalAdvance(box.lblAppName->text());
            EXPECT_LT(nameEnd, box.cmdOK->x());
            EXPECT_LE(box.cmdOK->geometry().right(), box.width());
        }
        box.hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramTable, testing::ValuesIn(Programs),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompanyRow {
    const char* name;
    const char* company;
    const char* companyInfo;
    int disclaimerTop;
    int clientHeight;
    int companyInfoTop;
};

TEST(AboutBox, CompanyLinesMoveTheDisclaimerAndSetTheHeight) {
    const CompanyRow rows[] = {
        {"neither", "", "", 1300, 2300, 1200},
        {"company only", "Tamberlin", "", 1500, 2500, 1400},
        {"info only", "", "One more line.", 1500, 2500, 1200},
        {"both", "Tamberlin", "One more line.", 1700, 2700, 1400},
    };
    for (const CompanyRow& r : rows) {
        SCOPED_TRACE(r.name);
        FrameFixture f;
        InitAppInfoDirago32(f.fs);
        f.fs.AppInfo.Company = r.company;
        f.fs.AppInfo.CompanyInfo = r.companyInfo;
        frmAbout box(f.fs);
        EXPECT_EQ(box.DisclaimerTopTwips(), r.disclaimerTop);
        EXPECT_EQ(box.lblDisclaimer->y(), TwipsToPixels(r.disclaimerTop));
        EXPECT_EQ(box.ClientHeightTwips(), r.clientHeight);
        EXPECT_EQ(box.height(), TwipsToPixels(r.clientHeight));
        EXPECT_EQ(box.lblCompany->isHidden(), QString(r.company).isEmpty());
        EXPECT_EQ(box.lblCompanyInfo->isHidden(), QString(r.companyInfo).isEmpty());
        EXPECT_EQ(box.CompanyInfoTopTwips(), r.companyInfoTop);
        if (*r.companyInfo) {
            EXPECT_EQ(box.CompanyInfoLeftTwips(), 500);
        }
        EXPECT_FALSE(box.Line1.Visible);
    }
}

TEST(AboutBox, SplashHasNoTitleBarNoOkAndStaysOnTop) {
    FrameFixture f;
    InitAppInfoOrvane32(f.fs);
    f.fs.SplashMode = 1;
    frmAbout splash(f.fs);
    EXPECT_TRUE(splash.IsSplash());
    EXPECT_TRUE(splash.isVisible()); // Load shows it, modeless
    EXPECT_FALSE(splash.isModal());
    EXPECT_TRUE(splash.windowTitle().isEmpty());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.cmdOK->isHidden());
    EXPECT_FALSE(splash.cmdOK->isEnabled());
    // Esc must not take the splash down before its time.
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
}

TEST(AboutBox, AboutCommandShowsItModalUntilOkAndEscLeavesItUp) {
    FrameFixture f;
    InitAppInfoTavrix32(f.fs);
    QString shownTitle;
    bool okVisible = false;
    OnModal([&](QWidget* w) {
        auto* box = qobject_cast<frmAbout*>(w);
        ASSERT_NE(box, nullptr);
        shownTitle = box->windowTitle();
        // Esc does not close it: the box has no control box, only OK.
        QTest::keyClick(box, Qt::Key_Escape);
        okVisible = box->isVisible() && box->cmdOK->isVisible();
        box->cmdOK->click();
    });
    ShowAboutBox(f.fs);
    EXPECT_EQ(shownTitle, "About Tavrix for Windows...");
    EXPECT_TRUE(okVisible);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Fonts, DejaVuSansIsInstalled) {
    EXPECT_EQ(QFontInfo(FormFont()).family(), "DejaVu Sans");
}

} // namespace
