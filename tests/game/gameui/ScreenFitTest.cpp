// Every screen and panel on windows from 9:21 to 21:9: each control a player can use lies
// wholly inside the window (a check over the laid-out interface tree); the keyboard paths
// of the menus and panels; the practice button's caption and the new-best label; the
// HUD of play drawn only where no play is.
#include <set>
#include <string>

#include "GameUIFixture.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/gameui/HomeControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/SettingControl.h"
#include "game/maingame/level/CamAspectRatioControl.h"
#include "game/utilities/ChangeScene.h"

namespace {

using namespace GameUITestSupport;

struct Window {
    const char* name;
    float w, h;
};
const Window kWindows[] = {
    {"9:21", 720, 1680}, {"4:3", 1440, 1080}, {"16:9", 1920, 1080}, {"21:9", 2520, 1080}};

// Names of the usable controls on screen that reach outside the window.
std::vector<std::string> ControlsOutside(Engine::Vec2 window) {
    auto& ui = Engine::UISystem::Get();
    ui.Refresh();
    std::vector<std::string> out;
    int seen = 0;
    for (const Engine::UINode& n : ui.nodes()) {
        auto* s = n.object->GetComponent<Engine::Selectable>();
        if (!s || !s->isActiveAndEnabled() || n.alpha <= 0.01f) continue;
        ++seen;
        Engine::Rect r = n.ScreenBounds();
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > window.x + 0.5f ||
            r.y + r.height > window.y + 0.5f || r.width < 1 || r.height < 1)
            out.push_back(n.object->name);
    }
    if (seen == 0) out.push_back("(no controls at all)");
    return out;
}

class ScreenFitTest : public LevelSelectTest {
protected:
    // Runs `show` on a fresh scene at every window shape and checks the controls.
    template <class F>
    void AtEveryWindow(const char* screen, F&& show) {
        for (const Window& w : kWindows) {
            SCOPED_TRACE(std::string(screen) + " at " + w.name);
            World::Get().Reset();
            Engine::Tween::KillAll();
            Engine::UINavigation::Reset();
            Engine::Time::SetTimeScale(1);
            Engine::UI::SetScreenSizeOverride({w.w, w.h});
            show();
            Frames(90);  // slides, pops and fades come to rest
            EXPECT_EQ(ControlsOutside({w.w, w.h}), std::vector<std::string>{});
        }
    }
};

