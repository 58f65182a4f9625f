/*
 * Moves the camera rig in LateUpdate and tells the rest of the level where it is. MoveRig measures
 * the map left, asks NewPosition for the next pose, applies it and publishes it through
 * EventsConfig::UpdatePosition, which GroundControl listens to. Following needs `follow` set on
 * both the rig and the character, and `endGame` unset. The static functions act on `instance` and
 * do nothing without one. RotInCam, RotOutCam and Shake are tasks spread over frames; Shake moves
 * the CameraControl object, not the rig, so following can go on beneath it.
 */
#include "game/maingame/level/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/GroundControl.h"
#include "game/utilities/ObjectAnimator.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CameraFollow)

using Config::EventsConfig;
using Config::STATUS;
using Engine::Vec3;

// `velocity` carries over between calls, so each smoothed value needs a variable of its own. The
// factor e approximates exp(-x). From 0 to 1 at rest, with smoothTime 0.2 and dt 0.1, omega is 10,
// x is 1 and e about 0.368, which gives an output of about 0.26 and a velocity of about 3.7.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    // A frame without time changes nothing, and the division by dt below stays defined.
    if (dt <= 0) return current;
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step has reached or passed the target from either side. The output then stops
    // on the target and the velocity becomes 0, so there is no swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

void CameraFollow::Awake() {
    if (!instance) instance = this;
    camera_ = nullptr;
}

void CameraFollow::Start() {
    PlayGround(false);
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { PlayGround(false); });
}

void CameraFollow::OnDestroy() {
    // The handler captures `this`, so it must not outlive the rig.
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    if (instance == this) instance = nullptr;
}

void CameraFollow::PlayGround(bool play) {
    // Only a change of state reaches the ground, so UpdateFollow and ResetCamera may ask for play
    // again at no cost.
    if (play == beginPlay) return;
    beginPlay = play;
    if (GroundControl::instance) GroundControl::instance->Play(play);
}

void CameraFollow::UpdateFollow(float distanceForCamera) {
    PlayGround(true);
    offsetPos_X = distanceForCamera;
    follow = true;
}

void CameraFollow::SetUpdate(bool canUpdate) {
    if (instance) instance->follow = canUpdate;
}

// A null `trans` clears the target. Without `fixedPosY` the rig returns to the vertical dead zone.
// `immediately` puts the rig at the target's x without the lead, at the fixed height if given,
// otherwise at its present height; depth is kept.
void CameraFollow::SetDestination(Engine::Transform* trans, std::optional<float> fixedPosY,
                                  bool immediately) {
    if (!instance) return;
    instance->target = trans ? trans->gameObject() : nullptr;
    instance->Y_FixPos = fixedPosY;
    instance->fixedCamera = fixedPosY.has_value();
    if (immediately && trans)
        instance->UpdateTarget({trans->position().x,
                                fixedPosY.value_or(instance->transform().position().y),
                                instance->transform().position().z});
}

void CameraFollow::UpdateTarget(Vec3 t) { transform().SetPosition(t); }

// `pos` is the rig's depth (z) and `angle` its turn about y; the other coordinates are kept.
void CameraFollow::ResetCamera(float pos, float angle) {
    if (!instance) return;
    instance->PlayGround(true);
    auto& tr = instance->transform();
    Vec3 p = tr.position();
    tr.SetPosition({p.x, p.y, pos});
    Vec3 e = tr.eulerAngles();
    tr.SetEulerAngles({e.x, angle, e.z});
}

