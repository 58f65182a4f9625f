// The portals in a small level with the game's cube: what each one changes, when it fires
// and when it fires again.
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "game/config/GameConfig.h"
#include "game/maingame/portal/ChangeCharaterPortal.h"
#include "game/maingame/portal/DualPortal.h"
#include "game/maingame/portal/GravityPortal.h"
#include "game/maingame/portal/MirrorPortal.h"
#include "game/maingame/portal/SizePortal.h"
#include "game/maingame/portal/TeleportationPortalA.h"
#include "game/maingame/portal/TeleportationPortalB.h"
#include "tests/game/maingame/portal/PortalFixture.h"

namespace PortalTest {

using Bontu::GameUI::ChangeCharaterPortal;
using Bontu::MainGame::PORTALMODE;

TEST_F(PortalScene, GravityPortalsTurnGravityOnlyWhenTheSignDiffers) {
    Build();
    // Normal gravity through a "down" portal: nothing, however often it is passed.
    Place<GravityPortal>(2)->portalMode = PORTALMODE::IN;
    Seconds(0.4);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(cube->character->GetSign(), 1);
    auto* up = Place<GravityPortal>(2);
    up->portalMode = PORTALMODE::OUT;
    float g = cube->character->GetGravity();
    Seconds(0.35);
    ASSERT_EQ(fired, std::vector<std::string>{"gravity"});
    EXPECT_FLOAT_EQ(cube->character->GetGravity(), -g);
    EXPECT_LT(cube->rb->gravityScale, 0);
    // Drawn upside down, and on its way up to the new floor.
    EXPECT_LT(cube->transform().localScale().y, 0);
    EXPECT_GT(cube->YVelocity(), 0);
    // The same portal met again (its sign is the character's now) does nothing more.
    up->OnTriggerEnter2D(*cube->gameObject()->GetComponentInChildren<Engine::BoxCollider2D>());
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(cube->character->GetGravity(), -g);
}

TEST_F(PortalScene, SizePortalsSetTheirSizeOncePerLife) {
    Build();
    auto* mini = Place<SizePortal>(2);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(cube->character->size, 0.6f);
    EXPECT_NEAR(cube->transform().localScale().x, 0.6f, 1e-6f);
    EXPECT_TRUE(mini->trigger);
    // Already small: an IN portal still sets 0.6; OUT gives 1.
    cube->character->SetSize(0.5f);
    Place<SizePortal>(2);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(cube->character->size, 0.6f);
    Place<SizePortal>(2)->portalMode = PORTALMODE::OUT;
    Seconds(0.4);
    EXPECT_FLOAT_EQ(cube->character->size, 1.0f);
    EXPECT_EQ(fired.size(), 3u);
    // Game over re-arms it for the next attempt.
    EventsConfig::Gameover();
    EXPECT_FALSE(mini->trigger);
}

TEST_F(PortalScene, MirrorPortalsTurnTheViewAndKeepTheStateInTheLevel) {
    Build();
    auto* on = Place<MirrorPortal>(2);
    Seconds(0.5);
    EXPECT_TRUE(on->direction);
    EXPECT_TRUE(GameConfig::levesldata->isLand);
    EXPECT_FLOAT_EQ(rig->transform().position().z, 4);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 179, 1e-3f);
    Place<MirrorPortal>(2)->portalMode = PORTALMODE::OUT;
    Seconds(0.5);
    EXPECT_FALSE(GameConfig::levesldata->isLand);
    EXPECT_FLOAT_EQ(rig->transform().position().z, -4);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 0, 1e-3f);
    EXPECT_EQ(fired, (std::vector<std::string>{"mirror", "mirror"}));
}

TEST_F(PortalScene, ADualPortalMakesATwinThatAnswersTheSameInput) {
    Build();
    Block(40, 6.5f, {200, 1});  // a ceiling for the twin
    Place<DualPortal>(2);
    Seconds(0.5);
    CharacterControlBase* twin = Twin();
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->isClone);
    EXPECT_EQ(cube->characterClone.get(), twin);
    EXPECT_EQ(cube->character->GetSign(), 1);
    EXPECT_EQ(twin->character->GetSign(), -1);
    EXPECT_NE(twin->character, cube->character);  // its own data
    // Both on their floors, beside each other on the one run root.
    EXPECT_TRUE(cube->grounded);
    EXPECT_TRUE(twin->grounded);
    EXPECT_NEAR(twin->transform().position().y, 5.5f, 0.05f);
    EXPECT_NEAR(twin->transform().position().x, cube->transform().position().x, 1e-3f);
    ASSERT_TRUE(rig->fixedHeight().has_value());
    // One press: both jump, away from their own floors.
    CharacterInput::ScriptPress();
    Frame();
    CharacterInput::ScriptRelease();
    Frames(3);
    EXPECT_GT(cube->YVelocity(), 1);
    EXPECT_LT(twin->YVelocity(), -1);
}

