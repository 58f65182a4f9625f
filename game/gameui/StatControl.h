/*
 * Holds the parent, the template and the two alternating colours of the rows, plus the flag that
 * limits building to the first enable.
 */
#pragma once
// The statistics list: one row per saved statistic, built once per visit of the menu.
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Bontu::GameUI {

class MainMenuControl;

class StatControl : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> contentItemStat;
    // Instantiated once per row under contentItemStat.
    Engine::Asset<Engine::Template> itemStatControlSample;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Color colol_1{0.09f, 0.08f, 0.22f, 1};
    Engine::Color color_2{0.13f, 0.11f, 0.3f, 1};
    BR_COMPONENT(StatControl, Engine::Component, contentItemStat, itemStatControlSample, bg,
                 closeBtn, colol_1, color_2)

    Engine::Ref<MainMenuControl> menuControl;

    void OnEnable() override;
    // Adds rows without removing earlier ones, so a second call would list everything twice.
    void InitData();

private:
    bool built_ = false;
};

}  // namespace Bontu::GameUI
