#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform
// and components. Objects live in the World's store; code holds Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

class Component;
class World;

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* root();
    // Relative path: "Body", "Body/Glow", "..", "../Other"; "" or "." is this object.
    GameObject* Find(std::string_view path);
    // Path from `base` down to this object, or "" when it is not below `base`.
    std::string PathFrom(const GameObject* base) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then the ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Self first, then depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Counts that engine modules keep per subtree (the physics layer counts its bodies
    // and colliders), so a moved object can skip subtrees with nothing to update.
    void AdjustSubtreeMarks(int delta);
    int subtreeMarks() const { return subtreeMarks_; }

    bool destroyRequested() const { return destroyRequested_; }
    bool keepOnLoad() const { return keepOnLoad_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    friend class World;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const;
    template <class T>
    T* FindInChildren(bool includeInactive, bool first) const;
    void RefreshActive(bool parentActive);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool keepOnLoad_ = false;
    int subtreeMarks_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace Engine

#include "engine/core/Component.h"
