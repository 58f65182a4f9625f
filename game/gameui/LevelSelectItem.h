#pragma once
// One page of the level select: number, title with difficulty icon, best normal and
// practice progress, coins, and the locked and coming-soon states; its play button
// starts the level.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigRecords.h"
#include "game/gameui/Coin.h"

namespace Bontu::GameUI {

class LevelSelectItem : public Engine::Component {
public:
    Model::leveldata data;
    int levelId = 0;
    Engine::Ref<Engine::Button> playBtn;
    Engine::Ref<Engine::Text> levelIdText;
    Engine::Ref<Engine::Text> levelNameText;
    Engine::Ref<Coin> coin;
    Engine::Ref<Engine::Slider> normalMode;
    Engine::Ref<Engine::Slider> practiceMode;
    Engine::Ref<Engine::Text> progressNormalText;
    Engine::Ref<Engine::Text> progressPacticeText;
    Engine::Ref<Engine::GameObject> comingSoon;
    Engine::Ref<Engine::GameObject> processObj;
    Engine::Ref<Engine::RectTransform> lockTransSample;
    Engine::Ref<Engine::RectTransform> itemSample;
    // Shown on a locked level (optional).
    Engine::Ref<Engine::GameObject> lockIcon;

    BR_COMPONENT(LevelSelectItem, Engine::Component, playBtn, levelIdText, levelNameText, coin,
                 normalMode, practiceMode, progressNormalText, progressPacticeText, comingSoon,
                 processObj, lockTransSample, itemSample, lockIcon)

    void OnEnable() override;
    void SetUp(const Model::leveldata& leveldata);
    void OnPlay();
    // The icon of a difficulty text in the level label's sprite sheet.
    static int GetDifficulty(const std::string& str);

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
