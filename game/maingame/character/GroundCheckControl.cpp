/*
 * Turns physics contacts and rays into two separate states. Contacts, joined by a circle test in
 * Update when checkOverlap is on, drive _grounded, which is copied to the character and sent to
 * the grounded handlers. A ray cast each frame drives the padding state, which goes to the
 * particle event and, with its hit, to the padding handlers. The collision callbacks also raise
 * game over, with endgame as the latch against raising it twice.
 */
#include "game/maingame/character/GroundCheckControl.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::GroundCheckControl)

using Config::EventsConfig;
using Engine::Vec2;

void GroundCheckControl::Start() {
    SetGrounded(false);
    endgame = false;
    character = GetComponentInParent<CharacterControlBase>();
    endMapHandler_ = EventsConfig::AddEndMapEvent([this] { endgame = true; });
    registered_ = true;
    circleCollider = GetComponent<Engine::CircleCollider2D>();
    // The offset set beforehand acts as a margin on top of the scaled radius: 0.1 with radius 0.5
    // and scale 2 gives 1.1.
    if (auto* c = circleCollider.get()) offsetSize += c->radius * transform().localScale().x;
}

void GroundCheckControl::OnDestroy() {
    if (registered_) EventsConfig::RemoveEndMapEvent(endMapHandler_);
    registered_ = false;
}

void GroundCheckControl::SetGrounded(bool value) {
    // CubeCharacter clears its own grounded when it jumps while _grounded stays true, so contacts
    // that last until lift-off stop here and do not set it back.
    if (value == _grounded) return;
    _grounded = value;
    if (auto* c = character.get()) c->grounded = value;
    if (OnGroundedEvent.HasHandlers()) OnGroundedEvent.Invoke(value);
}

bool GroundCheckControl::TouchesFromAbove(const Engine::Collision2D& collision) const {
    // No contact points counts as a touch from above. Otherwise one good contact is enough: with
    // up (0, 1) a floor normal gives 1 and a wall 0, both above -0.5, while a flat ceiling gives
    // -1.
    if (collision.contacts.empty()) return true;
    auto* c = character.get();
    Vec2 up{0, c ? c->GravitySign() : 1.0f};
    // A ceiling pushes the character along gravity; a floor, slope or wall does not.
    for (const auto& contact : collision.contacts)
        if (Vec2::Dot(contact.normal, up) > -kCeilingDot) return true;
    return false;
}

bool GroundCheckControl::IsSquashed(const Engine::Collision2D& collision) const {
    auto* c = character.get();
    if (!c || !collision.collider || collision.collider->isTrigger) return false;
    bool deep = false;
    for (const auto& contact : collision.contacts)
        if (contact.separation < -kSquashDepth) deep = true;
    if (!deep) return false;
    // A deep contact alone may be a step up or a face run into; squashed means there is
    // less room above and below the character than its own height.
    float height = c->baseSize.y * (c->character ? c->character->size : 1.0f);
    // Each ray is capped at the full height, so open space on one side rules out squashing. For
    // height 1 the limit is 0.9: 0.5 below and 0.3 above make 0.8, squashed; 0.5 below and nothing
    // above make 1.5, not squashed.
    Vec2 at = transform().position().xy();
    auto room = [&](Vec2 dir) {
        float nearest = height;
        for (const auto& hit : Engine::Physics2D::RaycastAll(at, dir, height, c->groundMask))
            if (hit.collider && !hit.collider->isTrigger) nearest = std::min(nearest, hit.distance);
        return nearest;
    };
    return room({0, 1}) + room({0, -1}) < height - kSquashDepth;
}

bool GroundCheckControl::HasGroundTag(const Engine::GameObject* other) const {
    auto* c = character.get();
    if (!c || !other) return false;
    for (auto& tag : c->tagGround)
        if (other->CompareTag(tag)) return true;
    return false;
}

void GroundCheckControl::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    auto* c = character.get();
    if (c) c->OnParticleEffect(false);
    fallDown = false;
    const Engine::GameObject* other = collision.gameObject;
    if (HasGroundTag(other) && TouchesFromAbove(collision)) {
        SetGrounded(true);
        if (c) c->SetRotate(false, 0);
    }
    // Runs whatever the tag or side of the contact, so a hazard met from below kills although it
    // does not ground.
    KillOnHazard(other);
}

