#pragma once
// Base of every behaviour attached to a scene object, with the lifecycle hooks the
// World calls in the frame's order, physics messages and resumable tasks.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Task.h"

namespace Engine {

struct Collision2D;
class Collider2D;
class Component;

// What the registry knows of a component type: its full name (namespace included), how
// to make and copy one, and which per-frame hooks it overrides.
struct ComponentType {
    std::string name;
    // The name without its namespace, by which templates may name a type that no other
    // registered type shares.
    std::string shortName;
    std::function<std::unique_ptr<Component>()> create;
    bool hasFixedUpdate = false, hasUpdate = false, hasLateUpdate = false;
};

class Component {
public:
    Component() = default;
    // Copies only the serialised state; identity and lifecycle start fresh.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return owner_->GetComponentInParent<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    // Starts a task on this component; it runs at once up to its first wait.
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();

    virtual const ComponentType& Type() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void Reflect(FieldVisitor& v) = 0;
    // What is wrong with the field values read from a template, empty when nothing is.
    virtual std::string CheckFields() const { return {}; }
    template <class V>
    void VisitFields(V& v) {
        v.Field("enabled", enabled_);
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyRequested_ = false;
    bool startQueued_ = false;
    uint64_t order_ = 0;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

namespace Registry {
// Registers a component type under its full name; returns the stored entry.
const ComponentType& Register(ComponentType type);
// The type of a full name, or of a short name that only one type has; null otherwise,
// with the reason in *error (unknown, or ambiguous naming every type that has it).
const ComponentType* Find(std::string_view name, std::string* error = nullptr);
}  // namespace Registry

template <class T>
ComponentType MakeComponentType(std::string name) {
    ComponentType t;
    auto n = name.rfind("::");
    t.shortName = n == std::string::npos ? name : name.substr(n + 2);
    t.name = std::move(name);
    if constexpr (std::is_default_constructible_v<T>)
        t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return t;
}

}  // namespace Engine

// Inside a component class: its base and reflected fields (copy-constructible).
#define BR_COMPONENT(Class, Base, ...)                                            \
public:                                                                           \
    static const ::Engine::ComponentType& StaticType();                           \
    const ::Engine::ComponentType& Type() const override { return StaticType(); } \
    std::unique_ptr<::Engine::Component> Clone() const override {                 \
        return std::make_unique<Class>(*this);                                    \
    }                                                                             \
    void Reflect(::Engine::FieldVisitor& v) override { VisitFields(v); }          \
    template <class V>                                                            \
    void VisitFields(V& v) {                                                      \
        Base::VisitFields(v);                                                     \
        BR_FOR_EACH(BR_VISIT_FIELD, __VA_ARGS__)                                  \
    }

#define BR_CAT_INNER(a, b) a##b
#define BR_CAT(a, b) BR_CAT_INNER(a, b)

// In one source file, with the class's full name: makes the type known to templates by
// that name, and by its short name while no other type shares it.
#define BR_REGISTER_COMPONENT(Class)                                                        \
    const ::Engine::ComponentType& Class::StaticType() {                                    \
        static const ::Engine::ComponentType& t =                                           \
            ::Engine::Registry::Register(::Engine::MakeComponentType<Class>(#Class));       \
        return t;                                                                           \
    }                                                                                       \
    namespace {                                                                             \
    [[maybe_unused]] const ::Engine::ComponentType& BR_CAT(br_registered_,                  \
                                                           __LINE__) = Class::StaticType(); \
    }

namespace Engine {

void NotifyComponentAdded(Component* c);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
}

// c as a T, or null: dynamic_cast with its answer remembered per dynamic type for
// component classes, as a failed cast walks the whole class tree and lookups by type run
// every frame.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
        struct Seen {
            const std::type_info* type;
            bool is;
        };
        static Seen seen[8];
        static unsigned next;
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        for (const Seen& e : seen)
            if (e.type == type) return e.is ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        seen[next++ % 8] = {type, t != nullptr};
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (includeInactive || o->activeInHierarchy_)
            if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindInChildren(bool includeInactive, bool) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->FindInChildren<T>(includeInactive, false)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive, true);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive, false);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, true);
    return out;
}

template <class T>
std::shared_ptr<LifeToken> Ref<T>::TokenOf(T* t) {
    return t->lifeToken();
}

template <class T>
GameObject* Ref<T>::TargetObject() const {
    T* t = get();
    if constexpr (std::is_same_v<T, GameObject>) {
        return t;
    } else {
        return t ? t->gameObject() : nullptr;
    }
}

template <class T>
bool Ref<T>::ResolveFrom(GameObject* from) {
    GameObject* o = from ? from->Find(path) : nullptr;
    if (!o) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
        Set(o);
    } else {
        Set(o->GetComponent<T>());
    }
    return get() != nullptr;
}

}  // namespace Engine
