/*
 * Drives a player character through a level: gravity and size, checkpoints, the pointer dash, the
 * fly-off at the end and death. Game-wide moments reach it through handlers that Start adds and
 * OnDestroy removes. Gravity takes a longer path: ChangeGravityDirection and ResetGravity write to
 * the shared character data, and the handler subscribed to that data sets the rigid body.
 * SetCharacter must therefore come first, since without data those two calls do nothing. Longer
 * sequences run as coroutines, and allowControl is cleared before the fly-off starts.
 */
#include "game/maingame/character/CharacterControlBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/config/CharacterModels.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterInput.h"
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/character/CharacterMath.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/character/Face.h"
#include "game/maingame/item/PointerEffectFire.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/CheckPoint.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/level/WallControl.h"
#include "game/model/GameManager.h"
#include "game/services/AdmobManager.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CharacterControlBase)

using Config::EventsConfig;
using Config::GameConfig;
using Engine::Vec2;
using Engine::Vec3;

// Copies the set-up fields and leaves the rest at its defaults. Handler ids, the data subscription
// and the links to input, run and rigid body belong to the original, so a copy gets its own
// through SetCharacter, Start and GetRigidbody.
CharacterControlBase::CharacterControlBase(const CharacterControlBase& o)
    : Engine::Component(o),
      characterType(o.characterType),
      body(o.body),
      baseSize(o.baseSize),
      startGame(o.startGame),
      mask(o.mask),
      avatars(o.avatars) {}

// Looks the rigid body up on first use and keeps the link. If there is none the result is null and
// the next call searches again, so callers test it.
Engine::Rigidbody2D* CharacterControlBase::GetRigidbody() {
    if (!rb) rb = GetComponent<Engine::Rigidbody2D>();
    return rb.get();
}

float CharacterControlBase::GravitySign() const {
    return character ? static_cast<float>(character->GetSign()) : 1.0f;
}

// ---- lifecycle ----

void CharacterControlBase::Start() {
    // Folds the layer names into one bit mask for the ground raycasts; layer 8, for example, adds
    // bit 8, which is 256. A negative layer is skipped because a shift by a negative count is
    // undefined.
    groundMask = 0;
    for (const auto& n : mask) {
        int layer = Engine::Layers::NameToLayer(n);
        if (layer >= 0) groundMask |= 1u << layer;
    }
    tagGround = mask;
    characterInput = GetComponent<CharacterInput>();
    characterRun = GetComponentInParent<CharacterRun>();
    allowControl = true;
    endMapHandler_ = EventsConfig::AddEndMapEvent([this] { EndMapEvent(); });
    startGameHandler_ = EventsConfig::AddStartGameEvent([this] { StartGameEvent(); });
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { GameoverEvent(); });
    checkpointHandler_ =
        EventsConfig::AddInputCreateCheckPointEvent([this] { InputCreateCheckPointEvent(); });
    // Marks the four handler ids as real. A character destroyed before Start still holds zeros,
    // which OnDestroy must not hand to the remove calls.
    registered_ = true;
    // Puts the checkpoint timer two seconds ahead. With the initial totalTimeSpawn of 1, the first
    // automatic checkpoint comes more than 3 seconds after Start.
    begintimeSpawn = Engine::Time::time() + 2;
    active = true;
    Show(true);
}

void CharacterControlBase::Update() {
    if (GameConfig::gameOver || !boost) return;
    // Limits the trail to one set of copies per 0.02 seconds. At 60 frames a second one frame
    // lasts about 0.017, which is too short, so copies appear on every second frame.
    if (Engine::Time::time() - startTimeBoost <= totalTimeBoost) return;
    startTimeBoost = Engine::Time::time();
    SpawnTrail();
}

