/*
 * Places text by projecting only the object's position and offsetting it by the measured size, so
 * the text stays upright on screen while vertical scale sets its height.
 */
#include "engine/render/TextMesh.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::TextMesh)

void TextMesh::Draw(const RenderView& view) {
    if (text.empty() || color.a <= 0) return;
    const Font* f = font.get();
    if (!f) f = Font::Load("").get();
    const Mat34& m = RenderTransforms::Drawn(gameObject());
    float scale = std::fabs(transform().lossyScale().y);
    float px = characterSize * scale * view.pixelsPerUnit;
    if (px < 1) return;
    Vec2 size = f->Measure(text, px);
    Vec3 s = view.worldToScreen.Point(m.Translation());
    // Anchor 5 gives column 2 and row 1: shifted left by the full width and up by half the height.
    int col = std::clamp(anchor, 0, 8) % 3, row = std::clamp(anchor, 0, 8) / 3;
    Vec2 topLeft{s.x - size.x * 0.5f * static_cast<float>(col),
                 s.y - size.y * 0.5f * static_cast<float>(row)};
    if (!view.Visible(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y)) return;
    f->DrawText(text, topLeft, px, color, Key(view));
}

}  // namespace Engine
