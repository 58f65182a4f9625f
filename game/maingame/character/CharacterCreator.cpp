/*
 * Builds a character from its movement data. The mode id picks a template, the template is
 * instantiated, and the control component found on its root receives its type, its data and its
 * avatars' skins. Load and build failures are reported through DataError, while empty data or an
 * unknown id returns null without a report.
 */
#include "game/maingame/character/CharacterCreator.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

const std::map<int, std::string>& CharacterCreator::CHARACTERS_RESOURCES() {
    // A static local is built on the first call, so the table is ready even for a caller that runs
    // during static initialisation.
    static const std::map<int, std::string> table{
        {0, "CubeCharacter"}, {1, "ShipCharacter"},  {2, "BallCharacter"},  {3, "UfoCharacter"},
        {4, "WaveCharacter"}, {5, "RobotCharacter"}, {6, "SpiderCharacter"}};
    return table;
}

const std::map<int, std::string>& CharacterCreator::AVATAR_RESOURCES() {
    static const std::map<int, std::string> table{{0, ""}, {1, ""},      {2, ""},      {3, ""},
                                                  {4, ""}, {5, "robot"}, {6, "spider"}};
    return table;
}

CharacterControlBase* CharacterCreator::CreateCharacter(
    std::shared_ptr<Model::CharacterGroupData> character) {
    if (!character) return nullptr;
    auto it = CHARACTERS_RESOURCES().find(character->id);
    if (it == CHARACTERS_RESOURCES().end()) return nullptr;
    std::string path = "Characters/" + it->second;
    std::string error;
    auto tmpl = Engine::Resources::LoadTemplate(path, &error);
    if (!tmpl) {
        Config::EventsConfig::DataError(error, false);
        return nullptr;
    }
    Engine::GameObject* root = tmpl->Instantiate(nullptr);
    if (!root) {
        Config::EventsConfig::DataError(path + ".json: the character cannot be built", false);
        return nullptr;
    }
    auto* control = root->GetComponent<CharacterControlBase>();
    if (!control) {
        Config::EventsConfig::DataError(path + ".json: the root object has no character component",
                                        false);
        // The root is already in the world here, so it is destroyed rather than left behind
        // without a controller.
        Engine::World::Get().Destroy(root);
        return nullptr;
    }
    // Must precede SetCharacter, which applies gravity at once and checks the type: set later, a
    // ship would be given its data's gravity instead of 0.
    control->characterType = static_cast<Config::CHARACTER>(character->id);
    control->SetCharacter(character);
    SetUpAvatar(control);
    return control;
}

void CharacterCreator::SetUpAvatar(CharacterControlBase* character) {
    if (!character) return;
    for (auto& a : character->avatars)
        if (auto* avatar = a.get()) avatar->UpdateSkin();
}

}  // namespace Bontu::MainGame
