/*
 * Nearly everything the interface reads is global: the world, the events, the run configuration,
 * input, the time scale, the settings and the game manager. Setup therefore resets these before a
 * test, and teardown clears what could leak into the next one. A test then loads a template or a
 * scene, injects input or raises events, steps frames by hand and reads the components directly.
 * The level select fixture adds only its own way in and two readers for what is on screen.
 */
#pragma once
// The interface tests' world: the packaged data, a fresh save with three levels (one
// open, one locked, one coming soon), a 1920 x 1080 screen and helpers for frames, keys
// and the HUD template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UISystem.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/gameui/LevelSelectControl.h"
#include "game/gameui/LevelSelectItem.h"
#include "game/gameui/MainGameControl.h"
#include "game/gameui/NewBest.h"
#include "game/gameui/PauseGameControl.h"
#include "game/model/GameManager.h"

namespace GameUITestSupport {

using namespace Bontu::GameUI;
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::Model::GameManager;
using Engine::World;
using Key = Engine::Input::Key;

// Fields not set here, such as the best percentages, keep the defaults of the struct.
inline Bontu::Model::leveldata Level(int id, const char* name, bool unlock, bool comingSoon,
                                     int coin) {
    Bontu::Model::leveldata l;
    l.id = id;
    l.name = name;
    l.unlock = unlock;
    l.comingSoon = comingSoon;
    l.coin = coin;
    l.difficulty = "Hard";
    l.color = "#24aef2";
    return l;
}

class GameUITest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
        Engine::Tween::KillAll();
        Engine::Input::Reset();
        Engine::Input::Install();
        Engine::UINavigation::Reset();
        Engine::UI::SetScreenSizeOverride({1920, 1080});
        Engine::Time::SetTimeScale(1);
        Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
        Engine::Resources::ClearCache();
        // The process id keeps test processes that run side by side out of each other's saves.
        saveDir = std::filesystem::temp_directory_path() /
                  ("br_gameui_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        Engine::Settings::Open(saveDir.string());
        // Comes after the settings are opened, so the new manager is created with the empty save
        // folder in place.
        GameManager::ResetInstance();
        auto& gm = GameManager::Instance();
        gm.levelData.leveldatas = {Level(0, "Alpha", true, false, 2),
                                   Level(1, "Bravo", false, false, 0),
                                   Level(2, "Charlie", false, true, 0)};
        gm.levelData.currentLevel = 0;
        Bontu::Model::Option retry;
        retry.name = GameConfig::autoRetry;
        gm.settingData.options = {retry};
        gm.settingData.progressBar = true;
    }
    void TearDown() override {
        World::Get().Reset();
        EventsConfig::ClearAll();
        Engine::Tween::KillAll();
        Engine::Input::Reset();
        Engine::UI::SetScreenSizeOverride({});
        Engine::Time::SetTimeScale(1);
        // Closed before the folder is removed, so that nothing is written into it afterwards.
        Engine::Settings::Close();
        std::filesystem::remove_all(saveDir);
    }
    // A step is a sixtieth of a second: 30 frames are half a second, 50 about 0.83 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
    }
    static void Press(Key k) {
        Engine::Input::InjectKey(k, true);
        Engine::Input::InjectKey(k, false);
        Frames(1);
    }
    // Uses EXPECT because a fatal assertion cannot return from a function with a result; callers
    // check for null.
    MainGameControl* Hud() {
        auto hud = Engine::Resources::LoadTemplate("UI/GameHUD");
        EXPECT_TRUE(hud);
        if (!hud) return nullptr;
        auto* obj = hud->Instantiate();
        Frames(1);
        return obj ? obj->GetComponent<MainGameControl>() : nullptr;
    }
    // A death at `percent`: the result is saved at once, the rest 0.7 s later.
    static void DieAt(MainGameControl* hud, int percent) {
        hud->SetPercent(percent);
        // An earlier death in the same test may have left the flag set.
        GameConfig::gameOver = false;
        EventsConfig::Gameover();
        // The 0.7 s delay takes 42 frames, so 8 are to spare.
        Frames(50);
    }
    std::filesystem::path saveDir;
};

class LevelSelectTest : public GameUITest {
protected:
    LevelSelectControl* Open(int currentLevel) {
        // Must be set before the scene loads, as the opening page is chosen from it.
        GameManager::Instance().levelData.currentLevel = currentLevel;
        EXPECT_TRUE(World::Get().LoadSceneNow("LevelSelect"));
        Frames(1);
        return World::Get().FindObjectOfType<LevelSelectControl>();
    }
    // Gives the last entry of the list, which during a slide is still the outgoing page; wait for
    // the slide to end before reading the new one.
    static LevelSelectItem* Page(LevelSelectControl* c) {
        return c->transList.empty() || !c->transList.back()
                   ? nullptr
                   : c->transList.back()->GetComponent<LevelSelectItem>();
    }
    // Gives -1 when no dot is lit, and the last one if several are.
    static int LitDot(LevelSelectControl* c) {
        int lit = -1;
        for (auto& d : c->levelSelectDots)
            if (d && d->icon->sprite.path == d->onIcon.path) lit = d->id;
        return lit;
    }
};

}  // namespace GameUITestSupport
