#pragma once
// Marks a part of the character that effect triggers show and hide.
#include "engine/core/Component.h"

namespace Bontu::MainGame {

class Face : public Engine::Component {
public:
    BR_COMPONENT(Face, Engine::Component)
};

}  // namespace Bontu::MainGame
