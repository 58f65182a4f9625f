// Game state operations and the event bus.
#include <gtest/gtest.h>

#include "../../fixtures/config/StartupFixture.h"
#include "engine/core/Time.h"
#include "game/utilities/ObjectAnimator.h"

using namespace Bontu;
using Config::EventsConfig;
using Config::GameConfig;

class GameConfigTest : public BrTest::StartupFixture {};

TEST_F(GameConfigTest, FindGroupReturnsThePreparedConfigurationEntry) {
    ASSERT_TRUE(Startup());
    EXPECT_EQ(GameConfig::FindGroup(42), nullptr);
    auto& entry = GameConfig::characterGroupData->characterGroups[0];
    entry.size = 0.6f;
    // FindGroup takes its direction from the sign of this value: with -9 the current gravity is
    // the normal one negated. The size of 0.6 set above is also put back to 1.
    entry.smallSize.gravity = -9;
    auto cube = GameConfig::FindGroup(0);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube.get(), &entry);  // the entry itself, not a copy
    EXPECT_FLOAT_EQ(cube->size, 1);
    EXPECT_EQ(cube->groupId, 0);
    EXPECT_FLOAT_EQ(cube->current.gravity, -entry.normalSize.gravity);
    EXPECT_FLOAT_EQ(cube->current.velocity, entry.normalSize.velocity);
    // Each lookup prepares the entry afresh, so a positive value gives the normal gravity again
    // and the earlier flip is not carried over.
    entry.smallSize.gravity = 9;
    EXPECT_FLOAT_EQ(GameConfig::FindGroup(0)->current.gravity, entry.normalSize.gravity);

    // The reset drops the loaded groups, and a lookup then gives null as it does for an unknown
    // id.
    GameConfig::ResetAll();
    EXPECT_EQ(GameConfig::FindGroup(0), nullptr);
}

TEST_F(GameConfigTest, GroupDataSizeGravityAndClone) {
    Model::CharacterGroupData g;
    g.id = 3;
    g.smallSize = {0, 5, 10};
    g.normalSize = {0, 6, 12};
    // The group serves as its own source: current starts from normalSize, so gravity is 6, and
    // groupId is taken from id.
    g.Init(g);
    EXPECT_FLOAT_EQ(g.current.gravity, 6);
    float sizeSeen = 0, gravitySeen = 0;
    g.AddChangeSizeEvent([&](float s) { sizeSeen = s; });
    int gid = g.AddGravityChangedEvent([&](float v) { gravitySeen = v; });
    g.SetGravity(-6);
    EXPECT_FLOAT_EQ(gravitySeen, -6);
    // Size 0.6 selects smallSize, whose gravity is 5; with the sign of the -6 set before, the
    // result is -5.
    g.SetSize(0.6f);  // keeps the reversed direction
    EXPECT_FLOAT_EQ(sizeSeen, 0.6f);
    EXPECT_FLOAT_EQ(g.current.gravity, -5);
    EXPECT_EQ(g.GetSign(), -1);
    // A clone carries the id and the size but neither the name nor the handlers, so changes to it
    // do not reach listeners of the first group.
    auto clone = g.Clone();
    EXPECT_EQ(clone->groupId, 3);
    EXPECT_FLOAT_EQ(clone->size, 0.6f);
    EXPECT_TRUE(clone->name.empty());
    EXPECT_FALSE(clone->gravityChangedEvent.HasHandlers());
    Model::CharacterGroupData fresh;
    fresh.smallSize = {0, 7, 1};
    fresh.normalSize = {0, 8, 2};
    fresh.Init(fresh);
    // SyncControl takes size and direction from g but keeps its own numbers: the small gravity
    // here is 7, so the result is -7, not -5.
    fresh.SyncControl(g);
    EXPECT_FLOAT_EQ(fresh.size, 0.6f);
    EXPECT_FLOAT_EQ(fresh.current.gravity, -7);
    g.RemoveGravityChangedEvent(gid);
    gravitySeen = 0;
    // The handler is gone, so the value seen stays at the 0 set just above.
    g.SetGravity(1);
    EXPECT_FLOAT_EQ(gravitySeen, 0);
}

