/*
 * Starts the popup at zero scale, for its opener to enlarge, and removes it 0.15 seconds after OK.
 */
#include "game/gameui/OptionInfomationItem.h"

#include "engine/core/World.h"
#include "game/gameui/MainMenuControl.h"

namespace Bontu::game {

BR_REGISTER_COMPONENT(Bontu::game::OptionInfomationItem)

void OptionInfomationItem::Awake() {
    transform().SetLocalScale({0, 0, 0});
    if (auto* b = okBtn.get())
        b->onClick.AddListener([this] { Engine::Destroy(gameObject(), 0.15f); });
}

}  // namespace Bontu::game
