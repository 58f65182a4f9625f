/*
 * Advances a skeleton's animation in Update and draws its pose through a matrix built from the
 * element's screen axes. Both call Ensure first, and Draw gives up when the player is still not
 * valid.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::SkeletonGraphic)

void SkeletonGraphic::Initialize(const std::string& data, const std::string& skin) {
    skeletonData = Asset<SkeletonData>(data);
    initialSkinName = skin;
    player_.Invalidate();
    Ensure();
}

void SkeletonGraphic::Update() {
    Ensure();
    player_.Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale);
}

void SkeletonGraphic::Draw(const UIDrawArgs& args) const {
    auto* self = const_cast<SkeletonGraphic*>(this);
    self->Ensure();
    if (!self->player_.valid()) return;
    const float u = Canvas::kUnitsPerWorldUnit;
    const Vec2 o =
        args.ToScreen({args.rect.x + args.rect.width / 2, args.rect.y + args.rect.height / 2});
    Mat34 m;
    // The columns are the element's axes at 100 canvas units per skeleton unit: point (0, 0) lands
    // on o, (1, 0) on o + ax * 100.
    m.m[0][0] = args.ax.x * u, m.m[0][1] = args.ay.x * u, m.m[0][3] = o.x;
    m.m[1][0] = args.ax.y * u, m.m[1][1] = args.ay.y * u, m.m[1][3] = o.y;
    self->player_.skeleton()->Draw(m, args.key, DrawColor(args.alpha), nullptr);
}

}  // namespace Engine
