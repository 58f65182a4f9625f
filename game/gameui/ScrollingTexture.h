#pragma once
// A sprite whose picture scrolls sideways round inside its box, a number of picture
// widths per second; put back as it was when disabled.
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Bontu::GameUI {

class ScrollingTexture : public Engine::Component {
public:
    float scrollSpeed = 0.1f;
    BR_COMPONENT(ScrollingTexture, Engine::Component, scrollSpeed)

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Vec2 _savedOffset{};
    Engine::Ref<Engine::SpriteRenderer> _renderer;
};

}  // namespace Bontu::GameUI
