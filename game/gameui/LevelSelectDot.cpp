/*
 * Picks the sprite for the dot's state; without an icon nothing changes.
 */
#include "game/gameui/LevelSelectDot.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::LevelSelectDot)

void LevelSelectDot::SetUp(bool select) {
    if (icon) icon->sprite = select ? onIcon : offIcon;
}

}  // namespace Bontu::GameUI
