/*
 * Works out the sideways offset from the running clock every frame, between a save on enable and a
 * restore on disable.
 */
#include "game/gameui/ScrollingTexture.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::ScrollingTexture)

void ScrollingTexture::OnEnable() {
    _renderer = GetComponent<Engine::SpriteRenderer>();
    if (auto* r = _renderer.get()) _savedOffset = r->textureOffset;
}

void ScrollingTexture::Update() {
    auto* r = _renderer.get();
    if (!r) return;
    double x = Engine::Time::time() * static_cast<double>(scrollSpeed);
    // Keeps the fraction only: 12.3 widths become 0.3, and -0.3 becomes 0.7, so a negative speed
    // wraps too.
    x -= std::floor(x);
    r->textureOffset = {static_cast<float>(x), _savedOffset.y};
}

void ScrollingTexture::OnDisable() {
    if (auto* r = _renderer.get()) r->textureOffset = _savedOffset;
}

}  // namespace Bontu::GameUI
