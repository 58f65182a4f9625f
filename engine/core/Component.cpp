#include "engine/core/Component.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() { token_->alive = false; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) World::Get().OnEnabledChanged(this);
}

TaskHandle Component::StartCoroutine(Task task) {
    return World::Get().StartTask(this, std::move(task));
}
void Component::StopCoroutine(TaskHandle h) { World::Get().StopTask(h); }
void Component::StopAllCoroutines() { World::Get().StopTasksOf(this); }

namespace Registry {
namespace {
std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
    return types;
}
}  // namespace

const ComponentType& Register(ComponentType type) {
    auto& types = Types();
    auto it = types.find(type.name);
    if (it != types.end()) {
        Log::Error("component type registered twice: " + type.name);
        return *it->second;
    }
    auto name = type.name;
    auto& slot = types[name];
    slot = std::make_unique<ComponentType>(std::move(type));
    return *slot;
}

const ComponentType* Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}
}  // namespace Registry

}  // namespace Engine
