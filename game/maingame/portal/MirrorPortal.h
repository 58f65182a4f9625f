#pragma once
// Turns the view to look back along the run (IN) or forward again (OUT); the level state
// keeps the mirroring so practice checkpoints restore it.
#include "game/maingame/portal/PortalControlBase.h"

namespace Bontu::MainGame {

class MirrorPortal : public PortalControlBase {
public:
    bool direction = false;

    BR_COMPONENT(MirrorPortal, PortalControlBase, direction)

protected:
    void Apply(CharacterControlBase& character) override;
    const char* Kind() const override { return "mirror"; }
};

}  // namespace Bontu::MainGame
