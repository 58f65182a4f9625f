#pragma once
// A level trigger that switches an effect when a character enters it: its boost trail,
// the camera's background particles, or whether its face shows.
#include <string>
#include <vector>

#include "game/maingame/level/Trigger.h"

class EffectTrigger : public Trigger {
public:
    enum class EFFECT : int {
        ENABLE = 0,
        DISABLE = 1,
        BG_EFFECT_ON = 2,
        BG_EFFECT_OFF = 3,
        SHOW = 4,
        HIDE = 5
    };

    EFFECT effectMode = EFFECT::ENABLE;
    // Carried for the level editor; not read at play.
    std::vector<std::string> sprite;
    EFFECT preMode = EFFECT::ENABLE;

    BR_COMPONENT(EffectTrigger, Trigger, effectMode, sprite, preMode)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};
