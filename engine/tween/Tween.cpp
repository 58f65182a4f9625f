/*
 * Changes positions, colours, alphas and other values over time. Each DO function goes through
 * Make, which adds a TweenState to the one Manager list and returns a Tweener that only refers to
 * it weakly. Nothing moves at creation: once per frame TweenSystem calls Update, which steps each
 * live tween, and the setters are normally chained before that first step. A tween ends by having
 * killed set, whether it completed, was killed or lost its target. Compact erases such entries
 * later, when no Update is walking the list.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// One running tween. The setters captured in apply refer to the target by plain reference, so
// capture and apply may run only after Alive has been checked.
struct TweenState {
    // target and object are compared as addresses by the kill and query functions and are not
    // followed; life decides whether the target still exists.
    const void* target = nullptr;
    const GameObject* object = nullptr;
    std::weak_ptr<LifeToken> life;
    float duration = 0;
    float delayLeft = 0;
    float elapsed = 0;
    // Negative means endless. done counts the finished loops and so is also the zero-based number
    // of the current one.
    int loops = 1;
    int done = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool started = false;
    bool killed = false;
    std::function<void()> capture;
    std::function<void(float, int)> apply;  // eased progress, loop offset
    std::function<void()> onComplete, onUpdate;

    bool Alive() const {
        auto t = life.lock();
        return t && t->alive;
    }
    void ApplyAt(float t, int loop) {
        // Odd loops of a yoyo run from the end back to the start. Progress is reversed before
        // easing, so the way back retraces the same curve.
        bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
        float e = EaseValue(ease, backwards ? 1 - t : t);
        apply(e, loopType == LoopType::Incremental ? loop : 0);
    }
    // Reads the starting value once, when the delay is over and not at creation, so the tween sets
    // out from wherever the target is by then.
    void Start() {
        if (started) return;
        started = true;
        if (capture) capture();
    }
    // Jumps to the end and finishes; callbacks may start new tweens.
    void Finish(bool runCompletion) {
        if (killed) return;
        // Set before any callback runs, so a callback that kills this same tween cannot finish it
        // twice.
        killed = true;
        if (!Alive()) return;
        // A tween completed during its delay has no starting value yet, and apply needs one.
        Start();
        // Applies the end of the last loop, which for a yoyo of two loops is the starting value
        // again. An endless tween stops at the end of its current loop.
        ApplyAt(1, loops > 0 ? loops - 1 : done);
        if (onUpdate) onUpdate();
        // Alive is asked again because the setter or onUpdate may have destroyed the target.
        if (runCompletion && onComplete && Alive()) onComplete();
    }
    void Step(float dt) {
        if (delayLeft > 0) {
            delayLeft -= dt;
            if (delayLeft > 0) return;
            // Time left over from the delay goes into the tween: with 0.1 s of delay left and a
            // frame of 0.15 s, it begins 0.05 s in.
            dt = -delayLeft;
            delayLeft = 0;
        }
        Start();
        // Without a length there is no progress to divide, and the loop below would not end for an
        // endless tween. Such a tween holds its end value every frame; a finite one finishes at
        // once.
        if (duration <= 0) {
            if (loops < 0) {
                ApplyAt(1, done);
                if (onUpdate) onUpdate();
                return;
            }
            Finish(true);
            return;
        }
        elapsed += dt;
        // A long frame may cross several loops. With duration 0.5 and elapsed 1.1, done rises by 2
        // and 0.1 s remains, applied as progress 0.2; if only two loops were asked for, the second
        // crossing finishes the tween instead.
        while (elapsed >= duration) {
            if (loops >= 0 && done + 1 >= loops) {
                done = loops;
                Finish(true);
                return;
            }
            elapsed -= duration;
            ++done;
        }
        ApplyAt(elapsed / duration, done);
        if (onUpdate) onUpdate();
    }
};

namespace {

class TweenSystem : public System {
public:
    void LateUpdate() override { Tween::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
};

struct Manager {
    std::vector<std::shared_ptr<TweenState>> tweens;
    // Above zero while Update walks the list by index. Erasing then would shift the entries under
    // it, so Compact waits.
    int updating = 0;
    void Compact() {
        if (updating == 0) std::erase_if(tweens, [](auto& t) { return t->killed; });
    }
};

// The first use also registers the system that drives the updates. Both objects are static, so the
// pointer given to World stays valid after this returns.
Manager& M() {
    static Manager m;
    static bool installed = [] {
        static TweenSystem sys;
        World::Get().AddSystem(&sys, FrameModule::Tween);
        return true;
    }();
    (void)installed;
    return m;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

template <class T>
Tweener Make(const void* target, const GameObject* obj, std::weak_ptr<LifeToken> life,
             float duration, std::function<T()> get, std::function<void(T)> set, T to) {
    auto s = std::make_shared<TweenState>();
    s->target = target;
    s->object = obj;
    s->life = std::move(life);
    s->duration = duration;
    // Shared by the two lambdas: capture fills it at the start and apply reads it on every step.
    auto from = std::make_shared<T>();
    s->capture = [from, get] { *from = get(); };
    s->apply = [from, set, to](float e, int k) {
        T f = *from;
        // Incremental loops carry on from where the previous loop ended.
        set(Lerp(f, to, e + static_cast<float>(k)));
    };
    // The list holds the owning reference. A Tweener left over after Compact finds nothing to
    // lock, and its setters do nothing.
    M().tweens.push_back(s);
    return Tweener(s);
}

template <class T>
Tweener OnTransform(Transform& t, float d, std::function<T()> get, std::function<void(T)> set,
                    T to) {
    GameObject* o = t.gameObject();
    return Make<T>(&t, o, o->lifeToken(), d, std::move(get), std::move(set), to);
}

template <class T, class C>
Tweener OnComponent(C& c, float d, std::function<T()> get, std::function<void(T)> set, T to) {
    return Make<T>(&c, c.gameObject(), c.lifeToken(), d, std::move(get), std::move(set), to);
}

}  // namespace

Tweener& Tweener::SetEase(Ease e) {
    if (auto s = s_.lock()) s->ease = e;
    return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
    // Ignored once the tween has started, as its starting value has been taken by then.
    if (auto s = s_.lock(); s && !s->started) s->delayLeft = std::max(0.0f, seconds);
    return *this;
}
Tweener& Tweener::SetLoops(int loops, LoopType type) {
    if (auto s = s_.lock()) {
        // Every negative count becomes -1, endless; 0 is raised to 1, so a tween runs at least
        // once.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}
Tweener& Tweener::SetUpdate(bool realTime) {
    // Chooses which of Update's two time steps drives the tween: the unscaled one when true.
    if (auto s = s_.lock()) s->realTime = realTime;
    return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
    if (auto s = s_.lock()) s->onComplete = std::move(fn);
    return *this;
}
Tweener& Tweener::OnUpdate(std::function<void()> fn) {
    if (auto s = s_.lock()) s->onUpdate = std::move(fn);
    return *this;
}
void Tweener::Kill(bool complete) {
    auto s = s_.lock();
    if (!s || s->killed) return;
    if (complete)
        s->Finish(true);
    else
        s->killed = true;
    // Has no effect when called from a callback during Update, which compacts at its own end.
    M().Compact();
}
bool Tweener::IsActive() const {
    auto s = s_.lock();
    return s && !s->killed && s->Alive();
}
int Tweener::CompletedLoops() const {
    auto s = s_.lock();
    // Gives 0 as well when the tween has ended and been erased, so the count has to be read before
    // that.
    return s ? s->done : 0;
}

namespace Tween {

Tweener DOMove(Transform& t, Vec3 to, float d) {
    return OnTransform<Vec3>(
        t, d, [&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, to);
}
namespace {
// One axis (0 x, 1 y) of the world or local position.
Tweener AxisMove(Transform& t, int axis, bool world, float to, float d) {
    auto get = [&t, world] { return world ? t.position() : t.localPosition(); };
    return OnTransform<float>(
        t, d, [get, axis] { return axis == 0 ? get().x : get().y; },
        [&t, get, axis, world](float v) {
            // Reads the whole position afresh and replaces one axis, so a tween on x and another
            // on y can run on the same transform together.
            Vec3 p = get();
            (axis == 0 ? p.x : p.y) = v;
            world ? t.SetPosition(p) : t.SetLocalPosition(p);
        },
        to);
}
}  // namespace

Tweener DOMoveX(Transform& t, float to, float d) { return AxisMove(t, 0, true, to, d); }
Tweener DOMoveY(Transform& t, float to, float d) { return AxisMove(t, 1, true, to, d); }
Tweener DOLocalMove(Transform& t, Vec3 to, float d) {
    return OnTransform<Vec3>(
        t, d, [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, to);
}
Tweener DOLocalMoveX(Transform& t, float to, float d) { return AxisMove(t, 0, false, to, d); }
Tweener DOLocalMoveY(Transform& t, float to, float d) { return AxisMove(t, 1, false, to, d); }
Tweener DOScale(Transform& t, Vec3 to, float d) {
    return OnTransform<Vec3>(
        t, d, [&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, to);
}
Tweener DOScale(Transform& t, float to, float d) { return DOScale(t, Vec3{to, to, to}, d); }
// Blends the three angles as plain numbers: from 350 to 10 the turn goes back through 180 and does
// not cross 360.
Tweener DORotate(Transform& t, Vec3 eulerTo, float d) {
    return OnTransform<Vec3>(
        t, d, [&t] { return t.eulerAngles(); }, [&t](Vec3 v) { t.SetEulerAngles(v); }, eulerTo);
}
Tweener DOAnchorPos(RectTransform& rt, Vec2 to, float d) {
    return OnComponent<Vec2>(
        rt, d, [&rt] { return rt.GetAnchoredPosition(); },
        [&rt](Vec2 v) { rt.SetAnchoredPosition(v); }, to);
}
Tweener DOFade(Graphic& g, float a, float d) {
    return OnComponent<float>(
        g, d, [&g] { return g.color.a; }, [&g](float v) { g.color.a = v; }, a);
}
Tweener DOFade(CanvasGroup& g, float a, float d) {
    return OnComponent<float>(
        g, d, [&g] { return g.alpha; }, [&g](float v) { g.alpha = v; }, a);
}
Tweener DOFade(SpriteRenderer& s, float a, float d) {
    return OnComponent<float>(
        s, d, [&s] { return s.color.a; }, [&s](float v) { s.color.a = v; }, a);
}
Tweener DOColor(Graphic& g, Color to, float d) {
    return OnComponent<Color>(
        g, d, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, to);
}
Tweener DOColor(SpriteRenderer& s, Color to, float d) {
    return OnComponent<Color>(
        s, d, [&s] { return s.color; }, [&s](Color c) { s.color = c; }, to);
}
Tweener To(std::function<float()> get, std::function<void(float)> set, float to, float d,
           const Component* owner) {
    // Without an owner the tween lives until it ends or is killed.
    static const auto unowned = std::make_shared<LifeToken>();
    // Tweens without an owner all have a null target and a null object, so killing by a null
    // target reaches every one of them.
    std::weak_ptr<LifeToken> life = owner ? owner->lifeToken() : unowned;
    return Make<float>(owner, owner ? owner->gameObject() : nullptr, life, d, std::move(get),
                       std::move(set), to);
}

namespace {
template <class Pred>
int KillWhere(Pred&& match, bool complete) {
    // Counts the tweens it ends, including any whose target is already gone; for those Finish runs
    // no callbacks.
    int n = 0;
    // A copy, because a new tween can make the list reallocate during the walk. killed is tested
    // for each entry in turn, since an earlier completion may have ended a later one.
    auto list = M().tweens;  // completions may start tweens
    for (auto& s : list)
        if (!s->killed && match(*s)) {
            ++n;
            if (complete)
                s->Finish(true);
            else
                s->killed = true;
        }
    M().Compact();
    return n;
}
}  // namespace

int Kill(const void* target, bool complete) {
    return KillWhere([target](const TweenState& s) { return s.target == target; }, complete);
}

int Kill(Transform& t, bool complete) { return Kill(static_cast<const void*>(&t), complete); }

int KillAllOf(const GameObject* obj, bool complete) {
    return KillWhere([obj](const TweenState& s) { return s.object == obj; }, complete);
}

// Ends everything without completing it: no final value is applied and no callback runs.
void KillAll() {
    for (auto& s : M().tweens) s->killed = true;
    M().Compact();
}

bool IsTweening(const void* target) {
    // A tween still waiting out its delay counts as running; one whose target is destroyed does
    // not, even if it has not been erased yet.
    for (auto& s : M().tweens)
        if (!s->killed && s->target == target && s->Alive()) return true;
    return false;
}

int ActiveCount() {
    int n = 0;
    for (auto& s : M().tweens) n += !s->killed && s->Alive();
    return n;
}

void Update(float gameDt, float realDt) {
    Manager& m = M();
    ++m.updating;
    const size_t n = m.tweens.size();  // tweens started by callbacks wait for the next frame
    for (size_t i = 0; i < n && i < m.tweens.size(); ++i) {
        // A copy of the pointer, since a callback in Step may add a tween and move the list's
        // storage.
        std::shared_ptr<TweenState> s = m.tweens[i];
        if (s->killed) continue;
        if (!s->Alive()) {
            s->killed = true;  // target destroyed: ends quietly
            continue;
        }
        s->Step(s->realTime ? realDt : gameDt);
    }
    // The count has to drop before Compact, which otherwise leaves the list alone.
    --m.updating;
    m.Compact();
}

}  // namespace Tween

}  // namespace Engine
