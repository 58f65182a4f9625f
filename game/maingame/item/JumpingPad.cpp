/*
 * Launches a character handed over by the pad base: it stops the rotation, looks up the velocity,
 * jumps and shows the effects.
 */
#include "game/maingame/item/JumpingPad.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/CameraFollow.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::JumpingPad)

void JumpingPad::OnCharacter(CharacterControlBase& character) {
    character.SetRotate(false, 0);
    int colour = static_cast<int>(pad);
    // Colour 0 is magenta and passes silently; a value such as 7 is logged and then also becomes
    // 0.
    if (colour < 1 || colour > 3) {
        if (colour != 0)
            WarnItemOnce("jump pad of unknown colour " + std::to_string(colour) +
                         ": it acts as magenta");
        colour = 0;
    }
    float velocity = 0;
    const auto& items = Config::GameConfig::ItemDataConfig;
    // Without a velocity the pad does nothing more, though the rotation has already been stopped.
    if (!items || !LaunchVelocity(items->pads, colour, character, velocity)) return;
    character.Jump(velocity);
    if (auto t = Engine::Resources::LoadTemplate("Characters/ItemEffect/JumpItemPadEffect"))
        t->Instantiate(gameObject());
    character.OnParticleEffect(true);
    if (static_cast<PAD>(colour) == PAD::CYAN) {
        // The jump is made under the old gravity, and the line effect reads the sign before it
        // turns over.
        if (CameraFollow::instance)
            CameraFollow::instance->ShowEffectGravityLine(character.GravitySign() > 0);
        character.ChangeGravityDirection();
        character.SetDirection();
    }
}

}  // namespace Bontu::MainGame