TEST_F(PortalScene, TheTwinsDieTogether) {
    Build();
    Block(40, 6.5f, {200, 1});
    Place<DualPortal>(2);
    Seconds(0.5);
    CharacterControlBase* twin = Twin();
    ASSERT_NE(twin, nullptr);
    // A spike hanging where only the twin runs.
    Block(twin->transform().position().x + 3, 5.65f, {0.3f, 0.5f}, "trap", "Default");
    Seconds(0.5);
    EXPECT_TRUE(GameConfig::gameOver);
    EXPECT_FALSE(cube->allowControlNow());
    EXPECT_FALSE(twin->allowControlNow());
}

TEST_F(PortalScene, ADualExitKeepsTheOneThatPasses) {
    for (bool twinPasses : {false, true}) {
        SCOPED_TRACE(twinPasses ? "the twin passes" : "the main character passes");
        Restart();
        Build();
        Block(40, 6.5f, {200, 1});
        Place<DualPortal>(2);
        Seconds(0.5);
        Engine::Ref<CharacterControlBase> first = Main(), twin = Twin();
        ASSERT_TRUE(twin);
        // An exit only one of the two runs through: at the floor or at the ceiling.
        Place<DualPortal>(2, twinPasses ? 5 : 1, {1, 2})->portalMode = PORTALMODE::OUT;
        Seconds(0.4);
        Engine::Ref<CharacterControlBase> stays = twinPasses ? twin : first;
        Engine::Ref<CharacterControlBase> goes = twinPasses ? first : twin;
        EXPECT_FALSE(goes);
        ASSERT_TRUE(stays);
        EXPECT_EQ(Main(), stays.get());
        EXPECT_EQ(Twin(), nullptr);
        EXPECT_FALSE(stays->isClone);
        EXPECT_EQ(rig->target.get(), stays->gameObject());
        EXPECT_EQ(fired, (std::vector<std::string>{"dual", "dual"}));
    }
}

TEST_F(PortalScene, ATeleportSendsTheCharacterToItsGroupsExit) {
    Build();
    auto* exit = Engine::World::Get().CreateObject("Exit")->AddComponent<TeleportationPortalB>();
    exit->groupId = 2;
    float x0 = cube->transform().position().x;
    exit->transform().SetPosition({x0 + 60, 3, 0});
    auto* other = Engine::World::Get().CreateObject("Other")->AddComponent<TeleportationPortalB>();
    other->groupId = 5;
    other->transform().SetPosition({x0 + 90, 1, 0});
    Place<TeleportationPortalA>(2)->groupId = 2;
    Seconds(0.2);
    EXPECT_NEAR(cube->transform().position().x, x0 + 60, 1.5f);
    EXPECT_GT(cube->transform().position().y, 1.5f);  // falling from the exit's height
    // The run root came along: the cube sits on it, not ahead of it.
    EXPECT_NEAR(cube->transform().localPosition().x, 0, 1e-4f);
    // An entrance whose group has no exit sets its trigger and does nothing else.
    Seconds(0.5);
    auto* lone = Place<TeleportationPortalA>(2);
    lone->groupId = 9;
    float before = cube->transform().position().x;
    Seconds(0.2);
    EXPECT_TRUE(lone->trigger);
    EXPECT_NEAR(cube->transform().position().x, before + 10.4f * 0.2f, 0.3f);
    EXPECT_EQ(fired, (std::vector<std::string>{"teleport", "teleport"}));
}

TEST_F(PortalScene, ATeleportedWaveLeavesNoStreakAcrossTheJump) {
    Build();
    Engine::World::Get().DestroyImmediate(cube->gameObject());
    auto* wave = controller->CreateCharacter(4, false);
    ASSERT_NE(wave, nullptr);
    auto* trail = wave->gameObject()->GetComponentInChildren<Engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    auto* exit = Engine::World::Get().CreateObject("Exit")->AddComponent<TeleportationPortalB>();
    float x0 = wave->transform().position().x;
    exit->transform().SetPosition({x0 + 60, 3, 0});
    Seconds(0.3);
    ASSERT_GT(trail->positionCount(), 10);  // the line drawn so far
    Place<TeleportationPortalA>(2);
    for (int i = 0; i < 30 && wave->transform().position().x < x0 + 30; ++i) Frame();
    ASSERT_GT(wave->transform().position().x, x0 + 30);
    // The line starts again at the exit: only the points since the jump are left.
    EXPECT_LE(trail->positionCount(), 2);
    Seconds(0.2);
    EXPECT_GT(trail->positionCount(), 5);
}

