#pragma once
// The home screen's page about the makers' other games: each promotion button opens the
// makers' web site; the close button leaves the page.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Bontu::GameUI {

class MainMenuControl;

class MoreGameControl : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    std::vector<Engine::Ref<Engine::Button>> promotionBtns;
    Engine::Ref<Engine::Button> closeBtn;
    BR_COMPONENT(MoreGameControl, Engine::Component, bg, promotionBtns, closeBtn)

    Engine::Ref<MainMenuControl> mainMenuControl;

    void OnEnable() override;

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
