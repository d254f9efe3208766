// The main window: menus, screen help, toolbar press and release, hover
// texts, status line, child roles, window state, Exit and closing.
#include "frame/about.h"
#include "platform/help.h"
#include "tavrix_fixture.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

using namespace optics;

namespace {

using Seam = std::function<void()> TavrixCommands::*;
#define SEAM(n)                                                                                    \
    { #n, &TavrixCommands::n }
const std::pair<const char*, Seam> kSeams[] = {
    SEAM(ShowExperimenter),     SEAM(ShowGame),           SEAM(DrawMirror),
    SEAM(DrawTriangle),         SEAM(DrawQuad),           SEAM(DrawPolygon),
    SEAM(ReflectiveBorder),     SEAM(RunExperiment),      SEAM(ToolbarRun),
    SEAM(MainRefractionIndex),  SEAM(SendtoBack),         SEAM(BringtoFront),
    SEAM(DeleteObject),         SEAM(RotateObject),       SEAM(EditVertices),
    SEAM(ShiftObject),          SEAM(SetRefractionIndex), SEAM(NewExperiment),
    SEAM(OpenExperiment),       SEAM(SaveExperimentAs),   SEAM(GOpenGame),
    SEAM(GRotateObject),        SEAM(GShiftObject),       SEAM(GSetRefractionIndex),
    SEAM(GMainRefractionIndex), SEAM(ViewScore),          SEAM(RunWelcomeTour),
};
#undef SEAM

// The main window with every command counted, an Experimenter and a Game child.
struct Window : TavrixFixture {
    std::map<std::string, int> ran;
    QWidget* experimenter = nullptr;
    QWidget* game = nullptr;
    QMdiSubWindow* expSub = nullptr;
    QMdiSubWindow* gameSub = nullptr;
    int modalsOpened = 0;

    Tavrix& T() { return Form(); }
    Window() {
        Tavrix& t = Form();
        for (const auto& [name, member] : kSeams)
            t.Commands.*member = [this, n = std::string(name)] { ++ran[n]; };
        experimenter = new QWidget;
        experimenter->setWindowTitle("Experimenter");
        game = new QWidget;
        game->setWindowTitle("Game");
        expSub = t.AddChild(experimenter, ChildRole::Experimenter);
        gameSub = t.AddChild(game, ChildRole::Game);
        expSub->show();
        gameSub->show();
        t.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&t));
    }
    void Activate(QMdiSubWindow* sub) {
        T().mdiArea->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
    }
    int TotalRan() const {
        int n = 0;
        for (const auto& [k, v] : ran) n += v;
        return n;
    }
    // A modal dialog that opens by mistake is counted and closed.
    void GuardModals() {
        OnModal([this](QWidget* w) {
            ++modalsOpened;
            w->close();
        });
    }
};

void Move(QWidget* w, QPoint at = {2, 2}) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

struct MenuRow {
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    int ctx; // 0: separator
};

