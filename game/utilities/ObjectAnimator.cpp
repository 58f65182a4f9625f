/*
 * Drives the timed changes through two coroutine loops, ColorAsync for colours and VectorAsync for
 * scale and local position. The Set methods start them on the shared animator and return a handle,
 * while the Async forms return the task for the caller to run. Both loops compute progress from a
 * start time, recheck the target's life token after each wait, and read the static stopped flag.
 * The shared animator is created on first use by instance(), while Existing() only looks it up.
 */
#include "game/utilities/ObjectAnimator.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/utilities/PersistentInstance.h"

BR_REGISTER_COMPONENT(Bontu::Utilities::ObjectAnimator)

namespace Bontu::Utilities {

using Engine::Color;
using Engine::Vec3;

namespace {
Engine::Ref<ObjectAnimator>& Current() {
    static Engine::Ref<ObjectAnimator> s_instance;
    return s_instance;
}

void Call(const ObjectAnimator::Callback& cb) {
    if (cb) cb();
}
}  // namespace

ObjectAnimator* ObjectAnimator::Existing() { return Current().get(); }

ObjectAnimator& ObjectAnimator::instance() {
    if (auto* a = Current().get()) return *a;
    auto* obj = Engine::World::Get().CreateObject("ObjectAnimator");
    auto* a = obj->AddComponent<ObjectAnimator>();
    Current() = a;
    Engine::World::Get().DontDestroyOnLoad(obj);
    return *a;
}

void ObjectAnimator::Awake() { duplicate_ = !KeepFirstInstance(this, Current()); }

void ObjectAnimator::OnDestroy() {
    // A duplicate going away must leave the kept animator's reference in place.
    if (!duplicate_ && Current().get() == this) Current().Clear();
}

void ObjectAnimator::StopAnim() {
    if (auto* a = Current().get()) a->StopAllCoroutines();
    // Reaches tasks that run outside the animator, which StopAllCoroutines does not end. The flag
    // stays set until StartAnim, and a loop that sees it leaves early.
    stopped = true;
}

void ObjectAnimator::StartAnim() { stopped = false; }

Engine::Task ObjectAnimator::AlphaAsync(ColorAccess target, float alpha, float time,
                                        Callback onComplete) {
    // A target missing at the start, or a negative time, still completes, so a caller waiting on
    // the callback goes on; no colour is written.
    if (!target.valid() || time < 0) {
        Call(onComplete);
        co_return;
    }
    // Red, green and blue are captured once here, so colour changes made elsewhere during the fade
    // are overwritten.
    Color c = target.get();
    co_await ColorAsync(std::move(target), {c.r, c.g, c.b, alpha}, time, std::move(onComplete));
}

Engine::Task ObjectAnimator::ColorAsync(ColorAccess target, Color color, float time,
                                        Callback onComplete) {
    if (!target.valid() || time < 0) {
        Call(onComplete);
        co_return;
    }
    if (time == 0) {
        target.set(color);
        Call(onComplete);
        co_return;
    }
    double startTime = Engine::Time::time();
    Color start = target.get();
    while (true) {
        double elapsed = Engine::Time::time() - startTime;
        // Checked before each write, since the target may have been destroyed during the wait.
        if (elapsed > time || stopped || !target.valid()) break;
        // Progress comes from the clock, not from a frame count: 0.125 s into a 0.5 s change gives
        // p = 0.25, whatever the frame rate.
        float p = std::clamp(static_cast<float>(elapsed / time), 0.0f, 1.0f);
        target.set(Color::Lerp(start, color, p));
        co_await Engine::Wait::EndOfFrame();
    }
    // A target lost midway ends the task without the callback, unlike one missing at the start.
    if (!target.valid()) co_return;
    // The last frame seldom falls exactly on the end time, so the destination is written outright.
    target.set(color);
    Call(onComplete);
}

Engine::Task ObjectAnimator::VectorAsync(Engine::Transform* transform, Channel channel, Vec3 dest,
                                         float time, Callback onComplete) {
    if (!transform || time < 0) {
        Call(onComplete);
        co_return;
    }
    // The transform is a raw pointer; this token tells whether it may still be used, so valid()
    // has to pass before each write that follows a wait.
    std::weak_ptr<Engine::LifeToken> alive = transform->gameObject()->lifeToken();
    auto valid = [&] { return !alive.expired() && alive.lock()->alive; };
    auto write = [&](Vec3 v) {
        if (channel == Channel::Scale)
            transform->SetLocalScale(v);
        else
            transform->SetLocalPosition(v);
    };
    if (time == 0) {
        write(dest);
        Call(onComplete);
        co_return;
    }
    double startTime = Engine::Time::time();
    Vec3 start = channel == Channel::Scale ? transform->localScale() : transform->localPosition();
    while (true) {
        double elapsed = Engine::Time::time() - startTime;
        if (elapsed > time || stopped || !valid()) break;
        float p = std::clamp(static_cast<float>(elapsed / time), 0.0f, 1.0f);
        write(Vec3::Lerp(start, dest, p));
        co_await Engine::Wait::EndOfFrame();
    }
    if (!valid()) co_return;
    write(dest);
    Call(onComplete);
}

Engine::TaskHandle ObjectAnimator::SetScale(Engine::Transform* transform, Vec3 scale, float time,
                                            Callback onComplete) {
    return StartCoroutine(SetScaleAsync(transform, scale, time, std::move(onComplete)));
}

Engine::Task ObjectAnimator::SetScaleAsync(Engine::Transform* transform, Vec3 scale, float time,
                                           Callback onComplete) {
    return VectorAsync(transform, Channel::Scale, scale, time, std::move(onComplete));
}

Engine::TaskHandle ObjectAnimator::SetMoveLocal(Engine::Transform* transform, Vec3 dest, float time,
                                                Callback onComplete) {
    // Completes within the call and returns an empty handle, with no coroutine started.
    if (!transform) {
        Call(onComplete);
        return {};
    }
    return StartCoroutine(SetLocalMovementAsync(transform, dest, time, std::move(onComplete)));
}

Engine::Task ObjectAnimator::SetLocalMovementAsync(Engine::Transform* transform, Vec3 distance,
                                                   float time, Callback onComplete) {
    return VectorAsync(transform, Channel::LocalPosition, distance, time, std::move(onComplete));
}

Engine::TaskHandle ObjectAnimator::SetMoveLocalX(Engine::Transform* transform, float x, float time,
                                                 Callback onComplete) {
    if (!transform) {
        Call(onComplete);
        return {};
    }
    // The current y and z become part of the destination, so they are written back each frame and
    // a separate move along them would be overridden. From (1, 2, 0), x = 5 moves to (5, 2, 0).
    Vec3 p = transform->localPosition();
    return SetMoveLocal(transform, {x, p.y, p.z}, time, std::move(onComplete));
}

}  // namespace Bontu::Utilities
