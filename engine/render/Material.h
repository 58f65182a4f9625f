#pragma once
// A shared drawing material: named colours (the tint "_Color" is multiplied into every
// renderer that uses it) and a blend mode. Materials are loaded by path
// ("Materials/Obj" from Materials/Obj.json: {"color":[r,g,b,a], "blend":"alpha"})
// and shared, so changing one recolours all of its users at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw.h"

namespace Engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    void SetColor(const std::string& property, Color c);
    // White for a property the material does not have.
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    BlendMode blend = BlendMode::Alpha;
    // Increases with every change (renderers that cache colours compare it).
    uint64_t version() const { return version_; }

    // The shared material at a path, created white when its file is missing (reported
    // once); never nullptr.
    static std::shared_ptr<Material> Get(const std::string& path);
    // For Asset<Material> fields.
    static std::shared_ptr<const Material> Load(const std::string& path) { return Get(path); }
    // The default sprite material (white, alpha blended).
    static Material* Default();

private:
    std::string name_;
    std::vector<std::pair<std::string, Color>> colors_{{"_Color", Color::White()}};
    uint64_t version_ = 0;
};

}  // namespace Engine
