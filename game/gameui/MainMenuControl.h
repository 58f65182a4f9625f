#pragma once
// The home screen's root: plays the menu loop, sends the level select back to the
// first level, shows or hides the character-select and settings panels, and asks before
// quitting when Escape is pressed on it.
#include "engine/core/Component.h"
#include "game/gameui/QuitConfirmControl.h"

namespace Bontu::GameUI {

class HomeControl;

class MainMenuControl : public Engine::Component {
public:
    Engine::Ref<HomeControl> homeControl;
    Engine::Ref<Engine::GameObject> characterGroupControl;
    Engine::Ref<Engine::GameObject> settingTrans;
    Engine::Ref<QuitConfirmControl> quitConfirm;

    BR_COMPONENT(MainMenuControl, Engine::Component, homeControl, characterGroupControl,
                 settingTrans, quitConfirm)

    void OnEnable() override;
    void Update() override;
    void SetActiveSetingControl(bool value);
    void SetActiveCharacterSelect(bool value);

private:
    float heightScreen = 1080;
    bool firstEnabled_ = true;
    bool musicStarted_ = false;
};

}  // namespace Bontu::GameUI
