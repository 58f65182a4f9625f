/*
 * Writes one name and number into the row and tints its background, adding the colon itself, so
 * callers pass the bare name.
 */
#include "game/gameui/ItemStatControl.h"

#include "game/gameui/MainMenuControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::ItemStatControl)

void ItemStatControl::SetUp(const std::string& name, int parameter, Engine::Color color) {
    if (auto* b = bg.get()) b->color = color;
    if (auto* t = nameStatText.get()) t->SetText(name + ":");
    if (auto* t = parameterText.get()) t->SetText(std::to_string(parameter));
}

}  // namespace Bontu::GameUI
