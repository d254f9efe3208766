// The Run Window: its buttons, the iteration prompt and its unload.
#include "test_experimenter_fixture.h"

#include "frame/window.h"
#include "platform/help.h"

#include <ostream>

namespace optics::testing {
namespace {

using Kind = plat::ScriptedDialogs::Kind;

using GoWindowTest = ExperimenterTest;

TEST_F(GoWindowTest, LoadsWithGoAndStepDisabled) {
    RunWindow().ShowForm();
    EXPECT_EQ(RunWindow().windowTitle(), "Run Window");
    EXPECT_EQ(RunWindow().pos(), QPoint(530, 0));
    EXPECT_EQ(RunWindow().size(), QSize(107, 107));
    const std::vector<std::pair<QPushButton*, QString>> buttons{{RunWindow().cmdGo, "&Go"},
                                                                {RunWindow().cmdStep, "&Step"},
                                                                {RunWindow().cmdStop, "S&top"},
                                                                {RunWindow().cmdHelp, "&Help"}};
    for (size_t k = 0; k < buttons.size(); ++k) {
        EXPECT_EQ(buttons[k].first->text(), buttons[k].second);
        EXPECT_EQ(buttons[k].first->geometry(), QRect(0, frame::TwipsToPixels(400.0 * k), 107, 27));
        EXPECT_EQ(buttons[k].first->isEnabled(), k >= 2);
    }
}

struct IterationAnswer {
    const char* name;
    int button;
    QString text;
    int16_t runCommand; // 0: no command
    int16_t iterations;
};
void PrintTo(const IterationAnswer& c, std::ostream* os) {
    *os << c.name;
}

class GoWindowIterations : public ExperimenterTest,
                           public ::testing::WithParamInterface<IterationAnswer> {};

TEST_P(GoWindowIterations, AcceptsOneTo32666) {
    const IterationAnswer& a = GetParam();
    RunWindow().ShowForm();
    Dialogs().Extended(a.button, a.text);
    const bool refused = a.button == 1 && a.runCommand == 0;
    if (refused) {
        Dialogs().Button(plat::mb::IdOk);
        Dialogs().Extended(2, "1");
    }
    if (a.button == 3) Dialogs().Extended(2, "1");
    RunWindow().cmdGo_Click();
    EXPECT_EQ(wb.RunCommand, a.runCommand);
    if (a.runCommand) {
        EXPECT_EQ(wb.RunIterations, a.iterations);
    }
    const auto& box = Dialogs().asked.front();
    EXPECT_EQ(box.prompt, "Enter number of iterations:");
    EXPECT_EQ(box.title, "Number of Iterations");
    EXPECT_EQ(box.defaultText, "1");
    if (refused) {
        ASSERT_NE(LastMessage(), nullptr);
        EXPECT_EQ(LastMessage()->prompt, "You must specify a number between 1 and 32666!!");
        EXPECT_EQ(LastMessage()->style, plat::mb::Information | plat::mb::SystemModal);
    } else {
        EXPECT_EQ(LastMessage(), nullptr);
    }
    EXPECT_EQ(services.help.calls.size(), a.button == 3 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(GoWindow, GoWindowIterations,
                         ::testing::Values(IterationAnswer{"Zero", 1, "0", 0, 0},
                                           IterationAnswer{"AboveTheLimit", 1, "32666.5", 0, 0},
                                           IterationAnswer{"TheLimit", 1, "32666", 1, 32666},
                                           IterationAnswer{"HalfRoundsToEven", 1, "2.5", 1, 2},
                                           IterationAnswer{"Cancel", 2, "5", 0, 0},
                                           IterationAnswer{"HelpThenCancel", 3, "5", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoWindowTest, StepAndStopSetTheRunCommand) {
    AddObject({{200, 100}, {260, 100}, {260, 160}, {200, 160}}, 1.5f);
    exp->ToolbarRun();
    EXPECT_EQ(toolbar[3], false);
    RunWindow().cmdStep_Click();
    EXPECT_EQ(wb.RunCommand, 1);
    EXPECT_EQ(wb.RunIterations, 1);
    RunWindow().cmdStop_Click();
    EXPECT_EQ(wb.RunCommand, -1);
    EXPECT_EQ(wb.ExpState, 0);
    EXPECT_FALSE(RunWindow().IsLoaded());
    EXPECT_FALSE(RunWindow().isVisible());
    for (int i = 3; i <= 7; ++i) EXPECT_EQ(toolbar[size_t(i)], true) << "button " << i;
}

TEST_F(GoWindowTest, HelpOpensTheHelpDirectly) {
    RunWindow().ShowForm();
    RunWindow().cmdHelp->click();
    ASSERT_EQ(services.help.calls.size(), 1u);
    EXPECT_EQ(services.help.calls[0].command, plat::help::Contents);
    EXPECT_EQ(services.help.calls[0].file, fs.HelpFile);
}

TEST_F(GoWindowTest, HoverTextOnlyWhileIdle) {
    RunWindow().ShowForm();
    RunWindow().Form_MouseMove();
    EXPECT_EQ(status.back(), "This window allows you to run your experiments.");
    const size_t shown = status.size();
    wb.ExpState = 3;
    RunWindow().Form_MouseMove();
    EXPECT_EQ(status.size(), shown);
}

} // namespace
} // namespace optics::testing