const MenuRow kMenus[] = {
    {"mnuTavrix", "mnuExperimenter", "&Experimenter", "Ctrl+E", 7},
    {"mnuTavrix", "mnuGame", "&Game", "Ctrl+G", 7},
    {"mnuTavrix", "mnuOptions", "&Options...", "", 7},
    {"mnuTavrix", "mnuSeparator1", "", "", 0},
    {"mnuTavrix", "mnuExit", "&Exit", "", 7},
    {"mnuWindow", "mnuCascade", "&Cascade", "", 8},
    {"mnuWindow", "mnuTileH", "&Tile Horizontally", "", 8},
    {"mnuWindow", "mnuTileV", "&Tile Vertically", "", 8},
    {"mnuWindow", "mnuArrangeIcons", "&Arrange Icons", "", 8},
    {"mnuHelp", "mnuContents", "&Contents", "", 9},
    {"mnuHelp", "mnuSearchforHelpon", "&Search for Help on...", "", 9},
    {"mnuHelp", "mnuRefractionIndexTable", "&Index of Refraction Table", "", 9},
    {"mnuHelp", "mnuScreenHelp", "&Screen Help", "", 22},
    {"mnuHelp", "mnuHelponHelp", "&How to Use Help...", "", 9},
    {"mnuHelp", "mnuSeparator2", "", "", 0},
    {"mnuHelp", "mnuAboutTavrix", "&About Tavrix...", "", 9},
    {"mnuExperiment", "mnuDrawMirror", "Draw &Mirror", "Ctrl+M", 10},
    {"mnuExperiment", "mnuDrawTriangle", "Draw &Triangle", "Ctrl+T", 10},
    {"mnuExperiment", "mnuDrawQuad", "Draw &Quadrilateral", "Ctrl+Q", 10},
    {"mnuExperiment", "mnuDrawPolygon", "Draw &Polygon", "Ctrl+P", 10},
    {"mnuExperiment", "mnuReflectiveBorder", "&Insert Reflective Border", "Ctrl+I", 10},
    {"mnuExperiment", "mnuExSep1", "", "", 0},
    {"mnuExperiment", "mnuRunExperiment", "&Run Experiment...", "Ctrl+R", 9},
    {"mnuExperiment", "mnuMainRefractionIndex", "Set Main Index of Refraction", "", 10},
    {"mnuExperiment", "mnuExSep2", "", "", 0},
    {"mnuExperiment", "mnuSendtoBack", "Send to &Back...", "Ctrl+B", 10},
    {"mnuExperiment", "mnuBringtoFront", "Bring to &Front...", "Ctrl+F", 10},
    {"mnuExperiment", "mnuDeleteObject", "&Delete Object...", "Ctrl+D", 10},
    {"mnuExperiment", "mnuRotateObject", "Rotate Ob&ject...", "Ctrl+J", 10},
    {"mnuExperiment", "mnuEditVertices", "Edit &Vertices...", "Ctrl+V", 10},
    {"mnuExperiment", "mnuShiftObject", "&Shift Object", "Ctrl+S", 10},
    {"mnuExperiment", "mnuSetRefractionIndex", "Set Inde&x of Refraction", "Ctrl+X", 10},
    {"mnuExperiment", "mnuExSep3", "", "", 0},
    {"mnuExperiment", "mnuNewExperiment", "&New Experiment", "Ctrl+N", 10},
    {"mnuExperiment", "mnuOpenExperiment", "&Open Experiment...", "Ctrl+O", 10},
    {"mnuExperiment", "mnuSaveExperimentAs", "Save Experiment &As...", "Ctrl+A", 10},
    {"mnuGameMenu", "mnuGOpenGame", "&Open Game...", "", 21},
    {"mnuGameMenu", "mnuGSeparator1", "", "", 0},
    {"mnuGameMenu", "mnuGRotateObject", "Rotate Ob&ject...", "", 21},
    {"mnuGameMenu", "mnuGShiftObject", "&Shift Object...", "", 21},
    {"mnuGameMenu", "mnuGSetRefractionIndex", "Set Inde&x of Refraction...", "", 21},
    {"mnuGameMenu", "mnuGMainRefractionIndex", "&Set Main Index of Refraction...", "", 21},
    {"mnuGameMenu", "mnuGSeparator2", "", "", 0},
    {"mnuGameMenu", "mnuViewScore", "&View score...", "", 21},
};

QAction* Item(Tavrix& t, const char* name) {
    for (QAction* a : t.findChildren<QAction*>())
        if (a->objectName() == QLatin1String(name) && !a->menu()) return a;
    return nullptr;
}

} // namespace

TEST(TavrixWindow, MenuBarHoldsEveryItemInOrder) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    const QList<QAction*> tops = t.menuBar()->actions();
    const std::vector<std::pair<QString, QString>> wantTops = {{"mnuTavrix", "&Tavrix"},
                                                               {"mnuWindow", "&Window"},
                                                               {"mnuHelp", "&Help"},
                                                               {"mnuExperiment", "&Experimenter"},
                                                               {"mnuGameMenu", "&Game"}};
    ASSERT_EQ(tops.size(), qsizetype(wantTops.size()));
    std::map<QString, QList<QAction*>> items;
    for (size_t i = 0; i < wantTops.size(); ++i) {
        EXPECT_EQ(tops[i]->objectName(), wantTops[i].first);
        EXPECT_EQ(tops[i]->text(), wantTops[i].second);
        items[wantTops[i].first] = tops[i]->menu()->actions();
    }
    std::map<QString, int> next;
    for (const MenuRow& r : kMenus) {
        SCOPED_TRACE(r.name);
        QList<QAction*>& list = items[r.menu];
        const int i = next[r.menu]++;
        ASSERT_LT(i, list.size());
        QAction* a = list[i];
        EXPECT_EQ(a->objectName(), QLatin1String(r.name));
        EXPECT_EQ(a->isSeparator(), r.ctx == 0);
        if (r.ctx == 0) continue;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(a->shortcut().toString(), QLatin1String(r.shortcut));
    }
    // The Window menu also lists the open children after a separator.
    for (const auto& [menu, list] : items) {
        if (menu == "mnuWindow") continue;
        EXPECT_EQ(next[menu], list.size()) << menu.toStdString();
    }
}

