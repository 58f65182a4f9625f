#pragma once
// The empty base of the level triggers (colour, camera, effect and transition triggers).
#include "engine/core/Component.h"

class Trigger : public Engine::Component {
    BR_COMPONENT(Trigger, Engine::Component)
};
