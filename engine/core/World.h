#pragma once
// The running game: the object store, the current scene, the frame loop with its
// phases, destroys, scene loads and the task scheduler.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

class Template;

// The modules whose systems take part in the frame. Which module's hook runs in which
// phase, and in what order within the phase, is declared once: World.cpp's phase table.
enum class FrameModule {
    Input,
    Audio,
    Physics,
    Interface,
    Tween,
    Render,
    Recorder,  // the executable's record of the run (the play trace)
    Services,  // online-service completions and what the simulated ads draw
};

// The phases of the frame in which systems are called, in the order they come.
enum class FramePhase {
    BeginFrame,
    BeginFixedStep,  // as each fixed step begins
    BeforePhysics,   // in each fixed step
    PhysicsStep,
    AfterPhysics,
    Update,
    LateUpdate,
    Render,
    EndFrame
};

// An engine module that takes part in the frame (physics, rendering, audio, input).
// A hook runs only in the phases the phase table lists for the system's module.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    // As each fixed step begins, before anything runs in it (input due by the step).
    virtual void BeginFixedStep() {}
    virtual void BeforePhysics() {}
    virtual void PhysicsStep(float) {}
    virtual void AfterPhysics() {}
    // Before the components' updates (interface events) and after their late updates
    // (tweens), so both land in the frame that is drawn.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

class World {
public:
    static World& Get();
    World();
    ~World();

    // Objects. New objects are active roots unless given a parent.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* obj, float delaySeconds = 0);
    void Destroy(Component* c, float delaySeconds = 0);
    // Destroys now, without waiting for the destroy point (tests and shutdown).
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* Find(std::string_view name) const;  // active objects only
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t objectCount() const { return objects_.size(); }

    // Scenes: "Scenes/<name>" templates. The load happens at the end of the frame.
    void LoadScene(const std::string& name);
    // Loads at once (start-up and tests); false and a message when the scene is bad.
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    using SceneLoadedHandler = std::function<void(const std::string&)>;
    int AddSceneLoadedHandler(SceneLoadedHandler h);
    void RemoveSceneLoadedHandler(int id);

    // The frame. realDt is the real time since the last frame.
    void Frame(double realDt);
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool pause);
    // Systems of one module run in the order they were added. A system that overrides
    // a hook the phase table does not run for its module is refused with an error.
    template <class T>
    void AddSystem(T* s, FrameModule module) {
        AddSystem(static_cast<System*>(s), module, OverriddenPhases<T>());
    }
    void RemoveSystem(System* s);

    // Tasks.
    TaskHandle StartTask(Component* owner, Task task);
    void StopTask(TaskHandle h);
    void StopTasksOf(Component* owner);
    size_t taskCount() const { return tasks_.size(); }

    // Clears every object and task (between tests).
    void Reset();

    // Lifecycle plumbing used by GameObject, Component and template instantiation.
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* obj, bool wasActive);
    void OnEnabledChanged(Component* c);
    void BeginBuild() { ++building_; }
    void EndBuild(const std::vector<GameObject*>& roots);

private:
    friend class GameObject;
    struct DelayedDestroy {
        double at;
        std::weak_ptr<LifeToken> token;
        GameObject* obj;
        Component* comp;
    };
    void Activate(GameObject* obj);
    void Deactivate(GameObject* obj);
    void AwakeAndEnable(Component* c);
    void DisableComponent(Component* c);
    void RunPendingStarts();
    void RunPhase(std::vector<Component*>& list, void (Component::*fn)());
    void ResumeTasks(WaitKind kind);
    void RunSystems(FramePhase phase);
    void AddSystem(System* s, FrameModule module, uint32_t overriddenPhases);
    // One bit per FramePhase whose hook T declares itself.
    template <class T>
    static constexpr uint32_t OverriddenPhases() {
        auto bit = [](bool overridden, FramePhase p) {
            return overridden ? 1u << static_cast<int>(p) : 0u;
        };
        return bit(!std::is_same_v<decltype(&T::BeginFrame), decltype(&System::BeginFrame)>,
                   FramePhase::BeginFrame) |
               bit(!std::is_same_v<decltype(&T::BeginFixedStep), decltype(&System::BeginFixedStep)>,
                   FramePhase::BeginFixedStep) |
               bit(!std::is_same_v<decltype(&T::BeforePhysics), decltype(&System::BeforePhysics)>,
                   FramePhase::BeforePhysics) |
               bit(!std::is_same_v<decltype(&T::PhysicsStep), decltype(&System::PhysicsStep)>,
                   FramePhase::PhysicsStep) |
               bit(!std::is_same_v<decltype(&T::AfterPhysics), decltype(&System::AfterPhysics)>,
                   FramePhase::AfterPhysics) |
               bit(!std::is_same_v<decltype(&T::Update), decltype(&System::Update)>,
                   FramePhase::Update) |
               bit(!std::is_same_v<decltype(&T::LateUpdate), decltype(&System::LateUpdate)>,
                   FramePhase::LateUpdate) |
               bit(!std::is_same_v<decltype(&T::Render), decltype(&System::Render)>,
                   FramePhase::Render) |
               bit(!std::is_same_v<decltype(&T::EndFrame), decltype(&System::EndFrame)>,
                   FramePhase::EndFrame);
    }
    void ProcessDestroys();
    void MarkDestroy(GameObject* obj);
    void FinishDestroy(GameObject* obj);
    void ResolveDelayed();
    void PerformSceneLoad();
    void Compact();
    void RemoveRoot(GameObject* obj);
    void AddRoot(GameObject* obj);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> fixedList_, updateList_, lateList_, allComponents_;
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    struct SystemEntry {
        System* system;
        FrameModule module;
    };
    std::vector<SystemEntry> systems_;
    std::vector<std::unique_ptr<TaskState>> tasks_;
    std::unordered_map<int, SceneLoadedHandler> sceneHandlers_;
    int nextHandlerId_ = 1;
    std::string sceneName_;
    std::string pendingScene_;
    bool listsDirty_ = false;
    int building_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t nextTaskId_ = 1;
    double accumulator_ = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto* r : roots_)
        if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto* r : roots_)
        for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Shorthands for game code.
inline void Destroy(GameObject* o, float delay = 0) { World::Get().Destroy(o, delay); }
inline void Destroy(Component* c, float delay = 0) { World::Get().Destroy(c, delay); }

}  // namespace Engine
