#pragma once
// The per-frame driver of the easing engine: the table of live ease objects and the
// queues that keep adds and removes out of the table while it is visited. Created on
// first use on its own persistent scene object "Easing Manager".
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/easing/EaseObject.h"

namespace Bontu::Easing {

class EasingManager : public Engine::Component {
    BR_COMPONENT(EasingManager, Engine::Component)
public:
    EasingManager() = default;
    EasingManager(const EasingManager& o) : Component(o) {}

    static EasingManager& Instance();
    // The manager if one exists, without creating it.
    static EasingManager* Existing();

    std::vector<std::function<void(int64_t)>> OnEaseObjectAdd;
    std::vector<std::function<void(int64_t)>> OnEaseObjectRemove;

    static void AddEaseObject(const std::shared_ptr<EaseObject>& easeObject);
    static void RemoveEaseObject(const EaseObject& easeObject);
    static void RemoveEaseObject(int64_t id);
    static bool HasEaseObject(int64_t id);
    // The table's object; null for an id that is not in the table.
    static std::shared_ptr<EaseObject> GetEaseObject(int64_t id);
    static bool TryGetEaseObject(int64_t id, std::shared_ptr<EaseObject>& out);
    static bool TryRemoveEaseObject(int64_t id);
    static bool TryRemoveEaseObject(std::optional<int64_t> id);
    static std::vector<EaseState> Save();
    static void Load(const std::vector<EaseState>& states);

    // One frame update with the given frame times (Update passes the engine's).
    void Step(float scaledDt, float unscaledDt);
    size_t liveCount() const { return _easeObjects.size(); }
    size_t pendingAdds() const { return _easeObjectsToAdd.size(); }
    size_t pendingRemoves() const { return _easeObjectsToRemove.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::map<int64_t, std::shared_ptr<EaseObject>> _easeObjects;
    std::deque<int64_t> _easeObjectsToRemove;
    std::deque<std::shared_ptr<EaseObject>> _easeObjectsToAdd;
    bool duplicate_ = false;
};

}  // namespace Bontu::Easing
