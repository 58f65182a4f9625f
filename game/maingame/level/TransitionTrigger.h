#pragma once
// A level trigger that switches the transition mode of the walls on every entry.
#include <string>
#include <vector>

#include "game/config/LevelState.h"
#include "game/maingame/level/Trigger.h"

namespace Bontu::MainGame {

class TransitionTrigger : public Trigger {
public:
    TRANSITION_MODE mode = TRANSITION_MODE::MODE_1;

    BR_COMPONENT(TransitionTrigger, Trigger, mode, sprite, preMode)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    // Carried for the level editor; not read at play.
    std::vector<std::string> sprite;
    TRANSITION_MODE preMode = TRANSITION_MODE::MODE_1;
};

}  // namespace Bontu::MainGame
