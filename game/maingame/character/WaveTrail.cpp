/*
 * Colours the assigned trail from head to tail, then empties it so that points laid before Start
 * are not drawn.
 */
#include "game/maingame/character/WaveTrail.h"

#include "game/maingame/character/Avatar.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::WaveTrail)

void WaveTrail::Start() {
    auto* t = trail.get();
    if (!t) return;
    Engine::Color c = Avatar::ChosenColors().color1;
    t->startColor = {c.r, c.g, c.b, headAlpha};
    t->endColor = {c.r, c.g, c.b, tailAlpha};
    t->Clear();
}

}  // namespace Bontu::MainGame
