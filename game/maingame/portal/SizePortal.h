#pragma once
// Makes the character small (IN) or of normal size (OUT).
#include "game/maingame/portal/PortalControlBase.h"

namespace Bontu::MainGame {

class SizePortal : public PortalControlBase {
public:
    float mini = 0.6f;
    float normal = 1.0f;

    BR_COMPONENT(SizePortal, PortalControlBase, mini, normal)

protected:
    void Apply(CharacterControlBase& character) override;
    const char* Kind() const override { return "size"; }
};

}  // namespace Bontu::MainGame
