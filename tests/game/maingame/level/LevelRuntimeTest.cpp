// Rules of the level runtime that decide outcomes: the respawn checkpoint, the camera's
// dead zone and fixed height, the end of the map, the HUD's progress, checkpoint
// placement and removal, and the attempt counter with its saved totals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/CamAspectRatioControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/CheckPoint.h"
#include "game/maingame/level/GroundControl.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/level/WallControl.h"
#include "game/model/GameManager.h"

namespace {

using Bontu::Config::CheckPointData;
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using namespace Bontu::MainGame;
using Engine::Vec3;

class LevelRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
        saveDir = std::filesystem::temp_directory_path() /
                  ("br_level_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        Engine::Settings::Open(saveDir.string());
        Bontu::Model::GameManager::ResetInstance();
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        Engine::Settings::Close();
        std::filesystem::remove_all(saveDir);
    }
    template <class T>
    T* Make(const char* name, Vec3 pos = {}) {
        auto* o = Engine::World::Get().CreateObject(name);
        o->transform().SetPosition(pos);
        return o->AddComponent<T>();
    }
    std::filesystem::path saveDir;
};

CheckPointData Entry(int id, bool clone, float x) {
    CheckPointData c;
    c.id = id;
    c.isClone = clone;
    c.characterPos = {x, 0};
    return c;
}

TEST(FindCheckPoint, TakesTheMainEntryOfTheNewestPlacement) {
    struct Case {
        std::vector<CheckPointData> list;
        float expectedX;
    } cases[] = {
        {{Entry(0, false, 0)}, 0},
        {{Entry(0, false, 0), Entry(1, false, 10), Entry(2, false, 20)}, 20},
        // The clone's entry of the newest placement is not the respawn point.
        {{Entry(0, false, 0), Entry(1, false, 10), Entry(1, true, 11)}, 10},
        {{Entry(0, false, 0), Entry(1, true, 11), Entry(1, false, 10)}, 10},
        // Only a clone's entry with the newest id: the last entry.
        {{Entry(0, false, 0), Entry(1, true, 11)}, 11},
    };
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(LevelController::FindCheckPoint(c.list).characterPos.x, c.expectedX);
}

TEST(CamAspectRatio, LetterboxesNarrowScreens) {
    CamAspectRatioControl c;
    EXPECT_EQ(c.ViewportFor(1920, 1080), (Engine::Rect{0, 0, 1, 1}));
    Engine::Rect square = c.ViewportFor(1000, 1000);
    EXPECT_FLOAT_EQ(square.y, 1.0f / 6);
    EXPECT_FLOAT_EQ(square.height, 2.0f / 3);
    EXPECT_FLOAT_EQ(square.width, 1);
    // From 9:21 to 21:9: wide shapes extend the view, narrow ones get bars above and below.
    const float tall = (720.0f / 1680) / 1.5f;  // 9:21 against the 9:6 view
    struct Case {
        float w, h;
        Engine::Rect viewport;
    } cases[] = {{720, 1680, {0, (1 - tall) / 2, 1, tall}},
                 {1440, 1080, {0, 0, 1, 1}},
                 {1920, 1080, {0, 0, 1, 1}},
                 {2520, 1080, {0, 0, 1, 1}}};
    for (auto& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.w)) + "x" + std::to_string(int(k.h)));
        Engine::Rect v = c.ViewportFor(k.w, k.h);
        EXPECT_NEAR(v.x, k.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, k.viewport.y, 1e-5f);
        EXPECT_NEAR(v.width, k.viewport.width, 1e-5f);
        EXPECT_NEAR(v.height, k.viewport.height, 1e-5f);
    }
}

