// The Experimenter in the main window: opened from its menu item, drawing and
// running through the Experimenter menu, closing and opening again.
#include "experimenter.h"
#include "experimenter_commands.h"
#include "frame/state.h"
#include "gowindow.h"
#include "platform/help.h"
#include "platform/pump.h"
#include "platform/services.h"
#include "tavrix.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace optics {
namespace {

TEST(ExperimenterInTavrix, MenuOpensItAndItsCommandsRun) {
    plat::pump::ResetQuit();
    QTemporaryDir dir;
    plat::TestServices ts{dir.path()};
    frame::FrameState fs;
    fs.services = ts.get();
    fs.HelpFile = dir.filePath("TAVRIX.HLP");
    Workbench wb{fs};
    auto main = std::make_unique<Tavrix>(wb);
    main->EndProgram = [](int) {};
    Experimenter& exp = InstallExperimenter(*main, wb);
    main->Form_Load();
    main->show();
    QObject context;

    main->mnuExperimenter_Click();
    auto* sub = qobject_cast<QMdiSubWindow*>(exp.FrameWindow());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(main->mdiArea->subWindowList().contains(sub));
    EXPECT_TRUE(exp.IsLoaded());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(exp.size(), QSize(518, 246));
    EXPECT_EQ(main->ActiveChildRole(), ChildRole::Experimenter);
    EXPECT_TRUE(main->imgToolbar[3]->isVisible());
    EXPECT_FALSE(main->imgToolbar[7]->isEnabled());

    ts.dialogs.Extended(1, "1.5");
    QTimer::singleShot(0, &context, [&] {
        for (auto [x, y] : {std::pair{100, 40}, {220, 40}, {160, 160}})
            exp.Form_MouseUp(1, 0, float(x), float(y));
    });
    main->mnuDrawTriangle_Click();
    EXPECT_EQ(wb.ExpObjectCount, 1);
    EXPECT_EQ(main->lblStatus->text(), " Ready");
    EXPECT_TRUE(main->imgToolbar[7]->isEnabled());

    main->mnuRunExperiment_Click();
    auto* runSub = qobject_cast<QMdiSubWindow*>(exp.RunWindow().FrameWindow());
    ASSERT_NE(runSub, nullptr);
    EXPECT_TRUE(runSub->isVisible());
    EXPECT_EQ(runSub->pos(), QPoint(530, 0));
    EXPECT_EQ(wb.ExpState, 3);
    EXPECT_FALSE(main->imgToolbar[3]->isEnabled());
    EXPECT_EQ(main->lblStatus->text(), " Draw your ray of light to begin running your experiment.");
    exp.RunWindow().cmdStop_Click();
    EXPECT_FALSE(runSub->isVisible());
    EXPECT_EQ(wb.ExpState, 0);
    EXPECT_EQ(main->ActiveChildRole(), ChildRole::Experimenter);

    // With screen help armed, a click on the workspace shows its help page.
    main->ArmScreenHelp();
    exp.Form_Click();
    ASSERT_FALSE(ts.help.calls.empty());
    EXPECT_EQ(ts.help.calls.back().data, 5u);

    // Closing the window unloads the form but keeps it for the next opening.
    sub->close();
    EXPECT_FALSE(exp.IsLoaded());
    EXPECT_EQ(wb.ExpObjectCount, 0);
    EXPECT_TRUE(main->mdiArea->subWindowList().contains(sub));
    main->mnuExperimenter_Click();
    EXPECT_TRUE(exp.IsLoaded());
    EXPECT_TRUE(sub->isVisible());
    main.reset();
    plat::pump::ResetQuit();
}

} // namespace
} // namespace optics
