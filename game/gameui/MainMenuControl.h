#pragma once
// The home screen's root: plays the menu loop, sends the level select back to the
// first level, brings the achievements up to date, shows or hides the character-select,
// settings, achievement and statistics panels, and asks before quitting when Escape is
// pressed on it.
#include "engine/core/Component.h"
#include "game/gameui/AchievementControl.h"
#include "game/gameui/HomeControl.h"
#include "game/gameui/MoreGameControl.h"
#include "game/gameui/QuitConfirmControl.h"
#include "game/gameui/SettingControl.h"
#include "game/gameui/StatControl.h"

namespace Bontu::GameUI {

class MainMenuControl : public Engine::Component {
public:
    Engine::Ref<HomeControl> homeControl;
    Engine::Ref<Engine::GameObject> characterGroupControl;
    Engine::Ref<Engine::GameObject> settingTrans;
    Engine::Ref<SettingControl> settingControl;
    Engine::Ref<QuitConfirmControl> quitConfirm;
    Engine::Ref<AchievementControl> achievementControl;
    Engine::Ref<Engine::GameObject> achievementTrans;
    Engine::Ref<StatControl> statControl;
    Engine::Ref<Engine::GameObject> statTrans;
    Engine::Ref<MoreGameControl> moreGameControl;
    Engine::Ref<Engine::GameObject> moreGameTrans;

    BR_COMPONENT(MainMenuControl, Engine::Component, homeControl, characterGroupControl,
                 settingTrans, settingControl, quitConfirm, achievementControl, achievementTrans,
                 statControl, statTrans, moreGameControl, moreGameTrans)

    void OnEnable() override;
    void Update() override;
    void SetActiveSetingControl(bool value);
    void SetActiveCharacterSelect(bool value);
    void SetActiveAchievement(bool value);
    void SetActiveStat(bool value);
    void SetActiveMoreGame(bool value);

private:
    float heightScreen = 1080;
    bool firstEnabled_ = true;
    bool musicStarted_ = false;
};

}  // namespace Bontu::GameUI
