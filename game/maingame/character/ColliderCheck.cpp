/*
 * Tells the character about ground contact by two separate routes. ColliderCheck writes the
 * character's groundCheck flag from trigger callbacks, while CheckCollider polls a box each frame
 * and raises an event when the answer changes.
 */
#include "game/maingame/character/ColliderCheck.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ColliderCheck)

void ColliderCheck::Start() { characterControl = GetComponentInParent<CharacterControlBase>(); }

void ColliderCheck::OnTriggerStay2D(Engine::Collider2D& other) {
    auto* c = characterControl.get();
    const Engine::GameObject* o = other.gameObject();
    if (!c || o->CompareTag("Player")) return;
    for (auto& tag : c->tagGround)
        if (o->CompareTag(tag)) {
            c->groundCheck = true;
            return;
        }
}

void ColliderCheck::OnTriggerExit2D(Engine::Collider2D& other) {
    auto* c = characterControl.get();
    if (!c || other.gameObject()->CompareTag("Player")) return;
    // This clears the flag whichever non-player collider was left; if ground still overlaps, the
    // next stay callback sets it again.
    c->groundCheck = false;
}

}  // namespace Bontu::MainGame

BR_REGISTER_COMPONENT(CheckCollider)

void CheckCollider::Start() {
    groundMask = 0;
    for (auto& n : groundLayers) {
        int layer = Engine::Layers::NameToLayer(n);
        // Unknown layer names come back negative and are skipped, since shifting by a negative
        // count is undefined.
        if (layer >= 0) groundMask |= 1u << layer;
    }
}

void CheckCollider::Update() {
    bool ground =
        Engine::Physics2D::OverlapBox(transform().position().xy(), size, 0, groundMask) != nullptr;
    // onGround starts false, so a probe that begins in the air raises nothing until it finds
    // ground.
    if (ground == onGround) return;
    onGround = ground;
    if (auto* c = character.get()) c->RaiseColliderCheckEvent(ground);
}
