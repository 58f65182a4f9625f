/*
 * Passes a press on to the owning CharactersGroupControl, which answers by calling EditSprite on
 * its buttons with the new group id.
 */
#include "game/gameui/CharacterGroupItemControl.h"

#include "game/gameui/CharactersGroupControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::CharacterGroupItemControl)

void CharacterGroupItemControl::OnEnable() {
    // Enabling again must not add a second click listener.
    if (wired_) return;
    wired_ = true;
    if (auto* b = groupSelect.get()) b->onClick.AddListener([this] { OnSelect(); });
}

void CharacterGroupItemControl::EditSprite(int selectedId) {
    select = selectedId == id;
    if (auto* i = icon.get()) i->sprite = select ? _select : _unSelect;
}

void CharacterGroupItemControl::OnSelect() {
    if (auto* c = charactersGroupControl.get()) c->SelectGroup(id);
}

}  // namespace Bontu::GameUI
