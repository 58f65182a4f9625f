/*
 * Publishes one scene's press settings through a static pointer, which each UIClickable picks up
 * when it is enabled.
 */
#pragma once
// The shared timing of the pressed-button effect of one scene.
#include "engine/core/Component.h"
#include "game/easing/EaseObject.h"

class UIClickableManager : public Engine::Component {
public:
    // Null while no manager is awake; the last one to wake wins.
    static inline UIClickableManager* Instance = nullptr;

    float SizeIncrease = 1.25f;
    Bontu::Easing::EaseSettings EaseSettingsIn{
        0.3f, {Bontu::Easing::EasingType::bounceOut, 2}, Bontu::Easing::EaseCompleteMode::remove};
    Bontu::Easing::EaseSettings EaseSettingsOut{
        0.3f, {Bontu::Easing::EasingType::bounceOut, 2}, Bontu::Easing::EaseCompleteMode::remove};
    BR_COMPONENT(UIClickableManager, Engine::Component, SizeIncrease, EaseSettingsIn,
                 EaseSettingsOut)

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        // If a newer manager has already taken over, the old one's destruction leaves it in place.
        if (Instance == this) Instance = nullptr;
    }
};