TEST_F(LevelRuntimeTest, CameraDeadZoneHoldsAndThenKeepsTheCharacterInReach) {
    auto* cam = Make<CameraFollow>("Rig", {0, 0, -4});
    auto* target = Engine::World::Get().CreateObject("Target");
    CameraFollow::SetDestination(&target->transform(), std::nullopt, false);
    // 2 units above: inside the dead zone, the camera does not move vertically.
    target->transform().SetPosition({5, 2, 0});
    EXPECT_FLOAT_EQ(cam->NewPosition(1.0f / 60).y, 0);
    EXPECT_FLOAT_EQ(cam->NewPosition(1.0f / 60).x, 5);
    // 4 units above: the camera settles 2.5 units below the character.
    target->transform().SetPosition({5, 4, 0});
    for (int i = 0; i < 120; ++i) cam->transform().SetPosition(cam->NewPosition(1.0f / 60));
    EXPECT_NEAR(cam->transform().position().y, 1.5f, 1e-3f);
}

TEST_F(LevelRuntimeTest, FixedHeightIsApproachedAtAFixedRate) {
    auto* cam = Make<CameraFollow>("Rig", {0, 0, -4});
    auto* target = Engine::World::Get().CreateObject("Target");
    target->transform().SetPosition({0, -7, 0});
    CameraFollow::SetDestination(&target->transform(), 10.0f, false);
    EXPECT_TRUE(cam->fixedCamera);
    // 3 x the fixed step of the remaining distance, whatever the character's height.
    EXPECT_NEAR(cam->NewPosition(1.0f / 60).y, 10 * 3 * 0.02f, 1e-4f);
}

TEST_F(LevelRuntimeTest, EndOfMapIsRaisedOnce) {
    auto* cam = Make<CameraFollow>("Rig", {9, 0, -4});
    cam->mapLength = 10;
    cam->follow = true;
    int ends = 0;
    EventsConfig::AddEndMapEvent([&] { ++ends; });
    cam->LateUpdate();
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(cam->remaiDistance, 1);
    cam->transform().SetPosition({10, 0, -4});
    cam->LateUpdate();
    cam->transform().SetPosition({11, 0, -4});
    cam->LateUpdate();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(cam->endGame);
}

TEST_F(LevelRuntimeTest, PracticeCheckpointsArePlacedAndRemovedNewestFirst) {
    auto* manager = Make<CheckPoint>("CheckPoint");
    ASSERT_EQ(CheckPoint::instance, manager);
    auto* character = Make<CharacterControlBase>("character", {3, 0.5f, 0});
    GameConfig::checkPointData.push_back(Entry(0, false, 0));
    // Removing with only the start checkpoint does nothing.
    manager->RemoveCheckPoint();
    EXPECT_EQ(GameConfig::checkPointData.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        character->transform().SetPosition({10.0f * (i + 1), 0.5f, 0});
        manager->SpawnCheckPoint(character);
    }
    EXPECT_EQ(GameConfig::checkPointId, 3);
    EventsConfig::InputRemoveCheckPoint();  // not yet subscribed: Start has not run
    manager->Start();
    EventsConfig::InputRemoveCheckPoint();
    ASSERT_EQ(GameConfig::checkPointData.size(), 3u);
    EXPECT_EQ(GameConfig::checkPointData.back().id, 2);
    // The respawn goes to the newest one left.
    EXPECT_FLOAT_EQ(LevelController::FindCheckPoint(GameConfig::checkPointData).characterPos.x, 20);
    manager->SpawnCheckPoint(character);
    EXPECT_EQ(GameConfig::checkPointData.back().id, 3);
    EXPECT_EQ(manager->pointDatas.size(), 3u);
}

TEST_F(LevelRuntimeTest, EveryAttemptCountsAndIsSaved) {
    auto& levels = Bontu::Model::GameManager::Instance().levelData;
    if (levels.leveldatas.empty()) levels.leveldatas.push_back({});
    levels.currentLevel = 0;
    int before = levels.GetLevel()->totalAttempt;
    auto* controller = Make<LevelController>("LevelController");
    controller->CreateAttemp(false);
    controller->CreateAttemp(true);
    EXPECT_EQ(GameConfig::attemp, 2);
    EXPECT_EQ(levels.GetLevel()->totalAttempt, before + 2);
    Engine::Settings::Flush();
    Bontu::Model::GameManager::ResetInstance();
    EXPECT_EQ(Bontu::Model::GameManager::Instance().levelData.GetLevel()->totalAttempt, before + 2);
}

