// The level's character container and the run settings and start record it builds.
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/level/LevelController.h"
#include "tests/game/maingame/character/CharacterFixture.h"

namespace CharacterTest {

class Manager : public CharacterScene {
protected:
    CharacterManager* MakeManager(std::vector<GroundConfig> grounds) {
        auto* o = Engine::World::Get().CreateObject("CharacterManager");
        o->transform().SetPosition({-3, 0.5f, 0});
        auto* player = Engine::World::Get().CreateObject("Player", o);
        player->AddComponent<CharacterRun>();
        auto* m = o->AddComponent<CharacterManager>();
        m->player = player;
        m->groundConfig = std::move(grounds);
        return m;
    }
    static GroundConfig Ground(Bontu::Config::CHARACTER mode, float fixed) {
        GroundConfig g;
        g.portal = mode;
        g.groundFix.fixedPosition = fixed;
        return g;
    }
};

TEST_F(Manager, NewCharactersGoIntoThePlayerContainerAtTheManagersPosition) {
    auto* m = MakeManager({Ground(Bontu::Config::CHARACTER::CUBE, 1)});
    auto* c = m->CreateCharacter(0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->gameObject()->parent(), m->player.get());
    EXPECT_EQ(c->transform().position(), (Vec3{-3, 0.5f, 0}));
    EXPECT_EQ(m->CreateCharacter(9), nullptr);
}

TEST_F(Manager, StartGameBuildsTheRunSettingsAndTheStartRecord) {
    std::vector<Bontu::Model::leveldata> list(1);
    list[0].mapColor.background = "#102030";
    list[0].mapColor.obj = "#ff0000";
    struct Case {
        std::vector<GroundConfig> grounds;
        float expectedFixed;
    } cases[] = {
        {{Ground(Bontu::Config::CHARACTER::SHIP, 4), Ground(Bontu::Config::CHARACTER::CUBE, 2)}, 2},
        // No entry for the cube: the first one serves.
        {{Ground(Bontu::Config::CHARACTER::SHIP, 4), Ground(Bontu::Config::CHARACTER::BALL, 6)}, 4},
    };
    for (auto& c : cases) {
        Restart();
        auto& levels = Bontu::Model::GameManager::Instance().levelData;
        levels.leveldatas = list;
        levels.currentLevel = 0;
        auto* m = MakeManager(c.grounds);
        auto* character = m->CreateCharacter(0);
        ASSERT_TRUE(character);
        m->SetStartGame(0, character);
        auto& run = *GameConfig::levesldata;
        EXPECT_FLOAT_EQ(run.groundFix.fixedPosition, c.expectedFixed);
        EXPECT_FLOAT_EQ(run.currentSpeed, GameConfig::ItemDataConfig->speeds.blueSpeed);
        EXPECT_EQ(run.flip, Bontu::Config::STATUS::NONE);
        EXPECT_EQ(run.staticCamera.status, Bontu::Config::STATUS::NONE);
        EXPECT_FLOAT_EQ(run.cameraSize.magnitude, 5.5f);
        EXPECT_TRUE(run.color.background.finish);
        EXPECT_NEAR(run.color.background.currentColor.g, 0x20 / 255.0f, 1e-4);
        EXPECT_EQ(run.color.obj.targetColor, (Engine::Color{1, 0, 0, 1}));
        auto& begin = *GameConfig::beginPoint;
        EXPECT_EQ(begin.characterPos, (Vec2{-3, 0.5f}));
        EXPECT_FLOAT_EQ(begin.gravity, character->character->current.gravity);
        EXPECT_FLOAT_EQ(begin.size, 1);
        EXPECT_EQ(begin.characterGroupId, 0);
        EXPECT_EQ(begin.velocity, (Vec3{0, 0, 0}));
        EXPECT_EQ(begin.wallMode, TRANSITION_MODE::MODE_1);
        EXPECT_FLOAT_EQ(begin.groundFix.fixedPosition, c.expectedFixed);
    }
}

// Where a respawn puts the character: its world position, and its place under the run
// root, which has moved on along the level by the distance already run.
TEST_F(Manager, RespawnsPutTheCharacterAtItsPlaceUnderTheRunRootWhereverTheRunHasGone) {
    auto* m = MakeManager({Ground(Bontu::Config::CHARACTER::CUBE, 1)});
    auto* controller =
        Engine::World::Get().CreateObject("LevelController")->AddComponent<LevelController>();
    controller->characterManager = m;
    auto* first = controller->CreateCharacter(0, false);
    ASSERT_TRUE(first);
    m->SetStartGame(0, first);
    Engine::Transform& root = m->player->transform();
    auto runTo = [&](float x) {
        root.SetPosition({x, 0.5f, 0});
        controller->CheckAndDestroyCharacter();
    };
    auto expectAt = [&](CharacterControlBase* c, Vec2 world, const char* what) {
        ASSERT_TRUE(c) << what;
        EXPECT_EQ(c->gameObject()->parent(), m->player.get()) << what;
        EXPECT_NEAR(c->transform().position().x, world.x, 1e-4) << what;
        EXPECT_NEAR(c->transform().position().y, world.y, 1e-4) << what;
        // Under the run root: no distance of its own, only its height off the manager's line.
        EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-4) << what;
        EXPECT_NEAR(c->transform().localPosition().y, world.y - 0.5f, 1e-4) << what;
        EXPECT_NEAR(root.position().y, 0.5f, 1e-4) << what;
    };

    // Normal mode: back at the level's start.
    runTo(87);
    expectAt(controller->RespawnPracticeNomal(), {-3, 0.5f}, "normal respawn");

    // Practice mode: at a checkpoint taken in the air.
    CheckPointData cp;
    cp.id = 1;
    cp.characterPos = {40, 3.25f};
    cp.size = 1;
    cp.gravity = first->character ? first->character->current.gravity : 1;
    cp.speed = 10;
    GameConfig::checkPointData.push_back(cp);
    runTo(120);
    expectAt(controller->RespawnNormalMode(cp), {40, 3.25f}, "practice respawn");

    // A checkpoint taken with a clone: both characters share the run root.
    CheckPointData twin = cp;
    twin.isClone = true;
    twin.characterPos = {40, -1.5f};
    GameConfig::checkPointData.push_back(twin);
    runTo(150);
    CharacterControlBase* main = controller->RespawnNormalMode(cp);
    expectAt(main, {40, 3.25f}, "practice respawn with a clone, main");
    expectAt(LevelController::cloneCharacter.get(), {40, -1.5f}, "the clone");

    // A character created later (a clone or a new mode) joins at the run root.
    runTo(60);
    expectAt(controller->CreateCharacter(0, true), {60, 0.5f}, "a character joining the run");
}

}  // namespace CharacterTest
