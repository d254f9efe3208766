// Dirago32's start-up on test services.
#include "dirago.h"
#include "frame/about.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(DiragoStartup, MainShowsTheMainFormAndAboutOpensTheAboutBox) {
    QTemporaryDir dir;
    plat::TestServices ts(dir.path());
    frame::FrameState fs;
    fs.services = ts.get();
    fs.WaitFor = [&](int ms) { return ts.clock.Advance(ms / 1000.0), true; };
    dirago::DiragoState st(fs);
    frame::StartupHooks hooks = dirago::MakeStartupHooks(st);
    EXPECT_EQ(hooks.lockName, "Dirago32");
    hooks.lockName = QString("dirago-test-%1").arg(getpid());
    ASSERT_FALSE(frame::RunStartup(fs, hooks).has_value());

    EXPECT_EQ(fs.AppInfo.Title, "Dirago for Windows");
    EXPECT_EQ(fs.HelpFile, plat::InFolder(dir.path(), "DIRAGO.HLP"));
    ASSERT_TRUE(st.mainForm);
    EXPECT_EQ(st.mainForm->objectName(), "Dirago");
    EXPECT_EQ(st.mainForm->windowTitle(), "Dirago for Windows");
    EXPECT_TRUE(st.mainForm->isVisible());
    EXPECT_EQ(fs.OwnerForm, st.mainForm.get());
    EXPECT_EQ(st.mainForm->cursor().shape(), Qt::ArrowCursor);

    QString aboutTitle;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<frame::frmAbout*>(QApplication::activeModalWidget())) {
            aboutTitle = box->windowTitle();
            box->cmdOK->click();
        }
    });
    st.mainForm->mnuHelpAbout->trigger();
    EXPECT_EQ(aboutTitle, "About Dirago for Windows...");
}

TEST(DiragoStartup, ExtendedBoxDriverLeavesTheButtonInViewPointData) {
    QTemporaryDir dir;
    plat::TestServices ts(dir.path());
    frame::FrameState fs;
    fs.services = ts.get();
    dirago::DiragoState st(fs);
    st.ViewPointData = {25, 25, 25};
    dirago::DiragoDialogHost host(st);
    ts.dialogs.Extended(2, "3.5");
    EXPECT_EQ(frame::InputBoxEx(fs, host, "Mass:", "Mass", -1, "1", 2, "&OK", "&Cancel", "", ""),
              "3.5");
    EXPECT_EQ(st.ViewPointData, (QVector<QVariant>{2}));
}

} // namespace
