#pragma once
// The menu demo's floor: tells a demo character that lands on it that it stands.
#include "engine/core/Component.h"

namespace Bontu::MainMenu {

class GroundCheck : public Engine::Component {
    BR_COMPONENT(GroundCheck, Engine::Component)
public:
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
};

}  // namespace Bontu::MainMenu
