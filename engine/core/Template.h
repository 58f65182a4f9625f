#pragma once
// A tree of scene objects read from the project's JSON format, ready to be copied
// into the world. Scenes are templates with several root objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Component;
class GameObject;

class Template {
public:
    struct Node {
        std::string name = "Object";
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position{};
        Vec3 euler{};
        Vec3 scale{1, 1, 1};
        std::vector<std::unique_ptr<Component>> components;
        std::vector<Node> children;
        Node() = default;
        Node(Node&&) = default;
        Node& operator=(Node&&) = default;
        Node(const Node& o);
        Node& operator=(const Node&) = delete;
    };

    // Parses template text; nullptr and "<source>: <location>: <problem>" on error.
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& source,
                                           std::string* error);
    // The cached template at a resource path (for Asset<Template> fields).
    static std::shared_ptr<const Template> Load(const std::string& path);

    // Copies the first root under `parent`; wake and enabled run before it returns.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Instantiate(Vec3 position, GameObject* parent = nullptr) const;
    std::vector<GameObject*> InstantiateAll(GameObject* parent) const;

    const std::string& source() const { return source_; }
    const std::vector<Node>& roots() const { return roots_; }

private:
    std::vector<Node> roots_;
    std::string source_;
};

// Copies a live object through the template format (references inside the copied
// tree point into the copy).
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);

}  // namespace Engine
