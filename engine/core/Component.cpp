/*
 * Links components to the World, which runs their tasks and enable changes, and keeps the registry
 * that finds component types by name. BR_REGISTER_COMPONENT fills the registry during static
 * initialisation, and Find later looks up a full name first and a short name second.
 */
#include "engine/core/Component.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// The token is shared, so those still holding it can see that the component is gone.
Component::~Component() { token_->alive = false; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already changed when the World is told; without an owner only the flag changes.
    if (owner_) World::Get().OnEnabledChanged(this);
}

TaskHandle Component::StartCoroutine(Task task) {
    return World::Get().StartTask(this, std::move(task));
}
void Component::StopCoroutine(TaskHandle h) { World::Get().StopTask(h); }
void Component::StopAllCoroutines() { World::Get().StopTasksOf(this); }

namespace Registry {
namespace {
struct Types {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    // Short name to every full name that has it.
    std::map<std::string, std::vector<const ComponentType*>, std::less<>> byShortName;
};
// A function-local static, because registrations run from static initialisers of several source
// files, whose relative order is not fixed.
Types& All() {
    static Types types;
    return types;
}
}  // namespace

const ComponentType& Register(ComponentType type) {
    auto& types = All();
    auto it = types.byName.find(type.name);
    if (it != types.byName.end()) {
        Log::Error("component type registered twice: " + type.name);
        return *it->second;
    }
    auto name = type.name;
    auto& slot = types.byName[name];
    slot = std::make_unique<ComponentType>(std::move(type));
    // A type without a namespace is found by its full name alone, so "Foo" beats "Game::Foo" when
    // "Foo" is looked up.
    if (slot->shortName != slot->name) types.byShortName[slot->shortName].push_back(slot.get());
    return *slot;
}

const ComponentType* Find(std::string_view name, std::string* error) {
    auto& types = All();
    if (auto it = types.byName.find(name); it != types.byName.end()) return it->second.get();
    auto it = types.byShortName.find(name);
    if (it != types.byShortName.end() && it->second.size() == 1) return it->second.front();
    if (error) {
        if (it == types.byShortName.end()) {
            *error = "unknown component type \"" + std::string(name) + "\"";
        } else {
            *error = "component type \"" + std::string(name) + "\" is ambiguous: it may be";
            // Two candidates read "it may be A::Foo or B::Foo".
            for (size_t i = 0; i < it->second.size(); ++i)
                *error += (i ? " or " : " ") + it->second[i]->name;
            *error += "; name it in full";
        }
    }
    return nullptr;
}
}  // namespace Registry

}  // namespace Engine
