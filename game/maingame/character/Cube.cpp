/*
 * Turns the cube's body: a half turn after a jump, a quarter turn when it falls off an edge, and a
 * settling turn that lays it flat on the ground. Events from the character and the ground check
 * only set flags, start values and targets; Update then advances the turns and writes the angle.
 * The air turn comes first and blocks the other two while onAirRotate is set, and the settling
 * turn also needs onGround. Nothing turns while the character's lockRotation is set, which lasts
 * from Start until the first jump or landing event.
 */
#include "game/maingame/character/Cube.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/BreakApart.h"
#include "game/maingame/character/CharacterMath.h"
#include "game/maingame/character/CubeCharacter.h"
#include "game/maingame/character/GroundCheckControl.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Cube)

using Config::EventsConfig;
using Engine::Vec2;
namespace CM = CharacterMath;

namespace {
Engine::GameObject* InstantiateUnder(const char* path, Engine::GameObject* parent) {
    auto t = Engine::Resources::LoadTemplate(path);
    // A missing template yields null, and the particle references are checked before use at game
    // over.
    return t ? t->Instantiate(parent) : nullptr;
}
}  // namespace

void Cube::Start() {
    skeleton = gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>();
    countDown = timeCount;
    character = GetComponentInParent<CubeCharacter>();
    groundCheck = GetComponentInParent<GroundCheckControl>();
    if (auto* c = character.get()) {
        c->lockRotation = true;
        rotateHandler_ = c->AddOnRotate([this](bool r, float v) { OnRotationEvent(r, v); });
    }
    if (auto* g = groundCheck.get()) {
        groundedHandler_ =
            g->AddOnGroundedEvent([this](bool v) { GroundCheck_OnGroundedChanged(v); });
        paddingHandler_ = g->AddOnGroundedPaddingChanged(
            [this](bool v, const Engine::RaycastHit2D& hit) { GroundedPaddingChanged(v, hit); });
    }
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { EventsConfig_GameoverEvent(); });
    registered_ = true;
    Engine::GameObject* owner = character ? character->gameObject() : gameObject();
    particleCube = InstantiateUnder("Characters/CharacterParticles/CubeParticle", owner);
    particleJump = InstantiateUnder("Characters/CharacterParticles/ParticleJump", owner);
}

void Cube::OnDestroy() {
    // Start sets registered_ after adding its handlers, so an object destroyed before Start has
    // nothing to remove.
    if (!registered_) return;
    if (auto* c = character.get()) c->RemoveOnRotate(rotateHandler_);
    if (auto* g = groundCheck.get()) {
        g->RemoveOnGroundedEvent(groundedHandler_);
        g->RemoveOnGroundedPaddingChanged(paddingHandler_);
    }
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    registered_ = false;
}

// Angles are read and written through this one transform, the character's body when it has one, so
// that BodyAngle sees what setGocQuay wrote.
Engine::Transform& Cube::Turning() const {
    if (auto* c = character.get())
        if (auto* b = c->body.get()) return b->transform();
    return transform();
}

float Cube::BodyAngle() const { return Turning().eulerAngles().z; }

bool Cube::Reversed() const {
    auto* c = character.get();
    return c && c->GravitySign() < 0;
}

void Cube::SetAnim(const std::string& animName) {
    if (auto* s = skeleton.get()) s->SetAnimation(0, animName, false);
}

void Cube::setGocQuay(float z) {
    // A NaN stored in the transform would come back through BodyAngle and spoil the turns that
    // follow.
    if (std::isnan(z)) return;
    Turning().SetEulerAngles({0, 0, z});
}

int Cube::GetRightAngle(float angle) { return CM::RightAngle(angle); }

float Cube::GetRotation(float max, float current, float total) const {
    return CM::TurnProgress(max, current, total, Reversed());
}

void Cube::Update() {
    countDown -= Engine::Time::deltaTime();
    if (countDown <= 0) {
        SetAnim("animation");
        countDown = timeCount;
    }
    auto* c = character.get();
    auto* g = groundCheck.get();
    if (!c || !g || g->endgame || c->lockRotation) return;
    if (!c->effectPointer) {
        // The two timed turns run before RotateRight, so settling looks at the angle they have
        // just written.
        UpdateOnAir();
        UpdateFallDown();
        RotateRight();
    } else if (!c->grounded) {
        float gravity = c->character ? c->character->current.gravity : 1.0f;
        Turning().Rotate({0, 0, speed_Roll_Infinite * gravity});
    }
}

void Cube::OnRotationEvent(bool rot, float velocity) {
    double now = Engine::Time::time();
    if (rot) {
        onTimeRot = now;
        // The duration grows with the velocity passed in and is kept to two decimals. Clearing
        // beginRotator makes the next UpdateOnAir take a fresh start angle, so a second jump
        // restarts the turn.
        timeRotation = CM::Round2(rotationFrame * velocity);
        beginRotator = false;
        onAirRotate = true;
        if (auto* c = character.get()) c->lockRotation = false;
    } else if (now - onTimeRot > 0.15) {
        onAirRotate = false;
    }
}

