/*
 * Moves the wave by translating its transform rather than through a velocity. Each fixed step
 * reads the input, picks up or down with the gravity sign, and scales that by the run speed and
 * the step time; a ray test then shortens the move before it is applied. The end-of-map event
 * clears allowControl, which stops this movement.
 */
#include "game/maingame/character/WaveCharacter.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/CharacterInput.h"
#include "game/maingame/character/CharacterRun.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::WaveCharacter)

using Config::EventsConfig;

void WaveCharacter::Start() {
    CharacterControlBase::Start();
    SetGravity(0);
    collider_ = gameObject()->GetComponentInChildren<Engine::Collider2D>();
    endMapHandler_ = EventsConfig::AddEndMapEvent([this] { EventsConfig_EndMapEvent(); });
    registered_ = true;
}

void WaveCharacter::OnDestroy() {
    CharacterControlBase::OnDestroy();
    if (registered_) EventsConfig::RemoveEndMapEvent(endMapHandler_);
    registered_ = false;
}

void WaveCharacter::EventsConfig_EndMapEvent() { allowControl = false; }

void WaveCharacter::FixedUpdate() {
    CharacterControlBase::FixedUpdate();
    // Set again after the base step on every fixed step, even before the game starts or once
    // control is lost.
    SetGravity(0);
    if (!startGame || !allowControl) return;
    auto* in = characterInput.get();
    if (in) in->ReadStep();
    bool held = in && in->holdingJumpKey;
    direction = Engine::Vec2{0, held ? 1.0f : -1.0f} * GravitySign();
    auto* run = characterRun.get();
    float speed = run ? run->speedRun : 0.0f;
    // In the object's own axes.
    Engine::Vec2 move =
        transform().TransformDirection(direction * (speed * Engine::Time::deltaTime())).xy();
    transform().Translate(move.Normalized() * ReachBeforeGround(move), Engine::Space::World);
}

// The move stops where the collider meets a floor or ceiling in its way: driven into
// one, it would sink in until the physics pushed it back out over several steps.
float WaveCharacter::ReachBeforeGround(Engine::Vec2 move) const {
    float length = move.Length();
    auto* c = collider_.get();
    // A zero move returns before the division by its length below.
    if (!c || length == 0) return length;
    auto b = c->bounds();
    // The ray starts at the collider's centre, so half the height is added to its length and taken
    // off the hit. With a half-height of 0.5 and a move of 0.2 it reaches 0.7: a hit at 0.6 allows
    // 0.1, and one at 0.4 allows 0.
    auto hit =
        Engine::Physics2D::Raycast(b.center, move / length, b.extents.y + length, groundMask);
    if (!hit || hit.collider->isTrigger) return length;
    return std::max(0.0f, hit.distance - b.extents.y);
}

}  // namespace Bontu::MainGame
