/*
 * Keeps the process-wide tables that link names in animation data to code: handlers for events,
 * setters for animated floats and strings. Registration fills them, and the animator looks names
 * up while clips play.
 */
#include "engine/render/AnimationEvents.h"

#include <unordered_map>
#include <vector>

namespace Engine {

namespace {
// A local static, because registrations run from static initialisers in other source files, before
// a plain global here need exist.
std::unordered_map<std::string, std::vector<AnimationEvents::Handler>>& Handlers() {
    static std::unordered_map<std::string, std::vector<AnimationEvents::Handler>> h;
    return h;
}
std::unordered_map<std::string, AnimationBindings::FloatSetter>& Floats() {
    static std::unordered_map<std::string, AnimationBindings::FloatSetter> m;
    return m;
}
std::unordered_map<std::string, AnimationBindings::StringSetter>& Strings() {
    static std::unordered_map<std::string, AnimationBindings::StringSetter> m;
    return m;
}
}  // namespace

void AnimationEvents::Register(const std::string& function, Handler handler) {
    Handlers()[function].push_back(std::move(handler));
}

int AnimationEvents::Invoke(GameObject& obj, const std::string& function,
                            const AnimationEventArgs& args) {
    auto it = Handlers().find(function);
    if (it == Handlers().end()) return 0;
    // Copy: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : obj.components()) comps.push_back(c.get());
    int called = 0;
    auto token = obj.lifeToken();
    // At most one handler counts per component: the first that returns true ends the inner loop.
    // The token is tested after each component, since a handler may destroy the object and with it
    // the remaining pointers.
    for (Component* c : comps) {
        for (auto& h : it->second)
            if (h(*c, args)) {
                ++called;
                break;
            }
        if (!token->alive) break;
    }
    return called;
}

void AnimationBindings::RegisterFloat(const std::string& property, FloatSetter setter) {
    // A second registration of a property replaces the first, whereas event handlers add up.
    Floats()[property] = std::move(setter);
}
void AnimationBindings::RegisterString(const std::string& property, StringSetter setter) {
    Strings()[property] = std::move(setter);
}
// Null means unknown. The pointer refers to the table's own entry.
const AnimationBindings::FloatSetter* AnimationBindings::FindFloat(const std::string& property) {
    auto it = Floats().find(property);
    return it == Floats().end() ? nullptr : &it->second;
}
const AnimationBindings::StringSetter* AnimationBindings::FindString(const std::string& property) {
    auto it = Strings().find(property);
    return it == Strings().end() ? nullptr : &it->second;
}

}  // namespace Engine
