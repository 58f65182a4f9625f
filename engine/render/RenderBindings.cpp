// What animation clips can drive on the engine's own drawing components, and the
// events every animated object understands.
#include "engine/core/World.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/Animator.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace Engine {

namespace {
// Registers one setter per channel under names such as "SpriteRenderer.color.a", so a clip can
// fade alpha without touching the other three. The index is captured by value because the setters
// outlive the loop.
template <class T>
void ColorChannels(const std::string& type) {
    const char* names[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
        AnimationBindings::RegisterComponentFloat<T>(
            type + ".color." + names[i], [i](T& c, float v) {
                float* ch[4] = {&c.color.r, &c.color.g, &c.color.b, &c.color.a};
                *ch[i] = v;
            });
}

// Removes the whole game object, not just its Animator.
void DestroySelf(Animator& a) { Destroy(a.gameObject()); }

// The flag exists so that its initialiser runs the registrations during static initialisation,
// with no explicit call needed.
const bool registered = [] {
    ColorChannels<SpriteRenderer>("SpriteRenderer");
    ColorChannels<TextMesh>("TextMesh");
    ColorChannels<SkeletonAnimation>("SkeletonAnimation");
    // Curves carry floats, so on and off are split at 0.5; exactly 0.5 counts as off.
    AnimationBindings::RegisterComponentFloat<SpriteRenderer>(
        "SpriteRenderer.enabled", [](SpriteRenderer& c, float v) { c.SetEnabled(v > 0.5f); });
    AnimationBindings::RegisterComponentFloat<SkeletonAnimation>(
        "SkeletonAnimation.alpha", [](SkeletonAnimation& c, float v) { c.SetAlpha(v); });
    AnimationBindings::RegisterString("SpriteRenderer.sprite",
                                      [](GameObject& o, const std::string& path) {
                                          // An object without the component is skipped, and a path
                                          // equal to the current one doesn't set the sprite again.
                                          if (auto* r = o.GetComponent<SpriteRenderer>())
                                              if (r->sprite.path != path) r->SetSprite(path);
                                      });
    AnimationBindings::RegisterString("TextMesh.text", [](GameObject& o, const std::string& t) {
        if (auto* r = o.GetComponent<TextMesh>()) r->text = t;
    });
    // Any animated object can remove itself at the end of its clip.
    AnimationEvents::Register("DestroySelf", [](Component& c, const AnimationEventArgs&) {
        // Returns true only when the component is an Animator; otherwise nothing is destroyed.
        auto* a = dynamic_cast<Animator*>(&c);
        if (a) DestroySelf(*a);
        return a != nullptr;
    });
    return true;
}();
}  // namespace

}  // namespace Engine
