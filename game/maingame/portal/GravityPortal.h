#pragma once
// Turns the character's gravity down (IN) or up (OUT) with a swing of its velocity and
// the camera's gravity lines. Fires on every solid entry; the sign test makes a repeat
// harmless.
#include "engine/core/Component.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

class GravityPortal : public Engine::Component {
public:
    PORTALMODE portalMode = PORTALMODE::IN;

    BR_COMPONENT(GravityPortal, Engine::Component, portalMode)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    // +1 for IN (normal gravity), -1 for OUT (reversed).
    int Sign() const { return portalMode == PORTALMODE::IN ? 1 : -1; }
    void Apply(CharacterControlBase& character);
};

}  // namespace Bontu::MainGame
