#include "game/maingame/level/CameraControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/level/WallControl.h"

BR_REGISTER_COMPONENT(CameraControl)

using Bontu::Config::STATUS;

void CameraControl::Advance(Move& m, float dt, float& value) {
    if (!m.active) return;
    m.elapsed += dt;
    float k = m.duration <= 0 ? 1.0f : std::min(1.0f, m.elapsed / m.duration);
    value = m.from + (m.to - m.from) * k;
    if (k >= 1) m.active = false;
}

void CameraControl::Zoom(const ZoomParameter* param) {
    if (!param) return;
    Engine::Vec3 lp = transform().localPosition();
    offsetX_ = {true, 0, param->duration, lp.x, param->offset.x};
    offsetY_ = {true, 0, param->duration, lp.y, 0};
    if (cam) size_ = {true, 0, param->duration, cam->orthographicSize, param->magnitude};
    zoomPending_ = true;
    // A zero-length zoom lands at once, so a respawn sees the restored view this frame.
    if (param->duration <= 0) Update();
}

void CameraControl::Fade(STATUS status, float time) {
    if (status == STATUS::NONE || !spriteRenderer) return;
    float a = spriteRenderer->color.a;
    alpha_ = {true, 0, time, a, status == STATUS::IN ? 1.0f : 0.0f};
    if (time <= 0) Update();
}

void CameraControl::Update() {
    float dt = Engine::Time::deltaTime();
    if (offsetX_.active || offsetY_.active) {
        Engine::Vec3 lp = transform().localPosition();
        Advance(offsetX_, dt, lp.x);
        Advance(offsetY_, dt, lp.y);
        transform().SetLocalPosition(lp);
    }
    if (size_.active && cam) Advance(size_, dt, cam->orthographicSize);
    if (zoomPending_ && !size_.active && !offsetX_.active) {
        zoomPending_ = false;
        auto* lc = Bontu::MainGame::LevelController::instance;
        if (lc && lc->wallControl) lc->wallControl->UpdateSizeByCamera();
    }
    if (alpha_.active && spriteRenderer) {
        Advance(alpha_, dt, spriteRenderer->color.a);
        spriteRenderer->SetEnabled(spriteRenderer->color.a > 0);
    }
}
