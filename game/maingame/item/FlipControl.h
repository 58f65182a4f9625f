#pragma once
// The running direction an object sets when it acts: IN runs leftwards, OUT and NONE
// rightwards (the run driver's sign).
#include "engine/core/Component.h"
#include "game/config/LevelState.h"

class FlipControl : public Engine::Component {
public:
    Bontu::Config::STATUS flip = Bontu::Config::STATUS::NONE;

    BR_COMPONENT(FlipControl, Engine::Component, flip)
};