void CharacterControlBase::SpawnTrail() {
    for (auto& a : avatars) {
        Avatar* avatar = a.get();
        if (!avatar) continue;
        Engine::GameObject* src = avatar->gameObject();
        Engine::GameObject* copy = Engine::Instantiate(src, nullptr);
        if (!copy) continue;
        copy->transform().SetPosition(src->transform().position());
        copy->transform().SetEulerAngles(src->transform().eulerAngles());
        // The copy has no parent, so it takes the source's world scale as its local scale; the
        // source's local scale would lose what its parents add.
        copy->transform().SetLocalScale(src->transform().lossyScale());
        if (auto* ca = copy->GetComponent<Avatar>()) {
            ca->UpdateSkin();
            ca->Fade();
        }
    }
}

void CharacterControlBase::FixedUpdate() {
    if (GameConfig::gameOver) return;
    // Far above or below anything a level holds, a character has left it for good (a cube
    // turned over where no ceiling is falls up for ever): it dies there.
    const float y = transform().position().y;
    // GameoverEvent and EndMapEvent clear allowControl, so a character that is already dead or
    // flying off at the end is not reported here again.
    if (allowControl && (y > kLevelTop || y < kLevelBottom)) {
        EventsConfig::Gameover();
        return;
    }
    // A clone makes no checkpoint of its own: SpawnCheckPoints on the original stores the clone's
    // as well.
    if (!GameConfig::checkpoint || !autoCheckpoint() || isClone) return;
    // Placed on the ground only: a restart in the air would start with the jump half done.
    if (!grounded) return;
    if (Engine::Time::time() - begintimeSpawn <= totalTimeSpawn) return;
    // The distance test below needs an earlier checkpoint to measure from, so automatic ones start
    // after the list has its first entry.
    if (GameConfig::checkPointData.empty()) return;
    Vec2 last = GameConfig::checkPointData.back().characterPos;
    if (Vec2::Distance(last, transform().position().xy()) <= 5) return;
    if (HazardInReach()) return;
    // The timer restarts only after the tests above have passed. A refused attempt is thus tried
    // again on the next fixed step, not after a whole new interval.
    begintimeSpawn = Engine::Time::time();
    totalTimeSpawn = Engine::Random::Range(0.7f, 1.5f);
    SpawnCheckPoints();
}

// A hazard within a third of a second's run either way: a restart there would die before
// the player could act.
bool CharacterControlBase::HazardInReach() const {
    float speed = GameConfig::levesldata ? std::fabs(GameConfig::levesldata->currentSpeed) : 10.4f;
    float size = character ? character->size : 1.0f;
    // The box is centred on the character, so the reach counts twice in its width. At speed 10.4
    // and size 1 with a base size of 1 by 1 it is 1 + 2 * 10.4 * 0.3 = 7.24 wide and 1.2 high,
    // which is 3.12 beyond either side and 0.1 above and below.
    Vec2 box{baseSize.x * size + 2 * speed * kHazardReachSeconds, baseSize.y * size + 0.2f};
    for (auto* collider : Engine::Physics2D::OverlapBoxAll(transform().position().xy(), box))
        if (collider && collider->gameObject()->CompareTag("trap")) return true;
    return false;
}

void CharacterControlBase::SpawnCheckPoints() {
    auto* cp = CheckPoint::instance;
    if (!cp) return;
    cp->SpawnCheckPoint(this);
    if (auto* clone = characterClone.get()) cp->SpawnCheckPointClone(clone);
}

// The handlers capture this object, so they have to be removed before it goes; a later event would
// otherwise call into a dead character.
void CharacterControlBase::OnDestroy() {
    if (registered_) {
        EventsConfig::RemoveEndMapEvent(endMapHandler_);
        EventsConfig::RemoveStartGameEvent(startGameHandler_);
        EventsConfig::RemoveGameoverEvent(gameoverHandler_);
        EventsConfig::RemoveInputCreateCheckPointEvent(checkpointHandler_);
        registered_ = false;
    }
    DisposeCharacter(character);
}

