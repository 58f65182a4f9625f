/*
 * Turns the wave's body between three angles, one each for climbing, diving and sliding. Each
 * fixed step picks a phase from ground contact and the held input; entering a phase records the
 * body's angle, and a growing fraction then blends from that start to the phase's target. Each
 * phase resets the others' progress, so a change of phase starts a new blend from wherever the
 * body points.
 */
#include "game/maingame/character/Wave.h"

#include "engine/core/Time.h"
#include "game/maingame/character/BreakApart.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Wave)

void Wave::Start() {
    character = GetComponentInParent<WaveCharacter>();
    if (auto* c = character.get()) characterInput = c->characterInput;
    auto* in = characterInput.get();
    // Takes the starting pose at once, without a blend, from the input as it stands.
    setGocQuay(in && in->holdingJumpKey ? angle_1 : angle_2);
    links_.Connect(
        *this, [this](bool v) { GroundCheck_OnGroundedChanged(v); },
        [this] { EventsConfig_GameoverEvent(); });
    groundCheck = links_.sensor();
}

void Wave::OnDestroy() { links_.Disconnect(); }

Engine::Transform& Wave::Turning() const { return ModeBodyLinks::Turning(character.get(), *this); }

// The local z angle as the rotation stores it, in [0, 360).
float Wave::BodyAngle() const { return Turning().localEulerAngles().z; }

void Wave::setGocQuay(float angle) {
    Engine::Transform& t = Turning();
    Engine::Vec3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, angle});
}

void Wave::GroundCheck_OnGroundedChanged(bool grounded) {
    onGround = grounded;
    if (!grounded) deltaGround = 0;
}

void Wave::FixedUpdate() {
    auto* c = character.get();
    if (c && c->startGame) RotationFlyWave();
}

void Wave::RotationFlyWave() {
    float step = Engine::Time::fixedDeltaTime();
    if (onGround) {
        beginFlyUp = beginFlyDown = false;
        deltaFlyUp = deltaFlyDown = 0;
        if (!beginFlyOnGround) {
            beginFlyOnGround = true;
            currentAngle = BodyAngle();
            angledesired = 180;
        }
        speedAngle = 14;
        // With a step of 0.02 the fraction grows by 0.28, so the body lies flat on the fourth
        // step.
        deltaGround += step * 14;
        // A plain numeric blend with no wrap at 360; the targets 135, 180 and 225 lie close enough
        // together that turns between them go the short way.
        setGocQuay(currentAngle +
                   (angledesired - currentAngle) * Engine::Mathf::Clamp01(deltaGround));
        return;
    }
    beginFlyOnGround = false;
    deltaGround = 0;
    speedAngle = 8;
    auto* in = characterInput.get();
    if (!(in && in->holdingJumpKey)) {
        beginFlyUp = false;
        deltaFlyUp = 0;
        auto* g = groundCheck.get();
        // Off the ground with the input released, the body keeps its angle until the sensor's
        // hitGround is set.
        if (!g || !g->hitGround) return;
        if (!beginFlyDown) {
            beginFlyDown = true;
            currentAngle = BodyAngle();
            angledesired = angle_2;
        }
        // With a step of 0.02 this adds 0.16: a dive begun at 225 is at 210.6 after one step and
        // reaches 135 on the seventh.
        deltaFlyDown = std::min(deltaFlyDown + 8 * step, 1.0f);
        setGocQuay(currentAngle + deltaFlyDown * (angledesired - currentAngle));
        return;
    }
    beginFlyDown = false;
    deltaFlyDown = 0;
    if (!beginFlyUp) {
        beginFlyUp = true;
        currentAngle = BodyAngle();
        angledesired = angle_1;
        // The first climbing step only records the start; turning begins on the next one.
        // deltaFlyUp is already 0, zeroed wherever beginFlyUp was cleared.
        return;
    }
    deltaFlyUp += 8 * step;
    setGocQuay(currentAngle + (angledesired - currentAngle) * Engine::Mathf::Clamp01(deltaFlyUp));
}

void Wave::EventsConfig_GameoverEvent() {
    BreakApart(*gameObject(),
               character ? character->transform().position() : transform().position());
}

}  // namespace Bontu::MainGame
