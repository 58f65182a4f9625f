/*
 * Picks the robot's looping animation from the character's ground probe and its speed away from
 * gravity. The probe event runs ChangeState, which chooses at that moment; Update then watches for
 * the rise to fade and switches once, with isFall as the latch. Game over removes the particles
 * and breaks the body apart.
 */
#include "game/maingame/character/Robot.h"

#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/BreakApart.h"
#include "game/maingame/character/ModeParticles.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Robot)

using Config::EventsConfig;

void Robot::Start() {
    character = GetComponentInParent<RobotCharacter>();
    groundCheck = GetComponent<GroundCheckControl>();
    skeletonAnimation = gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>();
    if (auto* c = character.get())
        probeHandler_ = c->AddColliderCheckEvent([this](bool g) { OnGroundedChanged(g); });
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { GameoverEvent(); });
    registered_ = true;
    Engine::GameObject* owner = character ? character->gameObject() : gameObject();
    particleRobot = AddModeParticles("Characters/CharacterParticles/RobotParticle", owner);
    particleJump = AddModeParticles("Characters/CharacterParticles/ParticleJump", owner);
}

void Robot::OnDestroy() {
    if (!registered_) return;
    if (auto* c = character.get()) c->RemoveColliderCheckEvent(probeHandler_);
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    registered_ = false;
}

float Robot::RiseSpeed() const {
    auto* c = character.get();
    return c ? c->GravitySign() * c->YVelocity() : 0.0f;
}

void Robot::ChangeState(bool g) {
    // Stored before the early return, because Update reads it even when no animation is chosen
    // here.
    ground = g;
    auto* c = character.get();
    auto* s = skeletonAnimation.get();
    if (!c || !c->startGame || !s) return;
    float vy = RiseSpeed();
    const std::string* chosen = nullptr;
    if (g)
        chosen = &run;
    else if (vy > kRiseSpeed)
        chosen = &jump;
    else if (vy < kRiseSpeed)
        chosen = &fall;
    // A speed of exactly kRiseSpeed in the air matches neither case and keeps the current
    // animation.
    if (!chosen) return;
    isFall = chosen == &fall;
    s->SetAnimation(0, *chosen, true);
}

void Robot::OnGroundedChanged(bool grounded) { ChangeState(grounded); }

void Robot::Update() {
    // After leaving the ground at 8 the rise animation plays until the speed drops below 2, say to
    // 1.9; then this switches over once.
    if (isFall || ground || RiseSpeed() >= kRiseSpeed) return;
    isFall = true;
    if (auto* s = skeletonAnimation.get()) s->SetAnimation(0, fall, true);
}

void Robot::GameoverEvent() {
    // With a character present the effects hang under its object, not under this body, so they are
    // destroyed separately.
    if (auto* p = particleRobot.get()) Engine::Destroy(p);
    if (auto* p = particleJump.get()) Engine::Destroy(p);
    Engine::Vec3 at = character ? character->transform().position() : transform().position();
    BreakApart(*gameObject(), at);
}

}  // namespace Bontu::MainGame
