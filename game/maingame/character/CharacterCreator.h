#pragma once
// Turns a character group's movement data into a live character of its mode, made
// from the mode's template under "Characters/".
#include <map>
#include <memory>
#include <string>

#include "game/model/CharacterGroupData.h"

namespace Bontu::MainGame {

class CharacterControlBase;

class CharacterCreator {
public:
    // Mode id to template name under "Characters/".
    static const std::map<int, std::string>& CHARACTERS_RESOURCES();
    // Mode id to avatar resource name ("" for the first five modes).
    static const std::map<int, std::string>& AVATAR_RESOURCES();

    // Empty for empty data, an unknown mode or a template without a character.
    static CharacterControlBase* CreateCharacter(
        std::shared_ptr<Model::CharacterGroupData> character);
    static void SetUpAvatar(CharacterControlBase* character);
};

}  // namespace Bontu::MainGame
