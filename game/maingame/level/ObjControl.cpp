/*
 * Plays the entrance and exit of one level object and puts it back at its home pose between
 * passes. GetDefault must run first, as it records the pose that the placements and transitions
 * return to. A placement (InitGround, ResetGround or HideObj) then sets goIn and goOut, GoIn and
 * GoOut turn the global mode into a Transition for the shared animator, and the end of the exit
 * fade calls DestroyObj. The flags tell the caller which step is still due, and pass_ separates
 * one placement from the next.
 */
#include "game/maingame/level/ObjControl.h"

#include <memory>

#include "engine/core/Task.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/GameConfig.h"
#include "game/maingame/level/MoveControl.h"
#include "game/utilities/ObjectAnimator.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ObjControl)

using Engine::Vec3;
using Utilities::ObjectAnimator;

namespace {
// "Scale 0": a collider without area is refused by the physics layer, so the smallest
// scale is 0.02 (a spike's 0.3 wide box stays a shape), which draws as a dot.
constexpr float kNoScale = 0.02f;
}  // namespace

ObjControl::Transition ObjControl::TransitionOf(TRANSITION_MODE mode, float d, float s) {
    // A default Transition only fades, so MODE_1 changes nothing and a value outside the list
    // would act like it.
    Transition t;
    auto slide = [&](float x, float y) {
        t.slide = true;
        t.offset = {x, y, 0};
    };
    switch (mode) {
        case TRANSITION_MODE::NONE:
            t.fade = false;
            break;
        case TRANSITION_MODE::MODE_1:
            break;
        case TRANSITION_MODE::MODE_2:
            // The sign s sends the object away from the camera's height: with d = 3 the offset is
            // (3, 3) at or above it and (3, -3) below.
            slide(d, s * d);
            break;
        case TRANSITION_MODE::MODE_3:
            slide(-d, s * d);
            break;
        case TRANSITION_MODE::MODE_4:
            slide(d, d);
            break;
        case TRANSITION_MODE::MODE_5:
            slide(d, -d);
            break;
        case TRANSITION_MODE::MODE_6:
            slide(-d, 0);
            break;
        case TRANSITION_MODE::MODE_7:
            slide(d, 0);
            break;
        case TRANSITION_MODE::MODE_8:
            t.scale = true;
            t.scaleTo = kNoScale;
            break;
        case TRANSITION_MODE::MODE_9:
            t.scale = true;
            t.scaleTo = 2;
            break;
        case TRANSITION_MODE::MODE_10:
            slide(0, s * d);
            break;
        case TRANSITION_MODE::MODE_11:
            slide(0, -s * d);
            break;
    }
    return t;
}

MoveControl* ObjControl::moveControl() const {
    auto* m = gameObject()->GetComponent<ObjMove>();
    return m ? m->moveControl.get() : nullptr;
}

const std::vector<Engine::Ref<Engine::SpriteRenderer>>& ObjControl::Renders() {
    // The sprites are collected once, at first use, and ownAlpha_ runs parallel to renders so that
    // one index serves both. This has to happen before any alpha is changed, or a faded value
    // would be kept as the sprite's own.
    if (!rendersFound_) {
        rendersFound_ = true;
        for (auto* sr : gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
            renders.emplace_back(sr);
            ownAlpha_.push_back(sr->color.a);
        }
    }
    return renders;
}

void ObjControl::SetAlphaNow(float alpha) {
    const auto& sprites = Renders();
    for (size_t i = 0; i < sprites.size(); ++i)
        if (auto* sr = sprites[i].get()) sr->color.a = alpha * ownAlpha_[i];
}

void ObjControl::FadeS(float alpha, float t, std::function<void()> onComplete) {
    auto& sprites = Renders();
    if (sprites.empty()) {
        // Nothing to fade (a trigger): the change still takes its time, so an exit hides
        // the object and passed triggers do not pile up in play.
        if (onComplete) StartCoroutine(After(t, std::move(onComplete)));
        return;
    }
    // All the fades share this counter: with 3 sprites the third one to finish brings it to 0 and
    // runs the callback, so it runs once and not per sprite.
    auto left = std::make_shared<size_t>(sprites.size());
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    for (size_t i = 0; i < sprites.size(); ++i)
        ObjectAnimator::instance().SetAlpha(sprites[i].get(), alpha * ownAlpha_[i], t,
                                            [left, done] {
                                                if (--*left == 0 && *done) (*done)();
                                            });
}

Engine::Task ObjControl::After(float seconds, std::function<void()> then) {
    co_await Engine::Wait::Seconds(seconds);
    then();
}