bool CharacterControlBase::autoCheckpoint() const {
    auto& gm = Model::GameManager::Instance();
    return gm.settingData.GetOptionValue(GameConfig::autoCheckpoint);
}

CameraFollow* CharacterControlBase::follow() const { return CameraFollow::instance; }

// ---- set-up ----

void CharacterControlBase::SetCharacter(GroupPtr data) {
    character = data;
    ApplyCharacter(character);
}

void CharacterControlBase::ApplyCharacter(const GroupPtr& data) {
    if (!data) return;
    transform().SetLocalScale({data->size, data->size, transform().localScale().z});
    // Applies the gravity the data already holds; the handler added below deals with later
    // changes.
    SetGravity(data->current.gravity);
    // Must come before the two ids are overwritten, because the old data's handlers can be removed
    // only with the old ids.
    DisposeCharacter(subscribed_);
    sizeHandler_ = data->AddChangeSizeEvent([this](float s) { ChangeSizeEvent(s); });
    gravityHandler_ =
        data->AddGravityChangedEvent([this](float g) { Character_gravityChangedEvent(g); });
    subscribed_ = data;
}

void CharacterControlBase::DisposeCharacter(const GroupPtr& data) {
    // The ids are valid for subscribed_ alone, so other data is ignored. A second call does
    // nothing, as the first one empties subscribed_.
    if (!data || data != subscribed_) return;
    data->RemoveChangeSizeEvent(sizeHandler_);
    data->RemoveGravityChangedEvent(gravityHandler_);
    subscribed_.reset();
}

// ---- motion ----

void CharacterControlBase::Jump(float v) {
    if (auto* body2d = GetRigidbody()) {
        Vec2 vel = body2d->velocity();
        // v is measured away from the floor, so a jump of 12 sets a vertical speed of 12 under
        // normal gravity and -12 when reversed. The horizontal speed is kept.
        body2d->SetVelocity({vel.x, GravitySign() * v});
    }
    if (OnRotate.HasHandlers()) OnRotate.Invoke(true, v);
    GameConfig::JumpCountUp();
    // Forgets the buffered press, so that one press cannot still count as on time after this jump.
    if (auto* in = characterInput.get()) in->ResetJumpInputTime();
    if (jumped.HasHandlers()) jumped.Invoke(this);
}

float CharacterControlBase::BodyAngle() const {
    const Engine::GameObject* b = body.get();
    float z = (b ? b->transform() : transform()).eulerAngles().z;
    // Moves the upper half of the circle below zero: 350 becomes -10, while 180 stays 180.
    return z > 180 ? z - 360 : z;
}

float CharacterControlBase::YVelocity() const {
    // GetRigidbody stores the link it finds and so is not const; the cast lets this const reader
    // share that lookup.
    auto* self = const_cast<CharacterControlBase*>(this);
    auto* body2d = self->GetRigidbody();
    return body2d ? body2d->velocity().y : 0.0f;
}

void CharacterControlBase::SetYVelocity(float vy) {
    if (auto* body2d = GetRigidbody()) body2d->SetVelocity({body2d->velocity().x, vy});
}

void CharacterControlBase::SetVelocity(Vec3 v) {
    // A downward speed is cut to zero: {5, -3} is set as {5, 0}.
    if (auto* body2d = GetRigidbody()) body2d->SetVelocity({v.x, std::max(v.y, 0.0f)});
}

Vec3 CharacterControlBase::GetVelocity() const {
    auto* self = const_cast<CharacterControlBase*>(this);
    auto* body2d = self->GetRigidbody();
    if (!body2d) return {};
    Vec2 v = body2d->velocity();
    return {v.x, v.y, 0};
}

void CharacterControlBase::LockPosition() {
    if (auto* body2d = GetRigidbody())
        body2d->constraints = Engine::RigidbodyConstraints2D::FreezeAll;
}

void CharacterControlBase::SetSpeed(float speed) {
    // The speed belongs to the level's data, not to this character, so other readers of
    // currentSpeed see the change too.
    if (GameConfig::levesldata) GameConfig::levesldata->currentSpeed = speed;
}

