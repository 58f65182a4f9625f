#pragma once
// The character select inside the main menu: the groups down one side, the chosen
// group's designs in pages of 12 x 3 with dots and arrows, and a large animated preview
// of the chosen design in the player's colours. A touch selects and saves at once; the
// paint button slides the painting panel in; the close button fades the screen and
// hides the panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/config/ConfigRecords.h"
#include "game/gameui/CharacterGroupItemControl.h"
#include "game/gameui/CharacterItemControl.h"
#include "game/gameui/DotCharacterSelect.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/PaintingCharacterControl.h"
#include "game/model/CharacterGroupDatas.h"

namespace Bontu::GameUI {

class CharactersGroupControl : public Engine::Component {
public:
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Button> paintBtn;
    Engine::Ref<Engine::Button> preBtn;
    Engine::Ref<Engine::Button> nextBtn;
    Engine::Asset<Engine::Template> characterGroupSample;
    Engine::Asset<Engine::Template> characterGroupItemSample;
    Engine::Asset<Engine::Template> characterItemSample;
    Engine::Asset<Engine::Template> dotSample;
    Engine::Ref<Engine::GameObject> contentCharacterGroup;
    Engine::Ref<Engine::GameObject> contentCharacterGroupItem;
    Engine::Ref<Engine::GameObject> dotContent;
    Engine::Ref<PaintingCharacterControl> paintingCharacterControl;
    Engine::Ref<Engine::GameObject> paintingTrans;
    Engine::Ref<Engine::Image> bgPainting;
    Engine::Ref<Engine::SkeletonGraphic> avatar;

    BR_COMPONENT(CharactersGroupControl, Engine::Component, closeBtn, paintBtn, preBtn, nextBtn,
                 characterGroupSample, characterGroupItemSample, characterItemSample, dotSample,
                 contentCharacterGroup, contentCharacterGroupItem, dotContent,
                 paintingCharacterControl, paintingTrans, bgPainting, avatar)

    Engine::Ref<MainMenuControl> mainMenuControl;
    std::vector<Engine::Ref<CharacterGroupItemControl>> characterGroupItems;
    std::vector<Engine::Ref<CharacterItemControl>> characterItemControls;
    std::vector<Engine::Ref<Engine::GameObject>> pageCharacter;
    std::vector<Engine::Ref<DotCharacterSelect>> dotPage;
    int currentGroupId = 0;
    int curentCharacterItemId = 0;
    float row = 12, column = 3;
    int pageLength = 0;
    int currentPage = 0;
    float heightScreen = 1920;

    Model::CharacterGroupDatas& characterData() const;
    const Model::CharacterModelData* characterModelData() const;

    void OnEnable() override;
    void SelectGroup(int id);
    void SelectCharacterItem(int id);
    void InitGroup();
    void ClearGroupItem();
    void InitCharacterItem();
    void ClearCharacterItem();
    void UpdatePage();
    void SetUpAvatar();
    void SetColor(const std::vector<std::string>& a, const std::vector<std::string>& b,
                  const std::vector<std::string>& c, Engine::Color glow, Engine::Color color_1,
                  Engine::Color color_2);
    void ActivePainting(bool value);
    void OnPrePage();
    void OnNextPage();
    // Hides every child of `parent` at once (no scripted click or focus move finds them
    // again) and destroys them.
    static void DestroyChildren(Engine::GameObject* parent);

private:
    int perPage() const { return static_cast<int>(row * column); }
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