TEST_F(GameConfigTest, GameoverTwiceRaisesOnceAndStopsAnimationsOnce) {
    int raised = 0;
    EventsConfig::AddGameoverEvent([&] { ++raised; });
    EventsConfig::Gameover();
    EXPECT_TRUE(GameConfig::gameOver);
    EXPECT_TRUE(Utilities::ObjectAnimator::stopped);
    // Clears the stopped flag, so a second Gameover that got past its guard would show by setting
    // it again.
    Utilities::ObjectAnimator::StartAnim();
    EventsConfig::Gameover();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Utilities::ObjectAnimator::stopped);  // the second call changed nothing
}

TEST_F(GameConfigTest, HandlersRunInOrderAndMayRemoveThemselvesDuringARaise) {
    EventsConfig::StartGame();  // no handlers: nothing happens
    std::string calls;
    // Declared ahead of the handler that uses it: the lambda holds a reference and reads the id
    // only during the raise, after Add has returned it.
    int second = 0;
    EventsConfig::AddStartGameEvent([&] { calls += "a"; });
    second = EventsConfig::AddStartGameEvent([&] {
        calls += "b";
        EventsConfig::RemoveStartGameEvent(second);
        // Added while the raise is under way, so it is first called in the next one.
        EventsConfig::AddStartGameEvent([&] { calls += "new"; });
    });
    EventsConfig::AddStartGameEvent([&] { calls += "c"; });
    EventsConfig::StartGame();
    EXPECT_EQ(calls, "abc");  // the raise keeps the list it started with
    calls.clear();
    EventsConfig::StartGame();
    EXPECT_EQ(calls, "acnew");
    EventsConfig::RemoveStartGameEvent(12345);  // unknown ids do nothing
    // The handlers left are "a", "c" and "new"; "b" took itself out.
    EXPECT_EQ(EventsConfig::StartGameEventCount(), 3u);

    Engine::Vec3 seen{};
    EventsConfig::AddUpdatePositionEvent([&](Engine::Vec3 p) { seen = p; });
    EventsConfig::UpdatePosition({1, 2, 3});
    EXPECT_EQ(seen, Engine::Vec3(1, 2, 3));
    Config::CheckPointData point;
    point.id = 4;
    int wallId = 0;
    EventsConfig::AddUpdateWallNowEvent([&](const Config::CheckPointData& c) { wallId = c.id; });
    EventsConfig::UpdateWallNow(point);
    EXPECT_EQ(wallId, 4);
}

TEST_F(GameConfigTest, CountersCheckpointsAndPause) {
    ASSERT_TRUE(Startup());
    GameConfig::JumpCountUp();
    GameConfig::JumpCountUp();
    auto& gm = Model::GameManager::Instance();
    EXPECT_EQ(GameConfig::jumpCount, 2);
    EXPECT_EQ(gm.levelData.GetLevel()->totalJump, 2);
    // Each jump also feeds the first star entry, so two jumps give 2 here as well.
    EXPECT_EQ(gm.gameData.starData[0].parameter, 2);
    // Counted in memory; written with the attempt's result.
    EXPECT_EQ(Engine::Settings::GetString("PLAYER_DATA").find("\"totalJump\":2"),
              std::string::npos);
    // Storing the attempt's result is what writes both records, so the jump total and the star
    // count show up in the settings together.
    gm.levelData.SetPointLevel(0, true, 0);
    EXPECT_NE(Engine::Settings::GetString("PLAYER_DATA").find("\"totalJump\":2"),
              std::string::npos);
    EXPECT_NE(Engine::Settings::GetString("GAME_DATA").find("\"parameter\":2"), std::string::npos);
    GameConfig::coinCount = 3;
    GameConfig::attemp = 4;
    GameConfig::ResetLevel();
    EXPECT_EQ(GameConfig::jumpCount + GameConfig::coinCount + GameConfig::attemp, 0);
    // The list and the current id must be cleared together, or the id would point past an empty
    // list.
    GameConfig::checkPointData.resize(2);
    GameConfig::checkPointId = 2;
    GameConfig::ClearCheckPoint();
    EXPECT_TRUE(GameConfig::checkPointData.empty());
    EXPECT_EQ(GameConfig::checkPointId, 0);
    GameConfig::SetPauseGame(true);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    GameConfig::SetPauseGame(false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}
