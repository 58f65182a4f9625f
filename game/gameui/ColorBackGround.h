#pragma once
// The home screen's two background sprites drift slowly through the levels' colours.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Bontu::GameUI {

class ColorBackGround : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> bg_top;
    Engine::Ref<Engine::SpriteRenderer> bg_bot;
    float timeChange = 10;  // seconds per colour fade
    float timeMax = 15;     // seconds between changes
    BR_COMPONENT(ColorBackGround, Engine::Component, bg_top, bg_bot, timeChange, timeMax)

    float begintime = 0;
    std::vector<Engine::Color> colorSample;

    void OnEnable() override;
    void FixedUpdate() override;
};

}  // namespace Bontu::GameUI
