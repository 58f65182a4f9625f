/*
 * Swaps the dot's sprite and records the state, which is kept even without an icon.
 */
#include "game/gameui/DotCharacterSelect.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::DotCharacterSelect)

void DotCharacterSelect::SetUpDot(bool selected) {
    lit_ = selected;
    if (auto* i = icon.get()) i->sprite = selected ? select : unSelect;
}

}  // namespace Bontu::GameUI
