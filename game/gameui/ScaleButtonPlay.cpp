/*
 * Starts an endless back-and-forth tween between the authored scale and 1.04 times that scale on
 * first enable, and turns the rotating element 20 degrees per second.
 */
#include "game/gameui/ScaleButtonPlay.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

BR_REGISTER_COMPONENT(ScaleButtonPlay)
BR_REGISTER_COMPONENT(ScaleNameLevel)
BR_REGISTER_COMPONENT(RotateButtonPlay)

void ScaleButtonPlay::OnEnable() {
    // Enabling again must not stack a second endless tween or take a half-pulsed scale as the
    // original.
    if (started_) return;
    started_ = true;
    originalScale = transform().localScale();
    scaleTo = originalScale * 1.04f;
    Engine::Tween::DOScale(transform(), scaleTo, timeScale)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void RotateButtonPlay::Update() {
    transform().SetLocalRotation(transform().localRotation() *
                                 Engine::Quat::Euler({0, 0, -20 * Engine::Time::deltaTime()}));
}
