/*
 * Resets the scroll position whenever the page is enabled and wires its buttons the first time.
 * The close button goes through the main menu, which plays the closing.
 */
#include "game/gameui/MoreGameControl.h"

#include "engine/ui/ScrollRect.h"
#include "game/config/GameConfig.h"
#include "game/gameui/MainMenuControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::MoreGameControl)

void MoreGameControl::OnEnable() {
    if (!mainMenuControl) mainMenuControl = GetComponentInParent<MainMenuControl>(true);
    if (auto* scroll = GetComponentInChildren<Engine::ScrollRect>())
        scroll->SetNormalizedPosition({0, 1});
    // Listeners are added once; a second round would make one click act twice.
    if (wired_) return;
    wired_ = true;
    for (auto& promotion : promotionBtns)
        if (auto* b = promotion.get())
            b->onClick.AddListener([] { Config::GameConfig::OnMoreGame(); });
    if (auto* b = closeBtn.get())
        b->onClick.AddListener([this] {
            if (auto* menu = mainMenuControl.get()) menu->SetActiveMoreGame(false);
        });
}

}  // namespace Bontu::GameUI
