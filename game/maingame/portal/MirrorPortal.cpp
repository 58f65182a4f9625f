/*
 * Starts the camera's turn in or out, calls on the background to rotate and stores the direction
 * in the level state, skipping each step whose target is absent.
 */
#include "game/maingame/portal/MirrorPortal.h"

#include "game/config/GameConfig.h"
#include "game/maingame/level/BackGroundControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/GroundControl.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::MirrorPortal)

void MirrorPortal::Apply(CharacterControlBase&) {
    direction = portalMode == PORTALMODE::IN;
    // The turn runs as this portal's coroutine, while the level state below changes at once.
    if (auto* cam = CameraFollow::instance)
        StartCoroutine(direction ? cam->RotInCam() : cam->RotOutCam());
    if (GroundControl::instance && GroundControl::instance->background)
        GroundControl::instance->background->RotBG();
    if (auto& level = Config::GameConfig::levesldata) level->isLand = direction;
}

}  // namespace Bontu::MainGame