// The jumps of an attempt under way reach the store when the app is put away and when the
// level is left, though no result was recorded.
TEST_F(LevelRuntimeTest, TheJumpsOfAnAttemptAreSavedWhenTheAppPausesOrTheLevelIsLeft) {
    auto& levels = Bontu::Model::GameManager::Instance().levelData;
    if (levels.leveldatas.empty()) levels.leveldatas.push_back({});
    levels.currentLevel = 0;
    const int before = levels.GetLevel()->totalJump;
    auto* controller = Make<LevelController>("LevelController");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"app paused", [] { Engine::World::Get().SendApplicationPause(true); }},
        {"level left", [&] { Engine::World::Get().DestroyImmediate(controller->gameObject()); }},
    };
    int jumps = before;
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        levels.UpdateJump();
        levels.UpdateJump();
        jumps += 2;
        std::string key = "\"totalJump\":" + std::to_string(jumps);
        EXPECT_EQ(Engine::Settings::GetString(levels.SAVE_KEY).find(key), std::string::npos);
        leave();
        EXPECT_NE(Engine::Settings::GetString(levels.SAVE_KEY).find(key), std::string::npos);
    }
}

TEST_F(LevelRuntimeTest, FreeBandHidesTheCeilingAndRaisesItsLimitEachTime) {
    auto* ground = Make<GroundControl>("GroundControl");
    Bontu::GameUI::GroundFix fix{0, 2.5f, 10, false};
    ground->UpdateGround(fix, true);
    ground->UpdateGround(fix, true);
    EXPECT_FLOAT_EQ(fix.limitYMax, 16);
}

}  // namespace

namespace {
// The map's objects go to the first slice whose end is at or past them, each once, in
// their order in the map; objects past the last slice's end belong to none.
TEST_F(LevelRuntimeTest, MapObjectsGoToTheFirstSliceReachingThem) {
    auto* wall = Make<WallControl>("Map");
    const float xs[] = {5, -3, 40, 19.99f, 0, 20, 60.5f, 21, 39, 60};
    std::vector<ObjControl*> objs;
    for (float x : xs) {
        auto* o = Engine::World::Get().CreateObject("Obj", wall->gameObject());
        o->transform().SetPosition({x, 0, 0});
        objs.push_back(o->AddComponent<ObjControl>());
    }
    objs[3]->isGroup = true;  // already taken by an earlier preparation
    wall->Init();
    ASSERT_GT(wall->width, 0);
    const float w = wall->width;
    ASSERT_EQ(wall->groupWalls.size(), static_cast<size_t>(std::ceil(60.5f / w)));
    std::vector<ObjControl*> seen;
    for (size_t i = 0; i < wall->groupWalls.size(); ++i) {
        const GroupWall& g = wall->groupWalls[i];
        EXPECT_FLOAT_EQ(g.startPos, w * static_cast<float>(i));
        EXPECT_FLOAT_EQ(g.endPos, w * static_cast<float>(i + 1));
        std::vector<ObjControl*> expect;
        for (size_t k = 0; k < objs.size(); ++k) {
            float x = xs[k];
            if (k == 3) continue;
            bool fits = x <= g.endPos && (i == 0 || !(x <= g.startPos));
            if (fits) expect.push_back(objs[k]);
        }
        std::vector<ObjControl*> got;
        for (auto& r : g.walls) got.push_back(r.get());
        EXPECT_EQ(got, expect) << "slice " << i;
        seen.insert(seen.end(), got.begin(), got.end());
    }
    EXPECT_EQ(seen.size(), objs.size() - 1);
    for (auto* o : objs) EXPECT_TRUE(o->isGroup);
}
}  // namespace
