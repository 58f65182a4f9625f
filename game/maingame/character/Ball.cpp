/*
 * Computes the roll from an anchor, a start angle and a start time, instead of adding a bit per
 * step. Start hooks up the events and particles; a grounded change or a gravity reversal moves the
 * anchor, and FixedUpdate sets the angle from it once the game has started. Game over removes the
 * particles and breaks the body apart.
 */
#include "game/maingame/character/Ball.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/BreakApart.h"
#include "game/maingame/character/ModeParticles.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Ball)

using Config::EventsConfig;

void Ball::Start() {
    character = GetComponentInParent<BallCharacter>();
    groundCheck = GetComponent<GroundCheckControl>();
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { GameoverEvent(); });
    if (auto* g = groundCheck.get())
        groundedHandler_ = g->AddOnGroundedEvent([this](bool v) { OnGroundedChanged(v); });
    registered_ = true;
    Engine::GameObject* owner = character ? character->gameObject() : gameObject();
    particleBall = AddModeParticles("Characters/CharacterParticles/BallParticle", owner);
    particleJump = AddModeParticles("Characters/CharacterParticles/ParticleJump", owner);
    Anchor();
}

void Ball::OnDestroy() {
    // Destroyed before Start ran, the ball has no handlers to remove and its handler numbers are
    // still the initial 0.
    if (!registered_) return;
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    if (auto* g = GetComponent<GroundCheckControl>()) g->RemoveOnGroundedEvent(groundedHandler_);
    registered_ = false;
}

Engine::Transform& Ball::Turning() const {
    if (auto* c = character.get())
        if (auto* b = c->body.get()) return b->transform();
    return transform();
}

float Ball::Gravity() const {
    auto* c = character.get();
    // Without a character the result is 0, which counts as normal gravity because only values
    // below 0 reverse the roll.
    return c && c->character ? c->character->current.gravity : 0.0f;
}

float Ball::GetRotationAngle(float anglemax, float timetam, float totalmaxtime, float gravity) {
    // With 360 degrees per 0.8 seconds, 0.2 seconds give -90 under normal gravity and +90 under
    // reversed.
    return (gravity < 0 ? anglemax : -anglemax) * timetam / totalmaxtime;
}

void Ball::Anchor() {
    currentAngle = Turning().eulerAngles().z;
    beginAngleTime = Engine::Time::fixedTime();
    anchoredReversed_ = Gravity() < 0;
}

// Landing and leaving the ground are treated alike, so the value is ignored.
void Ball::OnGroundedChanged(bool) { Anchor(); }

void Ball::FixedUpdate() {
    auto* c = character.get();
    if (!c || !c->startGame) return;
    angleMax = 360;
    // Has to come before the angle is computed: 0.2 seconds after an anchor, a bare change of sign
    // would throw the body from -90 to +90 degrees. Anchoring first makes the elapsed time 0.
    if ((Gravity() < 0) != anchoredReversed_) Anchor();
    float t = static_cast<float>(Engine::Time::fixedTime() - beginAngleTime);
    Turning().SetEulerAngles(
        {0, 0, currentAngle + GetRotationAngle(angleMax, t, totalmaxtime, Gravity())});
}

void Ball::GameoverEvent() {
    if (auto* p = particleJump.get()) Engine::Destroy(p);
    if (auto* p = particleBall.get()) Engine::Destroy(p);
    Engine::Vec3 at = character ? character->transform().position() : transform().position();
    BreakApart(*gameObject(), at);
}

}  // namespace Bontu::MainGame
