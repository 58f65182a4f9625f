#pragma once
// A cell of the character select's grid: one design of the group (its skeleton in that
// skin, glow black) or one item picture, marked while it is the group's choice.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"

namespace Bontu::GameUI {

class CharactersGroupControl;

class CharacterItemControl : public Engine::Component {
public:
    Engine::Ref<Engine::Button> selectBtn;
    Engine::Ref<Engine::GameObject> icon_select;
    Engine::Ref<Engine::SkeletonGraphic> characterGraphic;
    Engine::Ref<Engine::Image> iconItem;

    BR_COMPONENT(CharacterItemControl, Engine::Component, selectBtn, icon_select, characterGraphic,
                 iconItem)

    Engine::Ref<CharactersGroupControl> charactersGroupControl;
    int id = 0;

    void OnEnable() override;
    void SetUpCharacterIcon(int itemId, int group, const std::string& icon_Skeleton,
                            const std::string& skillName, bool isCharacter);
    void SelectItem(int selectedId);
    void OnSelectItem();

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
