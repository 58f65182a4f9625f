#pragma once
// Text placed in the world: a line height in world units, an anchor (0 upper left
// ... 4 middle centre ... 8 lower right) and a colour. It faces the screen.
#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace Engine {

class TextMesh : public Renderer {
    BR_COMPONENT(TextMesh, Renderer, text, font, characterSize, anchor, color)
public:
    std::string text;
    Asset<Font> font{"Fonts/LeagueSpartan-Bold"};
    float characterSize = 0.5f;  // line height in world units
    int anchor = 4;
    Color color = Color::White();

    void Draw(const RenderView& view) override;
};

}  // namespace Engine