Vec3 CameraFollow::NewPosition(float frameTime) {
    Vec3 cam = transform().position();
    Engine::GameObject* t = target.get();
    Vec3 dest = t ? Vec3{t->transform().position().x, t->transform().position().y, cam.z} : cam;
    float y;
    // Stays false at a fixed height and inside the dead zone: there the rig's height does not
    // depend on the target, so DrawOffset must not add the target's vertical interpolation.
    followingY_ = false;
    if (Y_FixPos) {
        float k = Engine::Mathf::Clamp01(speedMoveCameraFixed * Engine::Time::fixedDeltaTime());
        y = cam.y + (*Y_FixPos - cam.y) * k;
    } else {
        float d = std::fabs(dest.y - cam.y);
        // Inside the dead zone f is clamped to 1 and the goal is the rig's own height. Outside it,
        // the goal lies focusOffset_Y short of the target: with the rig at 0, the target at 5 and
        // an offset of 2.5, f is 0.5 and the goal 2.5.
        float f = (focusOffset_Y > 0 && focusOffset_Y < d) ? focusOffset_Y / d : 2.0f;
        f = Engine::Mathf::Clamp01(f);
        float goal = dest.y + f * (cam.y - dest.y);
        followingY_ = t && f < 1;
        y = SmoothDamp(cam.y, goal, yVelocity, smoothTime, frameTime);
    }
    return {dest.x + offsetPos_X, y, dest.z};
}

Vec3 CameraFollow::DrawOffset() const {
    Engine::GameObject* t = target.get();
    if (!t || (!followingX_ && !followingY_)) return {};
    const Engine::Transform& tr = t->transform();
    Vec3 d = Engine::Physics2D::InterpolatedPosition(tr, Engine::Physics2D::InterpolationAlpha()) -
             tr.position();
    return {followingX_ ? d.x : 0, followingY_ ? d.y : 0, 0};
}

void CameraFollow::LateUpdate() {
    followingX_ = followingY_ = false;
    MoveRig();
    // The vertical part counts only in a frame where MoveRig itself placed the rig.
    if (!followingX_) followingY_ = false;
    // Drawing only: the rig itself, the map's end and the published position stay on the
    // fixed-step poses.
    if (!camera_) camera_ = gameObject()->GetComponentInChildren<Engine::Camera>();
    if (auto* cam = camera_.get()) cam->drawOffset = DrawOffset();
}

void CameraFollow::MoveRig() {
    if (!follow) {
        // A pinned view still brings in what lies ahead: the level comes into place around
        // where the following view would be, so what the character runs into (a release
        // beyond the still frame) is there when it arrives.
        Engine::GameObject* t = target.get();
        if (pinned_ && !endGame && t && characterRun && characterRun->follow) {
            Vec3 p = transform().position();
            // The published x never falls behind the rig: with the rig at 10, the target at 12 and
            // a lead of 3 it is 15, but with the target at 5 it stays 10.
            p.x = std::max(p.x, t->transform().position().x + offsetPos_X);
            EventsConfig::UpdatePosition(p);
        }
        return;
    }
    pinned_ = false;
    if (!endGame) {
        remaiDistance = mapLength - transform().position().x;
        if (remaiDistance <= 0) {
            PlayGround(false);
            // Set before the event so that EndMap is raised once; the test below then leaves the
            // rig where it is from this same frame on.
            endGame = true;
            EventsConfig::EndMap();
        }
    }
    if (follow && !endGame && characterRun && characterRun->follow) {
        Vec3 p = NewPosition(Engine::Time::deltaTime());
        followingX_ = true;
        transform().SetPosition(p);
        EventsConfig::UpdatePosition(p);
    }
}

namespace {
// Turns the rig about the world up axis through `pivot`.
void RotateAround(Engine::Transform& tr, Vec3 pivot, float degrees) {
    Engine::Quat q = Engine::Quat::AngleAxis(degrees, {0, 1, 0});
    tr.SetPosition(pivot + q * (tr.position() - pivot));
    tr.SetRotation(q * tr.rotation());
}
}  // namespace