// Touching a hazard kills once play is on. A hazard touched before then (a respawned
// character held at its checkpoint) kills as soon as play starts, since the contact stays.
void GroundCheckControl::KillOnHazard(const Engine::GameObject* other) {
    if (!other || endgame || Config::GameConfig::gameOver || !other->CompareTag("trap")) return;
    // Latched before the event goes out, so a further contact during or after the handlers cannot
    // raise it again.
    endgame = true;
    EventsConfig::Gameover();
}

void GroundCheckControl::OnCollisionStay2D(const Engine::Collision2D& collision) {
    // An empty contact list keeps the previous normal.
    if (!collision.contacts.empty()) upNormal = collision.contacts.front().normal;
    if (!endgame && IsSquashed(collision)) {
        endgame = true;
        EventsConfig::Gameover();
        return;
    }
    if (HasGroundTag(collision.gameObject) && TouchesFromAbove(collision)) SetGrounded(true);
    KillOnHazard(collision.gameObject);
}

void GroundCheckControl::OnCollisionExit2D(const Engine::Collision2D&) {
    fallDown = CheckOutGround();
    // With checkOverlap on, losing a contact does not unground; that is left to the circle test in
    // Update.
    if (!checkOverlap) SetGrounded(false);
}

bool GroundCheckControl::CheckOutGround() {
    auto* c = character.get();
    float s = c ? c->GravitySign() : 1.0f;
    uint32_t mask = c ? c->groundMask : 0;
    // About 28 degrees off vertical, toward positive x. The vector is normalized, so the 1.45
    // limit is measured along the ray, roughly 1.28 units of drop. A miss returns false too, but
    // leaves dis at 4 instead of 0.
    Vec2 dir = Vec2{0.7f, -1.3f * s}.Normalized();
    auto hit = Engine::Physics2D::Raycast(transform().position().xy(), dir, distance, mask);
    if (!hit) {
        dis = 4;
        return false;
    }
    if (hit.distance > 1.45f) {
        dis = hit.distance;
        return true;
    }
    dis = 0;
    return false;
}

void GroundCheckControl::Update() {
    auto* c = character.get();
    Vec2 pos = transform().position().xy();
    if (c) {
        if (watchGroundBelow) {
            auto hit = Engine::Physics2D::Raycast(pos, Vec2{0, -1} * c->GravitySign(), distance,
                                                  c->groundMask);
            // True means the ground is more than 1 unit away: a hit at 3 sets it, one at 0.8
            // clears it. A miss keeps the last value.
            if (hit) hitGround = hit.distance > 1;
        }
        if (checkOverlap) {
            bool over = Engine::Physics2D::OverlapCircle(pos, offsetSize, c->groundMask) != nullptr;
            if (over != onColli) {
                onColli = over;
                SetGrounded(over);
            }
        }
    }
    UndersideRay();
}

void GroundCheckControl::UndersideRay() {
    auto* c = character.get();
    if (!c) return;
    float size = c->character ? c->character->size : 1.0f;
    // Half the body's height plus 0.25 of reach: a body 1 unit high at size 1 gets a ray of 0.75.
    float length = c->baseSize.y * size * 0.5f + 0.25f;
    auto hit =
        Engine::Physics2D::Raycast(transform().position().xy(), -c->GetUp(), length, c->groundMask);
    if (!hit || hit.collider->isTrigger) {
        SetGroundedPadding(false);
    } else {
        Vec2 d = hit.normal - groundedPaddingHit.normal;
        bool same = d.SqrLength() < 1e-10f;
        if (!_groundedPadding || same) {
            SetGroundedPadding(true);
        } else if (OnGroundedPaddingChanged.HasHandlers()) {
            // The state is already true here, so SetGroundedPadding would return early; a changed
            // ground normal is reported directly.
            OnGroundedPaddingChanged.Invoke(true, hit);
        }
    }
    groundedPaddingHit = hit;
}

void GroundCheckControl::SetGroundedPadding(bool value) {
    if (value == _groundedPadding) return;
    EventsConfig::ParticleGround(value);
    _groundedPadding = value;
    // Refreshes groundedPaddingHit before the handlers receive it. _groundedPadding must be set
    // first, since the nested call comes back to this method and has to stop at the equality
    // check.
    UndersideRay();
    if (OnGroundedPaddingChanged.HasHandlers())
        OnGroundedPaddingChanged.Invoke(value, groundedPaddingHit);
}

}  // namespace Bontu::MainGame
