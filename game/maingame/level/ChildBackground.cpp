#include "game/maingame/level/ChildBackground.h"

#include "engine/core/Time.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ChildBackground)

void ChildBackground::FixedUpdate() {
    if (!play) return;
    float d = speed * Engine::Time::fixedDeltaTime();
    transform().Translate({-d, 0, 0}, Engine::Space::Self);
    Engine::Vec3 p = transform().localPosition();
    if (p.x <= -10) transform().SetLocalPosition({p.x + pos.x - d, p.y + pos.y, 0});
}

}  // namespace Bontu::MainGame
