#pragma once
// Keeps a copy of a looping animation in step with its reference: when enabled, its own
// animator restarts its state at the reference animator's normalised time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class AnimSync : public Engine::Component {
public:
    enum class WAVE : int {
        AnimWave = 0,
        AnimWave_01 = 1,
        AnimWave_02 = 2,
        AnimLoading = 3,
        AnimLoading_01 = 4,
        AnimSquare = 5,
        Fire_03 = 6,
        Fire_01 = 7,
        Fire_02 = 8
    };

    WAVE wave = WAVE::AnimWave;
    Engine::Ref<Engine::Animator> animsync;
    Engine::Ref<Engine::Animator> anim;

    BR_COMPONENT(AnimSync, Engine::Component, wave, animsync, anim)

    void OnEnable() override;

    // The scene object name of a reference ("AnimWave_01"), or "" outside the list.
    static const char* NameOf(WAVE wave);

private:
    bool searched_ = false;
};
