#include "game/maingame/level/ChildBackground.h"

#include "engine/core/Time.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ChildBackground)

void ChildBackground::FixedUpdate() {
    if (!play) return;
    // Tiles are never turned: their own axes are their parent's.
    float d = speed * Engine::Time::fixedDeltaTime();
    Engine::Vec3 p = transform().localPosition();
    p.x -= d;
    if (p.x <= -10)
        transform().SetLocalPosition({p.x + pos.x - d, p.y + pos.y, 0});
    else
        transform().SetLocalPosition(p);
}

}  // namespace Bontu::MainGame