TEST(TavrixWindow, ScreenHelpOpensTheTopicInsteadOfTheCommand) {
    Window w;
    Tavrix& t = w.T();
    w.wb.ExpObjectCount = 1; // so that button 7 is usable
    auto check = [&](int ctx) {
        ASSERT_EQ(w.ts.help.calls.size(), 1u);
        EXPECT_EQ(w.ts.help.calls[0].command, plat::help::Context);
        EXPECT_EQ(w.ts.help.calls[0].data, uint32_t(ctx));
        EXPECT_EQ(w.ts.help.calls[0].file, w.fs.HelpFile);
        EXPECT_EQ(t.ScreenHelpMode, 0);
        EXPECT_EQ(plat::ScreenPointer(), plat::Pointer::Default);
        EXPECT_EQ(w.TotalRan(), 0);
        EXPECT_TRUE(w.ended.empty());
        EXPECT_TRUE(w.ts.dialogs.asked.empty());
        w.ts.help.calls.clear();
    };
    for (const MenuRow& r : kMenus) {
        if (r.ctx == 0) continue;
        SCOPED_TRACE(r.name);
        const QString menu = r.menu;
        w.Activate(menu == "mnuGameMenu" ? w.gameSub : w.expSub);
        t.ArmScreenHelp();
        EXPECT_EQ(plat::ScreenPointer(), plat::Pointer::UpArrow);
        w.GuardModals();
        QAction* a = Item(t, r.name);
        ASSERT_TRUE(a);
        a->trigger();
        QCoreApplication::processEvents();
        check(r.ctx);
    }
    EXPECT_EQ(w.modalsOpened, 0);

    w.Activate(w.expSub);
    for (int i = 0; i < kToolbarButtons; ++i) {
        SCOPED_TRACE(i);
        ToolbarButton* b = t.imgToolbar[i];
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        t.ArmScreenHelp();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        check(17);
    }
    const struct {
        const char* name;
        QWidget* area;
        QPoint at;
        int ctx;
    } areas[] = {{"toolbar strip", t.picToolbar, {t.picToolbar->width() - 3, 3}, 17},
                 {"status bar", t.picStatusBar, {3, 3}, 23},
                 {"status label", t.lblStatus, t.lblStatus->rect().center(), 23}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.name);
        t.ArmScreenHelp();
        QTest::mouseClick(a.area, Qt::LeftButton, {}, a.at);
        check(a.ctx);
        // Unarmed, a click there does nothing.
        QTest::mouseClick(a.area, Qt::LeftButton, {}, a.at);
        EXPECT_TRUE(w.ts.help.calls.empty());
    }
}

