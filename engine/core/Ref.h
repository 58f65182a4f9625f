#pragma once
// Weak references between scene objects and components. A reference reads empty
// once its target is destroyed; in templates it is a path relative to the owner.
#include <memory>
#include <string>

namespace Engine {

class GameObject;
class Component;

// Shared by an object or component and every reference to it.
struct LifeToken {
    bool alive = true;
};

class ObjectRefBase {
public:
    virtual ~ObjectRefBase() = default;
    // Path relative to the owning object ("", "Body", "../Rig/Camera"); set by templates.
    std::string path;
    // Binds the reference to the target found at `path` from `from`; false if not found.
    virtual bool ResolveFrom(GameObject* from) = 0;
    virtual bool IsSet() const = 0;
    virtual void Clear() = 0;
    // The object the reference points at (the component's object for components).
    virtual GameObject* TargetObject() const = 0;
};

template <class T>
class Ref : public ObjectRefBase {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void Set(T* target) {
        ptr_ = target;
        token_ = target ? TokenOf(target) : nullptr;
    }
    bool ResolveFrom(GameObject* from) override;
    bool IsSet() const override { return get() != nullptr; }
    void Clear() override { Set(nullptr); }
    GameObject* TargetObject() const override;

private:
    static std::shared_ptr<LifeToken> TokenOf(T* t);
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace Engine
