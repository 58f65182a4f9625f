#pragma once
// Linear timed changes of scene objects in game time: fade or recolour a sprite or a
// tile map, scale or move an object. Each change is a task that writes its value once
// per frame and the exact destination at the end, then calls its completion. StopAnim
// freezes everything at game over; StartAnim lets changes run again.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Bontu::Utilities {

class ObjectAnimator : public Engine::Component {
    BR_COMPONENT(ObjectAnimator, Engine::Component)
public:
    using Callback = std::function<void()>;
    // How a change reads and writes a colour of its target.
    struct ColorAccess {
        std::weak_ptr<Engine::LifeToken> alive;
        std::function<Engine::Color()> get;
        std::function<void(Engine::Color)> set;
        bool valid() const { return get && set && !alive.expired() && alive.lock()->alive; }
    };

    ObjectAnimator() = default;
    ObjectAnimator(const ObjectAnimator& o) : Component(o) {}

    static ObjectAnimator& instance();
    static ObjectAnimator* Existing();
    static inline bool stopped = false;

    // Colour of any component with a `color` field, or color()/SetColor(c) operations
    // (sprite renderers, tile maps).
    template <class T>
    static ColorAccess AccessColor(T* target);

    template <class Sprite>
    Engine::TaskHandle SetAlpha(Sprite* sprite, float alpha, float time, Callback onComplete = {}) {
        return StartCoroutine(AlphaAsync(AccessColor(sprite), alpha, time, std::move(onComplete)));
    }
    template <class Sprite>
    Engine::Task SetAlphaAsync(Sprite* sprite, float alpha, float time, Callback onComplete = {}) {
        return AlphaAsync(AccessColor(sprite), alpha, time, std::move(onComplete));
    }
    template <class Sprite>
    Engine::TaskHandle SetColorSprite(Sprite* sprite, Engine::Color color, float time,
                                      Callback onComplete = {}) {
        return StartCoroutine(ColorAsync(AccessColor(sprite), color, time, std::move(onComplete)));
    }
    template <class Sprite>
    Engine::Task SetColorSpriteAsync(Sprite* sprite, Engine::Color color, float time,
                                     Callback onComplete = {}) {
        return ColorAsync(AccessColor(sprite), color, time, std::move(onComplete));
    }
    // The tile map component of `obj` (type given by the caller); none when obj is null.
    template <class Tilemap>
    Engine::TaskHandle SetColorTileMap(Engine::GameObject* obj, Engine::Color color, float time,
                                       Callback onComplete = {}) {
        Tilemap* map = obj ? obj->GetComponent<Tilemap>() : nullptr;
        return StartCoroutine(ColorAsync(AccessColor(map), color, time, std::move(onComplete)));
    }
    template <class Tilemap>
    Engine::Task SetColorTilemapAsync(Tilemap* tilemap, Engine::Color color, float time,
                                      Callback onComplete = {}) {
        return ColorAsync(AccessColor(tilemap), color, time, std::move(onComplete));
    }

    Engine::TaskHandle SetScale(Engine::Transform* transform, Engine::Vec3 scale, float time,
                                Callback onComplete = {});
    Engine::Task SetScaleAsync(Engine::Transform* transform, Engine::Vec3 scale, float time,
                               Callback onComplete = {});
    Engine::TaskHandle SetMoveLocal(Engine::Transform* transform, Engine::Vec3 dest, float time,
                                    Callback onComplete = {});
    // `distance` is the destination local position.
    Engine::Task SetLocalMovementAsync(Engine::Transform* transform, Engine::Vec3 distance,
                                       float time, Callback onComplete = {});
    Engine::TaskHandle SetMoveLocalX(Engine::Transform* transform, float x, float time,
                                     Callback onComplete = {});

    // The colour changes behind the typed operations above.
    Engine::Task AlphaAsync(ColorAccess target, float alpha, float time, Callback onComplete);
    Engine::Task ColorAsync(ColorAccess target, Engine::Color color, float time,
                            Callback onComplete);

    // Stops every change running on the animator where it stands (no callbacks).
    static void StopAnim();
    static void StartAnim();

    void Awake() override;
    void OnDestroy() override;

private:
    enum class Channel { Scale, LocalPosition };
    Engine::Task VectorAsync(Engine::Transform* transform, Channel channel, Engine::Vec3 dest,
                             float time, Callback onComplete);
    bool duplicate_ = false;
};

template <class T>
ObjectAnimator::ColorAccess ObjectAnimator::AccessColor(T* target) {
    ColorAccess a;
    if (!target) return a;
    a.alive = target->lifeToken();
    if constexpr (requires { target->color = Engine::Color{}; }) {
        a.get = [target] { return static_cast<Engine::Color>(target->color); };
        a.set = [target](Engine::Color c) { target->color = c; };
    } else {
        a.get = [target] { return target->color(); };
        a.set = [target](Engine::Color c) { target->SetColor(c); };
    }
    return a;
}

}  // namespace Bontu::Utilities
