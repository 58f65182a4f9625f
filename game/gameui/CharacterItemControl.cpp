/*
 * Fills one grid cell and reports presses to the owning CharactersGroupControl, which then calls
 * SelectItem on its cells to move the marker.
 */
#include "game/gameui/CharacterItemControl.h"

#include "game/config/CharacterModels.h"
#include "game/gameui/CharactersGroupControl.h"
#include "game/maingame/character/CharacterSkin.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::CharacterItemControl)

void CharacterItemControl::OnEnable() {
    if (wired_) return;
    wired_ = true;
    if (auto* b = selectBtn.get()) b->onClick.AddListener([this] { OnSelectItem(); });
}

// Stores the id that SelectItem compares and OnSelectItem reports, so it has to run before either.
// The cell has both a skeleton and a picture; the one not needed is hidden.
void CharacterItemControl::SetUpCharacterIcon(int itemId, int group,
                                              const std::string& icon_Skeleton,
                                              const std::string& skillName, bool isCharacter) {
    id = itemId;
    auto* graphic = characterGraphic.get();
    auto* picture = iconItem.get();
    if (!isCharacter) {
        if (graphic) graphic->gameObject()->SetActive(false);
        auto* models = Config::CharacterModels::instance;
        if (!picture || !models) return;
        for (const auto& entry : models->iconItem)
            if (entry.id == group) {
                // An id outside the icon list leaves the picture's sprite as it was.
                if (itemId >= 0 && itemId < static_cast<int>(entry.icon.size()))
                    picture->sprite = entry.icon[static_cast<size_t>(itemId)];
                break;
            }
        return;
    }
    if (picture) picture->gameObject()->SetActive(false);
    if (!graphic || icon_Skeleton.empty()) return;
    // The skeleton must exist before it can be dressed, and the glow is painted over the skin once
    // that is on.
    graphic->Initialize(icon_Skeleton, "");
    MainGame::CharacterSkin::Wear(graphic->skeleton(), skillName);
    MainGame::CharacterSkin::PaintGlow(graphic->skeleton(), group, {0, 0, 0, 1});
}

void CharacterItemControl::SelectItem(int selectedId) {
    if (auto* marker = icon_select.get()) marker->SetActive(selectedId == id);
}

void CharacterItemControl::OnSelectItem() {
    if (auto* c = charactersGroupControl.get()) c->SelectCharacterItem(id);
}

}  // namespace Bontu::GameUI
