#pragma once
// The exit of a teleport group: it only marks the place an entrance sends the character.
#include "game/maingame/portal/PortalControlBase.h"

namespace Bontu::MainGame {

class TeleportationPortalB : public PortalControlBase {
public:
    int groupId = 0;

    BR_COMPONENT(TeleportationPortalB, PortalControlBase, groupId)

protected:
    bool Fires() const override { return false; }
};

}  // namespace Bontu::MainGame
