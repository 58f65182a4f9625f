#pragma once
// Sits on a map's root when the map names the vehicle mode its run starts in; without it
// the run starts in the level record's mode.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class LevelStartMode : public Engine::Component {
public:
    int mode = 0;

    BR_COMPONENT(LevelStartMode, Engine::Component, mode)
};

}  // namespace Bontu::MainGame