void CharacterControlBase::ScaleVelocity(std::function<void()> callback) {
    float s = GravitySign();
    // With sign 1 the vertical speed runs from -10 through 0 at 0.1 seconds to 10; sign -1 mirrors
    // it. The horizontal speed is held at 0 meanwhile.
    StartCoroutine(SwingVelocity({0, -10 * s}, {0, 10 * s}, std::move(callback)));
}

Engine::Task CharacterControlBase::SwingVelocity(Vec2 start, Vec2 end, std::function<void()> done) {
    constexpr double kSwing = 0.2;
    const double begin = Engine::Time::fixedTime();
    for (double p = 0; p < 1;) {
        co_await Engine::Wait::FixedStep();
        // Progress comes from elapsed fixed time, not from a step count. The tiny addition absorbs
        // rounding: after ten steps of 0.02 the quotient could fall just short of 1 and cost an
        // extra step.
        p = std::min(1.0, (Engine::Time::fixedTime() - begin) / kSwing + 1e-9);
        if (auto* b = GetRigidbody()) b->SetVelocity(Vec2::Lerp(start, end, static_cast<float>(p)));
    }
    if (done) done();
}

// ---- gravity and size ----

void CharacterControlBase::SetGravity(float gravity) {
    // A ship gets no engine gravity whatever its data says, so characterType must be set before
    // gravity is applied.
    if (auto* body2d = GetRigidbody())
        body2d->gravityScale = characterType == Config::CHARACTER::SHIP ? 0.0f : gravity;
}

void CharacterControlBase::ResetGravity() {
    // The absolute value makes this safe to repeat: 3 and -3 both end as 3, whereas
    // ChangeGravityDirection flips on each call.
    if (character) character->SetGravity(std::fabs(character->current.gravity));
}

void CharacterControlBase::ChangeGravityDirection() {
    if (character) character->SetGravity(-character->current.gravity);
}

void CharacterControlBase::Character_gravityChangedEvent(float gravity) { SetGravity(gravity); }

void CharacterControlBase::ChangeSizeEvent(float size) {
    transform().SetLocalScale({size, size, size});
}

void CharacterControlBase::SetDirection() {
    float size = character ? character->size : 1.0f;
    // Reversed gravity mirrors the character through a negative y scale: size 0.5 gives {0.5,
    // -0.5, 0.5}.
    transform().SetLocalScale({size, GravitySign() * size, size});
}

bool CharacterControlBase::isSmall() const { return character && character->size < 1; }

// ---- probes ----

Vec2 CharacterControlBase::GetUp() const { return upVector.Length() != 0 ? upVector : Vec2{0, 1}; }

// Removes from (1, 0) its part along upVector, then normalises the rest, which needs upVector to
// be of unit length or zero. An up of (0.6, 0.8) leaves (0.64, -0.48), which becomes (0.8, -0.6).
// An up of (1, 0) leaves nothing, and the length test returns zero instead of dividing by it.
Vec2 CharacterControlBase::GetRightVector() const {
    Vec2 r = Vec2{1, 0} - upVector * Vec2::Dot(Vec2{1, 0}, upVector);
    float l = r.Length();
    return l > 0.00001f ? r / l : Vec2{};
}

Vec2 CharacterControlBase::GetNormalVect() {
    auto* collider = gameObject()->GetComponentInChildren<Engine::Collider2D>();
    if (!collider) return upVector;
    auto b = collider->bounds();
    Vec2 c = b.center;
    float w = b.extents.x;
    float size = character ? character->size : 1.0f;
    Vec2 o = GetRightVector() * (baseSize.x * size * 0.5f);
    // Probes ahead, at the centre and behind, and the first hit wins, so on a change of slope the
    // leading point decides.
    for (Vec2 p : {c + o, c, c - o}) {
        // The ray starts at the collider's centre and is half its width plus 0.01 long, just
        // enough for a square body to reach the ground it rests on.
        auto hit = Engine::Physics2D::Raycast(p, -upVector, w + 0.01f, groundMask);
        if (hit) return hit.normal;
    }
    return transform().up().xy() * GravitySign();
}

