/*
 * Poses the ship's body in two stages: the frame update turns input, climb rate and ground contact
 * into a target rotation, and the fixed step blends the turning transform toward it. Both stages
 * wait for the character's startGame. Ground and game-over callbacks are connected in Start and
 * disconnected in OnDestroy.
 */
#include "game/maingame/character/Ship.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/maingame/character/BreakApart.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Ship)

void Ship::Start() {
    character = GetComponentInParent<ShipCharacter>();
    links_.Connect(
        *this, [this](bool v) { OnGrounded(v); }, [this] { GameoverEvent(); });
    groundCheck = links_.sensor();
    onGround = false;
}

void Ship::OnDestroy() { links_.Disconnect(); }

void Ship::OnGrounded(bool ground) { onGround = ground; }

Engine::Transform& Ship::Turning() const { return ModeBodyLinks::Turning(character.get(), *this); }

void Ship::Update() {
    auto* c = character.get();
    if (c && c->startGame) AngularVelocity();
}

float Ship::DampRoll(float offset, float input, float moving, float turning, float stepLength) {
    // 0 counts as the held side.
    bool same = (input >= 0) == (offset >= 0);
    float v = offset + input * 0.035f;
    // With a step of 0.02 the exponent is 0.2: from 0, input +1 and factor 0.3 give 0.035 x
    // 0.3^0.2, about 0.0275, which becomes an XRot of about -5.5.
    return v * std::pow(same ? moving : turning, stepLength * 10);
}

void Ship::AngularVelocity() {
    auto* c = character.get();
    if (!c) return;
    auto* in = c->characterInput.get();
    float a = in && in->holdingJumpKey ? 1.0f : -1.0f;
    OffsetVelocity =
        DampRoll(OffsetVelocity, a, dampMoving, dampTurning, Engine::Time::fixedDeltaTime());
    XRot = OffsetVelocity * -200;
    if (onGround) {
        // Only the target is levelled; OffsetVelocity keeps accumulating on the ground, so the
        // next airborne update uses the roll reached by then.
        _targetRot = {};
    } else {
        // In the body's own frame, which reversed gravity draws mirrored: the nose then
        // still points along the motion.
        _targetRot.z = c->YVelocity() * ModeBodyLinks::Mirror(c) * xRotationModifier;
        _targetRot.x = XRot;
    }
}

void Ship::FixedUpdate() {
    auto* c = character.get();
    if (!c || !c->startGame) return;
    Engine::Transform& t = Turning();
    t.SetRotation(
        Engine::Quat::Slerp(t.rotation(), Engine::Quat::Euler(_targetRot), rotateSlerpSpeed));
}

void Ship::GameoverEvent() {
    BreakApart(*gameObject(),
               character ? character->transform().position() : transform().position());
}

}  // namespace Bontu::MainGame