TEST(TavrixWindow, ToolbarButtonsRunTheirCommands) {
    Window w;
    Tavrix& t = w.T();
    w.wb.ExpObjectCount = 1;
    w.Activate(w.expSub);
    const char* expected[kToolbarButtons] = {"ShowExperimenter", "ShowGame",        "",
                                             "DrawTriangle",     "DrawQuad",        "DrawPolygon",
                                             "DrawMirror",       "ToolbarRun",      "SendtoBack",
                                             "BringtoFront",     "DeleteObject",    "RotateObject",
                                             "EditVertices",     "ShiftObject",     "NewExperiment",
                                             "OpenExperiment",   "SaveExperimentAs"};
    for (int i = 0; i < kToolbarButtons; ++i) {
        SCOPED_TRACE(i);
        w.ran.clear();
        QTest::mouseClick(t.imgToolbar[i], Qt::LeftButton, {}, t.imgToolbar[i]->rect().center());
        if (i == 2) {
            EXPECT_EQ(t.ScreenHelpMode, -1);
            EXPECT_EQ(plat::ScreenPointer(), plat::Pointer::UpArrow);
            t.HandleScreenHelp(17);
            w.ts.help.calls.clear();
            continue;
        }
        EXPECT_EQ(w.TotalRan(), 1);
        EXPECT_EQ(w.ran[expected[i]], 1);
    }
    EXPECT_TRUE(w.ts.help.calls.empty());
    // The first two also say where the user is.
    QTest::mouseClick(t.imgToolbar[1], Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(t.lblStatus->text(), " This is the game. Here, you will use what you know about "
                                   "reflection and refraction.");
    QTest::mouseClick(t.imgToolbar[0], Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(t.lblStatus->text(),
              " This is the experimenter. You can find out what light will do.");
}

TEST(TavrixWindow, ReleaseOffTheButtonRunsNothing) {
    Window w;
    Tavrix& t = w.T();
    ToolbarButton* b = t.imgToolbar[0];
    const int W = b->width(), H = b->height();
    const struct {
        const char* name;
        QPoint at;
        bool runs;
    } rows[] = {
        {"inside", {W / 2, H / 2}, true},         {"left edge", {0, H / 2}, false},
        {"right edge", {W, H / 2}, false},        {"top edge", {W / 2, 0}, false},
        {"bottom edge", {W / 2, H}, false},       {"last pixel inside", {W - 1, H - 1}, true},
        {"dragged away", {W + 30, H + 20}, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        w.ran.clear();
        QTest::mousePress(b, Qt::LeftButton, {}, {W / 2, H / 2});
        EXPECT_EQ(b->Picture(), t.imgToolbarD[0]);
        QTest::mouseRelease(b, Qt::LeftButton, {}, r.at);
        EXPECT_EQ(b->Picture(), t.imgToolbarU[0]);
        EXPECT_EQ(t.ReleasedButton, b);
        EXPECT_EQ(w.TotalRan(), r.runs ? 1 : 0);
    }
    // In screen-help mode the toolbar's topic opens even off the button.
    t.ArmScreenHelp();
    QTest::mousePress(b, Qt::LeftButton, {}, {W / 2, H / 2});
    QTest::mouseRelease(b, Qt::LeftButton, {}, {W + 30, H + 20});
    ASSERT_EQ(w.ts.help.calls.size(), 1u);
    EXPECT_EQ(w.ts.help.calls[0].data, 17u);
}

TEST(TavrixWindow, HoverTextsOnlyWhileIdle) {
    Window w;
    Tavrix& t = w.T();
    w.Activate(w.expSub);
    const struct {
        const char* name;
        QWidget* target;
        int16_t expState;
        const char* status;
    } rows[] = {
        {"button 3", t.imgToolbar[3], 0, " Inserts a triangle."},
        {"button 16", t.imgToolbar[16], 0, " Saves the current experiment to disk."},
        {"toolbar strip", t.picToolbar, 0, " Ready"},
        {"status bar", t.picStatusBar, 0, " Ready"},
        {"button while drawing", t.imgToolbar[3], 1, " Drawing"},
        {"strip while running", t.picToolbar, 3, " Drawing"},
        {"status bar after a cancelled index", t.picStatusBar, -1, " Drawing"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        t.SetStatusText("Drawing");
        w.wb.ExpState = r.expState;
        Move(r.target);
        EXPECT_EQ(t.lblStatus->text(), QString::fromUtf8(r.status));
    }
}

TEST(TavrixWindow, SetStatusText) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    EXPECT_EQ(t.lblStatus->text(), " Welcome to Tavrix for Windows!! By Quorby.");
    const struct {
        const char* in;
        const char* shown;
    } rows[] = {{"Def", " Ready"},
                {"", " "},
                {"def", " def"},
                {"Def ", " Def "},
                {"Running Experiment...", " Running Experiment..."},
                {"<b>x</b>", " <b>x</b>"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        t.SetStatusText(r.in);
        EXPECT_EQ(t.lblStatus->text(), QString::fromUtf8(r.shown));
        EXPECT_EQ(t.lblStatus->textFormat(), Qt::PlainText);
    }
}

TEST(TavrixWindow, ChildRolesSwitchMenusAndButtons) {
    Window w;
    Tavrix& t = w.T();
    auto expTools = [&] {
        for (int i = 3; i < kToolbarButtons; ++i)
            if (t.imgToolbar[i]->isVisible() != t.mnuExperiment->menuAction()->isVisible())
                return false;
        return t.mnuExperiment->menuAction()->isVisible() && t.mnuDrawMirror->isEnabled();
    };
    w.Activate(w.expSub);
    EXPECT_EQ(t.ActiveChildRole(), ChildRole::Experimenter);
    EXPECT_TRUE(expTools());
    EXPECT_FALSE(t.imgToolbar[7]->isEnabled()); // no objects yet
    EXPECT_FALSE(t.mnuGameMenu->menuAction()->isVisible());
    EXPECT_FALSE(t.mnuViewScore->isEnabled());
    w.wb.SetRunButtonEnabled(true);
    EXPECT_TRUE(t.imgToolbar[7]->isEnabled());

    w.Activate(w.gameSub);
    EXPECT_EQ(t.ActiveChildRole(), ChildRole::Game);
    for (int i = 3; i < kToolbarButtons; ++i) EXPECT_FALSE(t.imgToolbar[i]->isVisible()) << i;
    EXPECT_FALSE(t.mnuExperiment->menuAction()->isVisible());
    EXPECT_FALSE(t.mnuDrawMirror->isEnabled()); // its shortcut is off too
    EXPECT_TRUE(t.mnuGameMenu->menuAction()->isVisible());
    EXPECT_TRUE(t.mnuViewScore->isEnabled());
    EXPECT_TRUE(t.mnuGSetRefractionIndex->isEnabled());
    w.wb.Links.SetIndexMenusEnabled(false);
    EXPECT_FALSE(t.mnuGSetRefractionIndex->isEnabled());
    EXPECT_FALSE(t.mnuGMainRefractionIndex->isEnabled());
    EXPECT_TRUE(t.mnuGRotateObject->isEnabled());

    // Buttons 0 to 2 stay whatever is active.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t.imgToolbar[i]->isVisible() && t.imgToolbar[i]->isEnabled());
    // Back to the Experimenter: the index setting waits for the next game activation.
    w.Activate(w.expSub);
    EXPECT_TRUE(expTools());
    w.Activate(w.gameSub);
    EXPECT_FALSE(t.mnuGSetRefractionIndex->isEnabled());
}

TEST(TavrixWindow, RestoringBringsTheMessageAndMaximisesAgain) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    ASSERT_TRUE(t.isMaximized());
    auto messages = [&] { return f.ts.dialogs.asked.size(); };
    auto restore = [&] {
        t.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
    };

    // A window manager that answers the load's maximising with a normal
    // state gets no message.
    restore();
    EXPECT_EQ(messages(), 0u);
    t.setWindowState(Qt::WindowMaximized);
    f.ts.clock.Advance(5);

    t.resize(400, 300); // resizing alone never brings the message
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), 0u);

    restore(); // the user restores the window
    ASSERT_EQ(messages(), 1u);
    EXPECT_EQ(f.ts.dialogs.asked[0].prompt, "Tavrix for Windows must run maximized!!");
    EXPECT_EQ(f.ts.dialogs.asked[0].style, 4160);
    EXPECT_EQ(f.ts.dialogs.asked[0].title, "Tavrix for Windows");
    EXPECT_TRUE(t.isMaximized());

    // One that refuses and reports normal again: no second message, no loop.
    restore();
    EXPECT_EQ(messages(), 1u);
    EXPECT_FALSE(t.isMaximized());

    // Minimising is allowed.
    f.ts.clock.Advance(5);
    t.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    t.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), 1u);

    // A later restore by the user is answered again.
    restore();
    EXPECT_EQ(messages(), 2u);
    EXPECT_TRUE(t.isMaximized());
}

