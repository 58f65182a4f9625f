/*
 * Keeps a tree of scene objects consistent while they are moved, switched on or off and given
 * components. Links between parent and child are raw pointers, and an object moved out to no
 * parent is registered with the World as a root. Activity in the hierarchy and subtree marks are
 * cached per object, so reparenting has to update both, and the World hears of it when the moved
 * object's effective activity flips.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
    // The tokens are shared, so they can outlive the object and still tell their holders that it
    // is gone.
    token_->alive = false;
    for (auto& c : components_) c->token_->alive = false;
}

GameObject* GameObject::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

void GameObject::RefreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto* c : children_) c->RefreshActive(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    // A root counts as having an active parent. The whole subtree is refreshed before the World is
    // notified.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) World::Get().OnActiveChanged(this, was);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::AdjustSubtreeMarks(int delta) {
    for (GameObject* o = this; o; o = o->parent_) o->subtreeMarks_ += delta;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Must run while parent_ is still the old one: a subtree with 3 marks takes 3 from each old
    // ancestor and adds 3 to each new one.
    if (subtreeMarks_ != 0) {
        for (GameObject* o = parent_; o; o = o->parent_) o->subtreeMarks_ -= subtreeMarks_;
        for (GameObject* o = newParent; o; o = o->parent_) o->subtreeMarks_ += subtreeMarks_;
    }
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    auto& world = World::Get();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        world.RemoveRoot(this);
    }
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        world.AddRoot(this);
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // World scale 2 under a parent of scale 4 gives local 0.5; a zero parent axis keeps the
        // world value instead of dividing.
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    } else {
        // The local values stay; the new parent's pose and scale apply to them.
        transform_.SetLocalScale(transform_.localScale());
    }
    bool was = activeInHierarchy_;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) world.OnActiveChanged(this, was);
}

GameObject* GameObject::Find(std::string_view path) {
    GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "Body//Glow" works like "Body/Glow".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Above a root this becomes null, which ends the loop and the search.
            cur = cur->parent_;
            continue;
        }
        GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        cur = next;
    }
    return cur;
}

std::string GameObject::PathFrom(const GameObject* base) const {
    std::string path;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == base) return path;
        path = path.empty() ? o->name : o->name + "/" + path;
    }
    return "";
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the World is told, and the pointer must not be null.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    World::Get().OnComponentAdded(raw);
    return raw;
}

}  // namespace Engine