TEST_F(ScreenFitTest, MenusKeepEveryControlInsideTheWindow) {
    AtEveryWindow("main menu", [] { ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu")); });
    AtEveryWindow("quit panel", [] {
        ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu"));
        Frames(1);
        Press(Key::Escape);
    });
    AtEveryWindow("audio sync panel", [] {
        ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu"));
        Frames(1);
        auto* menu = World::Get().FindObjectOfType<MainMenuControl>();
        auto* settings = World::Get().FindObjectOfType<SettingControl>(true);
        ASSERT_TRUE(menu && settings);
        menu->SetActiveSetingControl(true);
        Frames(40);
        settings->SetActiveCalibration(true);
        ASSERT_TRUE(settings->calibrationControl);
        EXPECT_TRUE(settings->calibrationControl->gameObject()->activeInHierarchy());
    });
    AtEveryWindow("level select", [this] { ASSERT_TRUE(Open(0)); });
    AtEveryWindow("statistics", [this] {
        auto* select = Open(0);
        ASSERT_TRUE(select);
        select->SetActiveLevelStat(true);
    });
}

TEST_F(ScreenFitTest, PlayPanelsKeepEveryControlInsideTheWindow) {
    AtEveryWindow("HUD", [this] { ASSERT_TRUE(Hud()); });
    AtEveryWindow("pause", [this] {
        auto* hud = Hud();
        ASSERT_TRUE(hud);
        Press(Key::Escape);
        EXPECT_TRUE(hud->pauseGame);
    });
    AtEveryWindow("end panel", [this] {
        auto* hud = Hud();
        ASSERT_TRUE(hud);
        hud->ShowEndGameEvent(true);
    });
    for (bool practice : {false, true})
        AtEveryWindow(practice ? "practice complete" : "level complete", [this, practice] {
            GameConfig::checkpoint = practice;
            auto* hud = Hud();
            ASSERT_TRUE(hud);
            hud->OnShowLevelComplete();
        });
}

// What the HUD draws during play, in normal and practice mode, lies in the strips above
// and below a closed corridor (10 units of the 11 the view shows), never over its lines
// or what hangs from them, at every window shape (a narrow one letterboxes the view).
TEST_F(ScreenFitTest, TheHudOfPlayDrawsOnlyOutsideAClosedCorridor) {
    const float viewUnits = 11, strip = 0.4f;  // the half unit margin, less the line
    for (const Window& w : kWindows)
        for (bool practice : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (practice ? " practice" : " normal"));
            World::Get().Reset();
            Engine::UI::SetScreenSizeOverride({w.w, w.h});
            GameConfig::checkpoint = practice;
            auto* hud = Hud();
            ASSERT_TRUE(hud);
            hud->SetPercent(100);
            Frames(5);
            auto* ratio = World::Get()
                              .CreateObject("view")
                              ->AddComponent<Bontu::MainGame::CamAspectRatioControl>();
            Engine::Rect vp = ratio->ViewportFor(w.w, w.h);
            const float top = (1 - vp.y - vp.height) * w.h, height = vp.height * w.h;
            const float above = top + height * strip / viewUnits,
                        below = top + height * (1 - strip / viewUnits);
            Engine::GameObject* play = hud->gameObject()->Find("Play");
            ASSERT_TRUE(play);
            auto& ui = Engine::UISystem::Get();
            ui.Refresh();
            std::set<std::string> drawn;
            for (const Engine::UINode& n : ui.nodes()) {
                if (!n.object->activeInHierarchy() || n.alpha <= 0.01f) continue;
                if (!n.object->IsChildOf(play)) continue;
                auto* g = n.object->GetComponent<Engine::Graphic>();
                if (!g || !g->isActiveAndEnabled() || g->color.a <= 0.01f) continue;
                drawn.insert(n.object->name);
                Engine::Rect r = n.ScreenBounds();
                EXPECT_TRUE(r.y + r.height <= above + 0.5f || r.y >= below - 0.5f)
                    << n.object->name << " spans " << r.y << " to " << r.y + r.height
                    << " of the view's " << top << " to " << top + height;
            }
            // The bar, its fill, the per cent, the pause icon; the checkpoint keys.
            for (const char* name : {"Background", "Fill", "Percent", "Icon"})
                EXPECT_TRUE(drawn.count(name)) << name;
            EXPECT_EQ(drawn.count("Key"), practice ? 1u : 0u);
            // Drawn small, but each button still takes a finger's touch: a tap well into
            // the play beside its icon (1.5 icon heights from it, toward the middle) is its.
            std::vector<std::pair<const char*, float>> buttons = {{"qz_pauseBtn", 1}};
            if (practice) {
                buttons.push_back({"Checkpoints/qz_checkpointBtn", -1});
                buttons.push_back({"Checkpoints/qz_removeCheckBtn", -1});
            }
            for (auto [path, down] : buttons) {
                Engine::GameObject* button = play->Find(path);
                ASSERT_TRUE(button) << path;
                const Engine::UINode* icon = ui.NodeOf(button->Find("Icon"));
                ASSERT_TRUE(icon) << path;
                Engine::Rect r = icon->ScreenBounds();
                Engine::Vec2 tap{r.x + r.width / 2, r.y + r.height / 2 + down * 1.5f * r.height};
                const Engine::UINode* hit = ui.Raycast(tap);
                EXPECT_TRUE(hit && (hit->object == button || hit->object->IsChildOf(button)))
                    << path << " at " << tap.x << ", " << tap.y;
            }
        }
    GameConfig::checkpoint = false;
}

TEST_F(ScreenFitTest, CompletePanelsSlideInFromAboveATallWindow) {
    Engine::UI::SetScreenSizeOverride({720, 1680});
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    hud->OnShowLevelComplete();
    Frames(1);
    // The frame starts above the top of a 4480-unit-high canvas, not in its upper part.
    EXPECT_GT(hud->levelCompleteTrans->transform().localPosition().y, 2240);
    Frames(60);
    EXPECT_NEAR(hud->levelCompleteTrans->transform().localPosition().y, 0, 1);
}

class KeyboardTest : public LevelSelectTest {
protected:
    static bool Changing() {
        auto* curtain = Bontu::Utilities::ChangeScene::instance;
        return curtain && curtain->changing();
    }
};

TEST_F(KeyboardTest, EnterPlaysAndEscapeAsksBeforeQuittingOnTheMainMenu) {
    ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu"));
    Frames(30);
    auto* menu = World::Get().FindObjectOfType<MainMenuControl>();
    ASSERT_TRUE(menu && menu->quitConfirm);
    Press(Key::Escape);
    EXPECT_TRUE(menu->quitConfirm->showing());
    Press(Key::Escape);  // the panel's stay button, and no new question
    EXPECT_FALSE(menu->quitConfirm->showing());
    Frames(2);
    EXPECT_FALSE(menu->quitConfirm->showing());
    EXPECT_FALSE(Engine::Platform::QuitRequested());
    Press(Key::Return);  // with no panel: play
    EXPECT_TRUE(Changing());
    Frames(40);
    EXPECT_EQ(World::Get().sceneName(), "LevelSelect");
}

TEST_F(KeyboardTest, EnterOnTheQuitPanelQuits) {
    ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu"));
    Frames(30);
    Press(Key::Escape);
    Frames(20);
    Press(Key::Return);
    EXPECT_TRUE(Engine::Platform::QuitRequested());
    EXPECT_FALSE(Changing());
}

TEST_F(KeyboardTest, ArrowsTurnLevelPagesAndEnterPlaysThePageShown) {
    auto* select = Open(0);
    ASSERT_TRUE(select);
    Press(Key::RightArrow);
    EXPECT_EQ(select->currentPage, 1);
    EXPECT_FALSE(Engine::UINavigation::HighlightVisible());  // no focus box moved
    Frames(20);
    Press(Key::LeftArrow);
    Frames(20);
    Press(Key::LeftArrow);  // wraps to the last level
    EXPECT_EQ(select->currentPage, 2);
    Frames(20);
    Press(Key::RightArrow);
    Frames(20);
    ASSERT_EQ(select->currentPage, 0);
    Press(Key::Return);
    EXPECT_EQ(GameManager::Instance().levelData.currentLevel, 0);
    EXPECT_TRUE(Changing());
}

TEST_F(KeyboardTest, PausePanelResumesByEnterAndRestartsByR) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    Press(Key::Escape);
    ASSERT_TRUE(hud->pauseGame);
    Frames(20);
    Press(Key::Return);
    EXPECT_FALSE(hud->pauseGame);
    EXPECT_FALSE(hud->pauseGameControl->gameObject()->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // R does nothing during play; on the pause panel it restarts at normal speed.
    Press(Key::R);
    EXPECT_FALSE(hud->pauseGameControl->gameObject()->activeSelf());
    Press(Key::Escape);
    Frames(20);
    bool restarted = false;
    hud->pauseGameControl->qz_replayBtn->onClick.AddListener([&] { restarted = true; });
    Press(Key::R);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(KeyboardTest, EndPanelsReplayByRAndTakeEnterOnTheirMainButton) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    hud->ShowEndGameEvent(true);
    Frames(40);
    int replays = 0, menus = 0;
    hud->endGameControl->qz_replayBtn->onClick.AddListener([&] { ++replays; });
    hud->endGameControl->qz_menuBtn->onClick.AddListener([&] { ++menus; });
    Press(Key::R);
    Press(Key::Return);  // the death panel's main button is replay
    EXPECT_EQ(replays, 2);
    EXPECT_EQ(menus, 0);
}

// Panels that must read right: the practice button's caption, the new-best label.
using PanelLookTest = LevelSelectTest;

TEST_F(PanelLookTest, PracticeButtonNamesTheModeItSwitchesTo) {
    for (bool practice : {false, true}) {
        World::Get().Reset();
        GameConfig::checkpoint = practice;
        auto* hud = Hud();
        ASSERT_TRUE(hud);
        Press(Key::Escape);
        auto* pause = hud->pauseGameControl.get();
        ASSERT_TRUE(pause && pause->practiceCaption);
        EXPECT_EQ(pause->practiceCaption->text, practice ? "Normal Mode" : "Practice");
        EXPECT_EQ(pause->practiceIcon->sprite.path,
                  practice ? pause->normal.path : pause->practice.path);
    }
}

TEST_F(PanelLookTest, TheNewBestLabelLeavesWhenTheEndPanelOpens) {
    // The fixture's automatic retry is off: the end panel follows the death.
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    hud->SetPercent(30);
    EventsConfig::Gameover();
    Frames(1);
    EXPECT_EQ(hud->newBestContent->gameObject()->childCount(), 1);
    Frames(50);
    EXPECT_TRUE(hud->endGameControl->gameObject()->activeSelf());
    EXPECT_EQ(hud->newBestContent->gameObject()->childCount(), 0);
}

}  // namespace
