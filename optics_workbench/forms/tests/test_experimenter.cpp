// The Experimenter: drawing objects by clicks, their validation and storing,
// keys, hover texts and the object popup.
#include "test_experimenter_fixture.h"

#include "platform/help.h"

#include <QAction>
#include <QMenu>
#include <cmath>

#include <ostream>

namespace optics::testing {
namespace {

using Kind = plat::ScriptedDialogs::Kind;
using plat::mb::IdOk;

const QString kInside = "The object cannot be inside another object!!";
const QString kOther = "The object may not intersect any OTHER OBJECT and also itself!!";
const QString kItself = "The object may not intersect any other object and also ITSELF!!";
const QString kBadIndex =
    "Invalid Index of Refraction. Index of Refraction must be between 1 and 32767 or 0.";
const QString kBadSides = "The number of side must be between 3 and 36!!";

using ExperimenterDraw = ExperimenterTest;

TEST_F(ExperimenterDraw, ScriptedTriangleIsStoredWithItsDerivedFields) {
    Dialogs().Extended(1, "1.33");
    During([&] { exp->DrawTriangle(); }, [&] { Clicks({{100, 40}, {220, 40}, {160, 160}}); });

    ASSERT_EQ(wb.ExpObjectCount, 1);
    const OpticalObject& o = *wb.Object(SceneKind::Experimenter, 1);
    EXPECT_EQ(o.NumVertices, 3);
    EXPECT_EQ(o.RefractionIndex, 1.33f);
    EXPECT_EQ((std::array<int, 6>{o.X[1], o.Y[1], o.X[2], o.Y[2], o.X[3], o.Y[3]}),
              (std::array<int, 6>{100, 40, 220, 40, 160, 160}));
    EXPECT_EQ(o.CenterX, 160.0f);
    EXPECT_EQ(o.CenterY, 80.0f);
    EXPECT_EQ(o.MaxWidth, 80); // to (160,160); (100,40) is 72.1 away
    EXPECT_EQ(o.ObjectType, "Transparent Triangle");
    EXPECT_EQ(Pixel(160, 80), colors::TransparentFill);
    EXPECT_EQ(Pixel(160, 40), colors::TransparentLine);
    EXPECT_EQ(Pixel(300, 80), colors::Background);
    EXPECT_EQ(wb.ExpState, 0);
    EXPECT_TRUE(exp->ClickPoints.empty());

    const QString prompt = "Drawing Triangle: Click 3 places. Press 'Esc' to Cancel.";
    EXPECT_EQ(status, (std::vector<QString>{prompt + " (0/3)", prompt + " (1/3)", prompt + " (2/3)",
                                            "Wait... Storing Information on Object.", "Def"}));
    ASSERT_EQ(Dialogs().asked.size(), 1u);
    const auto& box = Dialogs().asked[0].extended;
    EXPECT_EQ(box.prompt, "Enter the index of refraction of the object you just drawn (0 = "
                          "Mirror, 1-32767 = Transparent Object):");
    EXPECT_EQ(box.title, "Enter index of refraction");
    EXPECT_EQ(box.inputText, "1.33");
    EXPECT_EQ(box.buttonCount, 3);
    EXPECT_EQ(box.captions[2], "Help");
    for (int i = 3; i <= 7; ++i) EXPECT_EQ(toolbar[size_t(i)], true) << "button " << i;
}

TEST_F(ExperimenterDraw, MirrorIsReflectiveWithoutAPrompt) {
    During([&] { exp->DrawMirror(); }, [&] { Clicks({{50, 50}, {150, 50}}); });
    ASSERT_EQ(wb.ExpObjectCount, 1);
    const OpticalObject& o = *wb.Object(SceneKind::Experimenter, 1);
    EXPECT_EQ(o.RefractionIndex, 0.0f);
    EXPECT_EQ(o.ObjectType, "Reflective Mirror");
    EXPECT_EQ(Pixel(100, 50), colors::Mirror);
    EXPECT_TRUE(Dialogs().asked.empty());
    EXPECT_EQ(status.front(), "Drawing Mirror: Click 2 places. Press 'Esc' to Cancel. (0/2)");
}

// A refused click is undone completely; the shape goes on from the earlier clicks.
struct Refusal {
    const char* name;
    bool quad;
    std::vector<std::pair<double, double>> placed;
    std::pair<double, double> refused;
    QString message;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class ExperimenterRefusal : public ExperimenterTest,
                            public ::testing::WithParamInterface<Refusal> {};

TEST_P(ExperimenterRefusal, ShowsItsMessageAndKeepsTheEarlierClicks) {
    const Refusal& r = GetParam();
    AddObject({{200, 100}, {260, 100}, {260, 160}, {200, 160}}, 1.5f); // a transparent square
    Dialogs().Button(IdOk);
    std::vector<SinglePoint> before;
    During([&] { r.quad ? exp->DrawQuad() : exp->DrawTriangle(); },
           [&] {
               for (auto [x, y] : r.placed) Click(x, y);
               before = exp->ClickPoints;
               Click(r.refused.first, r.refused.second);
               EXPECT_EQ(wb.ExpState, 1);
               EXPECT_EQ(exp->ClickCount, int16_t(r.placed.size()));
               ASSERT_EQ(exp->ClickPoints.size(), before.size());
               for (size_t k = 0; k < before.size(); ++k) {
                   EXPECT_EQ(exp->ClickPoints[k].X, before[k].X);
                   EXPECT_EQ(exp->ClickPoints[k].Y, before[k].Y);
               }
               exp->Form_KeyUp(27, 0);
           });
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->prompt, r.message);
    EXPECT_EQ(LastMessage()->style, plat::mb::Information);
    EXPECT_EQ(LastMessage()->title, kTitle);
    EXPECT_EQ(wb.ExpObjectCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Experimenter, ExperimenterRefusal,
    ::testing::Values(
        Refusal{"OnAnOutline", false, {{60, 60}}, {200, 130}, kInside},
        Refusal{"OnAVertexMark", false, {{60, 60}}, {60, 60}, kInside},
        Refusal{"InsideABody", false, {}, {230, 130}, kInside},
        Refusal{"OutsideTheWorkspace", false, {{60, 60}}, {-5, 60}, kInside},
        Refusal{"ClosingEdgeAcrossAnObject", false, {{150, 130}, {230, 220}}, {300, 130}, kOther},
        Refusal{
            "BowTieCrossesItself", true, {{300, 30}, {400, 30}, {300, 80}}, {400, 80}, kItself}),
    [](const auto& info) { return std::string(info.param.name); });

struct IndexAnswer {
    const char* name;
    QString text;
    bool accepted;
    float index;
};
void PrintTo(const IndexAnswer& c, std::ostream* os) {
    *os << c.name;
}

class ExperimenterIndexPrompt : public ExperimenterTest,
                                public ::testing::WithParamInterface<IndexAnswer> {};

TEST_P(ExperimenterIndexPrompt, AcceptsZeroAndOneTo32767) {
    const IndexAnswer& a = GetParam();
    Dialogs().Extended(1, a.text);
    if (!a.accepted) {
        Dialogs().Button(IdOk);
        Dialogs().Extended(1, "1.5");
    }
    During([&] { exp->DrawTriangle(); }, [&] { Clicks({{100, 40}, {220, 40}, {160, 160}}); });

    ASSERT_EQ(wb.ExpObjectCount, 1);
    const OpticalObject& o = *wb.Object(SceneKind::Experimenter, 1);
    EXPECT_EQ(CountAsked(Kind::Extended), a.accepted ? 1 : 2);
    EXPECT_EQ(Messages(), a.accepted ? std::vector<QString>{} : std::vector<QString>{kBadIndex});
    const float index = a.accepted ? a.index : 1.5f;
    EXPECT_EQ(o.RefractionIndex, index);
    const bool reflective = index == 0;
    EXPECT_EQ(o.ObjectType, reflective ? "Reflective Triangle" : "Transparent Triangle");
    EXPECT_EQ(Pixel(160, 80), reflective ? colors::ReflectiveFill : colors::TransparentFill);
    EXPECT_EQ(Pixel(160, 40), reflective ? colors::ReflectiveLine : colors::TransparentLine);
    EXPECT_EQ(wb.ExpState, 0);
}

INSTANTIATE_TEST_SUITE_P(Experimenter, ExperimenterIndexPrompt,
                         ::testing::Values(IndexAnswer{"Zero", "0", true, 0},
                                           IndexAnswer{"Half", "0.5", false, 0},
                                           IndexAnswer{"Negative", "-1", false, 0},
                                           IndexAnswer{"Above32767", "40000", false, 0},
                                           IndexAnswer{"Top", "32767", true, 32767},
                                           IndexAnswer{"Letters", "abc", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExperimenterDraw, HelpAtTheIndexPromptOpensTheContentsAndAsksAgain) {
    Dialogs().Extended(3, "1.33");
    Dialogs().Extended(1, "2");
    During([&] { exp->DrawTriangle(); }, [&] { Clicks({{100, 40}, {220, 40}, {160, 160}}); });
    ASSERT_EQ(services.help.calls.size(), 1u);
    EXPECT_EQ(services.help.calls[0].command, plat::help::Contents);
    EXPECT_EQ(wb.Object(SceneKind::Experimenter, 1)->RefractionIndex, 2.0f);
}

TEST_F(ExperimenterDraw, CancelledIndexStoresNothingAndBlocksThePopupUntilEsc) {
    AddObject({{300, 100}, {360, 100}, {360, 160}, {300, 160}}, 1.5f);
    int popups = 0;
    std::vector<int16_t> popupObjects;
    exp->Popups().Exec = [&](QMenu&, QPoint) {
        ++popups;
        popupObjects.push_back(exp->PopupObject);
    };
    Dialogs().Extended(2, "1.33");
    During([&] { exp->DrawTriangle(); }, [&] { Clicks({{100, 40}, {220, 40}, {160, 160}}); });

    EXPECT_EQ(wb.ExpObjectCount, 1);
    EXPECT_EQ(wb.ExpState, -1);
    EXPECT_EQ(exp->ClickCount, 0);
    EXPECT_EQ(Pixel(160, 40), colors::Background); // the new shape's lines vanished
    EXPECT_EQ(status.back(), "Def");
    exp->Form_MouseDown(2, 0, 330, 130);
    EXPECT_EQ(popups, 0);
    exp->Form_KeyUp(27, 0);
    EXPECT_EQ(wb.ExpState, 0);
    exp->Form_MouseDown(1, 0, 330, 130);
    EXPECT_EQ(popupObjects, std::vector<int16_t>{1});
    EXPECT_EQ(exp->PopupObject, 0);
}

struct SideCount {
    const char* name;
    QString text;
    bool accepted;
    int clicks;
};
void PrintTo(const SideCount& c, std::ostream* os) {
    *os << c.name;
}

class ExperimenterSidePrompt : public ExperimenterTest,
                               public ::testing::WithParamInterface<SideCount> {};

TEST_P(ExperimenterSidePrompt, Accepts3To36AndRoundsTheClickCount) {
    const SideCount& c = GetParam();
    Dialogs().Extended(1, c.text);
    if (!c.accepted) {
        Dialogs().Button(IdOk);
        Dialogs().Extended(2, "6"); // Cancel
        exp->DrawPolygon();
        EXPECT_EQ(Messages(), std::vector<QString>{kBadSides});
        EXPECT_EQ(LastMessage()->style, plat::mb::Information | plat::mb::SystemModal);
        EXPECT_EQ(wb.ExpState, 0);
        EXPECT_EQ(wb.ExpObjectCount, 0);
        return;
    }
    Dialogs().Extended(1, "1.5");
    During([&] { exp->DrawPolygon(); },
           [&] {
               for (int k = 0; k < c.clicks; ++k) {
                   const double a = 2 * M_PI * k / c.clicks;
                   Click(259 + 100 * std::cos(a), 123 + 100 * std::sin(a));
               }
           });
    ASSERT_EQ(wb.ExpObjectCount, 1);
    const OpticalObject& o = *wb.Object(SceneKind::Experimenter, 1);
    EXPECT_EQ(o.NumVertices, c.clicks);
    EXPECT_EQ(o.ObjectType, "Transparent Polygon - " + c.text);
    EXPECT_EQ(status.front(), "Drawing Polygon: Click " + c.text +
                                  " places. Press 'Esc' to Cancel. (0/" + c.text + ")");
    EXPECT_EQ(status[1], "Drawing Polygon:  Click " + c.text +
                             " places. Press 'Esc' to Cancel. (1/" + QString::number(c.clicks) +
                             ")");
    EXPECT_EQ(Pixel(259, 123), colors::TransparentFill);
}

INSTANTIATE_TEST_SUITE_P(Experimenter, ExperimenterSidePrompt,
                         ::testing::Values(SideCount{"Two", "2", false, 0},
                                           SideCount{"ThirtySeven", "37", false, 0},
                                           SideCount{"ThirtySix", "36", true, 36},
                                           SideCount{"SixAndAHalf", "6.5", true, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExperimenterDraw, SidePromptChecksTheRangeBeforeTheButton) {
    Dialogs().Extended(2, "50"); // Cancel with an answer out of range: the message first
    Dialogs().Button(IdOk);
    Dialogs().Extended(3, "6"); // Help: the contents, then the prompt again
    Dialogs().Extended(2, "6");
    exp->DrawPolygon();
    EXPECT_EQ(Messages(), std::vector<QString>{kBadSides});
    EXPECT_EQ(CountAsked(Kind::Extended), 3);
    EXPECT_EQ(services.help.calls.size(), 1u);
    EXPECT_EQ(wb.ExpState, 0);
}

// Whatever a drawing was interrupted by, the next one starts with no clicks.
TEST_F(ExperimenterDraw, ADrawCommandStartsWithNoClicks) {
    // Another draw command in the middle of a triangle.
    During([&] { exp->DrawTriangle(); },
           [&] {
               Clicks({{100, 40}, {220, 40}});
               During([&] { exp->DrawMirror(); }, [&] { Clicks({{300, 50}, {400, 50}}); });
           });
    ASSERT_EQ(wb.ExpObjectCount, 1);
    const OpticalObject& mirror = *wb.Object(SceneKind::Experimenter, 1);
    EXPECT_EQ(mirror.ObjectType, "Reflective Mirror");
    EXPECT_EQ((std::array<int, 4>{mirror.X[1], mirror.Y[1], mirror.X[2], mirror.Y[2]}),
              (std::array<int, 4>{300, 50, 400, 50}));
    EXPECT_EQ(wb.ExpState, 0);

    // A run started and stopped in the middle of a triangle.
    During([&] { exp->DrawTriangle(); },
           [&] {
               Click(60, 200);
               exp->ToolbarRun();
               RunWindow().cmdStop_Click();
           });
    EXPECT_EQ(wb.ExpState, 0);
    Dialogs().Extended(1, "1.5");
    During([&] { exp->DrawTriangle(); }, [&] { Clicks({{100, 120}, {200, 120}, {150, 200}}); });
    ASSERT_EQ(wb.ExpObjectCount, 2);
    const OpticalObject& t = *wb.Object(SceneKind::Experimenter, 2);
    EXPECT_EQ(t.ObjectType, "Transparent Triangle");
    EXPECT_EQ((std::array<int, 2>{t.X[1], t.Y[1]}), (std::array<int, 2>{100, 120}));
    EXPECT_EQ(wb.ExpState, 0);
}

TEST_F(ExperimenterDraw, EscEndsAShapeAndRRedrawsWithTheClicksKept) {
    During([&] { exp->DrawQuad(); },
           [&] {
               Clicks({{100, 40}, {220, 40}});
               EXPECT_EQ(Pixel(160, 40), colors::TransparentLine);
               exp->Form_KeyPress('r');
               EXPECT_EQ(Pixel(160, 40), colors::Background);
               EXPECT_EQ(exp->ClickCount, 2);
               exp->Form_KeyUp(27, 1); // with Shift: nothing
               EXPECT_EQ(wb.ExpState, 1);
               exp->Form_KeyUp(27, 0);
           });
    EXPECT_EQ(wb.ExpState, 0);
    EXPECT_EQ(exp->ClickCount, 0);
    EXPECT_TRUE(exp->ClickPoints.empty());
    EXPECT_EQ(wb.StopRequested, -1);
    EXPECT_EQ(status.back(), "Def");
    EXPECT_EQ(wb.ExpObjectCount, 0);
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(toolbar[size_t(i)], true);
    EXPECT_EQ(toolbar[7], false); // no objects yet
}

TEST_F(ExperimenterDraw, HoverTextsFollowTheMode) {
    AddObject({{200, 100}, {260, 100}, {260, 160}, {200, 160}}, 1.5f);
    AddObject({{220, 120}, {240, 120}, {240, 140}, {220, 140}}, 0); // on top of the first
    exp->Form_MouseMove(0, 0, 230, 130);
    EXPECT_EQ(status.back(), "This is object #2, Reflective Quadrilateral. Index of Refraction: 0");
    exp->Form_MouseMove(0, 0, 205, 105);
    EXPECT_EQ(status.back(),
              "This is object #1, Transparent Quadrilateral. Index of Refraction: 1.5");
    exp->Form_MouseMove(0, 0, 20, 20);
    EXPECT_EQ(status.back(), "This is the experimenter. You can find out what light will do.");
    During([&] { exp->DrawTriangle(); },
           [&] {
               Click(40, 40);
               exp->Form_MouseMove(0, 0, 41.5f, 7);
               EXPECT_EQ(status.back(), "Drawing Triangle: Click 3 places. Press 'Esc' to Cancel. "
                                        "(1/3) Cursor Pos: (41.5,7)");
               exp->Form_KeyUp(27, 0);
           });
    exp->ToolbarRun();
    exp->Form_MouseMove(0, 0, 3, 4);
    EXPECT_EQ(status.back(),
              "Draw your ray of light to begin running your experiment. Cursor Pos: (3,4)");
}

TEST_F(ExperimenterDraw, PopupOpensForTheTopmostObjectWithAnyButton) {
    AddObject({{200, 100}, {260, 100}, {260, 160}, {200, 160}}, 1.5f);
    AddObject({{220, 120}, {240, 120}, {240, 140}, {220, 140}}, 1.5f);
    std::vector<int16_t> deleted;
    exp->Popups().Commands.DeleteObject = [&](int16_t p) { deleted.push_back(p); };
    std::vector<std::pair<int16_t, QString>> shown;
    exp->Popups().Exec = [&](QMenu& menu, QPoint) {
        shown.emplace_back(exp->PopupObject, menu.objectName());
        exp->Popups().mnuDeleteObject->trigger();
    };
    exp->Form_MouseDown(2, 0, 230, 130);
    exp->Form_MouseDown(1, 0, 205, 105);
    exp->Form_MouseDown(1, 0, 20, 20); // over no object: nothing
    EXPECT_EQ(shown, (std::vector<std::pair<int16_t, QString>>{{2, "mnuChangeObject"},
                                                               {1, "mnuChangeObject"}}));
    EXPECT_EQ(deleted, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(exp->PopupObject, 0);
    EXPECT_EQ(status.back(),
              "This is object #1, Transparent Quadrilateral. Index of Refraction: 1.5");
    // Not while drawing.
    During([&] { exp->DrawMirror(); },
           [&] {
               exp->Form_MouseDown(2, 0, 230, 130);
               exp->Form_KeyUp(27, 0);
           });
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ExperimenterDraw, AClickOnTheWorkspacePassesTheScreenHelpGate) {
    exp->Form_Click();
    EXPECT_EQ(helpGates, std::vector<int16_t>{5});
}

TEST_F(ExperimenterDraw, UnloadEndsADrawingAndLoadStartsClean) {
    AddObject({{200, 100}, {260, 100}, {260, 160}, {200, 160}}, 1.5f);
    wb.ExpMainIndex = 2;
    During([&] { exp->DrawTriangle(); },
           [&] {
               Click(40, 40);
               exp->close();
           });
    EXPECT_FALSE(exp->IsLoaded());
    EXPECT_EQ(wb.ExpObjectCount, 0);
    EXPECT_EQ(wb.ExpState, 0);
    EXPECT_EQ(status.back(), "Def");
    exp->ShowForm();
    EXPECT_TRUE(exp->IsLoaded());
    EXPECT_EQ(wb.ExpMainIndex, 1.0f);
    EXPECT_EQ(exp->ClickCount, 0);
    EXPECT_EQ(exp->RayClicks, 0);
    EXPECT_EQ(Pixel(230, 130), colors::Background);
    // The design size: 7884 x 4092 twips with the child window frame.
    EXPECT_EQ(exp->surface().PixelWidth(), 518);
    EXPECT_EQ(exp->surface().PixelHeight(), 246);
    EXPECT_EQ(wb.Links.Experimenter.GetWidth(), 7890.0f); // whole pixels: 526 x 15
}

TEST_F(ExperimenterDraw, ExitEndsTheWaitOfADrawing) {
    During([&] { exp->DrawTriangle(); }, [&] { plat::pump::RequestQuit(); });
    EXPECT_EQ(wb.ExpState, 1); // the program is ending: nothing more is done
}

} // namespace
} // namespace optics::testing
