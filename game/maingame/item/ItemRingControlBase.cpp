/*
 * Tracks which character is inside a ring and launches it when its jump press is on time. Enter
 * and stay both count the ring on the character; the launch, the exit and the ring's destruction
 * take it off again. Once a press is taken, onJump blocks the ring until a character's solid
 * collider leaves.
 */
#include "game/maingame/item/ItemRingControlBase.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ItemRingControlBase)

using Config::GameConfig;

// Holds at most one character: the same one again changes nothing, a different one is uncounted
// first. That makes it cheap to call on every stay.
void ItemRingControlBase::Count(CharacterControlBase* character) {
    if (counted_.get() == character) return;
    Uncount();
    counted_ = character;
    ++character->ringsAround;
}

void ItemRingControlBase::Uncount() {
    // Clamped at 0, so the count never goes negative here. A character that is already gone is
    // skipped.
    if (auto* c = counted_.get()) c->ringsAround = std::max(0, c->ringsAround - 1);
    counted_ = nullptr;
}

void ItemRingControlBase::OnDestroy() { Uncount(); }

void ItemRingControlBase::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.isTrigger || onJump) return;
    if (CharacterControlBase* character = PortalCharacter(other)) Count(character);
}

void ItemRingControlBase::OnTriggerStay2D(Engine::Collider2D& other) {
    if (onJump || other.isTrigger) return;
    CharacterControlBase* character = PortalCharacter(other);
    if (!character) return;
    // Counting again on stay restores the count if another collider's exit removed it while this
    // one is still inside.
    Count(character);
    CharacterInput* input = character->characterInput.get();
    if (!input || !input->JumpInputOnTime()) return;
    if (GameConfig::levesldata) GameConfig::levesldata->flip = flip;
    if (auto* run = character->characterRun.get()) run->Flip(flip);
    // The press is spent before Launch, so it is used up even when no velocity is found.
    onJump = true;
    Uncount();
    input->ResetJumpInputTime();
    character->SetRotate(false, 0);
    Launch(*character);
}

void ItemRingControlBase::OnTriggerExit2D(Engine::Collider2D& other) {
    if (other.isTrigger || !PortalCharacter(other)) return;
    onJump = false;
    Uncount();
}

void ItemRingControlBase::Launch(CharacterControlBase& character) {
    int colour = static_cast<int>(ring);
    float velocity = 0;
    const auto& items = GameConfig::ItemDataConfig;
    if (!items || !LaunchVelocity(items->rings, colour, character, velocity)) return;
    switch (ring) {
        case RING::CYAN:
            // The gravity sign is read before the turn. Cyan jumps under the old gravity and then
            // turns it over, while green turns first and jumps under the new one, so the order of
            // these calls matters.
            if (CameraFollow::instance)
                CameraFollow::instance->ShowEffectGravityLine(character.GravitySign() > 0);
            character.Jump(velocity);
            character.ChangeGravityDirection();
            character.SetDirection();
            break;
        case RING::GREEN:
            character.ChangeGravityDirection();
            character.Jump(velocity);
            character.SetDirection();
            break;
        case RING::MAGENTA:
        case RING::YELLOW:
        case RING::RED:
        case RING::BLACK:
            character.Jump(velocity);
            break;
        default:
            WarnItemOnce("jump ring of unknown colour " + std::to_string(colour) +
                         ": it does not launch");
            // Returns early so that a ring that launches nothing shows no effect either.
            return;
    }
    character.OnParticleEffect(true);
    if (auto t = Engine::Resources::LoadTemplate("Characters/ItemEffect/JumpItemRingEffect"))
        t->Instantiate(gameObject());
}

}  // namespace Bontu::MainGame
