/*
 * Fits the camera's viewport to the screen at the start and again whenever the screen size
 * changes.
 */
#include "game/maingame/level/CamAspectRatioControl.h"

#include "engine/render/Camera.h"
#include "engine/render/Draw.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CamAspectRatioControl)

Engine::Rect CamAspectRatioControl::ViewportFor(float width, float height) const {
    if (width <= 0 || height <= 0) return {0, 0, 1, 1};
    float a = width / height;
    if (a >= minRat) return {0, 0, 1, 1};
    // With the defaults, a square screen gives 1 / 1.5 = 0.667: full width, two thirds of the
    // height, and bars of about 0.167 above and below.
    float r = a / (widthRat / heightRat);
    // Reached only if minRat exceeds widthRat / heightRat; the bars then go to the sides.
    if (r >= 1) return {(1 - 1 / r) / 2, 0, 1 / r, 1};
    return {0, (1 - r) / 2, 1, r};
}

void CamAspectRatioControl::Apply() {
    Engine::Vec2 s = Engine::Draw::ScreenSize();
    lastWidth_ = s.x;
    lastHeight_ = s.y;
    if (cam) cam->rect = ViewportFor(s.x, s.y);
}

void CamAspectRatioControl::Start() { Apply(); }

void CamAspectRatioControl::Update() {
    Engine::Vec2 s = Engine::Draw::ScreenSize();
    if (s.x != lastWidth_ || s.y != lastHeight_) Apply();
}

}  // namespace Bontu::MainGame
