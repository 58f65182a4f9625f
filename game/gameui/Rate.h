#pragma once
// For a button in a scene: opens the game's store page.
#include "engine/core/Component.h"

class Rate : public Engine::Component {
    BR_COMPONENT(Rate, Engine::Component)
public:
    void OpenAppOnGooglePlay();
};
