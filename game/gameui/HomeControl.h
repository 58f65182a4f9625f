#pragma once
// The home panel: the character, play and options buttons, and the achievement,
// statistics and more-games buttons.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Bontu::GameUI {

class MainMenuControl;

class HomeControl : public Engine::Component {
public:
    Engine::Ref<Engine::Button> qz_CharacterBtn;
    Engine::Ref<Engine::Button> qz_PlayBtn;
    Engine::Ref<Engine::Button> qz_OptionBtn;
    Engine::Ref<Engine::Button> qz_AchievementBtn;
    Engine::Ref<Engine::Button> qz_StatBtn;
    Engine::Ref<Engine::Button> qz_MoreGameBtn;

    BR_COMPONENT(HomeControl, Engine::Component, qz_CharacterBtn, qz_PlayBtn, qz_OptionBtn,
                 qz_AchievementBtn, qz_StatBtn, qz_MoreGameBtn)

    void OnEnable() override;

private:
    Engine::Ref<MainMenuControl> mainMenuControl;
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
