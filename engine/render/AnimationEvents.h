#pragma once
// Named operations that animation clips call on the components of their object
// ("OnFadeInCompleted", "DestroySelf"), and the properties clips can animate beyond
// the transform and the active flag ("SpriteRenderer.color.a", "SpriteRenderer.sprite").
// Modules register what their components expose, once, at start-up:
//     BR_ANIMATION_EVENT(Bontu::Utilities::ChangeScene, OnFadeInCompleted)
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

struct AnimationEventArgs {
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

namespace AnimationEvents {
// Returns false when the component is not of the handler's type.
using Handler = std::function<bool(Component&, const AnimationEventArgs&)>;
void Register(const std::string& function, Handler handler);
// Calls `function` on every component of `obj` that has it; the number called.
int Invoke(GameObject& obj, const std::string& function, const AnimationEventArgs& args);

template <class T>
bool RegisterMethod(const std::string& function, void (T::*method)()) {
    Register(function, [method](Component& c, const AnimationEventArgs&) {
        auto* t = dynamic_cast<T*>(&c);
        if (t) (t->*method)();
        return t != nullptr;
    });
    return true;
}
template <class T>
bool RegisterMethod(const std::string& function, void (T::*method)(const AnimationEventArgs&)) {
    Register(function, [method](Component& c, const AnimationEventArgs& a) {
        auto* t = dynamic_cast<T*>(&c);
        if (t) (t->*method)(a);
        return t != nullptr;
    });
    return true;
}
}  // namespace AnimationEvents

namespace AnimationBindings {
using FloatSetter = std::function<void(GameObject&, float)>;
using StringSetter = std::function<void(GameObject&, const std::string&)>;
void RegisterFloat(const std::string& property, FloatSetter setter);
void RegisterString(const std::string& property, StringSetter setter);
const FloatSetter* FindFloat(const std::string& property);
const StringSetter* FindString(const std::string& property);
// Sets a float of the first component of type T on the object.
template <class T, class F>
void RegisterComponentFloat(const std::string& property, F setter) {
    RegisterFloat(property, [setter](GameObject& o, float v) {
        if (auto* c = o.GetComponent<T>()) setter(*c, v);
    });
}
}  // namespace AnimationBindings

}  // namespace Engine

// In one source file: exposes Class::Method to animation events under its own name.
#define BR_ANIMATION_EVENT(Class, Method)                                          \
    namespace {                                                                    \
    [[maybe_unused]] const bool BR_CAT(br_anim_event_, __LINE__) =                 \
        ::Engine::AnimationEvents::RegisterMethod<Class>(#Method, &Class::Method); \
    }
