#pragma once
// A sprite from an atlas drawn at its object's transform: pivot and pixels per unit
// from the atlas, a colour multiplied by the shared material's "_Color", flips, and
// simple, sliced (nine-patch by the region's border) or tiled drawing to `size`, and a
// texture offset that scrolls a simple sprite's picture round inside its box.
#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
    BR_COMPONENT(SpriteRenderer, Renderer, sprite, color, material, flipX, flipY, drawMode, size,
                 textureOffset)
public:
    Asset<SpriteFrame> sprite;
    Color color = Color::White();
    std::string material;  // path of a shared material; empty for the default one
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // world size for sliced and tiled drawing
    // Simple drawing: the picture shifted by this fraction of its width and height, what
    // leaves one side coming back in on the other (whole numbers look unshifted).
    Vec2 textureOffset{0, 0};

    void SetSprite(const std::string& path) { sprite = Asset<SpriteFrame>(path); }
    void SetSprite(const Asset<SpriteFrame>& s) { sprite = s; }
    const SpriteFrame* spriteFrame() const { return sprite.get(); }
    // The shared material; changing it changes every renderer that uses it.
    Material* sharedMaterial() const;
    void SetSharedMaterial(const std::string& path);
    // Colour drawn: own colour times the material's "_Color".
    Color DrawnColor() const;

    // World-space box of the sprite as placed now (zero size without a sprite).
    Rect WorldBounds() const;
    Vec2 BoundsSize() const {
        Rect r = WorldBounds();
        return {r.width, r.height};
    }

    void Draw(const RenderView& view) override;
    // The sprite's corners in its object's space: bottom left, bottom right, top right, top left.
    bool LocalCorners(Vec2 out[4]) const;

private:
    mutable std::shared_ptr<Material> material_;
    mutable std::string materialPath_;
};

}  // namespace Engine