// ---- cues ----

void CharacterControlBase::SetRotate(bool jump, float v) {
    if (OnRotate.HasHandlers()) OnRotate.Invoke(jump, v);
}

// Passes a start on at once but a stop only when more than 0.1 seconds have gone by since the last
// cue passed on, so brief losses of contact do not cut the effect. After a start at 1.00, a stop
// at 1.05 is dropped, not delayed, and one at 1.15 goes through.
void CharacterControlBase::OnParticleEffect(bool value) {
    double now = Engine::Time::time();
    if (value) {
        startTime = now;
        if (ParticleEffect.HasHandlers()) ParticleEffect.Invoke(true);
    } else if (now - startTime > timeOut) {
        startTime = now;
        if (ParticleEffect.HasHandlers()) ParticleEffect.Invoke(false);
    }
}

void CharacterControlBase::OnColliderCheck(bool ground) { RaiseColliderCheckEvent(ground); }

void CharacterControlBase::Show(bool show) {
    for (auto* face : gameObject()->GetComponentsInChildren<Face>(true))
        face->gameObject()->SetActive(show);
}

// ---- dual mode ----

CharacterControlBase* CharacterControlBase::Clone() {
    auto* lc = LevelController::instance;
    if (!lc || !character) return nullptr;
    return lc->CreateCharacter(character->Clone(), true);
}

// ---- pointer dash ----

Engine::Task CharacterControlBase::StartPointer(float angle, bool sign) {
    co_await Engine::Wait::FixedSeconds(0.03);
    auto* body2d = GetRigidbody();
    // Saved before the freeze below, since EndPointer puts this value back; read afterwards, it
    // would be FreezeAll and the body would stay stuck.
    pointerConstraints_ = body2d ? body2d->constraints : Engine::RigidbodyConstraints2D::None;
    pointerSign_ = sign;
    if (body2d) body2d->constraints = Engine::RigidbodyConstraints2D::FreezeAll;
    Engine::GameObject* fire = nullptr;
    if (auto t = Engine::Resources::LoadTemplate("Characters/Fire/PointerEffectFire"))
        fire = t->Instantiate(gameObject());
    if (fire) fire->transform().SetLocalEulerAngles({0, 0, angle * GravitySign()});
    if (auto* effect = fire ? fire->GetComponent<PointerEffectFire>() : nullptr)
        effect->SetUpEffect(this, sign, pointerConstraints_);
    if (auto* run = characterRun.get()) run->SetPointer(true, angle);
    effectPointer = true;
}

void CharacterControlBase::EndPointer() {
    if (auto* run = characterRun.get()) run->SetPointer(false, 0);
    effectPointer = false;
    if (auto* body2d = GetRigidbody()) body2d->constraints = pointerConstraints_;
    if (pointerSign_) {
        // Gravity turns first because SetDirection takes the sign from the character data to
        // mirror the body.
        ChangeGravityDirection();
        SetDirection();
    }
}

// ---- end of level ----

void CharacterControlBase::EndMapEvent() {
    allowControl = false;
    StartCoroutine(MovePath());
}

Engine::Task CharacterControlBase::WaitMove() { co_await Engine::Wait::NextFrame(); }

