/*
 * Parks an object away from its home and eases it back when a character's collider enters the
 * trigger. GenDefault must run before SetPosition or Fire, since both take startPos as home; it
 * also gives the object its link back to the trigger.
 */
#include "game/maingame/level/MoveControl.h"

#include "engine/physics/Collider2D.h"
#include "game/easing/Ease.h"
#include "game/maingame/character/CharacterControlBase.h"

BR_REGISTER_COMPONENT(MoveControl)
BR_REGISTER_COMPONENT(Bontu::MainGame::ObjMove)

using Bontu::Easing::Ease;
using Bontu::Easing::EaseObject;

void MoveControl::GenDefault() {
    auto* o = obj.get();
    if (!o) return;
    o->moveControl = this;
    // The link is renewed on every call but the home is taken once, because a later call may find
    // the object displaced.
    if (initDone) return;
    initDone = true;
    startPos = o->transform().position();
}

void MoveControl::SetPosition(bool moveDone) {
    auto* o = obj.get();
    if (!o) return;
    Engine::Vec3 p = startPos;
    waiting_ = !moveDone;
    if (!moveDone) {
        // With startPos (10, 2) and distance 3, HORIZONTAL waits at (7, 2) and VERTICAL at (10,
        // -1).
        if (drection == DIRECTION::HORIZONTAL)
            p = {startPos.x - distance, startPos.y, 0};
        else
            p = {startPos.x, startPos.y - distance, 0};
    }
    o->transform().SetPosition(p);
}

void MoveControl::OnTriggerEnter2D(Engine::Collider2D& other) {
    // The floor and ceiling bands are solid too and sweep over the trigger ahead of the
    // character; only a character's own collider slides the object home.
    if (other.isTrigger) return;
    if (!other.gameObject()->GetComponentInParent<Bontu::MainGame::CharacterControlBase>()) return;
    Fire();
}

void MoveControl::Fire() {
    auto* o = obj.get();
    if (!o) return;
    auto ease = Ease::CreateEase(easeSettings);
    if (!ease) return;
    waiting_ = false;
    // The callback outlives this call, so it holds a Ref and ends the ease once the object is
    // gone.
    Engine::Ref<Bontu::MainGame::ObjMove> target = o;
    Engine::Vec3 start = o->transform().localPosition(), end = startPos;
    ease->SetOnUpdate([target, start, end](EaseObject& e) {
        auto* t = target.get();
        if (!t) {
            e.Remove();
            return;
        }
        t->transform().SetLocalPosition(Ease::EaseVector(e, start, end));
    });
}
