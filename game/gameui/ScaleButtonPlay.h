#pragma once
// Small idle animations of menu elements: a gentle endless pulse (the play button, a
// level's name) and a slow clockwise turn.
#include "engine/core/Component.h"

class ScaleButtonPlay : public Engine::Component {
public:
    float timeScale = 0.5f;
    BR_COMPONENT(ScaleButtonPlay, Engine::Component, timeScale)

    Engine::Vec3 originalScale{1, 1, 1};
    Engine::Vec3 scaleTo{1, 1, 1};

    void OnEnable() override;

private:
    bool started_ = false;
};

class ScaleNameLevel : public ScaleButtonPlay {
    BR_COMPONENT(ScaleNameLevel, ScaleButtonPlay)
};

class RotateButtonPlay : public Engine::Component {
public:
    float timeScale = 0.5f;
    BR_COMPONENT(RotateButtonPlay, Engine::Component, timeScale)
    void Update() override;
};