TEST(TavrixWindow, HelpCommandsOpenTheHelpFile) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    const struct {
        const char* name;
        void (Tavrix::*click)();
        int command;
        uint32_t data;
    } rows[] = {{"contents", &Tavrix::mnuContents_Click, plat::help::Contents, 0},
                {"search", &Tavrix::mnuSearchforHelpon_Click, plat::help::Search, 0},
                {"index table", &Tavrix::mnuRefractionIndexTable_Click, plat::help::Context, 19},
                {"help on help", &Tavrix::mnuHelponHelp_Click, plat::help::HelpOnHelp, 0},
                {"F1", nullptr, plat::help::Contents, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        f.ts.help.calls.clear();
        if (r.click)
            (t.*r.click)();
        else
            QTest::keyClick(&t, Qt::Key_F1);
        ASSERT_EQ(f.ts.help.calls.size(), 1u);
        EXPECT_EQ(f.ts.help.calls[0].file, f.fs.HelpFile);
        EXPECT_EQ(f.ts.help.calls[0].command, r.command);
        EXPECT_EQ(f.ts.help.calls[0].data, r.data);
    }
}

TEST(TavrixWindow, AboutShowsTheAboutBoxModal) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    QString during;
    bool withOK = false;
    OnModal([&](QWidget* w) {
        during = t.lblStatus->text();
        if (auto* about = qobject_cast<frame::frmAbout*>(w)) {
            withOK = about->cmdOK->isVisible();
            about->cmdOK->click();
        } else {
            w->close();
        }
    });
    t.mnuAboutTavrix_Click();
    EXPECT_EQ(during, " About Tavrix for Windows.");
    EXPECT_TRUE(withOK);
    EXPECT_EQ(t.lblStatus->text(), " Ready");
}

