#pragma once
// The entrance of a teleport group: sends the character to its group's exit, where a
// particle burst follows a tenth of a second later. Trails start afresh at the exit, so
// none draws a streak across the jump.
#include "game/maingame/portal/PortalControlBase.h"

namespace Bontu::MainGame {

class TeleportationPortalA : public PortalControlBase {
public:
    int groupId = 0;

    BR_COMPONENT(TeleportationPortalA, PortalControlBase, groupId)

protected:
    void Apply(CharacterControlBase& character) override;
    const char* Kind() const override { return "teleport"; }

private:
    Engine::Task BurstLater(Engine::Ref<CharacterControlBase> character);
    static void ClearTrails(CharacterControlBase& character);
};

}  // namespace Bontu::MainGame
