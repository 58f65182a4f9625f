/*
 * Flips a character's gravity to this portal's sign when one of its solid colliders enters. The
 * entry checks run first, then Apply changes the character, and the cue is raised last.
 */
#include "game/maingame/portal/GravityPortal.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/CameraFollow.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::GravityPortal)

void GravityPortal::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.isTrigger) return;
    CharacterControlBase* character = PortalCharacter(other);
    if (!character || !character->character) return;
    // A character already pulled this way gets no effects and raises no cue.
    if (character->character->GetSign() == Sign()) return;
    Apply(*character);
    PortalSignal::fired.Invoke("gravity");
}

void GravityPortal::Apply(CharacterControlBase& character) {
    if (auto* run = character.characterRun.get()) run->SetPointer(false, 0);
    if (CameraFollow::instance)
        CameraFollow::instance->ShowEffectGravityLine(portalMode == PORTALMODE::OUT);
    character.OnParticleEffect(true);
    character.SetRotate(true, character.YVelocity());
    character.ScaleVelocity(nullptr);
    // Only the magnitude of the present gravity counts: with OUT, both 8.9 and -8.9 end as -8.9.
    if (auto& data = character.character)
        data->SetGravity(static_cast<float>(Sign()) * std::fabs(data->GetGravity()));
    character.SetDirection();
}

}  // namespace Bontu::MainGame
