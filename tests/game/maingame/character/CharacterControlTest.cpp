// Creation, the action input's four forms, the death sequence, the trail of copies
// and the effects that remove themselves.
#include <string>

#include "game/maingame/character/Avatar.h"
#include "game/services/AdmobManager.h"
#include "tests/game/maingame/character/CharacterFixture.h"

namespace CharacterTest {

using Control = CharacterScene;

namespace {
int CountRoots(const std::string& name) {
    int n = 0;
    for (auto* r : Engine::World::Get().roots()) n += r->name == name && !r->destroyRequested();
    return n;
}
}  // namespace

TEST_F(Control, CreatingAnUnknownModeGivesNoCharacter) {
    EXPECT_EQ(CharacterCreator::CreateCharacter(nullptr), nullptr);
    EXPECT_EQ(CharacterCreator::CreateCharacter(GameConfig::FindGroup(7)), nullptr);
    auto odd = GameConfig::FindGroup(0)->Clone();
    odd->id = 7;
    EXPECT_EQ(CharacterCreator::CreateCharacter(odd), nullptr);
    EXPECT_EQ(Engine::World::Get().roots().size(), 0u);
}

TEST_F(Control, CharactersOfOneModeShareTheirMovementData) {
    auto* a = CharacterCreator::CreateCharacter(GameConfig::FindGroup(0));
    auto* b = CharacterCreator::CreateCharacter(GameConfig::FindGroup(0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->characterType, Bontu::Config::CHARACTER::CUBE);
    EXPECT_EQ(a->character.get(), b->character.get());
    a->character->SetSize(0.6f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.6f);
    EXPECT_TRUE(b->isSmall());
    // A copy of the data (a dual-mode clone's) is its own.
    auto* c = CharacterCreator::CreateCharacter(a->character->Clone());
    ASSERT_TRUE(c);
    a->character->SetSize(1);
    EXPECT_FLOAT_EQ(c->transform().localScale().x, 0.6f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1);
}

TEST_F(Control, APressAndReleaseInOneFrameAreBothSeenAndTheBufferKeepsThePress) {
    Floor(-5, 5);
    MakeCube({0, 0.5f, 0});
    Frame();
    auto* in = cube->characterInput.get();
    ASSERT_TRUE(in);
    cube->startGame = false;  // the cube would use the press up
    std::vector<bool> events;
    in->AddPressKeyEvent([&](bool p) { events.push_back(p); });
    CharacterInput::ScriptPress();
    CharacterInput::ScriptRelease();
    in->InputKey();
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_FALSE(in->pressJumpKey);
    EXPECT_FALSE(in->holdingJumpKey);
    EXPECT_TRUE(in->JumpInputOnTime());
    in->ResetJumpInputTime();
    EXPECT_FALSE(in->JumpInputOnTime());

    // The buffer lasts 0.1 seconds.
    CharacterInput::ScriptPress();
    in->InputKey();
    CharacterInput::ScriptRelease();
    Frames(4);  // 0.067 s
    EXPECT_TRUE(in->JumpInputOnTime());
    Frames(3);  // 0.117 s
    EXPECT_FALSE(in->JumpInputOnTime());
}

TEST_F(Control, WhileLockedTheInputKeepsItsLastState) {
    Floor(-5, 5);
    MakeCube({0, 0.5f, 0});
    Frame();
    auto* in = cube->characterInput.get();
    cube->startGame = false;  // the cube would use the hold up
    CharacterInput::ScriptPress();
    Frame();
    EXPECT_TRUE(in->holdingJumpKey);
    EventsConfig::LockClick(true);
    CharacterInput::ScriptRelease();
    Frames(3);
    EXPECT_TRUE(in->holdingJumpKey);
    EventsConfig::LockClick(false);
    Frame();
    EXPECT_FALSE(in->holdingJumpKey);
}

TEST_F(Control, TheKeysAndThePointerAreActionInputs) {
    Floor(-5, 5);
    MakeCube({0, 0.5f, 0});
    Engine::Input::Install();
    Frame();
    auto* in = cube->characterInput.get();
    cube->startGame = false;
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    } cases[] = {
        {"Space", [](bool d) { Engine::Input::InjectKey(Engine::Input::Key::Space, d); }},
        {"Up Arrow", [](bool d) { Engine::Input::InjectKey(Engine::Input::Key::UpArrow, d); }},
        {"pointer",
         [](bool d) {
             Engine::Input::InjectPointer(d, {10, 10});
         }},
    };
    // The input is read by the fixed steps (the pointer's from the end of its frame on):
    // three frames of 1/60 s hold one.
    for (auto& c : cases) {
        c.set(true);
        Frames(3);
        EXPECT_TRUE(in->holdingJumpKey) << c.name;
        EXPECT_TRUE(in->pressJumpKey) << c.name;
        c.set(false);
        Frames(3);
        EXPECT_FALSE(in->holdingJumpKey) << c.name;
        EXPECT_FALSE(in->pressJumpKey) << c.name;
    }
}

TEST_F(Control, OnDieFinishesAfterASecondAndEveryThirdDeathAsksForAnAdvert) {
    Floor(-5, 5);
    MakeCube({0, 0.5f, 0});
    Frame();
    auto* ads = Engine::World::Get().CreateObject("Ads")->AddComponent<AdmobManager>();
    int finished = 0, counted[3] = {};
    for (int i = 0; i < 3; ++i) {
        cube->OnDie([&] { ++finished; });
        counted[i] = ads->countShowAd;
    }
    // The third death is the ads manager's turn for an interstitial: its count starts again.
    EXPECT_EQ(counted[0], 1);
    EXPECT_EQ(counted[1], 2);
    EXPECT_EQ(counted[2], 0);
    Seconds(0.9);
    EXPECT_EQ(finished, 0);
    Seconds(0.2);
    EXPECT_EQ(finished, 3);
}

TEST_F(Control, BoostLeavesFadingCopiesButNoneAfterGameOver) {
    Floor(-5, 40);
    MakeCube({0, 0.5f, 0});
    StartRun();
    cube->boost = true;
    Frames(20);
    // One copy every other frame at 60 frames a second (more than 0.02 s apart).
    int copies = CountRoots("Visual");
    EXPECT_GE(copies, 9);
    EXPECT_LE(copies, 11);
    Seconds(1.2);
    EventsConfig::Gameover();
    Frames(2);
    int atDeath = CountRoots("Visual");
    Seconds(1.2);
    // The copies shrink away within a second; no new ones come after the death.
    EXPECT_EQ(CountRoots("Visual"), 0);
    EXPECT_GT(atDeath, 0);
}

TEST_F(Control, TheBreakApartEffectRemovesItselfWhenItsAnimationEnds) {
    Floor(-5, 40);
    Spike(4);
    MakeCube({0, 0.5f, 0});
    StartRun();
    Seconds(1);
    ASSERT_TRUE(GameConfig::gameOver);
    EXPECT_EQ(CountRoots("EffectcharacterDestroy"), 1);
    Seconds(1.2);
    EXPECT_EQ(CountRoots("EffectcharacterDestroy"), 0);
}

TEST_F(Control, TheEndOfTheLevelFliesTheCharacterOffAndShowsTheLevelComplete) {
    Floor(-5, 40);
    MakeCube({0, 0.5f, 0});
    StartRun();
    Seconds(0.5);
    int complete = 0;
    EventsConfig::AddShowLevelCompleteEvent([&] { ++complete; });
    Vec3 start = cube->transform().position();
    EventsConfig::EndMap();
    Seconds(0.5);
    EXPECT_TRUE(run->endgame);
    Seconds(1.2);
    // Landed at the end of its arc, ahead and level with where it started.
    EXPECT_GT(cube->transform().position().x, start.x + 1);
    EXPECT_FALSE(cube->body->activeSelf());
    EXPECT_EQ(complete, 0);
    Seconds(1.2);
    EXPECT_EQ(complete, 1);
}

TEST_F(Control, ParticleOffCuesWithinATenthOfASecondOfAnOnCueAreDropped) {
    Floor(-5, 5);
    MakeCube({0, 0.5f, 0});
    Frame();
    std::vector<bool> cues;
    cube->AddParticleEffect([&](bool on) { cues.push_back(on); });
    cube->OnParticleEffect(true);
    Frames(3);  // 0.05 s
    cube->OnParticleEffect(false);
    cube->OnParticleEffect(true);
    Frames(9);  // 0.15 s
    cube->OnParticleEffect(false);
    EXPECT_EQ(cues, (std::vector<bool>{true, true, false}));
}

TEST_F(Control, GravityChangesGoThroughTheMovementData) {
    Floor(-5, 5);
    MakeCube({0, 0.5f, 0});
    Frame();
    float g = cube->character->current.gravity;
    std::vector<float> raised;
    cube->character->AddGravityChangedEvent([&](float v) { raised.push_back(v); });
    cube->ChangeGravityDirection();
    cube->ChangeGravityDirection();
    cube->ResetGravity();
    EXPECT_EQ(raised, (std::vector<float>{-g, g, g}));
    EXPECT_FLOAT_EQ(cube->GetRigidbody()->gravityScale, g);
    // A ship steers itself: its body has no gravity whatever the data says.
    cube->characterType = Bontu::Config::CHARACTER::SHIP;
    cube->SetGravity(g);
    EXPECT_FLOAT_EQ(cube->GetRigidbody()->gravityScale, 0);
    EXPECT_FLOAT_EQ(cube->character->current.gravity, g);
}

}  // namespace CharacterTest
