/*
 * Drives the live eases once a frame. Add and remove calls notify the listeners and fill queues;
 * Step applies the removals, then the adds, then advances each active ease and calls its
 * UpdateStep, whose callbacks may queue more work for the next frame. Static calls that touch the
 * table or queues go through Instance, which creates the manager if there is none. The table is
 * ordered by id, so older eases step first.
 */
#include "game/easing/EasingManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

BR_REGISTER_COMPONENT(Bontu::Easing::EasingManager)

namespace Bontu::Easing {

namespace {
Engine::Ref<EasingManager>& Current() {
    static Engine::Ref<EasingManager> s_instance;
    return s_instance;
}
}  // namespace

EasingManager* EasingManager::Existing() { return Current().get(); }

EasingManager& EasingManager::Instance() {
    if (auto* m = Current().get()) return *m;
    auto* obj = Engine::World::Get().CreateObject("Easing Manager");
    auto* m = obj->AddComponent<EasingManager>();
    // Awake has registered it unless the object was created inactive.
    Current() = m;
    Engine::World::Get().DontDestroyOnLoad(obj);
    return *m;
}

void EasingManager::Awake() {
    if (auto* other = Current().get(); other && other != this) {
        // Marks this one so that its OnDestroy leaves the first manager registered.
        duplicate_ = true;
        Engine::Destroy(gameObject());
        return;
    }
    Current() = this;
    gameObject()->SetParent(nullptr);
    Engine::World::Get().DontDestroyOnLoad(gameObject());
}

void EasingManager::OnDestroy() {
    // Lets the next Instance() call build a new manager, which starts with an empty table.
    if (!duplicate_ && Current().get() == this) Current().Clear();
}

void EasingManager::AddEaseObject(const std::shared_ptr<EaseObject>& easeObject) {
    if (!easeObject) return;
    auto& m = Instance();
    int64_t id = easeObject->ID();
    for (auto& cb : m.OnEaseObjectAdd)
        if (cb) cb(id);
    // HasEaseObject stays false for this id until the next Step moves the ease into the table.
    m._easeObjectsToAdd.push_back(easeObject);
}

void EasingManager::RemoveEaseObject(const EaseObject& easeObject) {
    RemoveEaseObject(easeObject.ID());
}

// Takes the id without a check and tells the listeners each time, repeats included;
// TryRemoveEaseObject tests the table first.
void EasingManager::RemoveEaseObject(int64_t id) {
    auto& m = Instance();
    for (auto& cb : m.OnEaseObjectRemove)
        if (cb) cb(id);
    m._easeObjectsToRemove.push_back(id);
}

bool EasingManager::HasEaseObject(int64_t id) { return Instance()._easeObjects.count(id) > 0; }

std::shared_ptr<EaseObject> EasingManager::GetEaseObject(int64_t id) {
    auto& table = Instance()._easeObjects;
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

bool EasingManager::TryGetEaseObject(int64_t id, std::shared_ptr<EaseObject>& out) {
    out = GetEaseObject(id);
    return out != nullptr;
}

bool EasingManager::TryRemoveEaseObject(int64_t id) {
    if (!HasEaseObject(id)) return false;
    RemoveEaseObject(id);
    return true;
}

bool EasingManager::TryRemoveEaseObject(std::optional<int64_t> id) {
    return id ? TryRemoveEaseObject(*id) : false;
}

std::vector<EaseState> EasingManager::Save() {
    auto& m = Instance();
    std::vector<EaseState> states;
    // Finished eases stay in the table until the next Step, so ids queued for removal are left
    // out. Eases still waiting in the add queue are not part of the result.
    for (auto& [id, ease] : m._easeObjects)
        if (std::find(m._easeObjectsToRemove.begin(), m._easeObjectsToRemove.end(), id) ==
            m._easeObjectsToRemove.end())
            states.emplace_back(*ease);
    return states;
}

// The states come back as new eases with new ids, live from the next Step. Must not run inside
// Step, which walks the table cleared here.
void EasingManager::Load(const std::vector<EaseState>& states) {
    Instance()._easeObjects.clear();
    for (const auto& state : states) EaseObject::Create(state);
}

void EasingManager::Update() {
    // A failing completion ends this frame's visit; the rest step again next frame.
    try {
        Step(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ease completion failed: ") + e.what());
    } catch (...) {
        Engine::Log::Error("ease completion failed");
    }
}

void EasingManager::Step(float scaledDt, float unscaledDt) {
    // Removals go before the visit, so an ease that ended last frame is not stepped again. Erasing
    // an absent or repeated id does nothing.
    while (!_easeObjectsToRemove.empty()) {
        _easeObjects.erase(_easeObjectsToRemove.front());
        _easeObjectsToRemove.pop_front();
    }
    while (!_easeObjectsToAdd.empty()) {
        auto ease = std::move(_easeObjectsToAdd.front());
        _easeObjectsToAdd.pop_front();
        _easeObjects[ease->ID()] = std::move(ease);
    }
    // Callbacks only touch the queues, so the table is stable during the visit; each
    // object is held while it steps in case a callback drops the creator's reference.
    for (auto& [id, ease] : _easeObjects) {
        std::shared_ptr<EaseObject> e = ease;
        if (!e->Active) continue;
        float dt = e->Unscaled ? unscaledDt : scaledDt;
        float t = e->Reverse ? e->_time - dt : e->_time + dt;
        // Cut to the range so that UpdateStep sees the end exactly: 0.9 + 0.2 with a TargetTime of
        // 1 becomes 1.
        e->_time = t < 0 ? 0 : (e->TargetTime < t ? e->TargetTime : t);
        e->UpdateStep();
    }
}

}  // namespace Bontu::Easing
