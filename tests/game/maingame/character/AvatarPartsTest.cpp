// The robot and spider are drawn in parts: every part their skeletons have is one of the
// slots the asset registry names for a colour, and wearing the player's choice paints
// each part in its colour and puts on the chosen design.
#include <set>

#include "game/config/CharacterModels.h"
#include "game/maingame/character/RobotCharacter.h"
#include "game/maingame/character/SpiderCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

// Checks the colouring of a multi-part avatar from the saved choice through to the skeleton's
// slots. The choice is written to the shared GameManager character data first, then each mode is
// built and its first avatar's skeleton is read back. The registry's three name lists per
// character are compared with that skeleton in both directions, so a listed name without a slot
// fails, and so does a slot on no list.
class AvatarParts : public ModeScene {};

TEST_F(AvatarParts, EveryPartOfTheRobotAndSpiderWearsThePlayersColours) {
    LoadRecord("Datas/CharacterConfig", GameConfig::characterModelData);
    auto* models = Engine::World::Get()
                       .CreateObject("CharacterModel")
                       ->AddComponent<Bontu::Config::CharacterModels>();
    ASSERT_EQ(Bontu::Config::CharacterModels::instance, models);
    auto& chosen = Bontu::Model::GameManager::Instance().characterData;
    chosen.SetDefault();
    chosen.currentColor1 = 3;
    chosen.currentColor2 = 6;
    chosen.glow = 10;
    auto colors = Avatar::ChosenColors();
    // If color1 equalled either of the others, a slot painted from the wrong list could still
    // pass.
    ASSERT_NE(colors.color1, colors.color2);
    ASSERT_NE(colors.color1, colors.glow);

    struct Case {
        int group;
        std::vector<std::string> glow, color1, color2;
    } cases[] = {{5, models->robot_glow, models->robot_color1, models->robot_color2},
                 {6, models->spider_glow, models->spider_color1, models->spider_color2}};
    for (const auto& c : cases) {
        ASSERT_LT(static_cast<size_t>(c.group), chosen._characters.size());
        // Ids count from zero while skin names count from one, so id 2 must give the skin ending
        // in "_3".
        chosen._characters[static_cast<size_t>(c.group)].currentId = 2;
        auto* mode = c.group == 5 ? static_cast<CharacterControlBase*>(
                                        MakeMode<RobotCharacter>(c.group, {0, 0.5f, 0}))
                                  : MakeMode<SpiderCharacter>(c.group, {0, 0.5f, 0});
        ASSERT_NE(mode, nullptr);
        ASSERT_EQ(mode->avatars.size(), 1u);
        auto* skeleton = mode->avatars[0]->skeleton->skeleton();
        ASSERT_NE(skeleton, nullptr);
        const auto& data = skeleton->data();
        EXPECT_EQ(skeleton->skinName(), chosen._characters[c.group].name + "_3");
        std::set<std::string> listed;
        // The ASSERT inside returns from this lambda only, so a missing slot ends its own list and
        // the remaining lists are still compared.
        auto expect = [&](const std::vector<std::string>& slots, Engine::Color want) {
            for (const auto& name : slots) {
                listed.insert(name);
                auto* slot = skeleton->FindSlot(name);
                ASSERT_NE(slot, nullptr)
                    << "group " << c.group << " has no part \"" << name << "\"";
                EXPECT_EQ(slot->color, want) << name;
            }
        };
        expect(c.glow, colors.glow);
        expect(c.color1, colors.color1);
        expect(c.color2, colors.color2);
        // A set counts a name once even if two lists hold it, so equal sizes mean as many distinct
        // names as slots.
        EXPECT_EQ(listed.size(), data.slots.size()) << "group " << c.group;
        for (const auto& slot : data.slots)
            EXPECT_TRUE(listed.count(slot.name))
                << "group " << c.group << " part " << slot.name << " takes no colour";
    }
}

}  // namespace CharacterTest
