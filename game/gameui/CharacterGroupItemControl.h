#pragma once
// A group button of the character select: the group's icon, lit while it is the group
// shown; pressing it shows that group.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Draw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Bontu::GameUI {

class CharactersGroupControl;

class CharacterGroupItemControl : public Engine::Component {
public:
    Engine::Ref<Engine::Button> groupSelect;
    Engine::Ref<Engine::Image> icon;

    BR_COMPONENT(CharacterGroupItemControl, Engine::Component, groupSelect, icon)

    Engine::Ref<CharactersGroupControl> charactersGroupControl;
    std::string nameGroup;
    int id = 0;
    bool select = false;
    Engine::Asset<Engine::SpriteFrame> _select;
    Engine::Asset<Engine::SpriteFrame> _unSelect;

    void OnEnable() override;
    void EditSprite(int selectedId);
    void OnSelect();

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