TEST(TavrixWindow, ExitEndsAtOnceAlsoFromAWaitingLoop) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    t.EndProgram = [&](int status) {
        f.ended.push_back(status);
        plat::pump::RequestQuit();
    };
    QTimer::singleShot(0, &t, [&] { t.mnuExit_Click(); });
    QElapsedTimer clock;
    clock.start();
    const bool done = plat::pump::WaitUntil([] { return false; }, 20000);
    EXPECT_FALSE(done);
    EXPECT_LT(clock.elapsed(), 10000); // ended by the quit flag, not the timeout
    EXPECT_EQ(f.ended, std::vector<int>{0});
    EXPECT_TRUE(t.isVisible()); // nothing asked or unloaded
    EXPECT_TRUE(f.ts.dialogs.asked.empty());
}

namespace {
// A child that refuses to close while told so.
class StubbornChild : public QWidget {
public:
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};
} // namespace

TEST(TavrixWindow, ClosingClosesChildrenFirstAndMayBeRefused) {
    TavrixFixture f;
    Tavrix& t = f.Form();
    EXPECT_EQ(f.fs.OwnerForm, &t);
    auto* child = new StubbornChild;
    t.AddChild(child, ChildRole::Game)->show();
    t.close();
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(f.ended.empty());
    EXPECT_EQ(f.fs.OwnerForm, &t);

    child->refuse = false;
    t.close();
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(f.ended, std::vector<int>{0});
    EXPECT_EQ(f.fs.OwnerForm, nullptr);
}

TEST(TavrixWindow, WindowMenuTilesAndListsTheChildren) {
    Window w;
    Tavrix& t = w.T();
    const QRect area = t.mdiArea->viewport()->rect();
    // Horizontally: one above the other, together the whole area.
    t.mnuTileH_Click();
    EXPECT_EQ(w.expSub->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(w.gameSub->geometry(),
              QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));
    // Vertically: side by side.
    t.mnuTileV_Click();
    EXPECT_EQ(w.expSub->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(w.gameSub->geometry(),
              QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height()));

    emit t.mnuWindow->aboutToShow();
    QStringList listed;
    for (QAction* a : t.mnuWindow->actions())
        if (a->isCheckable()) listed << a->text();
    EXPECT_EQ(listed, (QStringList{"&1 Experimenter", "&2 Game"}));
}

TEST(TavrixWindow, ToolbarPicturesAreDistinct) {
    std::set<QByteArray> seen;
    const QImage blank = ToolbarPicture(-1, false);
    for (int i = 0; i < kToolbarButtons; ++i) {
        SCOPED_TRACE(i);
        const QImage up = ToolbarPicture(i, false), down = ToolbarPicture(i, true);
        EXPECT_EQ(up.size(), QSize(kToolbarPictureWidth, kToolbarPictureHeight));
        EXPECT_NE(up, down);
        EXPECT_NE(up, blank); // the glyph is there
        EXPECT_TRUE(
            seen.insert(QByteArray(reinterpret_cast<const char*>(up.constBits()), up.sizeInBytes()))
                .second);
    }
}
