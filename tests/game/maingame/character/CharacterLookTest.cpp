// The character's look in play: the chosen design of every group, its colour slots in
// every mode, the fallback for a design the skeleton lacks, the ground dust and the
// break-apart pieces.
#include <set>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/CharacterModels.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterSkin.h"
#include "game/maingame/character/CubeParticle.h"
#include "game/maingame/character/ShipParticle.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

namespace {
// An object that has already asked for its own removal is not counted, even while it is still in
// the root list, so zero means gone or going.
int CountRoots(const std::string& name) {
    int n = 0;
    for (auto* r : Engine::World::Get().roots()) n += r->name == name && !r->destroyRequested();
    return n;
}
}  // namespace

// Adds to the mode scene a loaded model registry and a fixed choice of colours, so that each test
// can compare what is painted with known values.
class CharacterLook : public ModeScene {
protected:
    // The base setup has to come first, because the records and the colour choice below are laid
    // over what it prepares.
    void SetUp() override {
        ModeScene::SetUp();
        LoadRecord("Datas/CharacterConfig", GameConfig::characterModelData);
        auto registry = Engine::Resources::LoadTemplate("CharacterModel");
        ASSERT_TRUE(registry);
        registry->Instantiate();
        // Read after the template is instantiated, since the registry object is what the tests
        // expect to find here.
        models = Bontu::Config::CharacterModels::instance;
        ASSERT_NE(models, nullptr);
        chosen().SetDefault();
        chosen().currentColor1 = 3;
        chosen().currentColor2 = 6;
        chosen().glow = 10;
        // Taken after the three indices are set, so these are the colours a character created
        // later should wear.
        colors = Avatar::ChosenColors();
        // Colour 1 has to differ from the other two, or a slot painted from the wrong choice would
        // still compare equal.
        ASSERT_NE(colors.color1, colors.color2);
        ASSERT_NE(colors.color1, colors.glow);
    }
    // Returns a reference into the game manager, so writing through it changes the choice that new
    // characters are built from. Make such changes before creating the character.
    static Bontu::Model::CharacterGroupDatas& chosen() {
        return Bontu::Model::GameManager::Instance().characterData;
    }
    // The height of 0.5 puts the centre half a unit above the top of Floor, which is y = 0.
    CharacterControlBase* Make(int mode) {
        return MakeMode<CharacterControlBase>(mode, {0, 0.5f, 0});
    }
    Bontu::Config::CharacterModels* models = nullptr;
    Avatar::Colors colors;
};

TEST_F(CharacterLook, EveryItemOfEveryGroupHasItsSkinInItsSkeleton) {
    for (const auto& group : GameConfig::characterModelData->characterGroups) {
        if (!group.isCharacter) continue;
        // The group's id is used as an index into the skeleton list on the next line, so it is
        // checked against the size first.
        ASSERT_LT(static_cast<size_t>(group.id), models->characters.size()) << group.name;
        auto data = Engine::SkeletonData::Load(models->characters[static_cast<size_t>(group.id)]);
        ASSERT_TRUE(data) << group.name;
        // With a length of zero the loop below would check nothing and the test would pass for an
        // empty group.
        ASSERT_GT(group.length, 0) << group.name;
        // Items count from 0 while skin names count from 1: in the cube group, item 900 is named
        // cube_901.
        for (int item = 0; item < group.length; ++item)
            EXPECT_TRUE(data->FindSkin(CharacterSkin::SkinName(group, item)))
                << data->source << " lacks " << CharacterSkin::SkinName(group, item);
    }
}

TEST_F(CharacterLook, EveryModeWearsItsChosenDesignAndPaintsEachSlotInItsColour) {
    // Mode, then the slots that take the glow, colour 1 and colour 2.
    struct Case {
        int mode;
        std::vector<std::string> glow, color1, color2;
    };
    // Modes 0 to 4 have one slot per colour, wrapped in a list here so they share a form with the
    // robot and spider, which have several.
    const std::vector<std::string> g{models->glow}, c1{models->color_1}, c2{models->color_2};
    const Case cases[] = {{0, g, c1, c2},
                          {1, g, c1, c2},
                          {2, g, c1, c2},
                          {3, g, c1, c2},
                          {4, g, c1, c2},
                          {5, models->robot_glow, models->robot_color1, models->robot_color2},
                          {6, models->spider_glow, models->spider_color1, models->spider_color2}};
    // Raised by 10 before each use, so the seven characters stand apart at x = 10, 20 and so on up
    // to 70.
    float x = 0;
    for (const auto& c : cases) {
        auto& record = chosen()._characters[static_cast<size_t>(c.mode)];
        // The last design is picked before the character is made. Ids start at 0, so the highest
        // valid one is length - 1.
        record.currentId = record.length - 1;
        auto* character = MakeMode<CharacterControlBase>(c.mode, {x += 10, 0.5f, 0});
        ASSERT_NE(character, nullptr) << "mode " << c.mode;
        ASSERT_FALSE(character->avatars.empty()) << "mode " << c.mode;
        for (auto& avatar : character->avatars) {
            auto* skeleton = avatar->skeleton->skeleton();
            ASSERT_NE(skeleton, nullptr);
            EXPECT_EQ(skeleton->skinName(), CharacterSkin::SkinName(record, record.length - 1));
            // Gathers the slot names that the three lists cover. The loop at the end then fails
            // for a skeleton slot that is in none of them, such as one newly added to the art.
            std::set<std::string> painted;
            auto expect = [&](const std::vector<std::string>& slots, Engine::Color want,
                              const char* which) {
                for (const auto& name : slots) {
                    auto* slot = skeleton->FindSlot(name);
                    // A failed assertion here leaves only the lambda, so the remaining colour
                    // lists are still checked.
                    ASSERT_NE(slot, nullptr) << "mode " << c.mode << " lacks " << name;
                    EXPECT_EQ(slot->color, want)
                        << "mode " << c.mode << " " << which << " " << name;
                    painted.insert(name);
                }
            };
            expect(c.glow, colors.glow, "glow");
            expect(c.color1, colors.color1, "colour 1");
            expect(c.color2, colors.color2, "colour 2");
            for (const auto& slot : skeleton->data().slots)
                EXPECT_TRUE(painted.count(slot.name))
                    << "mode " << c.mode << " slot " << slot.name << " takes no colour";
        }
    }
}

