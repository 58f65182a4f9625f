/*
 * Multiplies a z rotation onto the current local one each fixed step, so clearing play keeps the
 * angle reached.
 */
#include "game/maingame/level/RotationAnim.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::RotationAnim)

void RotationAnim::FixedUpdate() {
    if (!play) return;
    transform().SetLocalRotation(transform().localRotation() *
                                 Engine::Quat::AngleAxis(-speedRot, {0, 0, 1}));
}

}  // namespace Bontu::MainGame