// Swings the rig about the target until its z reaches `angles`, reading the pivot anew each frame
// because the target moves. A frame of 0.02 s turns 14 degrees at a speed of 700, so the last step
// can overshoot; the final lines set the exact depth and angle. RotOutCam turns the other way, to
// -angles.
Engine::Task CameraFollow::RotInCam() {
    while (transform().position().z < angles) {
        Vec3 pivot = target ? target->transform().position() : transform().position();
        RotateAround(transform(), pivot, -speedRot * Engine::Time::deltaTime());
        co_await Engine::Wait::NextFrame();
    }
    Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, angles});
    transform().SetEulerAngles({transform().eulerAngles().x, angleY, 0});
}

Engine::Task CameraFollow::RotOutCam() {
    while (transform().position().z > -angles) {
        Vec3 pivot = target ? target->transform().position() : transform().position();
        RotateAround(transform(), pivot, speedRot * Engine::Time::deltaTime());
        co_await Engine::Wait::NextFrame();
    }
    Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, -angles});
    transform().SetEulerAngles({transform().eulerAngles().x, 0, 0});
}

namespace {
bool Paused() { return Engine::Time::timeScale() == 0; }
}  // namespace

Engine::Task CameraFollow::Shake(float duration, float magnitude, bool repeat) {
    for (bool first = true; first || repeat; first = false) {
        if (!gameObject()->activeInHierarchy()) co_return;
        while (Paused()) co_await Engine::Wait::NextFrame();
        CameraControl* control = cameraControl.get();
        if (!control) co_return;
        // Taken anew each round, after the previous round has put the camera back.
        Vec3 original = control->transform().localPosition();
        float elapsed = 0;
        while (elapsed < duration) {
            // Paused frames add nothing to `elapsed` and leave the camera where the last shake put
            // it.
            if (Paused()) {
                co_await Engine::Wait::NextFrame();
                continue;
            }
            // The camera may have been destroyed during the wait, so the Ref is tested before the
            // raw pointer is used again.
            if (!cameraControl) co_return;
            control->transform().SetLocalPosition({Engine::Random::Range(-1.0f, 1.0f) * magnitude,
                                                   Engine::Random::Range(-1.0f, 1.0f) * magnitude,
                                                   original.z});
            elapsed += Engine::Time::deltaTime();
            co_await Engine::Wait::NextFrame();
        }
        if (!cameraControl) co_return;
        control->transform().SetLocalPosition(original);
        // Each round yields at least once, so a repeating shake with a duration of 0 cannot loop
        // forever within one frame.
        co_await Engine::Wait::NextFrame();
    }
}

// NONE lets the rig follow again at once. IN stops following and moves the rig to the point. OUT
// also moves it there, but turns following on only when the move is done, so the rig is not pulled
// two ways on the way back. MoveRig clears `pinned_` on the first frame that follows.
void CameraFollow::StaticCamera(STATUS status, Vec3 targetPos, float time) {
    if (status == STATUS::NONE) {
        follow = true;
        return;
    }
    pinned_ = true;
    if (status == STATUS::IN) follow = false;
    Vec3 to{targetPos.x, targetPos.y, transform().localPosition().z};
    // The animator outlives scenes: the completion checks the rig is still there.
    auto done = [self = Engine::Ref<CameraFollow>(this), status] {
        if (status == STATUS::OUT && self) self->follow = true;
    };
    Utilities::ObjectAnimator::instance().SetMoveLocal(&transform(), to, time, done);
}

namespace {
// Shows an effect and plays its particles again from their start.
void Replay(Engine::GameObject* effect) {
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) {
        particles->Clear();
        particles->Stop();
        particles->Play();
    }
}
}  // namespace

void CameraFollow::ShowEffectGravityLine(bool up) {
    Replay(up ? gravityLineUp.get() : gravityLineDown.get());
}

void CameraFollow::ShowEffectBG(bool play) {
    if (play) {
        Replay(bgEffect.get());
    } else if (bgEffect) {
        bgEffect->SetActive(false);
    }
}

}  // namespace Bontu::MainGame