TEST_F(PortalScene, AModePortalOnTheGroundPutsAFreshCharacterInPlace) {
    Build();
    auto* portal = Place<ChangeCharaterPortal>(2);
    portal->groundFix = {0, 6.25f, 12.5f, true};
    Engine::Ref<CharacterControlBase> old = cube;
    cube->character->SetSize(0.6f);
    cube->ChangeGravityDirection();
    Seconds(0.25);
    ASSERT_EQ(fired, std::vector<std::string>{"mode"});
    EXPECT_FALSE(old);
    CharacterControlBase* next = Main();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->characterType, Bontu::Config::CHARACTER::CUBE);
    // Size and gravity direction carry over; the corridor reaches the ground and the camera.
    EXPECT_FLOAT_EQ(next->character->size, 0.6f);
    EXPECT_EQ(next->character->GetSign(), -1);
    EXPECT_LT(next->transform().localScale().y, 0);
    EXPECT_FLOAT_EQ(ground->groundFix.limitYMax, 12.5f);
    EXPECT_FLOAT_EQ(GameConfig::levesldata->groundFix.fixedPosition, 6.25f);
    EXPECT_EQ(rig->fixedHeight(), std::optional<float>(6.25f));
    // Made inside the portal, it does not fire it while it is there, and is let go once out.
    ASSERT_EQ(portal->spawnedObjects.size(), 1u);
    EXPECT_EQ(portal->spawnedObjects[0].get(), next->gameObject());
    Seconds(0.3);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(portal->spawnedObjects.empty());
}

TEST_F(PortalScene, AModePortalInMidAirKeepsTheCharacterWhereItWas) {
    Build();
    auto* portal = Place<ChangeCharaterPortal>(3.5f, 3.5f, {1, 1.5f});
    portal->groundFix = {0, 2.5f, 11.5f, false};
    CharacterInput::ScriptPress();
    Frame();
    CharacterInput::ScriptRelease();
    float yAtChange = 0;
    Engine::Ref<CharacterControlBase> old = cube;
    for (int i = 0; i < 40 && fired.empty(); ++i) {
        if (old) yAtChange = old->transform().position().y;
        Frame();
    }
    ASSERT_EQ(fired, std::vector<std::string>{"mode"});
    CharacterControlBase* next = Main();
    ASSERT_NE(next, nullptr);
    EXPECT_GT(yAtChange, 2.5f);
    EXPECT_NEAR(next->transform().position().y, yAtChange, 0.6f);
    EXPECT_FALSE(next->grounded);
    // It falls back to the floor and runs on.
    Seconds(1);
    EXPECT_TRUE(next->grounded);
    EXPECT_FALSE(GameConfig::gameOver);
    EXPECT_FALSE(rig->fixedHeight().has_value());
}

TEST_F(PortalScene, AModeTheGameCannotMakeLeavesTheCharacterRunningAndSaysWhy) {
    Build();
    std::vector<std::string> errors;
    EventsConfig::AddDataErrorEvent(
        [&](const std::string& message, bool) { errors.push_back(message); });
    auto* portal = Place<ChangeCharaterPortal>(2);
    portal->portal = static_cast<Bontu::Config::CHARACTER>(7);  // no group, no template
    Seconds(0.4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Datas/CharacterData"), std::string::npos) << errors[0];
    EXPECT_EQ(Main(), cube);
    EXPECT_FALSE(GameConfig::gameOver);
}

TEST_F(PortalScene, ATwinMadeByAModePortalKeepsItsOwnGravity) {
    Build();
    Block(40, 6.5f, {200, 1});
    Place<DualPortal>(2);
    Seconds(0.5);
    ASSERT_NE(Twin(), nullptr);
    // A mode portal at the ceiling: only the twin passes it.
    Place<ChangeCharaterPortal>(2, 5, {1, 2})->groundFix = {0, 2.5f, 11.5f, false};
    Seconds(0.4);
    CharacterControlBase* twin = Twin();
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->isClone);
    EXPECT_EQ(twin->character->GetSign(), -1);
    EXPECT_EQ(Main()->character->GetSign(), 1);
    EXPECT_NE(twin->character, Main()->character);
    // An open band frees the camera for one character, but a pair stays held in view.
    EXPECT_EQ(rig->fixedHeight(), std::optional<float>(2.5f));
    Seconds(0.3);
    EXPECT_FALSE(GameConfig::gameOver);
    EXPECT_NEAR(twin->transform().position().y, 5.5f, 0.05f);
    // A mode portal at the floor: the new main character keeps the twin.
    Place<ChangeCharaterPortal>(2, 1, {1, 2})->groundFix = {0, 2.5f, 11.5f, false};
    Seconds(0.4);
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->characterClone.get(), twin);
    EXPECT_EQ(Twin(), twin);
    EXPECT_EQ(Main()->character->GetSign(), 1);
    EXPECT_EQ(twin->character->GetSign(), -1);
    EXPECT_EQ(rig->fixedHeight(), std::optional<float>(2.5f));
}

}  // namespace PortalTest
