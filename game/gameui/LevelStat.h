#pragma once
// The statistics panel of the level select: the totals and bests of the level shown.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigRecords.h"

namespace Bontu::GameUI {

class LevelSelectControl;

class LevelStat : public Engine::Component {
public:
    // Found among its parents when first enabled; the control outlives the panel.
    LevelSelectControl* selectControl = nullptr;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Button> okBtn;
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::Text> totalAttemptsText;
    Engine::Ref<Engine::Text> totalJumpsText;
    Engine::Ref<Engine::Text> normaltext;
    Engine::Ref<Engine::Text> practiceText;

    BR_COMPONENT(LevelStat, Engine::Component, bg, okBtn, nameText, totalAttemptsText,
                 totalJumpsText, normaltext, practiceText)

    void Awake() override;
    void OnEnable() override;
    void UpdateData(const Model::leveldata& leveldata);

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
