#pragma once
// One tile of a scrolling row: moves left every fixed step while playing and jumps
// ahead by the row's length once it has left the view.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

enum class TYPE_BACKGROUND : int { BACKGROUND = 0, GROUND = 1 };

class ChildBackground : public Engine::Component {
public:
    Engine::Vec2 pos{};
    bool play = false;
    float speed = 0;
    TYPE_BACKGROUND typeBg = TYPE_BACKGROUND::BACKGROUND;

    BR_COMPONENT(ChildBackground, Engine::Component, typeBg)

    void FixedUpdate() override;
};

}  // namespace Bontu::MainGame
