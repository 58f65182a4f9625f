#pragma once
// The tweening package: timed changes of positions, scales, rotations, colours and
// alphas of transforms, interface elements and sprites, with curves, delays, loops,
// completion callbacks and game or real time.
//
//   Tween::DOMoveX(frame->transform(), -18, 0.2f).OnComplete([=] { ... });
//   Tween::DOScale(t, 1.04f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//
// Tweens run after the frame's late updates and before drawing. A tween takes its start
// value when it starts (after its delay), so chained tweens start where the last ended.
// A tween whose target is destroyed ends quietly, without its completion callback.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Transform;
class GameObject;
class Component;
class Graphic;
class CanvasGroup;
class RectTransform;
class SpriteRenderer;

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenState;

// Handle of a running tween; setters are chained after creation. A handle whose tween
// ended is inert.
class Tweener {
public:
    Tweener() = default;
    explicit Tweener(std::weak_ptr<TweenState> s) : s_(std::move(s)) {}
    Tweener& SetEase(Ease e);
    Tweener& SetDelay(float seconds);
    // loops: number of plays, -1 for ever. Yoyo plays every second loop backwards;
    // Incremental continues from where the last loop ended.
    Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time: runs while the time scale is 0 (pause menus).
    Tweener& SetUpdate(bool realTime);
    Tweener& OnComplete(std::function<void()> fn);
    Tweener& OnUpdate(std::function<void()> fn);
    // Ends the tween; with complete, jumps to the end value and runs the completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const;
    int CompletedLoops() const;

private:
    std::weak_ptr<TweenState> s_;
};

namespace Tween {
Tweener DOMove(Transform& t, Vec3 to, float duration);
Tweener DOMoveX(Transform& t, float to, float duration);
Tweener DOMoveY(Transform& t, float to, float duration);
Tweener DOLocalMove(Transform& t, Vec3 to, float duration);
Tweener DOLocalMoveX(Transform& t, float to, float duration);
Tweener DOLocalMoveY(Transform& t, float to, float duration);
Tweener DOScale(Transform& t, Vec3 to, float duration);
Tweener DOScale(Transform& t, float to, float duration);
Tweener DORotate(Transform& t, Vec3 eulerTo, float duration);
Tweener DOAnchorPos(RectTransform& rt, Vec2 to, float duration);
Tweener DOFade(Graphic& g, float alpha, float duration);
Tweener DOFade(CanvasGroup& g, float alpha, float duration);
Tweener DOFade(SpriteRenderer& s, float alpha, float duration);
Tweener DOColor(Graphic& g, Color to, float duration);
Tweener DOColor(SpriteRenderer& s, Color to, float duration);
// Any float: `get` reads the start value when the tween starts, `set` receives the
// value every update. The tween ends quietly when `owner` is destroyed; with no owner
// it runs until it ends or is killed.
Tweener To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
           const Component* owner);

// Kills the tweens of one target (the transform, graphic, group or sprite they were
// made on); with complete they jump to their ends and run their completions.
int Kill(const void* target, bool complete = false);
int Kill(Transform& t, bool complete = false);
// Every tween made on the object, its transform or any of its components.
int KillAllOf(const GameObject* obj, bool complete = false);
void KillAll();
bool IsTweening(const void* target);
int ActiveCount();
// Advances every tween (the tween system calls it each frame).
void Update(float gameDt, float realDt);
}  // namespace Tween

}  // namespace Engine
