/*
 * Turns the UFO's body in two ways: the fixed step tips it in the air after a jump, and the
 * collision callback levels it while it touches a surface. The character's onJump flag carries the
 * jump here and is cleared once read, and a landing report from the ground sensor clears it too.
 * The idle animation runs on its own countdown, whether or not the game has started.
 */
#include "game/maingame/character/Ufo.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/maingame/character/BreakApart.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Ufo)

using Engine::Vec2;

void Ufo::Start() {
    skeleton = gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>();
    countDown = timeCount;
    character = GetComponentInParent<UfoCharacter>();
    links_.Connect(
        *this, [this](bool v) { GroundCheck_OnGroundedChanged(v); },
        [this] { EventsConfig_GameoverEvent(); });
    groundCheck = links_.sensor();
}

void Ufo::OnDestroy() { links_.Disconnect(); }

Engine::Transform& Ufo::Turning() const { return ModeBodyLinks::Turning(character.get(), *this); }

float Ufo::GravitySign() const {
    auto* c = character.get();
    return c ? c->GravitySign() : 1.0f;
}

void Ufo::SetAnim(const std::string& animName) {
    if (auto* s = skeleton.get()) s->SetAnimation(0, animName, false);
}

void Ufo::Update() {
    countDown -= Engine::Time::deltaTime();
    if (countDown <= 0) {
        SetAnim("animation");
        countDown = timeCount;
    }
}

void Ufo::GroundCheck_OnGroundedChanged(bool grounded) {
    onGround = grounded;
    if (!grounded) return;
    if (auto* c = character.get()) c->onJump = false;
    beginAngle = 0;
}

float Ufo::GetRotationAngle(float anglecurrent, float anglemax, float deltaT) {
    // With a limit of 15 and deltaT 0.02, a current angle of 0 moves to 0.3 and returns -0.3; a
    // current angle of 350 moves to 343.3, is limited to 15 and returns -15.
    float l = anglecurrent + (anglemax - anglecurrent) * Engine::Mathf::Clamp01(deltaT);
    float r = l < -anglemax ? -anglemax : (l > anglemax ? anglemax : l);
    return -r;
}

void Ufo::FixedUpdate() {
    auto* c = character.get();
    if (!c || !c->startGame) return;
    Engine::Transform& body = Turning();
    if (c->onJump) {
        c->onJump = false;
        // The angle is sampled only at a jump, so later steps blend from this fixed start rather
        // than from the body's latest angle. The tip itself begins on the next fixed step.
        angleCurrent = body.localEulerAngles().z;  // in [0, 360)
        return;
    }
    anglMax = 15;
    if (beginAngle >= 15 || onGround) return;
    anglMax = GravitySign() < 0 ? -15.0f : 15.0f;
    beginAngle = GetRotationAngle(angleCurrent, anglMax, Engine::Time::fixedDeltaTime());
    Engine::Vec3 e = body.localEulerAngles();
    body.SetEulerAngles({e.x, e.y, beginAngle});
}

// Turns the body's up axis toward the normal of the surface it rests on. The blend runs
// in the body's own frame, which is drawn mirrored under reversed gravity, so a saucer
// resting on the roof under reversed gravity is levelled against it as on a floor.
void Ufo::OnCollisionStay2D(const Engine::Collision2D& collision) {
    if (collision.contacts.empty()) return;
    float g = GravitySign();
    Vec2 n = collision.contacts.front().normal;
    // Skips surfaces that face along gravity, such as a ceiling with normal (0, -1) under normal
    // gravity. A vertical wall gives 0 and passes.
    if (g * n.y < 0) return;
    Engine::Transform& body = Turning();
    float t = Engine::Mathf::Clamp01(Engine::Time::fixedDeltaTime() * speedAngleGround);
    Vec2 up = body.up().xy();
    Vec2 target{n.x, ModeBodyLinks::Mirror(character.get()) * n.y};
    Vec2 u = up + (target - up) * t;
    // Opposite directions can cancel out in the blend, leaving no direction to take an angle from.
    if (u.SqrLength() < 1e-12f) return;
    // A body turned by z has its up axis at (-sin z, cos z), which this inverts. From up (0, 1)
    // toward (-0.6, 0.8) with t = 0.1, u is (-0.06, 0.98), about 3.5 degrees.
    body.SetEulerAngles({0, 0, std::atan2(-u.x, u.y) * Engine::kRad2Deg});
}

void Ufo::EventsConfig_GameoverEvent() {
    BreakApart(*gameObject(),
               character ? character->transform().position() : transform().position());
}

}  // namespace Bontu::MainGame
