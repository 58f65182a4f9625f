/*
 * Hides the linked ObjControl on entry without playing its exit; an empty link does nothing.
 */
#include "game/maingame/level/SquareDestroy.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::SquareDestroy)

void SquareDestroy::OnTriggerEnter2D(Engine::Collider2D&) {
    if (auto* w = wallAnimation.get()) w->DestroyObj();
}

}  // namespace Bontu::MainGame