void ObjControl::GetDefault() {
    // Only drawing and emission are switched off here; the object stays active and goes through
    // its passes like the others.
    if (active == ACTIVE::HIDE) {
        for (auto* sr : gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true))
            sr->SetEnabled(false);
        for (auto* ps : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
            ps->SetEmissionEnabled(false);
    }
    // Home is read before the move trigger displaces the object; read after SetPosition(false), it
    // would be the waiting place.
    startPos = transform().localPosition();
    eulerAngle = transform().eulerAngles();
    startScale = transform().localScale();
    if (auto* m = moveControl()) {
        m->GenDefault();
        m->SetPosition(false);
    }
}

void ObjControl::UpdateTrans() {
    transform().SetLocalPosition(startPos);
    transform().SetLocalScale(startScale);
    transform().SetEulerAngles(eulerAngle);
}

void ObjControl::InitGround(bool in, bool out) {
    // A new number makes an exit that is still fading stale, so its callback in GoOut leaves this
    // placement alone.
    ++pass_;
    goIn = in;
    goOut = out;
    SetAlphaNow(in ? 1.0f : 0.0f);
    if (in) UpdateTrans();
    gameObject()->SetActive(in);
    ObjectAnimator::StartAnim();
    // UpdateTrans has just put the object at home, so one with a move trigger must be displaced
    // again.
    if (in)
        if (auto* m = moveControl()) m->SetPosition(false);
}

// Unlike InitGround, this goes home even when out of view and does not displace the object again;
// WallControl does that once all objects are reset.
void ObjControl::ResetGround(bool in, bool out) {
    ++pass_;
    goIn = in;
    goOut = out;
    UpdateTrans();
    SetAlphaNow(in ? 1.0f : 0.0f);
    gameObject()->SetActive(in);
    ObjectAnimator::StartAnim();
}

// With both flags set, the camera pass of the fading modes starts neither an entrance nor an exit
// for this object until a placement clears them.
void ObjControl::DestroyObj() {
    show = false;
    goIn = true;
    goOut = true;
    gameObject()->SetActive(false);
}

// Clears the flags that DestroyObj sets, so that after a change to a fading mode the object can
// still make its entrance.
void ObjControl::HideObj() {
    ++pass_;
    show = false;
    goIn = false;
    goOut = false;
    UpdateTrans();
    // An object that waits for its move trigger keeps waiting displaced.
    if (auto* m = moveControl(); m && m->waiting()) m->SetPosition(false);
    gameObject()->SetActive(false);
}

void ObjControl::Show() {
    if (show) return;
    show = true;
    SetAlphaNow(1);
}

void ObjControl::GoIn(float posY) {
    goIn = true;
    float s = transform().position().y >= posY ? 1.0f : -1.0f;
    Transition t = TransitionOf(Config::GameConfig::wallCurrentMode, distance, s);
    if (!t.fade) return;
    auto& animator = ObjectAnimator::instance();
    if (t.slide && move == MOVE::MOVE) {
        // The slide ends where the object stands now, not at startPos: one waiting for its move
        // trigger must arrive at its displaced place.
        Vec3 p = transform().localPosition();
        transform().SetLocalPosition(startPos + t.offset);
        animator.SetMoveLocal(&transform(), p, time);
    } else if (t.scale) {
        transform().SetLocalScale({t.scaleTo, t.scaleTo, t.scaleTo});
        animator.SetScale(&transform(), startScale, time);
    }
    FadeS(1, time, {});
}

void ObjControl::GoOut(float posY) {
    goOut = true;
    float s = transform().position().y >= posY ? 1.0f : -1.0f;
    Transition t = TransitionOf(Config::GameConfig::wallCurrentMode, distance, s);
    if (!t.fade) return;
    auto& animator = ObjectAnimator::instance();
    if (t.slide && move == MOVE::MOVE)
        animator.SetMoveLocal(&transform(), startPos + t.offset, time);
    else if (t.scale)
        animator.SetScale(&transform(), {t.scaleTo, t.scaleTo, t.scaleTo}, time);
    // The fade can end after the object is gone or placed again: if pass_ was 4 here and a respawn
    // made it 5, DestroyObj is skipped.
    Engine::Ref<ObjControl> self = this;
    int pass = pass_;
    FadeS(0, time, [self, pass] {
        // A pass placed again since (a respawn) is not taken away by the old exit.
        if (auto* o = self.get(); o && o->pass_ == pass) o->DestroyObj();
    });
}

void ObjControl::Stop() { ObjectAnimator::StopAnim(); }

}  // namespace Bontu::MainGame
