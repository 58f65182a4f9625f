/*
 * Moves the run root once per fixed step in one of three ways: along the dash angle during a
 * pointer dash, along the stored run direction while following, or at the run-in speed until the
 * camera is close enough. StartRun waits for the level settings, then stores the directions and
 * adds the handlers; movement begins when the start-game event sets `play`. The up vector
 * refreshed while following aims both the ground rays and the wall probe, and the probe runs after
 * the move so that it tests the new position.
 */
#include "game/maingame/character/CharacterRun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/item/PointerEffectFire.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/WallControl.h"

namespace Bontu::MainGame {

namespace {
// How far ahead of its centre the wall probe reaches at the least (the full-size wave's
// reach).
constexpr float kMinWallReach = 0.05f;
}  // namespace

BR_REGISTER_COMPONENT(Bontu::MainGame::CharacterRun)

using Config::EventsConfig;
using Config::GameConfig;
using Engine::Vec2;
using Engine::Vec3;

void CharacterRun::Awake() { endgame = false; }

void CharacterRun::Start() { StartCoroutine(StartRun()); }

// Runs as a coroutine because the settings may be stored after this component starts. registered_
// is set last, so destroying the object during the wait leaves OnDestroy with nothing to remove.
Engine::Task CharacterRun::StartRun() {
    while (!GameConfig::levesldata) co_await Engine::Wait::NextFrame();
    Flip(GameConfig::levesldata->flip);
    upVector = transform().up().xy();
    moveVetor = transform().right();
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { upVector = transform().up().xy(); });
    startHandler_ = EventsConfig::AddStartGameEvent([this] { play = true; });
    registered_ = true;
}

void CharacterRun::OnDestroy() {
    // The handlers capture `this`, so they have to be gone before the component is.
    if (!registered_) return;
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    EventsConfig::RemoveStartGameEvent(startHandler_);
    registered_ = false;
}

bool CharacterRun::gameover() const { return GameConfig::gameOver; }

void CharacterRun::SetPointer(bool on, float a) {
    onPointer = on;
    angle = a;
}

void CharacterRun::Flip(Config::STATUS flip) {
    switch (flip) {
        case Config::STATUS::IN:
            sign = -1;
            break;
        case Config::STATUS::OUT:
        case Config::STATUS::NONE:
            sign = 1;
            break;
        // Any other status keeps the current direction.
        default:
            break;
    }
}

void CharacterRun::FixedUpdate() {
    if (!play || endgame || gameover() || !GameConfig::levesldata) return;
    float dt = Engine::Time::fixedDeltaTime();
    speedRun = GameConfig::levesldata->currentSpeed * static_cast<float>(sign);
    // The dash decides before the move and onPointer is read again below, so a change made by
    // DecideStep takes effect in this same step. The cast is unchecked: `dash` must refer to a
    // PointerEffectFire or be empty.
    if (onPointer)
        if (auto* d = static_cast<PointerEffectFire*>(dash.get())) d->DecideStep();
    if (onPointer) {
        float r = angle * Engine::kDeg2Rad;
        transform().Translate(Vec3{std::cos(r), std::sin(r), 0} * (speedRun * dt));
    } else if (follow) {
        upVector = GetNormalVect();
        // A ground normal parallel to the root's right axis leaves no direction along the surface,
        // so the root's own up replaces it. The translation still uses moveVetor, so slopes do not
        // bend the root's path.
        if (GetRightVector().Length() == 0) upVector = transform().up().xy();
        transform().Translate(moveVetor * (speedRun * dt));
    } else {
        float orange = GameConfig::ItemDataConfig ? GameConfig::ItemDataConfig->speeds.orangeSpeed
                                                  : GameConfig::levesldata->currentSpeed;
        transform().Translate(moveVetor * (orange * dt));
        auto* cam = CameraFollow::instance;
        // With the default distance of 3.5 and a camera at x 0, following starts once the root
        // reaches x -3.5. Without a camera the run stays in this branch.
        if (cam && cam->transform().position().x - transform().position().x <= distanceForCamera) {
            follow = true;
            cam->UpdateFollow(distanceForCamera);
        }
    }
    if (HasHeadWallPoint()) EventsConfig::Gameover();
}

Vec2 CharacterRun::GetUp() const { return upVector.Length() != 0 ? upVector : Vec2{0, 1}; }

Vec2 CharacterRun::GetRightVector() const {
    Vec2 right = transform().right().xy();
    // Removes the part of the right axis that points along upVector, which leaves the direction
    // along the ground. The result is a unit vector, or zero when almost nothing remains to
    // normalise.
    Vec2 r = right - upVector * Vec2::Dot(right, upVector);
    float l = r.Length();
    return l > 0.00001f ? r / l : Vec2{};
}

bool CharacterRun::FindProbeParts(Engine::Collider2D*& collider,
                                  CharacterControlBase*& character) const {
    collider = gameObject()->GetComponentInChildren<Engine::Collider2D>();
    character = gameObject()->GetComponentInChildren<CharacterControlBase>();
    return collider && character;
}

Vec2 CharacterRun::GetNormalVect() {
    Engine::Collider2D* collider;
    CharacterControlBase* character;
    if (!FindProbeParts(collider, character)) return upVector;
    auto b = collider->bounds();
    Vec2 c = b.center;
    float w = b.extents.x;
    float size = character->character ? character->character->size : 1.0f;
    // Rays start at the front edge, the centre and the back edge of the body, and the first hit in
    // that order gives the normal, so ground ahead wins over ground behind. The reach is the
    // collider's half width plus a hair, which lets a body resting on the surface still touch it.
    Vec2 o = GetRightVector() * (character->baseSize.x * size * 0.5f);
    for (Vec2 p : {c + o, c, c - o}) {
        auto hit = Engine::Physics2D::Raycast(p, -upVector, w + 0.001f, character->groundMask);
        if (hit) return hit.normal;
    }
    float s = character->character ? static_cast<float>(character->character->GetSign()) : 1.0f;
    return transform().up().xy() * s;
}

bool CharacterRun::HasHeadWallPoint() {
    Engine::Collider2D* collider;
    CharacterControlBase* character;
    if (!FindProbeParts(collider, character)) return false;
    // A half width of 0.5 gives a reach of 0.3, while 0.2 falls back to the minimum of 0.05.
    auto b = collider->bounds();
    // The probe reaches a little ahead of the centre even for a body narrower than the
    // margin (the small wave): one that reached nowhere would let it run through walls.
    float reach = std::max(b.extents.x - 0.2f, kMinWallReach);
    auto hit = Engine::Physics2D::Raycast(b.center, GetRightVector(), reach, character->groundMask);
    // Triggers do not count, and the exact zero test limits a crash to vertical faces, so running
    // into a slope does not end the attempt.
    return hit && !hit.collider->isTrigger && hit.normal.y == 0.0f;
}

}  // namespace Bontu::MainGame
