#pragma once
// The base of the size, mirror, dual and teleport portals: it fires once per life of
// the character when one of the character's colliders enters, and game over re-arms it.
#include "engine/core/Component.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

class PortalControlBase : public Engine::Component {
public:
    PORTALMODE portalMode = PORTALMODE::IN;
    bool trigger = false;

    BR_COMPONENT(PortalControlBase, Engine::Component, portalMode)

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

protected:
    // The change this portal makes to the character that entered.
    virtual void Apply(CharacterControlBase&) {}
    // False for a portal that only marks a place (a teleport exit).
    virtual bool Fires() const { return true; }
    virtual const char* Kind() const { return "portal"; }

private:
    int gameoverHandler_ = 0;
};

}  // namespace Bontu::MainGame