void Cube::UpdateOnAir() {
    if (!onAirRotate) return;
    double now = Engine::Time::fixedTime();
    // The first pass only records the start, and turning begins with the next one. The start is
    // rounded so that the turn also ends on a right angle: a body at 267 starts from 270 and,
    // under normal gravity, ends at 90.
    if (!beginRotator) {
        beginRotator = true;
        beginRotatorAngle = static_cast<float>(GetRightAngle(BodyAngle()));
        beginRotatorTime = now;
        return;
    }
    // The sign has to match the `reversed` flag that GetRotation passes on; a mismatch would make
    // TurnProgress return the full turn immediately.
    anglemax = Reversed() ? 180.0f : -180.0f;
    currenttime = static_cast<float>(now - beginRotatorTime);
    setGocQuay(beginRotatorAngle + GetRotation(anglemax, currenttime, timeRotation));
}

void Cube::UpdateFallDown() {
    auto* g = groundCheck.get();
    if (onAirRotate || onGround || !g) return;
    double now = Engine::Time::fixedTime();
    // Once begun, the quarter turn is worked out from its start time and held at its end until
    // leaving the ground clears beginFalldown. Starting at 0 with a total of 0.2 seconds, it
    // stands at -45 after 0.1 and stays at -90 from 0.2 on.
    if (beginFalldown) {
        anglemax = Reversed() ? 90.0f : -90.0f;
        currenttime = static_cast<float>(now - beginFallDownTime);
        setGocQuay(beginFallAngle + GetRotation(anglemax, currenttime, totalmaxtime));
    } else if (g->fallDown) {
        // The flag is used up here so that one edge starts one turn.
        g->fallDown = false;
        beginFalldown = true;
        beginFallAngle = static_cast<float>(GetRightAngle(BodyAngle()));
        beginFallDownTime = now;
        // If this product is 0, TurnProgress gives the whole quarter turn on the next pass.
        totalmaxtime = time * g->dis;
    }
}

void Cube::GroundCheck_OnGroundedChanged(bool grounded) {
    if (grounded) {
        if (auto* c = character.get()) c->lockRotation = false;
        onGround = true;
        // A target taken from a slope is kept; any other is rounded to a right angle.
        if (!rightAngle) {
            // A leftover target of 85, for example, becomes 90 before settling starts.
            localGroundAngle = static_cast<float>(GetRightAngle(localGroundAngle));
            onGroundRotation = true;
        }
    } else {
        onGround = false;
        beginFalldown = false;
    }
}

void Cube::GroundedPaddingChanged(bool grounded, const Engine::RaycastHit2D& hit) {
    if (!grounded) return;
    if (auto* c = character.get()) c->stopPointer = false;
    BeginRotateOnGround(hit.normal);
}

void Cube::BeginRotateOnGround(Vec2 up) {
    float z = BodyAngle();
    bool axisAligned = up.x == 0 || up.y == 0;
    // The body already lies flat on level or upright ground, so the target is recorded and no turn
    // is requested.
    if (CM::IsRightAngle(z) && axisAligned) {
        localGroundAngle = static_cast<float>(GetRightAngle(z));
        return;
    }
    Engine::Transform& t = Turning();
    localGroundAngle =
        CM::GroundAngle(z, up, t.right().xy(), t.up().xy(), Reversed() ? -1.0f : 1.0f);
    // Marks the target as taken from the surface, which stops GroundCheck_OnGroundedChanged from
    // rounding a slope angle such as 30 down to 0.
    rightAngle = true;
    onGroundRotation = true;
}

void Cube::RotateRight() {
    float z = BodyAngle();
    // At rest on a right angle, unless the ground's slope asks for another face.
    bool slopeTarget =
        rightAngle && std::fabs(Engine::Mathf::DeltaAngle(z, localGroundAngle)) > 0.1f;
    if (CM::IsRightAngle(z) && !slopeTarget) {
        // Dropping both flags here lets the next landing round its target again.
        onGroundRotation = false;
        rightAngle = false;
        return;
    }
    if (onAirRotate || !onGround || !onGroundRotation) return;
    // At most 600 degrees per second in unscaled time, so a changed time scale does not slow the
    // settling. With frames of 1/60 second a body at 25 heading for 0 passes 15 and 5, then lands
    // exactly on 0.
    float next = CM::MoveTowardsAngle(z, localGroundAngle, 600 * Engine::Time::unscaledDeltaTime());
    if (std::fabs(Engine::Mathf::DeltaAngle(z, localGroundAngle)) > 0.1f) {
        setGocQuay(next);
    } else {
        // Within 0.1 degrees the exact target is written, so no small remainder is left to correct
        // on later frames.
        setGocQuay(localGroundAngle);
        onGroundRotation = false;
        rightAngle = false;
    }
}

void Cube::EventsConfig_GameoverEvent() {
    // The particles may hang under the character rather than under this object, so they are
    // destroyed by reference before the cube breaks apart.
    if (auto* p = particleCube.get()) Engine::Destroy(p);
    if (auto* p = particleJump.get()) Engine::Destroy(p);
    BreakApart(*gameObject(),
               character ? character->transform().position() : transform().position());
}

}  // namespace Bontu::MainGame