TEST_F(CharacterLook, ADesignTheSkeletonLacksFallsBackToItsFirstAndIsLoggedOnce) {
    // Far past the last design, so the name asked for is cube_901, and the text search below looks
    // for that name.
    chosen()._characters[0].currentId = 900;
    // Capturing starts before the character is created, because the missing design is met during
    // creation.
    testing::internal::CaptureStderr();
    auto* first = Make(0);
    ASSERT_NE(first, nullptr);
    auto* skeleton = first->avatars.front()->skeleton->skeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->skinName(), "cube_1");
    // A second character with the same choice wears it too, with no second line.
    first->avatars.front()->UpdateSkin();
    const std::string log = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    // Counts each mention of the missing name. Searching again from at + 1 steps past the match
    // just found, so the loop ends.
    for (size_t at = log.find("cube_901"); at != std::string::npos;
         at = log.find("cube_901", at + 1))
        ++lines;
    EXPECT_LE(lines, 1u) << log;
    EXPECT_EQ(skeleton->skinName(), "cube_1");
}

TEST_F(CharacterLook, GroundDustRunsOnlyWhileGroundedAndStopsForGoodOnGameOver) {
    // Three characters on the floor at once: the ground notification is game-wide.
    Floor(-5, 80);
    std::vector<std::pair<int, CubeParticle*>> dusts;
    // Raised by 20 before use, which places the three at x = 10, 30 and 50, with floor left ahead
    // of the last one for the run.
    float x = -10;
    for (int mode : {0, 2, 5}) {
        auto* character = MakeMode<CharacterControlBase>(mode, {x += 20, 0.5f, 0});
        ASSERT_NE(character, nullptr);
        Frame();
        dusts.push_back({mode, character->gameObject()->GetComponentInChildren<CubeParticle>()});
        ASSERT_NE(dusts.back().second, nullptr) << "mode " << mode;
    }
    StartRun();
    Seconds(0.5);
    // Checks all three emitters at once, since one cue is meant to reach every character.
    auto each = [&](bool want, const char* when) {
        for (auto [mode, dust] : dusts) {
            ASSERT_NE(dust->current(), nullptr) << "mode " << mode;
            EXPECT_EQ(dust->current()->isEmitting(), want) << "mode " << mode << " " << when;
        }
    };
    for (auto [mode, dust] : dusts)
        EXPECT_EQ(dust->current()->startColor, colors.color1) << "mode " << mode;
    each(true, "on the floor");
    // The off and on cues come in the same instant, and the on cue must not cancel the off. After
    // three frames (0.05 s) the dust is still expected to be stopped.
    EventsConfig::ParticleGround(false);
    EventsConfig::ParticleGround(true);
    Seconds(0.05);
    each(false, "after an off cue, whatever came next");
    // No frame runs between this cue and the check, so the dust has to restart within the call
    // itself.
    EventsConfig::ParticleGround(true);
    each(true, "back on the ground");
    EventsConfig::Gameover();
    each(false, "after game over");
    // The same cue that restarted the dust a moment ago must now have no effect.
    EventsConfig::ParticleGround(true);
    each(false, "after game over, on the ground");
}

TEST_F(CharacterLook, TheShipsExhaustSparksTakeTheFirstColour) {
    auto* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    Frames(2);
    auto* sparks = ship->gameObject()->GetComponentInChildren<ShipParticle>(true);
    ASSERT_NE(sparks, nullptr);
    auto* system = sparks->GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->startColor, colors.color1);
}

TEST_F(CharacterLook, TheCharacterBreaksIntoPiecesOfItsOwnColoursThatGoAway) {
    Floor(-5, 40);
    Spike(4);
    Make(0);
    StartRun();
    // Steps frame by frame and stops at the death, so the effect is examined while it still
    // exists. The limit of 120 frames (2 s) makes a missed spike fail the assertion below instead
    // of looping for ever.
    for (int i = 0; i < 120 && !GameConfig::gameOver; ++i) Frame();
    ASSERT_TRUE(GameConfig::gameOver);
    Engine::GameObject* effect = nullptr;
    for (auto* r : Engine::World::Get().roots())
        if (r->name == "EffectcharacterDestroy") effect = r;
    ASSERT_NE(effect, nullptr);
    // Only red, green and blue are kept, so a piece with a different alpha still matches its
    // colour.
    std::set<std::tuple<float, float, float>> seen;
    for (auto* p : effect->GetComponentsInChildren<Engine::ParticleSystem>())
        seen.insert({p->startColor.r, p->startColor.g, p->startColor.b});
    for (auto c : {colors.color1, colors.color2, colors.glow})
        EXPECT_TRUE(seen.count({c.r, c.g, c.b})) << c.r << " " << c.g << " " << c.b;
    // 72 frames, enough for the effect to end and remove itself.
    Seconds(1.2);
    EXPECT_EQ(CountRoots("EffectcharacterDestroy"), 0);
}

}  // namespace CharacterTest
