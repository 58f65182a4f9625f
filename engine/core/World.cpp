/*
 * Owns the game objects, calls the component callbacks, resumes coroutine tasks and runs the
 * frame. Frame advances the clock, runs as many fixed steps as are due, then the updates, late
 * updates, drawing and end-of-frame work, with systems hooked in through a phase table. Destroy
 * only marks and queues; ProcessDestroys, called at set points of the frame, sends the last
 * callbacks, clears the life tokens and has Compact free the memory. A scene asked for with
 * LoadScene is loaded after the frame's last phase.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
Time::detail::Clock& C() { return Time::detail::clock(); }

template <class F>
void ForSubtree(GameObject* o, F&& f) {
    // The parent comes before its children, and the child list is read only afterwards, so
    // children that f adds to o are visited too.
    f(o);
    // Copy: handlers may change the hierarchy.
    auto kids = o->children();
    for (auto* k : kids) ForSubtree(k, f);
}
}  // namespace

World& World::Get() {
    static World world;
    return world;
}

World::World() = default;
// Objects still alive at process exit are left to the operating system: their
// components may refer to registries that static destruction already took down.
World::~World() {
    for (auto& o : objects_) (void)o.release();
    // Emptying the handle does not destroy the coroutine, so the locals of unfinished tasks are
    // not torn down here.
    for (auto& t : tasks_) t->root = {};
}

// The object belongs to objects_; the parent's child list and roots_ hold plain pointers to it. It
// sits on the heap, so its address survives growth of objects_.
GameObject* World::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->RefreshActive(parent->activeInHierarchy_);
    } else {
        roots_.push_back(o);
        o->RefreshActive(true);
    }
    return o;
}

void World::AddRoot(GameObject* o) { roots_.push_back(o); }
void World::RemoveRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

// Searches depth first in root order and skips inactive objects; returns null when no active
// object has the name.
GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto* r : roots_) {
        ForSubtree(r, [&](GameObject* o) {
            if (!found && o->activeInHierarchy() && o->name == name) found = o;
        });
        if (found) break;
    }
    return found;
}

void World::DontDestroyOnLoad(GameObject* obj) {
    // The flag goes on the root because LoadSceneNow looks at roots only, so the whole tree around
    // obj is kept.
    if (obj) obj->root()->keepOnLoad_ = true;
}

// ---- lifecycle -------------------------------------------------------------

void World::OnComponentAdded(Component* c) {
    c->type_ = &c->Type();
    c->order_ = nextOrder_++;
    allComponents_.push_back(c);
    if (c->type_->hasFixedUpdate) fixedList_.push_back(c);
    if (c->type_->hasUpdate) updateList_.push_back(c);
    if (c->type_->hasLateUpdate) lateList_.push_back(c);
    // During a build the component is only registered; EndBuild wakes it once the whole tree
    // exists.
    if (building_ == 0 && c->owner_->activeInHierarchy()) AwakeAndEnable(c);
}

void World::AwakeAndEnable(Component* c) {
    if (c->destroyRequested_ && c->awoken_) return;
    if (!c->awoken_) {
        // Each flag is set before its callback, so a call that comes back here from inside Awake
        // or OnEnable does not repeat it.
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may itself have disabled the component or deactivated its object.
    if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            // Start is not called here but queued, so it runs at the next RunPendingStarts, after
            // the Awake and OnEnable of objects made together.
            pendingStarts_.push_back(c);
        }
    }
}

void World::DisableComponent(Component* c) {
    // Pairs the callbacks: a component that had no OnEnable gets no OnDisable, and a second call
    // does nothing.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void World::Activate(GameObject* obj) {
    ForSubtree(obj, [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        // The count is taken first because a component added by a handler goes through
        // OnComponentAdded instead; the second test covers a list that has become shorter.
        auto comps = o->components_.size();
        for (size_t i = 0; i < comps && i < o->components_.size(); ++i)
            AwakeAndEnable(o->components_[i].get());
    });
}

void World::Deactivate(GameObject* obj) {
    ForSubtree(obj, [&](GameObject* o) {
        if (o->activeInHierarchy()) return;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            StopTasksOf(c);
            DisableComponent(c);
        }
    });
}

void World::OnActiveChanged(GameObject* obj, bool wasActive) {
    if (building_ > 0) return;
    if (!wasActive && obj->activeInHierarchy())
        Activate(obj);
    else if (wasActive && !obj->activeInHierarchy())
        Deactivate(obj);
}

// Disabling a component leaves its tasks running. ResumeTasks looks at whether the object is
// active, not at this flag.
void World::OnEnabledChanged(Component* c) {
    if (building_ > 0) return;
    if (c->enabled_)
        AwakeAndEnable(c);
    else
        DisableComponent(c);
}

void World::EndBuild(const std::vector<GameObject*>& roots) {
    // Builds can nest: with a count of 2 the inner call brings it to 1 and returns without waking
    // anything, and the outer call brings it to 0 and wakes the roots it was given.
    if (--building_ > 0) return;
    for (auto* r : roots)
        if (r && r->lifeToken()->alive && r->activeInHierarchy()) Activate(r);
}

void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        // Taking the batch out lets Start queue further components safely in pendingStarts_; the
        // outer loop then runs those in the same call.
        batch.swap(pendingStarts_);
        for (auto* c : batch) {
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || c->destroyRequested_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunPhase(std::vector<Component*>& list, void (Component::*fn)()) {
    // Components added during the phase lie beyond n and wait for its next run. The started_ test
    // below keeps update callbacks from coming before Start.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy()) (c->*fn)();
    }
}

// ---- destroy ---------------------------------------------------------------

void World::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // The delay counts on the game clock, so it stands still at time scale 0. Destroy(obj, 2)
        // at time 10 falls due at the first ProcessDestroys that reads 12 or more.
        delayed_.push_back({Time::time() + delay, obj->lifeToken(), obj, nullptr});
        return;
    }
    MarkDestroy(obj);
}

void World::Destroy(Component* c, float delay) {
    if (!c) return;
    if (delay > 0) {
        delayed_.push_back({Time::time() + delay, c->lifeToken(), nullptr, c});
        return;
    }
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::MarkDestroy(GameObject* obj) {
    if (obj->destroyRequested_) return;
    // The whole subtree is flagged but only its top is queued, so a later Destroy of a child is
    // ignored: it goes with the top.
    ForSubtree(obj, [](GameObject* o) { o->destroyRequested_ = true; });
    destroyQueue_.push_back(obj);
}

void World::ResolveDelayed() {
    double now = Time::time();
    for (size_t i = 0; i < delayed_.size();) {
        auto& d = delayed_[i];
        // The entry's plain pointer may outlive its target, so the token is checked before the
        // pointer is used.
        auto tok = d.token.lock();
        if (!tok || !tok->alive) {
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            continue;
        }
        if (d.at <= now) {
            // Copied because the erase invalidates d. The index stays put after an erase, since
            // the next entry has moved into this place.
            auto entry = d;
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            if (entry.obj)
                MarkDestroy(entry.obj);
            else
                Destroy(entry.comp, 0);
            continue;
        }
        ++i;
    }
}

void World::FinishDestroy(GameObject* obj) {
    if (!obj->lifeToken()->alive) return;
    std::vector<GameObject*> subtree;
    ForSubtree(obj, [&](GameObject* o) { subtree.push_back(o); });
    // Two passes: every component in the subtree is disabled before the first OnDestroy runs.
    for (auto* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            StopTasksOf(c);
            DisableComponent(c);
        }
    for (auto* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyRequested_ = true;
            // Clearing awoken_ first makes OnDestroy run once, and a component that never had
            // Awake gets no OnDestroy.
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    // Detached only after the callbacks, so the handlers still find the object under its parent.
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
        obj->parent_ = nullptr;
        obj->transform_.Restamp();
    } else {
        RemoveRoot(obj);
    }
    // From here the subtree counts as dead to token holders, though its memory stays until
    // Compact.
    for (auto* o : subtree) {
        o->token_->alive = false;
        for (auto& c : o->components_) c->token_->alive = false;
    }
    listsDirty_ = true;
}

void World::ProcessDestroys() {
    ResolveDelayed();
    // OnDestroy may ask for more destruction, so the queues are drained until both are empty. If
    // destroying A calls Destroy(B) without a delay, B goes in the next round of this same call.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (auto* c : comps) {
            // Skips a component that has already gone, for example with its object in an earlier
            // round.
            if (!c->token_->alive) continue;
            StopTasksOf(c);
            DisableComponent(c);
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            c->token_->alive = false;
            listsDirty_ = true;
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (auto* o : objs) FinishDestroy(o);
    }
    if (listsDirty_) Compact();
}

void World::Compact() {
    listsDirty_ = false;
    auto dead = [](Component* c) { return !c || !c->token_->alive; };
    // The plain-pointer lists are purged first because the test reads the component's token, which
    // must still exist. Only then are components freed, and after them the objects.
    for (auto* list : {&fixedList_, &updateList_, &lateList_, &allComponents_, &pendingStarts_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    for (auto& o : objects_) {
        // A dead object's components are freed along with it below.
        if (!o->token_->alive) continue;
        auto& cs = o->components_;
        cs.erase(
            std::remove_if(cs.begin(), cs.end(),
                           [](const std::unique_ptr<Component>& c) { return !c->token_->alive; }),
            cs.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& o) { return !o->token_->alive; }),
        objects_.end());
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    MarkDestroy(obj);
    // Carries out everything else that is queued or due as well, not just obj.
    ProcessDestroys();
}

// ---- scenes ----------------------------------------------------------------

void World::LoadScene(const std::string& name) { pendingScene_ = name; }

int World::AddSceneLoadedHandler(SceneLoadedHandler h) {
    int id = nextHandlerId_++;
    sceneHandlers_[id] = std::move(h);
    return id;
}

void World::RemoveSceneLoadedHandler(int id) { sceneHandlers_.erase(id); }

bool World::LoadSceneNow(const std::string& name) {
    // The template is fetched before anything is destroyed, so a scene that cannot be loaded
    // leaves the present one untouched.
    auto scene = Resources::LoadTemplate("Scenes/" + name);
    if (!scene) {
        Log::Error("scene \"" + name + "\" cannot be loaded");
        return false;
    }
    auto roots = roots_;
    for (auto* r : roots)
        if (!r->keepOnLoad_) MarkDestroy(r);
    ProcessDestroys();
    sceneName_ = name;
    // The fixed steps of a scene start with it, so what happens in a scene (a replayed
    // level) does not depend on how many frames came before it.
    C().fixedTime = C().time;
    scene->InstantiateAll(nullptr);
    // Handlers may add or remove handlers. The copy keeps the loop valid, the count test skips one
    // removed by an earlier handler, and one added now waits for the next load.
    auto handlers = sceneHandlers_;
    for (auto& [id, h] : handlers)
        if (sceneHandlers_.count(id)) h(name);
    return true;
}

void World::PerformSceneLoad() {
    std::string name;
    // The request is cleared before loading, so a LoadScene made by the new scene's own callbacks
    // is kept for the end of the next frame.
    name.swap(pendingScene_);
    LoadSceneNow(name);
}

// ---- frame -----------------------------------------------------------------

namespace {

struct PhaseModules {
    FramePhase phase;
    std::initializer_list<FrameModule> modules;  // in the order they run
};

// Which module's hook runs in which phase of the frame, in order.
const PhaseModules kFramePhases[] = {
    // The frame's input state first, then fetches completed, then an empty draw list.
    {FramePhase::BeginFrame,
     {FrameModule::Input, FrameModule::Audio, FrameModule::Services, FrameModule::Render}},
    // The input due by the fixed step, before anything runs in it.
    {FramePhase::BeginFixedStep, {FrameModule::Input}},
    // Transforms moved by code reach their bodies, the bodies step.
    {FramePhase::BeforePhysics, {FrameModule::Physics}},
    {FramePhase::PhysicsStep, {FrameModule::Physics}},
    // The run is recorded as the step left it, then the contact messages go out.
    {FramePhase::AfterPhysics, {FrameModule::Recorder, FrameModule::Physics}},
    // Interface events before the components' updates.
    {FramePhase::Update, {FrameModule::Services, FrameModule::Interface}},
    // Tweens after the late updates, so both land in the frame that is drawn.
    {FramePhase::LateUpdate, {FrameModule::Tween}},
    {FramePhase::Render, {FrameModule::Render, FrameModule::Interface, FrameModule::Services}},
    {FramePhase::EndFrame, {FrameModule::Recorder}},
};

// Relies on EndFrame being the last enumerator; a phase added after it would fall outside the
// array.
constexpr size_t kPhaseCount = static_cast<size_t>(FramePhase::EndFrame) + 1;

// The table's entry for each phase (or null for one it does not list).
const PhaseModules* EntryOf(FramePhase phase) {
    // Built once, on first use. There is one slot per phase, so a second row for the same phase
    // would replace the first.
    static const auto entries = [] {
        std::array<const PhaseModules*, kPhaseCount> e{};
        for (const auto& entry : kFramePhases) e[static_cast<size_t>(entry.phase)] = &entry;
        return e;
    }();
    return entries[static_cast<size_t>(phase)];
}

}  // namespace

// Each bit of overriddenPhases stands for one phase. A Physics system with the Render bit set is
// refused, since the Render row does not list Physics and its hook would silently never run. The
// pointer is stored without ownership, so the system must be removed before it is destroyed.
void World::AddSystem(System* s, FrameModule module, uint32_t overriddenPhases) {
    for (const auto& entry : kFramePhases) {
        bool listed =
            std::find(entry.modules.begin(), entry.modules.end(), module) != entry.modules.end();
        if ((overriddenPhases & (1u << static_cast<int>(entry.phase))) && !listed) {
            Log::Error(
                "a system overrides a frame hook that the phase table in World.cpp "
                "does not run for its module; it is not added");
            return;
        }
    }
    systems_.push_back({s, module});
}
void World::RemoveSystem(System* s) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [s](const SystemEntry& e) { return e.system == s; }),
                   systems_.end());
}

void World::RunSystems(FramePhase phase) {
    if (const PhaseModules* entry = EntryOf(phase)) {
        // The table's module order comes first; systems of the same module run in the order they
        // were added.
        for (FrameModule module : entry->modules)
            // By index: a hook may install another system.
            for (size_t i = 0; i < systems_.size(); ++i) {
                if (systems_[i].module != module) continue;
                System* s = systems_[i].system;
                switch (phase) {
                    case FramePhase::BeginFrame:
                        s->BeginFrame();
                        break;
                    case FramePhase::BeginFixedStep:
                        s->BeginFixedStep();
                        break;
                    case FramePhase::BeforePhysics:
                        s->BeforePhysics();
                        break;
                    case FramePhase::PhysicsStep:
                        s->PhysicsStep(Time::kFixedStep);
                        break;
                    case FramePhase::AfterPhysics:
                        s->AfterPhysics();
                        break;
                    case FramePhase::Update:
                        s->Update();
                        break;
                    case FramePhase::LateUpdate:
                        s->LateUpdate();
                        break;
                    case FramePhase::Render:
                        s->Render();
                        break;
                    case FramePhase::EndFrame:
                        s->EndFrame();
                        break;
                }
            }
    }
}

void World::SendApplicationFocus(bool focus) {
    // Copied because a handler may add components, which would change the list during the loop.
    auto list = allComponents_;
    for (auto* c : list)
        if (c->token_->alive && c->isActiveAndEnabled()) c->OnApplicationFocus(focus);
}

void World::SendApplicationPause(bool pause) {
    auto list = allComponents_;
    for (auto* c : list)
        if (c->token_->alive && c->isActiveAndEnabled()) c->OnApplicationPause(pause);
    // A paused or backgrounded app may be ended without notice: its saves, those the
    // components have just made too, go to disk now.
    if (pause) Settings::Flush();
}

void World::Frame(double realDt) {
    auto& clk = C();
    RunSystems(FramePhase::BeginFrame);

    // A frame of 0.5 s counts as 1/3 s, which at time scale 1 limits it to about 17 fixed steps.
    // unscaledTime below still takes the full 0.5 s.
    float real = static_cast<float>(std::min(realDt, static_cast<double>(Time::kMaxFrameTime)));
    if (real < 0) real = 0;
    clk.unscaledDeltaTime = real;
    clk.deltaTime = real * clk.timeScale;
    clk.unscaledTime += realDt;
    clk.time += clk.deltaTime;
    clk.frameCount++;

    const double step = Time::kFixedStep;
    // From a fresh clock at 60 frames per second, the first frame reaches 0.0167 and runs no step;
    // the second reaches 0.0333 and runs one, leaving the remainder for later. The small tolerance
    // keeps rounding from putting off a step that is due exactly now.
    while (clk.fixedTime + step <= clk.time + 1e-9) {
        clk.fixedTime += step;
        clk.fixedStepCount++;
        clk.inFixedStep = true;
        RunSystems(FramePhase::BeginFixedStep);
        RunPendingStarts();
        RunPhase(fixedList_, &Component::FixedUpdate);
        ResumeTasks(WaitKind::FixedStep);
        RunSystems(FramePhase::BeforePhysics);
        RunSystems(FramePhase::PhysicsStep);
        RunSystems(FramePhase::AfterPhysics);
        // Done inside the loop so that another step in this frame no longer meets what this one
        // destroyed.
        ProcessDestroys();
        clk.inFixedStep = false;
    }

    // Needed here as well, because a frame may run no fixed step and the steps may have queued new
    // starts.
    RunPendingStarts();
    RunSystems(FramePhase::Update);
    RunPhase(updateList_, &Component::Update);
    ResumeTasks(WaitKind::NextFrame);
    RunPhase(lateList_, &Component::LateUpdate);
    RunSystems(FramePhase::LateUpdate);
    // Before drawing, so objects destroyed during the updates are no longer in the picture.
    ProcessDestroys();

    RunSystems(FramePhase::Render);

    ResumeTasks(WaitKind::EndOfFrame);
    ProcessDestroys();
    RunSystems(FramePhase::EndFrame);
    if (!pendingScene_.empty()) PerformSceneLoad();
}

// ---- tasks -----------------------------------------------------------------

TaskHandle World::StartTask(Component* owner, Task task) {
    // Takes the coroutine over from task, so each way out from here must either keep it in tasks_
    // or destroy it.
    auto h = task.release();
    if (!h) return {};
    if (!owner || !owner->owner_ || !owner->owner_->activeInHierarchy() || !owner->token_->alive) {
        Log::Warning("a task cannot start on an inactive or destroyed object");
        h.destroy();
        return {};
    }
    auto st = std::make_unique<TaskState>();
    st->id = nextTaskId_++;
    st->root = h;
    st->current = h;
    st->owner = owner;
    // The promise keeps a plain pointer to the state, which is why the state is heap allocated:
    // its address must hold when tasks_ grows.
    h.promise().state = st.get();
    TaskState* raw = st.get();
    tasks_.push_back(std::move(st));
    TaskHandle handle{raw->id};
    // The task runs up to its first wait before StartTask returns. While running is set, StopTask
    // only leaves a request, as a coroutine must not be destroyed while it executes; the request
    // is carried out below.
    raw->running = true;
    raw->current.resume();
    raw->running = false;
    if (raw->done || raw->stopRequested) {
        raw->done = true;
        if (raw->root) raw->root.destroy();
        raw->root = {};
    }
    return handle;
}

// Ids are counted up and not reused, so a handle to a finished task matches nothing and the call
// does nothing.
void World::StopTask(TaskHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id && !t->done) {
            if (t->running) {
                t->stopRequested = true;
            } else {
                t->done = true;
                if (t->root) t->root.destroy();
                t->root = {};
            }
        }
}

void World::StopTasksOf(Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done) StopTask({t->id});
}

void World::ResumeTasks(WaitKind stage) {
    auto& clk = C();
    // Tasks started during this pass lie beyond n; they already ran to their first wait in
    // StartTask.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        TaskState* t = tasks_[i].get();
        if (t->done || t->running) continue;
        bool due = false;
        switch (t->kind) {
            case WaitKind::FixedStep:
                // The stamp must be older than the present count: a task stamped at step 8 is due
                // from step 9 on, not again within step 8.
                due = stage == WaitKind::FixedStep && t->stamp < clk.fixedStepCount;
                break;
            case WaitKind::FixedSeconds:
                due = stage == WaitKind::FixedStep && t->stamp < clk.fixedStepCount &&
                      clk.fixedTime >= t->until - 1e-9;
                break;
            case WaitKind::EndOfFrame:
                due = stage == WaitKind::EndOfFrame;
                break;
            case WaitKind::NextFrame:
                due = stage == WaitKind::NextFrame && t->stamp < clk.frameCount;
                break;
            case WaitKind::GameSeconds:
                // Resumes in the first frame at or past the time: with until at 5.0 and frames at
                // 4.99 and 5.006, it goes on at 5.006.
                due = stage == WaitKind::NextFrame && t->stamp < clk.frameCount &&
                      clk.time >= t->until;
                break;
            case WaitKind::RealSeconds:
                // Uses the unscaled clock, so this wait runs on even at time scale 0.
                due = stage == WaitKind::NextFrame && t->stamp < clk.frameCount &&
                      clk.unscaledTime >= t->until;
                break;
            case WaitKind::Condition:
                due = stage == WaitKind::NextFrame && t->condition && t->condition();
                break;
            case WaitKind::None:
                break;
        }
        if (!due) continue;
        auto* owner = static_cast<Component*>(t->owner);
        if (!owner->token_->alive || !owner->owner_->activeInHierarchy()) {
            StopTask({t->id});
            continue;
        }
        // Cleared before resuming, so that a new wait set while the task runs is not wiped out.
        t->kind = WaitKind::None;
        t->condition = nullptr;
        t->running = true;
        t->current.resume();
        t = tasks_[i].get();
        t->running = false;
        if (t->done || t->stopRequested) {
            t->done = true;
            if (t->root) t->root.destroy();
            t->root = {};
        }
    }
    // Stopping a task only marks it done; entries are removed here, after the loop, so the indices
    // above stay right.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<TaskState>& t) { return t->done; }),
                 tasks_.end());
}

void World::Reset() {
    for (auto& t : tasks_)
        if (t->root && !t->running) t->root.destroy();
    tasks_.clear();
    auto roots = roots_;
    // Takes every root, including those kept across scene loads. Systems and scene handlers stay
    // registered.
    for (auto* r : roots) MarkDestroy(r);
    ProcessDestroys();
    delayed_.clear();
    pendingScene_.clear();
    sceneName_.clear();
    auto& clk = C();
    clk = Time::detail::Clock{};
}

}  // namespace Engine