// Runs the ending in order: stop the run, freeze the body, wait 0.2 seconds, then start the arc.
// The arc goes on beside this coroutine, so the sound comes 1 second into its 1.2 seconds, and
// level complete follows 1.5 seconds after the sound.
Engine::Task CharacterControlBase::MovePath() {
    co_await WaitMove();
    if (auto* run = characterRun.get()) run->endgame = true;
    LockPosition();
    co_await Engine::Wait::Seconds(0.2);
    auto* cam = Engine::Camera::main();
    // Half the width of an orthographic view: a size of 5 at 16:9 gives about 8.9. The arc's end
    // lies one unit past the right edge.
    float distance = cam ? cam->aspect() * cam->orthographicSize : 10.0f;
    Vec3 camPos = cam ? cam->transform().position() : transform().position();
    Vec2 start = transform().position().xy();
    Vec2 end{camPos.x + distance + 1, camPos.y};
    auto complete = [this, distance] {
        // Runs when the arc ends, so the camera is read afresh in case it has moved since the
        // start.
        auto* camNow = Engine::Camera::main();
        Vec3 p = camNow ? camNow->transform().position() : transform().position();
        if (auto* models = Config::CharacterModels::instance)
            if (auto* effect = models->EndGameEffectSample.get())
                effect->Instantiate(Vec3{p.x + distance, p.y, 0});
        if (auto* followRig = follow()) StartCoroutine(followRig->Shake(1, 0.8f));
        if (auto* b = body.get()) b->SetActive(false);
    };
    StartCoroutine(FollowArc(&transform(), start, end, complete, 12, 1.2f, 0.5f));
    co_await Engine::Wait::Seconds(1);
    if (auto* audio = GameConfig::audioManager) audio->PlayEndStart();
    co_await Engine::Wait::Seconds(1.5);
    EventsConfig::ShowLevelComplete();
}

Engine::Task CharacterControlBase::FollowArc(Engine::Transform* mover, Vec2 start, Vec2 end,
                                             std::function<void()> complete, float radius,
                                             float duration, float) {
    auto arc = CharacterMath::MakeArc(start, end, radius);
    float progress = 0;
    // Position goes to the mover, but the spin is applied to this character's own transform,
    // starting from its present angle.
    currentAngle = transform().eulerAngles().z;
    beginTime = Engine::Time::fixedTime();
    while (progress < 1) {
        Vec2 p = arc.PointAt(progress);
        mover->SetPosition({p.x, p.y, 0});
        // A duration of zero or less finishes after one pass rather than dividing by zero.
        progress += duration > 0 ? Engine::Time::deltaTime() / duration : 1.0f;
        // Turns at -360 degrees per 2 seconds, so an arc of 1.2 seconds turns about -216 degrees.
        float spin =
            maxAngle * static_cast<float>(Engine::Time::fixedTime() - beginTime) / maxTimeRotator;
        transform().SetLocalEulerAngles({0, 0, currentAngle + spin});
        co_await Engine::Wait::NextFrame();
    }
    // The loop ends without drawing progress 1, so the exact end point is set here before the
    // callback runs.
    mover->SetPosition({end.x, end.y, 0});
    if (complete) complete();
}

// ---- death ----

void CharacterControlBase::GameoverEvent() {
    allowControl = false;
    LockPosition();
}

void CharacterControlBase::StartGameEvent() { startGame = true; }

void CharacterControlBase::OnDie(std::function<void()> finished) {
    // The ads manager counts deaths over the whole run toward the next interstitial.
    if (auto* ads = AdmobManager::instance) ads->CheckShowInterAd();
    // The callback is moved into the coroutine, which has to own it for the second it waits.
    StartCoroutine(OnDieAsync(std::move(finished), 1));
}

Engine::Task CharacterControlBase::OnDieAsync(std::function<void()> finished, float second) {
    co_await Engine::Wait::Seconds(second);
    if (finished) finished();
}

// ---- checkpoints ----

void CharacterControlBase::InputCreateCheckPointEvent() {
    // A checkpoint asked for by the player skips the ground, distance and hazard tests of the
    // automatic ones. Restarting the timer keeps an automatic one from following straight after.
    if (GameConfig::gameOver || !GameConfig::checkpoint || isClone) return;
    begintimeSpawn = Engine::Time::time();
    SpawnCheckPoints();
}

}  // namespace Bontu::MainGame
